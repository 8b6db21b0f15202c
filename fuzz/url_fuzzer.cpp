// Addresses handed to the system: the scheme parser, the web and download filters, and
// Device::openUrl's check in front of the system's opener.

#include <string>

#include "checking_device.h"
#include "fuzz_target.h"
#include "platform/io/url.h"

namespace quibo::fuzz {

namespace {
// Changes only ASCII capitals, whatever the locale, and passes every other byte through.
char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

void url(Bytes input) {
  const std::string_view address = asText(input);
  const std::string scheme = urlScheme(address);
  if (!scheme.empty()) {
    expect(address.find(':') == scheme.size(), "a scheme runs up to the first colon");
    expect(scheme[0] >= 'a' && scheme[0] <= 'z', "a scheme starts with a letter");
    bool same = true;
    for (std::size_t i = 0; i < scheme.size(); ++i) same = same && lowered(address[i]) == scheme[i];
    expect(same, "the scheme is the address's own, lower-cased");
  }
  const bool web = isWebUrl(address);
  expect(web == (scheme == "http" || scheme == "https"), "web addresses are http and https only");
  // Reads as an implication: it asks nothing of an address that is not a web address.
  expect(!web || isFetchableUrl(address), "a web address can be downloaded");
  expect(!isFetchableUrl(address) || web || scheme == "file", "downloads start from http, https or file only");

  // A new device for each input starts launches at 0, so the count below belongs to this address
  // alone.
  CheckingDevice device;
  expect(device.open(address) == web, "the device opens web addresses and refuses every other");
  expect(device.launches == (web ? 1 : 0), "a refused address never reaches the system");
}

}  // namespace quibo::fuzz

QUIBO_FUZZ_ENTRY(quibo::fuzz::url)
