#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "boot/boot_fixture.h"
#include "boot/version_check.h"
#include "platform/io/device.h"
#include "platform/io/files.h"
#include "platform/platform_context.h"
#include "state/build_settings.h"

namespace quibo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kDefaultPage = settings::kCommunityPageUrl;

struct ManifestCase {
  const char* name;
  int status;
  std::string body;  // "{V}" stands for the installed version name
  bool opensStore;
  std::string facebook;
};

std::string withVersion(std::string body) {
  if (const auto at = body.find("{V}"); at != std::string::npos) body.replace(at, 3, versionName());
  return body;
}

class ManifestTest : public BootTest, public ::testing::WithParamInterface<ManifestCase> {};

TEST_P(ManifestTest, SetsTheCommunityPageAndOpensTheStoreOnlyForAnotherVersion) {
  const ManifestCase& c = GetParam();
  catalogue("{}");
  server.serve("Update.json", c.status, withVersion(c.body));

  const BootOutcome outcome = boot();

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_EQ(Playing::facebook(), c.facebook);
  if (c.opensStore) {
    EXPECT_THAT(platform().device().openedUrls(), ElementsAre(settings::kStoreUrl));
  } else {
    EXPECT_THAT(platform().device().openedUrls(), IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Manifests, ManifestTest,
    ::testing::Values(
        ManifestCase{"Equal", 200, R"({"Android":{"Version":"{V}","fGroup":"https://group.example/q"}})", false,
                     "https://group.example/q"},
        ManifestCase{"TrailingSpace", 200, R"({"Android":{"Version":"{V} ","fGroup":"https://group.example/q"}})",
                     true, "https://group.example/q"},
        ManifestCase{"OlderVersion", 200, R"({"Android":{"Version":"0.1","fGroup":"g"}})", true, "g"},
        ManifestCase{"NoGroup", 200, R"({"Android":{"Version":"{V}"}})", false, ""},
        ManifestCase{"NoAndroid", 200, R"({"iOS":{"Version":"{V}","fGroup":"g"}})", true, ""},
        ManifestCase{"NotJson", 200, "<html>moved</html>", false, kDefaultPage},
        // Far larger than any manifest: not parsed, as if it were not JSON.
        ManifestCase{"Oversized", 200,
                     R"({"Android":{"Version":"0.1","fGroup":"g"}})" + std::string(70 * 1024, ' '), false,
                     kDefaultPage},
        ManifestCase{"Array", 200, R"([{"Android":{"Version":"0.1"}}])", false, kDefaultPage},
        ManifestCase{"HttpError", 404, R"({"Android":{"Version":"0.1","fGroup":"g"}})", false, kDefaultPage}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BootTest, AnOfflineVersionCheckChangesNothingAndTheLoadingPassFollows) {
  catalogue("{}");
  useContentBase("http://127.0.0.1:1/");

  const BootOutcome outcome = boot();

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_EQ(Playing::facebook(), kDefaultPage);
  EXPECT_THAT(platform().device().openedUrls(), IsEmpty());
  EXPECT_LT(outcome.countedAt, 1.68 + 0.2);
}

TEST(BundledManifest, NamesThisBuildsVersionAndTheDefaultCommunityPage) {
  const auto text = readTextFile(std::filesystem::path(QUIBO_SOURCE_DIR) / "content" / kUpdateManifest);
  ASSERT_TRUE(text);
  const auto manifest = JsonDocument::parse(*text);
  ASSERT_TRUE(manifest && manifest->root().isObject());
  const ManifestCheck check = checkManifest(manifest->root(), versionName());
  EXPECT_FALSE(check.newVersion) << "content/Update.json must carry the build's version name " << versionName();
  EXPECT_EQ(check.communityPage, kDefaultPage);
}

}  // namespace
}  // namespace quibo::testing
