#pragma once

#include <filesystem>
#include <string>

namespace quibo {

/// The base address of the content repository: sprite images and the update manifest are fetched
/// from it by plain concatenation (base + "Update.json", base + key + ".png"). Always ends in "/".
/// Until one is set: the build setting settings::kContentBaseUrl, or when that is empty the bundled
/// repository of the current packaged-assets directory (defaultContentBase).
std::string contentBase();
/// Sets the base address; a missing trailing "/" is added, so that concatenation never joins a
/// file name onto the last segment of the address.
void setContentBase(std::string url);

/// The bundled content repository: the `content/` folder that sits beside `assetsDir` (as `assets/`
/// and `content/` do in the source tree and in an installation), else the source tree's, as a
/// "file://" address of its absolute path ending in "/".
std::string defaultContentBase(const std::filesystem::path& assetsDir);

/// A "file://" address for an absolute directory: every byte outside the URL's unreserved set and
/// "/" is percent-encoded, so that spaces or "#" in the path stay part of it; ends in "/".
std::string fileUrlForDirectory(const std::filesystem::path& directory);

}  // namespace quibo
