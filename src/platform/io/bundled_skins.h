#pragma once

#include <filesystem>

namespace quibo {

/// Skins shipped with the game (the content repository's pictures, in `bundledDir`; the browser's
/// page ships them in its data package): each one the sprite cache in `dataDir` lacks is copied there
/// before the boot, so that a first start finds the catalogue cached and its boot asks the
/// repository for none of them. A file the cache
/// holds already is never replaced (the cache trusts what it holds), and one that cannot be written
/// is left for the boot to fetch.
void seedSpriteCache(const std::filesystem::path& bundledDir, const std::filesystem::path& dataDir);

}  // namespace quibo
