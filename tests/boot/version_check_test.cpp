/*
 * Checks what a boot makes of the published Update.json: whether the store page is opened and
 * which community page is kept. The table of manifests runs through whole boots with the file
 * served over HTTP, while the later tests hand parsed JSON straight to checkManifest. The two
 * outcomes are separate, so a manifest can open the store and still have its link refused, or the
 * other way round. The last test ties the manifest in the content folder to the version name of
 * the build.
 */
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

// The page expected when no link was taken. It is not the same as an empty page, which results
// when the manifest is read but has no link to give.
constexpr const char* kDefaultPage = settings::kCommunityPageUrl;

struct ManifestCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  int status;
  std::string body;  // "{V}" stands for the installed version name
  // True expects exactly one opened address, the store's; false expects none at all.
  bool opensStore;
  // The whole text expected in Playing::facebook() after the boot, with "" for a link that was
  // emptied.
  std::string facebook;
};

// Replaces the first "{V}" only, 3 being its length, and returns a body without it unchanged. The
// cases thus keep working when the build's version changes.
std::string withVersion(std::string body) {
  if (const auto at = body.find("{V}"); at != std::string::npos) body.replace(at, 3, versionName());
  return body;
}

class ManifestTest : public BootTest, public ::testing::WithParamInterface<ManifestCase> {};

TEST_P(ManifestTest, SetsTheCommunityPageAndOpensTheStoreForAnyOtherVersion) {
  const ManifestCase& c = GetParam();
  // An empty catalogue leaves the loading pass nothing to fetch, so the manifest alone decides the
  // outcome.
  catalogue("{}");
  // The status is served along with a body that may be a valid manifest: in the 404 case the body
  // names version 99.0, and it must still be ignored.
  server.serve("Update.json", c.status, withVersion(c.body));

  const BootOutcome outcome = boot();

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_EQ(Playing::facebook(), c.facebook);
  if (c.opensStore) {
    // ElementsAre also fails if the store is opened twice.
    EXPECT_THAT(platform().device().openedUrls(), ElementsAre(settings::kStoreUrl));
  } else {
    EXPECT_THAT(platform().device().openedUrls(), IsEmpty());
  }
}

// The case names quote the manifest's cases: what the check does with each.
INSTANTIATE_TEST_SUITE_P(
    Manifests, ManifestTest,
    ::testing::Values(
        ManifestCase{"EqualVersionNoPromptButTheLinkIsTaken", 200,
                     R"({"Android":{"Version":"{V}","fGroup":"https://group.example/q"}})", false,
                     "https://group.example/q"},
        ManifestCase{"TrailingSpaceDiffers", 200,
                     R"({"Android":{"Version":"{V} ","fGroup":"https://group.example/q"}})", true,
                     "https://group.example/q"},
        ManifestCase{"NewerVersion", 200, R"({"Android":{"Version":"99.0","fGroup":"http://g.example/"}})", true,
                     "http://g.example/"},
        ManifestCase{"AnOlderVersionOpensTheStoreAsWell", 200,
                     R"({"Android":{"Version":"0.1","fGroup":"https://g.example/"}})", true, "https://g.example/"},
        ManifestCase{"NoVersionIsNoTextWhichDiffersFromEveryVersion", 200,
                     R"({"Android":{"fGroup":"https://g.example/"}})", true, "https://g.example/"},
        ManifestCase{"EmptyVersionDiffers", 200, R"({"Android":{"Version":"","fGroup":"https://g.example/"}})",
                     true, "https://g.example/"},
        ManifestCase{"NoAndroidShowsThePromptAndLeavesTheLinkWithNoText", 200,
                     R"({"iOS":{"Version":"99.0","fGroup":"https://g.example/"}})", true, ""},
        ManifestCase{"SameVersionNoGroupNoPromptAndTheLinkBecomesEmpty", 200, R"({"Android":{"Version":"{V}"}})",
                     false, ""},
        // A link that is no plain web address (another scheme, a control character, more than 2,048
        // bytes) is never stored: the page stays as it was.
        ManifestCase{"FileLinkIsNoLink", 200, R"({"Android":{"Version":"99.0","fGroup":"file:///etc/passwd"}})",
                     true, kDefaultPage},
        ManifestCase{"ScriptLinkIsNoLink", 200, R"({"Android":{"Version":"{V}","fGroup":"javascript:alert"}})",
                     false, kDefaultPage},
        ManifestCase{"RelativeLinkIsNoLink", 200, R"({"Android":{"Version":"{V}","fGroup":"g"}})", false, kDefaultPage},
        ManifestCase{"LinkWithALineBreakIsNoLink", 200,
                     R"({"Android":{"Version":"{V}","fGroup":"https://g.example/\nx"}})", false, kDefaultPage},
        ManifestCase{"LinkWithATabIsNoLink", 200, R"({"Android":{"Version":"{V}","fGroup":"https://g.exa\tmple/"}})",
                     false, kDefaultPage},
        ManifestCase{"LinkWithANulIsNoLink", 200, R"({"Android":{"Version":"{V}","fGroup":"https://g.example/\u0000x"}})",
                     false, kDefaultPage},
        ManifestCase{"LinkWithCrLfIsNoLink", 200, R"({"Android":{"Version":"{V}","fGroup":"https://g.example/\r\nX: y"}})",
                     false, kDefaultPage},
        ManifestCase{"HugeLinkIsNoLink", 200,
                     R"({"Android":{"Version":"{V}","fGroup":"https://g.example/)" + std::string(60'000, 'a') + "\"}}",
                     false, kDefaultPage},
        ManifestCase{"LinkOf2048BytesIsKept", 200,
                     R"({"Android":{"Version":"{V}","fGroup":"https://g.example/)" + std::string(2048 - 18, 'a') + "\"}}",
                     false, "https://g.example/" + std::string(2048 - 18, 'a')},
        // Not an object: nothing is read, the link keeps its value, no prompt.
        ManifestCase{"NotJson", 200, "<html>moved</html>", false, kDefaultPage},
        ManifestCase{"Array", 200, R"([{"Android":{"Version":"99.0"}}])", false, kDefaultPage},
        ManifestCase{"SingleValue", 200, R"("99.0")", false, kDefaultPage},
        // Far larger than any manifest: not parsed, as if it were not JSON.
        ManifestCase{"OversizedIsNotRead", 200,
                     R"({"Android":{"Version":"99.0","fGroup":"https://g.example/"}})" + std::string(70 * 1024, ' '),
                     false, kDefaultPage},
        ManifestCase{"HttpError", 404, R"({"Android":{"Version":"99.0","fGroup":"https://g.example/"}})", false,
                     kDefaultPage}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(BootTest, AnOfflineVersionCheckChangesNothingAndTheLoadingPassFollows) {
  catalogue("{}");
  useContentBase("http://127.0.0.1:1/");

  const BootOutcome outcome = boot();

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_EQ(Playing::facebook(), kDefaultPage);
  EXPECT_THAT(platform().device().openedUrls(), IsEmpty());
  // The failed check may put off the count by less than 0.2 s beyond 1.68 s, so being offline does
  // not hold up the boot.
  EXPECT_LT(outcome.countedAt, 1.68 + 0.2);
}

// The comparison is inequality, not an ordering: "1.10" and "1.1" differ, "1.9" and "1.9.0" too.
TEST(VersionCheck, TheComparisonIsInequalityNotAnOrdering) {
  struct Case {
    const char* published;
    bool isNew;
  };
  // All are compared with "1.9". Only the identical text is not new; the older "1.8", the trailing
  // space, the prefix and the empty text all count as new.
  const Case cases[] = {{"1.9", false}, {"1.10", true}, {"1.1", true},  {"1.9.0", true},
                        {"1.8", true},  {"1.9 ", true}, {"V1.9", true}, {"", true}};
  for (const Case& c : cases) {
    // Adds the published text to a failure's message, since all cases share the same checks.
    SCOPED_TRACE(c.published);
    // The version is pasted in unescaped, so a case must not contain quotes or backslashes.
    const std::string text = std::string(R"j({"Android":{"Version":")j") + c.published + R"j("}})j";
    const auto manifest = JsonDocument::parse(text);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(checkManifest(manifest->root(), "1.9").newVersion, c.isNew);
  }
}

TEST(BundledManifest, NamesThisBuildsVersionAndTheDefaultCommunityPage) {
  // Reads the manifest from the source tree, not from a server or a data folder.
  const auto text = readTextFile(std::filesystem::path(QUIBO_SOURCE_DIR) / "content" / kUpdateManifest);
  ASSERT_TRUE(text);
  const auto manifest = JsonDocument::parse(*text);
  // Both parts are needed before the check: the document must have parsed, and its root must be an
  // object.
  ASSERT_TRUE(manifest && manifest->root().isObject());
  // Compares with the build's own version name, so raising the version without changing
  // content/Update.json fails here.
  const ManifestCheck check = checkManifest(manifest->root(), versionName());
  EXPECT_FALSE(check.newVersion) << "content/Update.json must carry the build's version name " << versionName();
  EXPECT_EQ(check.communityPage, kDefaultPage);
}

}  // namespace
}  // namespace quibo::testing
