#pragma once

#include <filesystem>

namespace quibo {

/// Where the game keeps its files. The platform builder sets both (from the command line or the
/// platform's defaults); every other part only reads them, through the platform context.
struct AppPaths {
  /// Persistent data directory: preferences, caches, service records.
  std::filesystem::path dataDir;
  /// Packaged read-only assets.
  std::filesystem::path assetsDir;
};

/// The platform's persistent data directory for the game (created if needed), or empty if none.
std::filesystem::path defaultDataDir();
/// `assets/` beside the executable, else the installed data directory, else the source tree's.
std::filesystem::path defaultAssetsDir();

}  // namespace quibo
