#include "boot/version_check.h"

#include <algorithm>
#include <vector>

#include "platform/io/url.h"

namespace quibo {

namespace {
// A version name of whole numbers joined by dots ("1.10.2"), as numbers; nothing for any other text.
std::optional<std::vector<unsigned long>> numericVersion(std::string_view text) {
  std::vector<unsigned long> parts;
  unsigned long part = 0;
  bool digits = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (part > 1'000'000'000ul) return std::nullopt;
      part = part * 10 + static_cast<unsigned long>(c - '0');
      digits = true;
    } else if (c == '.' && digits) {
      parts.push_back(part);
      part = 0;
      digits = false;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  parts.push_back(part);
  return parts;
}

// Whether `published` is a version the installed one should move to: a higher number when both are
// numeric (missing parts count as 0), otherwise any other text.
bool isNewer(std::string_view published, std::string_view installed) {
  const auto p = numericVersion(published);
  const auto i = numericVersion(installed);
  if (!p || !i) return published != installed;
  const std::size_t n = std::max(p->size(), i->size());
  for (std::size_t k = 0; k < n; ++k) {
    const unsigned long a = k < p->size() ? (*p)[k] : 0;
    const unsigned long b = k < i->size() ? (*i)[k] : 0;
    if (a != b) return a > b;
  }
  return false;
}
}  // namespace

ManifestCheck checkManifest(const JsonValue& manifest, std::string_view installedVersion) {
  ManifestCheck check;
  const JsonValue android = manifest.member("Android");
  const JsonValue version = android.member("Version");
  if (!android.isObject() || !version.isString() || version.text().empty()) return check;
  check.wellFormed = true;
  check.newVersion = isNewer(version.text(), installedVersion);
  const JsonValue group = android.member("fGroup");
  if (group.isString() && isPlainWebUrl(group.text())) check.communityPage = group.text();
  return check;
}

}  // namespace quibo
