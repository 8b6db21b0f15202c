/*
 * Runs whole boots through the fixture and checks what the loading pass leaves behind: the sprite
 * requests sent, the files in the data folder and the lists held by Playing. A test first sets up
 * a catalogue, cached files and served answers, then calls boot(), whose outcome tells whether the
 * main scene was reached, how many entries were counted and when. Tests that must step in during a
 * pass give boot() a callback, which looks at the server or the loader between frames. The sprite
 * lists are read from Playing's static members once boot() has returned.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "boot/boot_fixture.h"
#include "platform/io/files.h"
#include "platform/io/io_worker.h"
#include "platform/media/texture_cache.h"
#include "platform/platform_context.h"
#include "state/build_settings.h"

namespace quibo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Cuts a list down to its used part, so that ElementsAre can compare it whole. count must not
// exceed the list's size, because the iterator is advanced without a check.
std::vector<std::string> firstNames(const NameList& names, int count) {
  return std::vector<std::string>(names.begin(), names.begin() + count);
}

// The catalogue names b2 before b1, so a pass that sorted bodies by key would give the opposite
// order. One ITY is quoted text among plain numbers, which must not disturb the pass.
TEST_F(BootTest, AllCachedMakesNoRequestAndListsEveryKindInCatalogueOrder) {
  const std::string json = R"({"m1":{"TYP":"M","ITY":40},"b2":{"TYP":"B","ITY":0},"w":{"TYP":"_","ITY":"3"},
    "b1":{"TYP":"B","ITY":50},"e":{"TYP":"E","ITY":1},"h":{"TYP":"|","ITY":2}})";
  catalogue(json);
  for (const char* key : {"m1", "b2", "w", "b1", "e", "h"}) putInCache(key);

  const BootOutcome outcome = boot();

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_THAT(spriteRequests(), IsEmpty());
  EXPECT_EQ(outcome.loadedEntries, 6);
  EXPECT_EQ(Playing::spriteBodyCount(), 2);
  EXPECT_THAT(firstNames(Playing::spriteBodyName(), 2), ElementsAre("b2", "b1"));
  EXPECT_EQ(Playing::spriteEyeCount(), 1);
  EXPECT_EQ(Playing::spriteMouthCount(), 1);
  EXPECT_EQ(Playing::spriteBrick0Count(), 1);
  EXPECT_EQ(Playing::spriteBrick1Count(), 1);
  EXPECT_EQ(Playing::spriteBrick1Name()[0], "h");
  // The working copy is the packaged catalogue, byte for byte.
  EXPECT_EQ(readTextFile(data / "db"), json);
}

// Where the worker has no thread (a page), the decodes of the cached skins are handed over a few
// milliseconds a frame during the first wait, none in the boot's first frame; the main scene still
// finds every one decoded. The clock here moves 5 ms at each look, so that each frame's slice takes
// one decode.
TEST_F(BootTest, WithoutAWorkerThreadTheDecodesSpreadOverTheWaitAndAreAllDoneByMain) {
  // Two entries for each of three kinds make six decodes, more than the first few frames can
  // finish at one decode a frame.
  catalogue(R"({"b1":{"TYP":"B","ITY":0},"b2":{"TYP":"B","ITY":0},"e1":{"TYP":"E","ITY":0},
    "e2":{"TYP":"E","ITY":0},"m1":{"TYP":"M","ITY":0},"m2":{"TYP":"M","ITY":0}})");
  for (const char* key : {"b1", "b2", "e1", "e2", "m1", "m2"}) putInCache(key, sprite(key));
  // The frame counts below hold only without a worker thread, so the test stops here in any other
  // mode.
  ASSERT_EQ(platform().io().mode(), IoWorker::Mode::Synchronous);
  // The lambda keeps its own time and adds 5 ms at each call, so the slices depend on how often
  // the clock is read and not on the machine's speed.
  platform().monotonicClock().setSource(
      [now = MonotonicClock::TimePoint{}]() mutable { return now += std::chrono::milliseconds(5); });
  std::vector<std::int64_t> decodedBeforeFrame;

  // The callback samples the count before a frame runs, so element i holds the decodes done after
  // i frames: 0 at index 1, 1 at index 2 and 2 at index 3.
  const BootOutcome outcome = boot([&](BootLoader&) { decodedBeforeFrame.push_back(platform().textures().decodeCount()); });

  ASSERT_TRUE(outcome.reachedMain);
  // Index 3 is read below, so a shorter run must stop here and not read past the end.
  ASSERT_GE(decodedBeforeFrame.size(), 4u);
  // Before the first frame, and after it: the boot's first frame decodes none.
  EXPECT_EQ(decodedBeforeFrame[1], 0);
  // Then one a frame.
  EXPECT_EQ(decodedBeforeFrame[2], 1);
  EXPECT_EQ(decodedBeforeFrame[3], 2);
  // Only two of the six were decoded after three frames; the other four must be there too by the
  // time boot() returns.
  for (const char* key : {"b1", "b2", "e1", "e2", "m1", "m2"}) EXPECT_TRUE(platform().textures().contains(cached(key))) << key;
  EXPECT_EQ(Playing::spriteBodyCount(), 2);
  EXPECT_EQ(Playing::spriteMouthCount(), 2);
}

TEST_F(BootTest, FetchesWhatIsMissingOneAtATimeAndWritesTheBodyAsReceived) {
  catalogue(R"({"a":{"TYP":"B","ITY":40},"b":{"TYP":"B","ITY":40},"c":{"TYP":"E","ITY":40}})");
  // b is cached as "old" and served as "new", so the content of its file afterwards tells which of
  // the two was used.
  putInCache("b", sprite("old"));
  server.serve("a.png", 200, sprite("a"));
  server.serve("b.png", 200, sprite("new"));
  server.serve("c.png", 200, sprite("c"));

  const BootOutcome outcome = boot();

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_THAT(spriteRequests(), ElementsAre("a.png", "c.png"));
  EXPECT_EQ(outcome.loadedEntries, 3);
  EXPECT_EQ(readTextFile(cached("a")), sprite("a"));
  EXPECT_EQ(readTextFile(cached("b")), sprite("old"));  // a sound cached file is trusted, never fetched again
  EXPECT_EQ(readTextFile(cached("c")), sprite("c"));
  EXPECT_EQ(Playing::spriteBodyCount(), 2);
  EXPECT_EQ(Playing::spriteEyeCount(), 1);
  EXPECT_THAT(listFiles(data.path()), ElementsAre("a.png", "b.png", "c.png", "db"));  // no temporary left
}

// Holds back the answer for a.png over several frames and checks that b.png is not requested until
// it has come.
TEST_F(BootTest, NoSecondRequestStartsWhileOneIsInFlight) {
  catalogue(R"({"a":{"TYP":"B","ITY":40},"b":{"TYP":"B","ITY":40}})");
  server.serve("a.png", 200, sprite("A"));
  server.serve("b.png", 200, sprite("B"));
  server.hold("a.png");
  int heldFrames = 0;
  std::vector<std::string> whileHeld;

  const BootOutcome outcome = boot([&](BootLoader&) {
    // heldFrames grows only while the server is holding, since the first condition returns before
    // the increment. Held frames 1 to 9 return early and the tenth takes the sample, which gives
    // the loader time to start a second request if it were going to.
    if (!server.isHolding() || ++heldFrames < 10) return;
    // Must come before release(), because the request for b.png may follow as soon as a.png is
    // answered.
    whileHeld = spriteRequests();
    server.release();
  });

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_THAT(whileHeld, ElementsAre("a.png"));
  EXPECT_THAT(spriteRequests(), ElementsAre("a.png", "b.png"));
  EXPECT_EQ(Playing::spriteBodyCount(), 2);
}

// An HTTP error for the first entry: below 31 it counts as done and the pass goes on; from 31 on
// the pass ends there and the second entry is neither fetched nor counted.
struct ErrorCase {
  // Pasted into the JSON as it stands, so quotes inside it make the value a string: "\"31\""
  // becomes "ITY":"31".
  const char* ity;
  int status;
  std::vector<std::string> requested;
  // Entries counted as done: 2 when the pass goes on past the failed first entry, 0 when it ends
  // there.
  std::int32_t loaded;
};

class HttpErrorTest : public BootTest, public ::testing::WithParamInterface<ErrorCase> {};

// The answer for the first entry carries a body, "error page", which must not end up in the cache
// as a sprite.
TEST_P(HttpErrorTest, DecidesByIty) {
  const ErrorCase& c = GetParam();
  catalogue(std::string(R"({"first":{"TYP":"B","ITY":)") + c.ity + R"(},"second":{"TYP":"B","ITY":40}})");
  server.serve("first.png", c.status, "error page");
  server.serve("second.png", 200, sprite());

  const BootOutcome outcome = boot();

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_EQ(spriteRequests(), c.requested);
  EXPECT_EQ(outcome.loadedEntries, c.loaded);
  EXPECT_FALSE(fileExists(cached("first")));
  // The first entry has no file and is not listed in either case. The second is listed only if the
  // pass got to it, which a count of 2 shows.
  EXPECT_EQ(Playing::spriteBodyCount(), c.loaded == 2 ? 1 : 0);
}

// 30 and 31 stand on either side of the limit, and quoted numbers act like plain ones. A 404
// appears with both outcomes, and so do the 5xx codes, so the result follows ITY and not the
// status.
INSTANTIATE_TEST_SUITE_P(Ity, HttpErrorTest,
                         ::testing::Values(ErrorCase{"30", 404, {"first.png", "second.png"}, 2},
                                           ErrorCase{"31", 404, {"first.png"}, 0},
                                           ErrorCase{"\"31\"", 500, {"first.png"}, 0},
                                           ErrorCase{"\"7\"", 503, {"first.png", "second.png"}, 2},
                                           // no whole number: taken as optional
                                           ErrorCase{"\"high\"", 404, {"first.png", "second.png"}, 2},
                                           ErrorCase{"null", 404, {"first.png", "second.png"}, 2}));

TEST_F(BootTest, WithoutNetworkNothingIsFetchedAndMainFollowsTheCountingBy068Seconds) {
  catalogue(R"({"a":{"TYP":"B","ITY":0},"b":{"TYP":"B","ITY":0}})");
  useContentBase("http://127.0.0.1:1/");  // nothing listens there

  const BootOutcome outcome = boot();

  ASSERT_TRUE(outcome.reachedMain);
  // Both entries have ITY 0, which an HTTP error would still count as done; with no answer at all,
  // neither is counted.
  EXPECT_EQ(outcome.loadedEntries, 0);
  EXPECT_EQ(Playing::spriteBodyCount(), 0);
  EXPECT_THAT(listFiles(data.path()), ElementsAre("db"));
  EXPECT_GE(outcome.countedAt, 1.68);
  // 1.5 frames of 1/60 s allow the gap to be off by 25 ms.
  EXPECT_NEAR(outcome.leftAt - outcome.countedAt, 0.68, 1.5 * kFrame);
  EXPECT_EQ(Playing::facebook(), settings::kCommunityPageUrl);
}

// Covers a lower-case code, an unknown one and a missing TYP. Each is still downloaded and
// counted, so a catalogue with odd kinds fills the bar like any other.
TEST_F(BootTest, KindsOutsideTheFiveCodesAreFetchedButNeverListed) {
  catalogue(R"({"low":{"TYP":"b","ITY":0},"odd":{"TYP":"X","ITY":0},"none":{"ITY":0},"body":{"TYP":"B","ITY":0}})");
  for (const char* key : {"low", "odd", "none", "body"}) server.serve(std::string(key) + ".png", 200, sprite());

  const BootOutcome outcome = boot();

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_EQ(outcome.loadedEntries, 4);
  EXPECT_TRUE(fileExists(cached("low")));
  EXPECT_TRUE(fileExists(cached("odd")));
  EXPECT_EQ(Playing::spriteBodyCount(), 1);
  EXPECT_EQ(Playing::spriteBodyName()[0], "body");
  // One sum covers the other four lists: an odd entry that slipped into one of them would make it
  // more than 0.
  EXPECT_EQ(Playing::spriteEyeCount() + Playing::spriteMouthCount() + Playing::spriteBrick0Count() +
                Playing::spriteBrick1Count(),
            0);
}

TEST_F(BootTest, KeysThatAreNotPlainFileNamesAreNeverPathsOrAddresses) {
  // The raw string leaves \t to the JSON parser, so that key holds a real tab. The keys with %, ?
  // and # would change meaning inside an address, and those with slashes or dots inside a path.
  catalogue(R"({"../escape":{"TYP":"B","ITY":40},"a/b":{"TYP":"B","ITY":40},"tab\tkey":{"TYP":"B","ITY":40},
    "..":{"TYP":"B","ITY":40},"":{"TYP":"B","ITY":40},"%2E%2E%2Fescape":{"TYP":"B","ITY":40},
    "q?x":{"TYP":"B","ITY":40},"f#x":{"TYP":"B","ITY":40},"fine":{"TYP":"B","ITY":40}})");
  server.serve("fine.png", 200, sprite());
  putInCache("..", "planted");  // "...png": a file that only a bad key would name

  const BootOutcome outcome = boot();

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_THAT(spriteRequests(), ElementsAre("fine.png"));
  EXPECT_EQ(outcome.loadedEntries, 9);  // a skipped key still counts as processed: the bar fills
  // This is where "../escape" would land if the key were simply joined to the data folder's path.
  EXPECT_FALSE(fileExists(data.path().parent_path() / "escape.png"));
  EXPECT_EQ(Playing::spriteBodyCount(), 1);
  EXPECT_EQ(Playing::spriteBodyName()[0], "fine");
}

// Boots twice in one test: the first boot fills the cache and the second finds it with one file
// gone.
TEST_F(BootTest, ADeletedCacheFileIsFetchedAgainAtTheNextStart) {
  catalogue(R"({"a":{"TYP":"B","ITY":40},"b":{"TYP":"E","ITY":40}})");
  server.serve("a.png", 200, sprite("A"));
  server.serve("b.png", 200, sprite("B"));
  ASSERT_TRUE(boot().reachedMain);
  ASSERT_TRUE(deleteFile(cached("b")));

  const BootOutcome second = boot();

  ASSERT_TRUE(second.reachedMain);
  // The server's list runs on over both boots, so b.png appears twice, while a.png, still cached,
  // appears once.
  EXPECT_THAT(spriteRequests(), ElementsAre("a.png", "b.png", "b.png"));
  EXPECT_EQ(readTextFile(cached("b")), sprite("B"));
  EXPECT_EQ(Playing::spriteEyeCount(), 1);
}

TEST_F(BootTest, NextDuringADownloadWritesNothingAndStillListsTheCache) {
  // One entry is cached, one is caught in the middle of its download and one comes after it, so
  // the result shows what Next does to each.
  catalogue(R"({"have":{"TYP":"B","ITY":40},"slow":{"TYP":"B","ITY":40},"later":{"TYP":"B","ITY":40}})");
  putInCache("have");
  server.serve("slow.png", 200, sprite());
  server.serve("later.png", 200, sprite());
  server.hold("slow.png");

  bool pressed = false;
  const BootOutcome outcome = boot([&](BootLoader& loader) {
    // Lets Next be pressed just once, in the first frame that finds the server holding slow.png.
    if (pressed || !server.isHolding()) return;
    pressed = true;
    loader.Next();
    // The answer arrives before the loader's next look at it.
    server.release();
    // Drives the HTTP client by hand until no transfer is active, so the answer is complete before
    // the loader runs again. The five seconds keep a stuck transfer from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (platform().http().activeCount() > 0 && std::chrono::steady_clock::now() < deadline) {
      platform().http().wait(std::chrono::milliseconds(20));
      platform().http().poll();
    }
  });

  ASSERT_TRUE(pressed);
  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_FALSE(fileExists(cached("slow")));
  EXPECT_THAT(spriteRequests(), ElementsAre("slow.png"));
  EXPECT_EQ(Playing::spriteBodyCount(), 1);
  EXPECT_EQ(Playing::spriteBodyName()[0], "have");
}

TEST_F(BootTest, NextDuringTheIntroLeavesAtOnceAndStillListsTheCache) {
  catalogue(R"({"have":{"TYP":"B","ITY":40}})");
  putInCache("have");
  int frames = 0;
  const BootOutcome outcome = boot([&](BootLoader& loader) {
    // The press comes before the tenth frame runs, so a leaving time under 12 frames leaves little
    // room for any further wait.
    if (++frames == 10) loader.Next();
  });

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_LT(outcome.leftAt, 12 * kFrame);
  EXPECT_EQ(Playing::spriteBodyCount(), 1);
  // Looks at all requests and not just those for sprites: this early, not even the manifest has
  // been asked for.
  EXPECT_THAT(server.requests(), IsEmpty());
}

TEST_F(BootTest, ACacheFileThatCannotBeWrittenEndsThePass) {
  // ITY 0 excuses an HTTP error but not a failed write: the pass ends at a, and b is not
  // requested.
  catalogue(R"({"a":{"TYP":"B","ITY":0},"b":{"TYP":"B","ITY":0}})");
  server.serve("a.png", 200, sprite());
  server.serve("b.png", 200, sprite());
  // The name is taken by a folder that cannot be removed: the rename cannot land.
  std::filesystem::create_directory(cached("a"));
  // The file inside keeps the folder from being empty, so a plain remove fails as well.
  writeFile(cached("a") / "inside", "x");

  const BootOutcome outcome = boot();

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_THAT(spriteRequests(), ElementsAre("a.png"));
  EXPECT_EQ(outcome.loadedEntries, 0);
  EXPECT_EQ(Playing::spriteBodyCount(), 0);
}

TEST_F(BootTest, AnUnreadableCatalogueStillReachesMainWithNoSprites) {
  // The first text is not JSON at all; the other two are valid JSON but not an object.
  for (const char* text : {"{not json", "[1,2]", "\"text\""}) {
    catalogue(text);
    putInCache("a");
    // Plants a stale count, so that the 0 checked below can only come from this boot.
    Playing::spriteBodyCount(5);
    const BootOutcome outcome = boot();
    ASSERT_TRUE(outcome.reachedMain) << text;
    EXPECT_EQ(outcome.loadedEntries, 0) << text;
    EXPECT_EQ(Playing::spriteBodyCount(), 0) << text;
  }
  EXPECT_THAT(spriteRequests(), IsEmpty());
}

TEST_F(BootTest, WithoutAWorkingCopyThePackagedCatalogueStillServes) {
  catalogue(R"({"a":{"TYP":"M","ITY":0}})");
  putInCache("a");
  std::filesystem::create_directory(data / "db");  // the working copy cannot be written

  const BootOutcome outcome = boot();

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_EQ(Playing::spriteMouthCount(), 1);
}

TEST_F(BootTest, AKindWithMoreCachedSpritesThanItsArrayListsTheFirstThatFit) {
  std::string json = "{";
  for (int i = 0; i < 35; ++i) {
    const std::string key = "body" + std::to_string(i);
    // The comma goes before each entry but the first, so the text stays valid when the eye is
    // added after the loop.
    json += (i ? "," : "") + ("\"" + key + "\":{\"TYP\":\"B\",\"ITY\":0}");
    putInCache(key);
  }
  // The eye stands after all 35 bodies, so it is listed only if a full body list does not end the
  // listing.
  catalogue(json + R"(,"eye":{"TYP":"E","ITY":0}})");
  putInCache("eye");

  ASSERT_TRUE(boot().reachedMain);

  // 35 bodies meet 33 places: body0 to body32 are listed, while body33 and body34 are left out.
  EXPECT_EQ(Playing::spriteBodyCount(), 33);
  EXPECT_EQ(Playing::spriteBodyName().size(), 33u);
  EXPECT_EQ(Playing::spriteBodyName()[32], "body32");
  EXPECT_EQ(Playing::spriteEyeCount(), 1);
}

TEST_F(BootTest, TheBarGrowsATenthOfAnEntryPerTickUntilItHasCaughtUp) {
  catalogue(R"({"a":{"TYP":"B","ITY":0},"b":{"TYP":"B","ITY":0},"c":{"TYP":"B","ITY":0}})");
  for (const char* key : {"a", "b", "c"}) putInCache(key);
  // Registers a Boot scene with just a bar and the loader wired to it. The bar starts with an x
  // scale of 7 to show that the loader sets x afresh and leaves y at 2.5.
  engine.registerScene("Boot", [this](Engine& e) {
    GameObject& bar = e.createObject("LoadingBar");
    bar.setLocalScale({7.0f, 2.5f});
    e.createObject("BootLoader").addComponent<BootLoader>().loadingObj = &bar;
  });

  const BootOutcome outcome = boot();

  // Adds up 0.1f step by step as the bar does, because the rounding errors of the sum would be
  // missing from a plain 3.0f. For a progress of exactly 3 the x scale below would be 1 + 3 *
  // 75.168 / 68, about 4.32.
  float progress = 0.0f;
  while (static_cast<int>(progress) < 3) progress += 0.1f;
  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_FLOAT_EQ(outcome.barScale.x, 1.0f + progress * 75.168f / 68.0f);  // the scene's x scale is ignored
  EXPECT_FLOAT_EQ(outcome.barScale.y, 2.5f);
}

}  // namespace
}  // namespace quibo::testing
