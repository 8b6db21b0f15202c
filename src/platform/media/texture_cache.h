#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/media/image.h"

namespace quibo {

class IoWorker;

/// The platform's store of decoded images, keyed by path: every scene load that asks for the same
/// file gets the same Image, so a file is decoded at most once per session.
///
/// Loading is safe against hostile files: the PNG signature and the header's width and height are
/// checked against maxSide() before anything is decoded, and the file's size against a cap. A file that
/// fails (missing, not a PNG, truncated, too large, undecodable) yields a placeholder image, so that a
/// caller that keeps one entry per file still gets one; failures are counted. A failed file is tried
/// again when it has changed on disk (a sprite that was missing and has since been downloaded), never
/// on every load of the same bad file.
class TextureCache {
 public:
  /// Largest accepted width or height; the display lowers it to its renderer's maximum texture size.
  static constexpr std::uint32_t kDefaultMaxSide = 4096;
  /// Largest accepted file, in bytes.
  static constexpr std::uintmax_t kMaxFileBytes = 32u << 20;

  /// The image of the PNG file at `path`, decoded on first use; a placeholder if it fails.
  std::shared_ptr<Image> load(const std::filesystem::path& path);
  /// Decodes `path` afresh (the file changed on disk) and replaces the cached image.
  std::shared_ptr<Image> reload(const std::filesystem::path& path);
  bool contains(const std::filesystem::path& path) const;

  /// Told on the frame thread, for each prefetched file, whether it decoded.
  using Decoded = std::function<void(const std::filesystem::path&, bool ok)>;
  /// Decodes on `worker` each of `paths` that is not cached (or is a placeholder of a file that has
  /// changed since) or being decoded, and keeps the outcome as load() would once the worker hands it
  /// over, a placeholder included, so that load() never decodes the same bad file again on the frame
  /// thread. A load() that comes first decodes the file itself; the worker's copy is then dropped.
  /// `worker` must not deliver after the cache is gone.
  /// Returns how many it handed to the worker: `decoded` is told of those only.
  std::size_t prefetch(const std::vector<std::filesystem::path>& paths, IoWorker& worker, Decoded decoded = {});
  /// Whether the file at `path` decodes whole as load() would, under the same checks; the image is
  /// not kept. Touches nothing shared: a worker may call it.
  static bool decodes(const std::filesystem::path& path, std::uint32_t maxSide);
  /// Files being decoded by prefetch() now.
  std::size_t prefetching() const { return prefetching_.size(); }

  std::uint32_t maxSide() const { return maxSide_; }
  void setMaxSide(std::uint32_t side) { maxSide_ = side; }

  /// Files decoded successfully, and files that became placeholders, since the cache was made.
  std::int64_t decodeCount() const { return decodes_; }
  std::int64_t failureCount() const { return failures_; }

 private:
  struct Entry {
    std::shared_ptr<Image> image;
    std::uintmax_t failedSize = 0;               // for a placeholder: the file as it was then
    std::filesystem::file_time_type failedTime{};
    bool failedExisted = false;
  };
  /// The one decode step of every file: checks, reads and decodes `path`; a placeholder entry when it
  /// fails. Touches nothing shared, so the worker runs it too.
  static Entry decodeEntry(const std::filesystem::path& path, std::uint32_t maxSide);
  /// Whether the entry of `path` stands: a decoded image, or a placeholder of the file as it still is.
  bool isCurrent(const std::filesystem::path& path) const;
  /// decodeEntry, counted.
  Entry decodeCounted(const std::filesystem::path& path);

  std::map<std::string, Entry> images_;
  std::set<std::string> prefetching_;
  std::uint32_t maxSide_ = kDefaultMaxSide;
  std::int64_t decodes_ = 0;
  std::int64_t failures_ = 0;
};

}  // namespace quibo
