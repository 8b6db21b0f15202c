#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/recording_platform.h"
#include "platform/desktop/curl_http_client.h"
#include "platform/io/bundled_content.h"
#include "support/temp_dir.h"

namespace quibo::testing {
namespace {

TEST(ContentBase, FileAddressesKeepEveryPathByteAndEndInASlash) {
  EXPECT_EQ(fileUrlForDirectory("/srv/quibo/content"), "file:///srv/quibo/content/");
  // `%` is escaped as well: `%e` becomes `%25e`, which decodes back to the same name. The slash
  // already at the end is not doubled.
  EXPECT_EQ(fileUrlForDirectory("/a b/c#d/%e/"), "file:///a%20b/c%23d/%25e/");
  for (const char* given : {"https://cdn.example/quibo", "https://cdn.example/quibo/"}) {
    const RecordingPlatform recording = makeRecordingPlatform({.contentBase = given});
    EXPECT_EQ(recording.context->contentBase(), "https://cdn.example/quibo/");
  }
}

HttpRequest::Outcome fetch(const std::string& url) {
  CurlHttpClient client;
  const auto request = client.get(url);
  while (!request->isDone()) {
    client.wait(std::chrono::milliseconds(20));
    client.poll();
  }
  return request->outcome();
}

TEST(ContentBase, TheBundledFolderBesideTheAssetsServesThroughTheHttpClient) {
  TempDir root;
  // Unescaped, the `#` would start a fragment and cut the address short.
  const std::filesystem::path install = root / "in stall#1";
  std::filesystem::create_directories(install / "assets");
  std::filesystem::create_directories(install / "content");
  std::ofstream(install / "content" / "Update.json") << "{}";

  // With its trailing slash, this path's `parent_path()` is the assets folder itself, not
  // `install`.
  const std::string base = defaultContentBase(install / "assets/");
  EXPECT_EQ(base, fileUrlForDirectory(install / "content"));
  EXPECT_EQ(fetch(base + "Update.json"), HttpRequest::Outcome::Ok);
  EXPECT_EQ(fetch(base + "missing.png"), HttpRequest::Outcome::HttpError);
}

TEST(ContentBase, WithoutAFolderBesideTheAssetsTheSourceTreesContentServes) {
  TempDir root;
  const std::string base = defaultContentBase(root / "assets");
  EXPECT_EQ(base, fileUrlForDirectory(std::filesystem::path(QUIBO_SOURCE_DIR).lexically_normal() / "content"));
  EXPECT_EQ(fetch(base + "Update.json"), HttpRequest::Outcome::Ok);
}

}  // namespace
}  // namespace quibo::testing
