// A sprite file as the sprite library loads it: the PNG header gate, then TextureCache on a file
// (the cache reads from a path only, so the input goes to a scratch file first).

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_target.h"
#include "platform/media/png_header.h"
#include "platform/media/texture_cache.h"

namespace quibo::fuzz {

namespace {
// Low enough that a decoded picture stays small, so the fuzzer spends its time on odd files.
constexpr std::uint32_t kMaxSide = 256;

// A directory of this process's own, removed when it ends.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quibo-fuzz-image-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

bool writeScratch(const std::filesystem::path& file, Bytes input) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
  return static_cast<bool>(out.flush());
}
}  // namespace

void image(Bytes input) {
  const PngHeader header = checkPngHeader(input, kMaxSide);
  if (header.ok())
    expect(header.width >= 1 && header.width <= kMaxSide && header.height >= 1 && header.height <= kMaxSide,
           "an accepted header's sides are within the bound");
  if (input.size() < kPngHeaderBytes) expect(!header.ok(), "a file shorter than the header is never accepted");

  static const ScratchDirectory scratch;
  if (scratch.path().empty()) return;
  const std::filesystem::path file = scratch.path() / "sprite.png";
  if (!writeScratch(file, input)) return;

  TextureCache cache;
  cache.setMaxSide(kMaxSide);
  const std::shared_ptr<Image> picture = cache.load(file);
  expect(picture != nullptr, "every file gives a picture, a placeholder when it fails");
  if (!picture) return;
  if (!header.ok()) expect(picture->isPlaceholder(), "a file that fails the header check is never decoded");
  if (!picture->isPlaceholder())
    expect(picture->width() == static_cast<int>(header.width) && picture->height() == static_cast<int>(header.height),
           "a decoded picture has the size its header gives");
  expect(cache.decodeCount() + cache.failureCount() == 1, "one load is one decode or one failure");
  expect(cache.load(file) == picture && cache.decodeCount() + cache.failureCount() == 1,
         "an unchanged file is decoded once, also when it failed");
}

}  // namespace quibo::fuzz

QUIBO_FUZZ_ENTRY(quibo::fuzz::image)
