// The update manifest as BootLoader's version check reads it: a body that parses as a JSON object is
// checked against the installed version; its community link becomes Playing.facebook, which the
// community control later opens through the device, and a new version opens the store page.

#include "boot/version_check.h"
#include "checking_device.h"
#include "fuzz_target.h"
#include "state/build_settings.h"

namespace quibo::fuzz {

void manifest(Bytes input) {
  const std::optional<JsonDocument> dic1 = JsonDocument::parse(asText(input));
  if (!dic1 || !dic1->root().isObject()) return;  // swallowed: the link keeps its value, no prompt
  const ManifestCheck check = checkManifest(dic1->root(), versionName());

  // No text differs from every installed version name.
  if (!dic1->root().member("Android").member("Version"))
    expect(check.newVersion, "a manifest without a version names a new one");

  CheckingDevice device;
  const bool opened = device.open(check.communityPage);
  expect(opened == (device.launches == 1), "openUrl says whether the address reached the system");
  if (check.newVersion)
    expect(device.open(settings::kStoreUrl), "the store page always opens");
}

}  // namespace quibo::fuzz

QUIBO_FUZZ_ENTRY(quibo::fuzz::manifest)
