/*
 * Finds the default data and assets directories from the paths SDL reports, with the source tree
 * as the last resort for assets.
 */
#include "platform/io/app_paths.h"

#include <SDL.h>

#include <system_error>

namespace quibo {

namespace {
std::filesystem::path fromSdl(char* path) {
  if (!path) return {};
  std::filesystem::path result(path);
  // SDL allocated the string, so it is released here, after the path has copied it.
  SDL_free(path);
  return result;
}
}  // namespace

std::filesystem::path defaultDataDir() { return fromSdl(SDL_GetPrefPath("Quibo", "Quibo")); }

std::filesystem::path defaultAssetsDir() {
  std::error_code ec;
  const std::filesystem::path base = fromSdl(SDL_GetBasePath());
  for (const std::filesystem::path& candidate :
       {base / "assets", base / "../share/quibo/assets", std::filesystem::path(QUIBO_SOURCE_DIR) / "assets"}) {
    // With the error code, a candidate that cannot be examined is skipped instead of throwing.
    if (std::filesystem::is_directory(candidate, ec)) return candidate.lexically_normal();
  }
  return std::filesystem::path(QUIBO_SOURCE_DIR) / "assets";
}

}  // namespace quibo
