/*
 * Checks how addresses are sorted by scheme and which of them the device agrees to open. The table
 * runs the three URL functions over the same inputs, and the device test then shows the web-only
 * rule at work. `file` is why two flags exist: it can be fetched but is not a web address.
 */
#include "platform/desktop/desktop_device.h"

#include <gtest/gtest.h>

#include "platform/io/url.h"

namespace quibo {
namespace {

// A scheme starts with a letter and holds no space, so `1http` and `ht tp` give an empty one.
TEST(Url, SchemeIsReadCaseInsensitivelyAndOnlyWhenWellFormed) {
  const struct {
    const char* url;
    const char* scheme;
    bool web;
    bool fetchable;
  } cases[] = {
      {"https://example.org/x", "https", true, true},
      {"HTTP://example.org", "http", true, true},
      {"file:///data/a.png", "file", false, true},
      {"market://details?id=x", "market", false, false},
      {"javascript:alert(1)", "javascript", false, false},
      {"/etc/passwd", "", false, false},
      {"1http://x", "", false, false},
      {"ht tp://x", "", false, false},
      {"", "", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(urlScheme(c.url), c.scheme) << c.url;
    EXPECT_EQ(isWebUrl(c.url), c.web) << c.url;
    EXPECT_EQ(isFetchableUrl(c.url), c.fetchable) << c.url;
  }
}

TEST(Device, OpensOnlyWebAddressesAndReportsThem) {
  DesktopDevice device(/*launchesPrograms=*/false, SystemLanguage::English);
  EXPECT_TRUE(device.openUrl("https://example.org/quibo"));
  EXPECT_FALSE(device.openUrl("file:///etc/passwd"));
  EXPECT_FALSE(device.openUrl("sh -c 'rm -rf ~'"));
  EXPECT_TRUE(device.openUrl("http://example.org/a b"));
  // Refused addresses leave no entry, and accepted ones keep their exact text, space included.
  EXPECT_EQ(device.openedUrls(), (std::vector<std::string>{"https://example.org/quibo", "http://example.org/a b"}));
}

}  // namespace
}  // namespace quibo
