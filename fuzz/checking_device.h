#pragma once

#include <string>
#include <string_view>

#include "fuzz_target.h"
#include "platform/io/device.h"

namespace quibo::fuzz {

/// The device double of the fuzz targets: every address that passes Device::openUrl's check arrives
/// in launchUrl, which verifies on its own terms that it is a web address and the address asked for.
class CheckingDevice : public RecordingDevice {
 public:
  std::string asked;
  int launches = 0;

  bool open(std::string_view url) {
    asked = std::string(url);
    return openUrl(url);
  }

 protected:
  void launchUrl(const std::string& url) override {
    ++launches;
    expect(url == asked, "the system gets the address unchanged");
    expect(startsWithWebScheme(url), "only http and https addresses reach the system");
  }

 private:
  static bool startsWithWebScheme(std::string_view url) {
    std::string head;
    for (char c : url.substr(0, 6)) head += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return head.starts_with("http:") || head.starts_with("https:");
  }
};

}  // namespace quibo::fuzz
