/*
 * Reads, replaces, lists and deletes files through POSIX calls and std::filesystem, reporting file
 * errors in return values. Reads go through openRegularFile(), which hands over a checked
 * descriptor that a Descriptor then owns. Writes go to a temporary file that is renamed over the
 * target. The temporary name carries the writer's process id, and removeLeftoverTemporaryFiles()
 * later parses that id to tell abandoned files from ones still in use, so temporaryName() and
 * temporaryFileWriter() must agree on the format.
 */
#include "platform/io/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace quibo {

namespace fs = std::filesystem;

namespace {

/// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  // Takes ownership of the descriptor. A negative one from a failed open is accepted: get() shows
  // it and the destructor skips it.
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same number twice, and by then the number could belong to another open
  // file.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  /// Closes now and reports whether the close succeeded (a late write error shows up here).
  bool close() {
    const int fd = fd_;
    // Cleared before the result is known, so the destructor does not close the number again even
    // when this close fails.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Loops because write() may accept only part of the data. Size 0 succeeds without a call, and an
// interruption by a signal (EINTR) is retried from the same position.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// A rename is an entry in the directory, so the directory itself has to be synced for the new name
// to survive a power loss.
bool syncDirectory(const fs::path& directory) {
  Descriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return dir.get() >= 0 && ::fsync(dir.get()) == 0;
}

constexpr std::string_view kTemporaryMark = ".tmp-";

/// A name for the temporary file that no other writer in this or another process picks:
/// ".NAME.tmp-PID-N".
std::string temporaryName(const fs::path& target) {
  // The process id keeps processes apart and the atomic counter keeps calls within one process
  // apart. For "save.json", process 4242 and a first call, the name is ".save.json.tmp-4242-0".
  static std::atomic<unsigned> counter{0};
  return "." + target.filename().string() + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
         std::to_string(counter.fetch_add(1));
}

/// The writer's process id of a temporary file's name, or nothing for any other name.
std::optional<pid_t> temporaryFileWriter(std::string_view name) {
  if (name.empty() || name.front() != '.') return std::nullopt;
  // Searches from the end, since the target's own name may contain the mark: ".a.tmp-1.tmp-4242-0"
  // must give 4242, not 1.
  const auto mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos) return std::nullopt;
  const std::string_view rest = name.substr(mark + kTemporaryMark.size());
  const auto dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0) return std::nullopt;
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
  // The number must fill all the text up to the dash, so "42x-0" is refused. Zero and negative ids
  // are refused because kill() would take them for process groups.
  if (ec != std::errc{} || end != rest.data() + dash || pid <= 0) return std::nullopt;
  return pid;
}

/// A regular file opened for reading without blocking (a FIFO would block open() until a writer
/// came), checked with fstat before anything is read; -1 for anything else.
int openRegularFile(const fs::path& path, Links links) {
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) return -1;
  struct stat info {};
  // Checks the open descriptor rather than the path, so the file examined is the one that gets
  // read even if the path is replaced in between.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool isPlainFileName(std::string_view name) {
  // ".." is refused anywhere in the name, so "a..b" fails too.
  if (name.empty() || name.size() > 255 || name == "." || name.find("..") != std::string_view::npos) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as control
    // characters; the cast lets such names pass.
    const auto u = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || u < 0x20 || u == 0x7F;
  });
}

std::optional<fs::path> fileIn(const fs::path& directory, std::string_view name) {
  if (!isPlainFileName(name)) return std::nullopt;
  return directory / fs::path(std::string(name));
}

bool fileExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool deleteFile(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  // Judges by what is left rather than by the result of remove(), so a file that was already gone
  // counts as success. symlink_status looks at a link itself, so a dangling link still counts as
  // present.
  return !fs::exists(fs::symlink_status(path, ec));
}

std::optional<std::vector<std::uint8_t>> readFile(const fs::path& path, std::size_t maxBytes, Links links) {
  Descriptor file(openRegularFile(path, links));
  if (file.get() < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) return bytes;
    // Counts the bytes actually read instead of trusting a reported size, so a file that grows
    // meanwhile stays capped. A file of exactly maxBytes is accepted; a larger one gives nothing,
    // not a shortened content.
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) return std::nullopt;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
}

std::optional<std::vector<std::uint8_t>> readFileHead(const fs::path& path, std::size_t count, Links links) {
  Descriptor file(openRegularFile(path, links));
  if (file.get() < 0) return std::nullopt;
  // The whole count is allocated up front, whatever the file's size, so this suits small counts.
  std::vector<std::uint8_t> bytes(count);
  std::size_t filled = 0;
  while (filled < count) {
    const ssize_t n = ::read(file.get(), bytes.data() + filled, count - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  // Drops the unused end when the file was shorter than count.
  bytes.resize(filled);
  return bytes;
}

std::optional<std::string> readTextFile(const fs::path& path, std::size_t maxBytes) {
  auto bytes = readFile(path, maxBytes);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool writeFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes) {
  // A bare file name has no parent path and means the current directory. The temporary file must
  // sit beside the target because rename() cannot cross file systems.
  const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const fs::path temporary = directory / temporaryName(path);
  // O_EXCL makes the open fail if the name already exists, so another file is never overwritten
  // here.
  Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (file.get() < 0) return false;
  // The order matters: the data must be on disk before the rename, or a crash could leave the new
  // name pointing at incomplete content. The close comes last, and its result counts as well.
  const bool written = writeAll(file.get(), bytes.data(), bytes.size()) && ::fsync(file.get()) == 0 && file.close();
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::error_code ec;
    fs::remove(temporary, ec);
    return false;
  }
  // The new name is in place; a failed directory sync only weakens durability, not the content.
  syncDirectory(directory);
  return true;
}

bool writeFileAtomically(const fs::path& path, std::string_view text) {
  return writeFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool leavesFreeSpace(const fs::path& directory, std::uintmax_t bytes) {
  constexpr std::uintmax_t kMinimumReserve = 16u << 20;
  struct statvfs info {};
  if (::statvfs(directory.c_str(), &info) != 0) return true;
  const std::uintmax_t total = std::uintmax_t{info.f_blocks} * info.f_frsize;
  // Five percent overtakes the fixed 16 MiB above 320 MiB: a 200 MiB file system keeps 16 MiB, one
  // of 100 GiB keeps 5 GiB.
  return leavesFreeSpace(directory, bytes, std::max(kMinimumReserve, total / 20));
}

bool leavesFreeSpace(const fs::path& directory, std::uintmax_t bytes, std::uintmax_t reserve) {
  struct statvfs info {};
  if (::statvfs(directory.c_str(), &info) != 0) return true;  // nothing known: the write itself tells
  // f_bavail counts the blocks open to unprivileged processes, leaving out those reserved for
  // root. Widening before the multiplication avoids overflow where the block count is a 32-bit
  // type.
  const std::uintmax_t available = std::uintmax_t{info.f_bavail} * info.f_frsize;
  // The first comparison guards the unsigned subtraction: with 10 MiB available and 12 MiB to
  // write, the difference would wrap to a huge number and pass.
  return available > bytes && available - bytes > reserve;
}

int removeLeftoverTemporaryFiles(const fs::path& directory) {
  int removed = 0;
  // listFiles() returns a finished list, so deleting inside the loop does not disturb a directory
  // iteration.
  for (const std::string& name : listFiles(directory)) {
    const std::optional<pid_t> writer = temporaryFileWriter(name);
    // A writer that still runs may be about to rename its file; kill(pid, 0) fails with ESRCH only
    // when no such process exists.
    if (!writer || ::kill(*writer, 0) == 0 || errno != ESRCH) continue;
    if (deleteFile(directory / name)) ++removed;
  }
  return removed;
}

std::vector<std::string> listFiles(const fs::path& directory) {
  std::vector<std::string> names;
  std::error_code ec;
  // Uses the error-code forms so that an unreadable directory ends the loop instead of throwing.
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    // A separate error code, so that one entry whose type cannot be read is skipped without ending
    // the listing.
    std::error_code typeError;
    if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
  }
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace quibo
