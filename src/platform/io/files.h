#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quibo {

/// Largest file readFile() accepts unless told otherwise: far above any asset or sprite the game
/// keeps, low enough that a hostile file cannot exhaust memory.
inline constexpr std::size_t kDefaultMaxFileBytes = 64u * 1024u * 1024u;

/// True when `name` can become a file name inside a directory without reaching anywhere else: not
/// empty, at most 255 bytes, no '/' or '\\', no "..", not ".", and no control character (below 0x20
/// or 0x7F). Names from outside (a catalogue, a download) become paths only through this test.
bool isPlainFileName(std::string_view name);

/// `directory / name` when `name` is a plain file name, otherwise nothing.
std::optional<std::filesystem::path> fileIn(const std::filesystem::path& directory, std::string_view name);

/// True when `path` names a regular file (following links). Never throws.
bool fileExists(const std::filesystem::path& path);

/// Removes the file at `path`. True when no file is left there (also when there was none).
bool deleteFile(const std::filesystem::path& path);

/// Whether a read follows a symbolic link at the path's last component. Files that outside input
/// names or fills (the sprite cache) are read with Refuse.
enum class Links { Follow, Refuse };

/// The whole content of a regular file, or nothing when it cannot be read, is larger than `maxBytes`
/// or is no regular file. Every read opens without blocking and looks at what it opened before it
/// reads: a FIFO, a device or a directory where a file should be is refused at once, never waited on.
std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path,
                                                  std::size_t maxBytes = kDefaultMaxFileBytes,
                                                  Links links = Links::Follow);
std::optional<std::string> readTextFile(const std::filesystem::path& path,
                                        std::size_t maxBytes = kDefaultMaxFileBytes);
/// The first `count` bytes of a regular file (fewer when it is shorter), or nothing when it cannot
/// be read: enough to check a header without reading a large file whole.
std::optional<std::vector<std::uint8_t>> readFileHead(const std::filesystem::path& path, std::size_t count,
                                                      Links links = Links::Follow);

/// Whether the file system holding `directory` keeps more than `reserve` bytes free after `bytes` more
/// are written (true when it cannot be asked). With no reserve given, the one the game keeps for its
/// preferences and services: 16 MiB or 5 % of the file system, whichever is larger.
bool leavesFreeSpace(const std::filesystem::path& directory, std::uintmax_t bytes);
bool leavesFreeSpace(const std::filesystem::path& directory, std::uintmax_t bytes, std::uintmax_t reserve);

/// Replaces the file at `path` with `bytes` so that a crash leaves either the old file or the whole
/// new one: the bytes go to a fresh temporary file in the same directory, which is synced, renamed
/// over `path`, and the directory synced. On failure the temporary file is removed, the old file is
/// untouched and false is returned.
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
bool writeFileAtomically(const std::filesystem::path& path, std::string_view text);

/// Removes the temporary files that writeFileAtomically left in `directory` when its process was
/// killed mid-write; those of a process still running (another writer now) are kept. Returns how
/// many went.
int removeLeftoverTemporaryFiles(const std::filesystem::path& directory);

/// The names of the regular files directly in `directory`, sorted; empty when it cannot be read.
std::vector<std::string> listFiles(const std::filesystem::path& directory);

}  // namespace quibo
