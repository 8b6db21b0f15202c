/*
 * Copies the PNG files directly inside one directory into another, skipping names already there.
 */
#include "platform/io/bundled_skins.h"

#include <optional>
#include <system_error>
#include <vector>

#include "platform/io/files.h"

namespace quibo {

void seedSpriteCache(const std::filesystem::path& bundledDir, const std::filesystem::path& dataDir) {
  if (bundledDir.empty() || dataDir.empty()) return;
  std::error_code error;
  // increment() sets `error` anew, so a failed check on one file does not end the loop, while
  // failing to open or advance the directory does.
  for (auto it = std::filesystem::directory_iterator(bundledDir, error); !error && it != std::filesystem::directory_iterator();
       it.increment(error)) {
    if (it->path().extension() != ".png" || !it->is_regular_file(error)) continue;
    const std::filesystem::path cached = dataDir / it->path().filename();
    if (std::filesystem::exists(cached, error)) continue;
    if (const std::optional<std::vector<std::uint8_t>> bytes = readFile(it->path())) writeFileAtomically(cached, *bytes);
  }
}

}  // namespace quibo
