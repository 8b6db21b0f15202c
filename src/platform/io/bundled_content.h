#pragma once

#include <filesystem>
#include <string>

namespace quibo {

/// The bundled content repository: the `content/` folder that sits beside `assetsDir` (as `assets/`
/// and `content/` do in the source tree and in an installation), else the source tree's, as a
/// "file://" address of its absolute path ending in "/".
std::string defaultContentBase(const std::filesystem::path& assetsDir);

/// A "file://" address for an absolute directory: every byte outside the URL's unreserved set and
/// "/" is percent-encoded, so that spaces or "#" in the path stay part of it; ends in "/".
std::string fileUrlForDirectory(const std::filesystem::path& directory);

}  // namespace quibo
