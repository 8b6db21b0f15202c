// The boot against a content repository that misbehaves: junk bodies, bombs, redirects, drips and a
// poisoned cache. Every case must reach the main scene, write nothing that is not a sprite, and cost
// only the entry it concerns.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "boot/boot_fixture.h"
#include "platform/io/files.h"
#include "platform/platform_context.h"
#include "state/build_settings.h"

namespace quibo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Answer = ContentServer::Answer;

std::string repeated(std::size_t n) { return std::string(n, 'x'); }

// One answer for the optional entry "bad" (a required one behaves the same: none of these is an
// HTTP error), between two good entries: it is skipped, nothing is written for it, and the pass goes on.
struct SkippedCase {
  const char* name;
  Answer answer;
};

class SkippedEntryTest : public BootTest, public ::testing::WithParamInterface<SkippedCase> {};

TEST_P(SkippedEntryTest, WritesNothingAndTheRestStillArrives) {
  catalogue(R"({"first":{"TYP":"B","ITY":40},"bad":{"TYP":"B","ITY":40},"last":{"TYP":"E","ITY":40}})");
  server.serve("first.png", 200, sprite("first"));
  server.serve("bad.png", GetParam().answer);
  server.serve("last.png", 200, sprite("last"));

  const BootOutcome outcome = boot();

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_THAT(spriteRequests(), ElementsAre("first.png", "bad.png", "last.png"));
  EXPECT_EQ(outcome.loadedEntries, 3);
  EXPECT_THAT(listFiles(data.path()), ElementsAre("db", "first.png", "last.png"));
  EXPECT_EQ(Playing::spriteBodyCount(), 1);
  EXPECT_EQ(Playing::spriteEyeCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SkippedEntryTest,
    ::testing::Values(
        SkippedCase{"Html", {200, "<html><body>Sign in to the hotel network</body></html>"}},
        SkippedCase{"Empty", {200, ""}},
        SkippedCase{"NoContent", {204, ""}},
        SkippedCase{"RedirectWithoutLocation", {302, ""}},
        SkippedCase{"DecompressionBomb", {200, pngClaiming(4096, 4096, repeated(2000))}},
        SkippedCase{"OneColumnTooWide", {200, pngClaiming(1025, 10)}},
        SkippedCase{"PngSignatureOnly", {200, std::string("\x89PNG\r\n\x1a\n", 8)}},
        SkippedCase{"RedirectToFile", {302, "", "file:///etc/hostname"}},
        SkippedCase{"RedirectToScript", {302, "", "javascript:alert"}},
        SkippedCase{"OverTheSizeCap", {200, pngClaiming(36, 18, repeated(300 * 1024))}},
        // 30 B/s, below the stall limit of 100 B/s: ended after one window.
        SkippedCase{"DripBelowTheStallLimit", {200, pngClaiming(36, 18, repeated(600)), "", 30}},
        // 400 B/s, above the stall limit: only the deadline ends it.
        SkippedCase{"DripAboveTheStallLimit", {200, pngClaiming(36, 18, repeated(4000)), "", 400}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(BootTest, ALostConnectionStillEndsThePass) {
  catalogue(R"({"a":{"TYP":"B","ITY":0},"b":{"TYP":"B","ITY":0}})");
  server.serve("a.png", {200, sprite(repeated(1000)), "", 0, true});
  server.serve("b.png", 200, sprite());

  const BootOutcome outcome = boot();

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_THAT(spriteRequests(), ElementsAre("a.png"));
  EXPECT_EQ(outcome.loadedEntries, 0);
  EXPECT_THAT(listFiles(data.path()), ElementsAre("db"));
}

TEST_F(BootTest, APoisonedCacheHealsInOneStartAgainstAnHonestServer) {
  const std::vector<std::pair<std::string, std::string>> poison = {
      {"html", "<html>502 Bad Gateway</html>"},
      {"empty", ""},
      {"bomb", pngClaiming(4096, 4096, repeated(2000))},
      {"short", std::string("\x89PNG\r\n", 6)},
      {"text", "png"},
  };
  std::string json = R"({"good":{"TYP":"B","ITY":40})";
  putInCache("good", sprite("kept"));
  for (const auto& [key, junk] : poison) {
    json += ",\"" + key + R"(":{"TYP":"B","ITY":40})";
    putInCache(key, junk);
    server.serve(key + ".png", 200, sprite(key));
  }
  catalogue(json + "}");

  const BootOutcome outcome = boot();

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_THAT(spriteRequests(), ElementsAre("html.png", "empty.png", "bomb.png", "short.png", "text.png"));
  EXPECT_EQ(outcome.loadedEntries, 6);
  EXPECT_EQ(readTextFile(cached("good")), sprite("kept"));
  for (const auto& [key, junk] : poison) EXPECT_EQ(readTextFile(cached(key)), sprite(key)) << key;
  EXPECT_EQ(Playing::spriteBodyCount(), 6);
}

TEST_F(BootTest, TheCountingStepNeverListsAFileThatIsNoSprite) {
  // Offline: the pass ends at the first entry, before it could look at the cached files.
  catalogue(R"({"missing":{"TYP":"B","ITY":0},"junk":{"TYP":"B","ITY":0},"good":{"TYP":"B","ITY":0}})");
  putInCache("junk", "<html></html>");
  putInCache("good");
  useContentBase("http://127.0.0.1:1/");

  const BootOutcome outcome = boot();

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_EQ(outcome.loadedEntries, 0);
  EXPECT_EQ(Playing::spriteBodyCount(), 1);
  EXPECT_EQ(Playing::spriteBodyName()[0], "good");
  EXPECT_FALSE(fileExists(cached("junk")));  // and it is fetched at the next start
}

// The manifest dripped below and above the stall limit: the version check ends by the stall limit
// or the deadline, changes nothing, and the loading pass follows.
struct DripCase {
  int bytesPerSecond;
  const char* failure;
};

class SlowManifestTest : public BootTest, public ::testing::WithParamInterface<DripCase> {};

TEST_P(SlowManifestTest, EndsByItsLimitAndTheBootGoesOn) {
  catalogue(R"({"a":{"TYP":"B","ITY":0}})");
  server.serve("a.png", 200, sprite());
  const std::string manifest = R"({"Android":{"Version":"99.0","fGroup":"https://g.example/"}})";
  server.serve("Update.json", {200, manifest + std::string(4000, ' '), "", GetParam().bytesPerSecond});

  const BootOutcome outcome = boot();

  ASSERT_TRUE(outcome.reachedMain);
  const auto& log = platform().http().requests();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(failureName(log[0]->failure()), GetParam().failure);
  EXPECT_EQ(Playing::facebook(), settings::kCommunityPageUrl);
  EXPECT_THAT(platform().device().openedUrls(), IsEmpty());
  EXPECT_EQ(Playing::spriteBodyCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Drips, SlowManifestTest, ::testing::Values(DripCase{30, "stall"}, DripCase{400, "deadline"}));

TEST_F(BootTest, TheSkipControlIsThereFromTheVersionCheckOn) {
  catalogue(R"({"have":{"TYP":"B","ITY":0}})");
  putInCache("have");
  server.hold("Update.json");
  bool activeDuringCheck = false;
  double pressedAt = -1;
  const BootOutcome outcome = boot([&](BootLoader& loader) {
    if (pressedAt >= 0 || !server.isHolding()) return;
    GameObject* skip = engine.find("NextMainGame");
    activeDuringCheck = skip && skip->activeInHierarchy();
    pressedAt = engine.time().time();
    loader.Next();
  });
  server.release();

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_TRUE(activeDuringCheck);
  EXPECT_LT(outcome.leftAt - pressedAt, 3 * kFrame);
  EXPECT_EQ(Playing::spriteBodyCount(), 1);  // what the cache holds is listed all the same
}

TEST_F(BootTest, PastTheFetchingBudgetNoDownloadStartsAndTheCacheIsStillListed) {
  catalogue(R"({"have":{"TYP":"B","ITY":0},"missing":{"TYP":"B","ITY":0}})");
  putInCache("have");
  server.serve("missing.png", 200, sprite());

  const BootOutcome outcome = boot([](BootLoader& loader) { loader.fetchingBudget = {}; });

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_THAT(spriteRequests(), IsEmpty());
  EXPECT_EQ(outcome.loadedEntries, 1);
  EXPECT_EQ(Playing::spriteBodyCount(), 1);
}

// Headless, the platform's clock is game time, which stands still while a tick waits for a download:
// the budget is also spent in real time, so a slow repository cannot stretch such a boot past it.
TEST_F(BootTest, TheFetchingBudgetAlsoEndsInRealTimeWhileThePlatformClockStandsStill) {
  catalogue(R"({"a":{"TYP":"B","ITY":0},"b":{"TYP":"B","ITY":0},"c":{"TYP":"B","ITY":0},"d":{"TYP":"B","ITY":0}})");
  for (const char* key : {"a", "b", "c", "d"})
    server.serve(std::string(key) + ".png", Answer{200, sprite(key) + repeated(2000), {}, 30});  // ended by the stall limit
  platform().monotonicClock().setSource([] { return MonotonicClock::TimePoint{}; });

  const BootOutcome outcome = boot([](BootLoader& loader) { loader.fetchingBudget = std::chrono::milliseconds(500); });

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_THAT(spriteRequests(), ElementsAre("a.png"));
}

}  // namespace
}  // namespace quibo::testing
