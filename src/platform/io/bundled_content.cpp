/*
 * Locates the content directory from the assets path and turns it into a percent-encoded file
 * address.
 */
#include "platform/io/bundled_content.h"

#include <system_error>

#include "platform/io/url.h"

namespace quibo {

namespace {
bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}
}  // namespace

std::string fileUrlForDirectory(const std::filesystem::path& directory) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char ch : directory.generic_string()) {
    // A plain char may be negative, which would make the table index below negative. As unsigned,
    // byte 0xC3 splits into 12 and 3 and gives "%C3"; a space gives "%20".
    const auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c) || c == '/') {
      url += ch;
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 0xF];
    }
  }
  return withTrailingSlash(std::move(url));
}

std::string defaultContentBase(const std::filesystem::path& assetsDir) {
  std::error_code ec;
  std::filesystem::path assets = std::filesystem::absolute(assetsDir, ec).lexically_normal();
  // A trailing slash leaves an empty file name, and parent_path() would then give "x/assets"
  // instead of "x", so the search would look inside the assets.
  if (!assets.has_filename()) assets = assets.parent_path();  // "x/assets/" names "x/assets"
  const std::filesystem::path beside = assets.parent_path() / "content";
  const std::filesystem::path bundled =
      std::filesystem::is_directory(beside, ec) ? beside : std::filesystem::path(QUIBO_SOURCE_DIR) / "content";
  return fileUrlForDirectory(bundled.lexically_normal());
}

}  // namespace quibo
