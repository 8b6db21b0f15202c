// The update manifest as BootLoader's version check reads it: a body that parses is checked against
// the installed version; an object's web link becomes Playing.facebook, which the community control
// later opens through the device, and another version opens the store page.

#include "boot/version_check.h"
#include "checking_device.h"
#include "fuzz_target.h"
#include "state/build_settings.h"

namespace quibo::fuzz {

void manifest(Bytes input) {
  const std::optional<JsonDocument> dic1 = JsonDocument::parse(asText(input));
  if (!dic1) return;  // swallowed: the link keeps its value, no prompt
  const ManifestCheck check = checkManifest(dic1->root(), versionName());

  expect(check.isObject || (!check.newVersion && !check.communityPage), "a document that is no object acts");

  CheckingDevice device;
  if (check.communityPage && !check.communityPage->empty())
    expect(device.open(*check.communityPage), "a stored link is one the system opens");
  if (check.newVersion)
    expect(device.open(settings::kStoreUrl), "the store page always opens");
}

}  // namespace quibo::fuzz

QUIBO_FUZZ_ENTRY(quibo::fuzz::manifest)
