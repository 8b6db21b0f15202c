// The boot against hostile files and a hostile disk: PNGs whose extra chunks would cost far more than
// their pixels, things that are no regular file where a cached sprite should be, broken large files
// past the decode budget, endless bodies, and a disk without room. Each case: one hostile start
// reaches the main scene and keeps nothing hostile, and one later honest start recovers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "boot/boot_fixture.h"
#include "platform/io/files.h"
#include "platform/platform_context.h"

namespace quibo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string chunk(const std::string& type, std::size_t bytes) { return pngChunk(type, std::string(bytes, 'z')); }

// A PNG that decodes, with chunks a decoder would spend far more than its pixels on.
struct ChunkCase {
  const char* name;
  std::string png;
};

class HostileChunksTest : public BootTest, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(HostileChunksTest, AreNeitherKeptNorCachedAndAnHonestStartRecovers) {
  catalogue(R"({"first":{"TYP":"B","ITY":40},"cached":{"TYP":"B","ITY":40},"served":{"TYP":"E","ITY":40}})");
  server.serve("first.png", 200, sprite("first"));
  putInCache("cached", GetParam().png);     // as an earlier version kept it
  server.serve("cached.png", 200, GetParam().png);
  server.serve("served.png", 200, GetParam().png);

  const BootOutcome hostile = boot();

  ASSERT_TRUE(hostile.reachedMain);
  EXPECT_THAT(listFiles(data.path()), ElementsAre("db", "first.png"));
  EXPECT_EQ(Playing::spriteBodyCount(), 1);
  EXPECT_EQ(Playing::spriteEyeCount(), 0);

  server.serve("cached.png", 200, sprite("cached"));
  server.serve("served.png", 200, sprite("served"));
  useContentBase(server.base());
  ASSERT_TRUE(boot().reachedMain);
  EXPECT_THAT(listFiles(data.path()), ElementsAre("cached.png", "db", "first.png", "served.png"));
  EXPECT_EQ(Playing::spriteBodyCount(), 2);
  EXPECT_EQ(Playing::spriteEyeCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, HostileChunksTest,
    ::testing::Values(ChunkCase{"CompressedText", realPng(36, 18, chunk("zTXt", 200 * 1024))},
                      ChunkCase{"InternationalText", realPng(36, 18, chunk("iTXt", 100 * 1024))},
                      ChunkCase{"IccProfile", realPng(36, 18, chunk("iCCP", 70 * 1024))},
                      ChunkCase{"ManySmallTexts", [] {
                                  std::string texts;
                                  for (int i = 0; i < 2000; ++i) texts += chunk("tEXt", 40);
                                  return realPng(36, 18, texts);
                                }()},
                      ChunkCase{"AnIdatFloodForItsSize", pngClaiming(36, 18, chunk("IDAT", 200 * 1024) + pngChunk("IEND", ""))},
                      ChunkCase{"NoEnd", realPng(36, 18).substr(0, realPng(36, 18).size() - 12)}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Something that is no regular file where a cached sprite should be: never opened (a FIFO would block
// the boot in open() for good), removed, and fetched again in the same start.
struct PlaceCase {
  const char* name;
  std::function<void(const std::filesystem::path& at, const std::filesystem::path& elsewhere)> make;
};

class NoRegularFileTest : public BootTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(NoRegularFileTest, IsReplacedByTheSpriteInOneStart) {
  catalogue(R"({"a":{"TYP":"B","ITY":40},"b":{"TYP":"B","ITY":40}})");
  putInCache("a");
  const std::filesystem::path elsewhere = assets / "elsewhere.png";
  writeFile(elsewhere, sprite("elsewhere"));
  GetParam().make(cached("b"), elsewhere);
  server.serve("b.png", 200, sprite("b"));

  const BootOutcome outcome = boot();

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_THAT(spriteRequests(), ElementsAre("b.png"));
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(cached("b"))));
  EXPECT_EQ(readTextFile(cached("b")), sprite("b"));
  EXPECT_EQ(readTextFile(elsewhere), sprite("elsewhere"));  // what a link pointed at is left alone
  EXPECT_EQ(Playing::spriteBodyCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Places, NoRegularFileTest,
    ::testing::Values(
        PlaceCase{"Fifo", [](const auto& at, const auto&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        PlaceCase{"LinkToASprite", [](const auto& at, const auto& elsewhere) { std::filesystem::create_symlink(elsewhere, at); }},
        PlaceCase{"LinkToAFifo",
                  [](const auto& at, const auto& elsewhere) {
                    const auto fifo = elsewhere.parent_path() / "fifo";
                    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
                    std::filesystem::create_symlink(fifo, at);
                  }},
        PlaceCase{"EmptyFolder", [](const auto& at, const auto&) { std::filesystem::create_directory(at); }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// More broken large files than the decode budget covers (sixteen of the largest size): every one is
// checked whole in the background and fetched again in the same start, not a few per start.
TEST_F(BootTest, EveryBrokenLargeFileHealsInOneHonestStart) {
  std::string json = "{";
  std::vector<std::string> keys;
  for (int i = 0; i < 24; ++i) {
    const std::string key = "big" + std::to_string(i);
    keys.push_back(key);
    json += (i ? "," : "") + ("\"" + key + R"(":{"TYP":"B","ITY":40})");
    putInCache(key, pngClaiming(1024, 1024, pngChunk("IDAT", std::string(600, 'x')) + pngChunk("IEND", "")));
    server.serve(key + ".png", 200, sprite(key));
  }
  catalogue(json + "}");

  const BootOutcome outcome = boot();

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_EQ(spriteRequests().size(), keys.size());
  for (const std::string& key : keys) EXPECT_EQ(readTextFile(cached(key)), sprite(key)) << key;
  EXPECT_EQ(outcome.loadedEntries, 24);
  EXPECT_EQ(Playing::spriteBodyCount(), 24);
}

// No body outlives its use: the request log keeps sizes and outcomes only. Once a start has downloaded
// its byte budget no download starts, and the next start goes on from there.
TEST_F(BootTest, BodiesAreLetGoAndTheByteBudgetEndsThePass) {
  catalogue(R"({"a":{"TYP":"B","ITY":40},"b":{"TYP":"B","ITY":40},"c":{"TYP":"B","ITY":40}})");
  for (const char* key : {"a", "b", "c"}) server.serve(std::string(key) + ".png", 200, sprite(std::string(4000, *key)));
  server.serve("Update.json", 200, R"({"Android":{"Version":"0.1","fGroup":"https://g.example/"}})");

  // Each sprite is some 6.7 kB: the budget is spent during the second download.
  const BootOutcome outcome = boot([](BootLoader& loader) { loader.downloadBudgetBytes = 10'000; });

  ASSERT_TRUE(outcome.reachedMain);
  EXPECT_THAT(spriteRequests(), ElementsAre("a.png", "b.png"));
  EXPECT_EQ(Playing::spriteBodyCount(), 2);
  const auto& log = platform().http().requests();
  ASSERT_EQ(log.size(), 3u);
  for (const auto& request : log) {
    EXPECT_THAT(request->bytes(), IsEmpty()) << request->url();
    EXPECT_GT(request->receivedBytes(), 0u) << request->url();
  }

  useContentBase(server.base());
  ASSERT_TRUE(boot().reachedMain);
  EXPECT_EQ(Playing::spriteBodyCount(), 3);
}

// A disk too full to keep the preferences' room: the cache writes nothing and the pass ends, the boot
// goes on; a start with room caches again.
TEST_F(BootTest, TheCacheNeverTakesTheRoomThePreferencesNeed) {
  catalogue(R"({"a":{"TYP":"B","ITY":40},"b":{"TYP":"B","ITY":40}})");
  server.serve("a.png", 200, sprite("a"));
  server.serve("b.png", 200, sprite("b"));

  const BootOutcome full = boot([](BootLoader& loader) { loader.cacheReserveBytes = std::uintmax_t{1} << 62; });

  ASSERT_TRUE(full.reachedMain);
  EXPECT_THAT(listFiles(data.path()), ElementsAre("db"));
  EXPECT_EQ(Playing::spriteBodyCount(), 0);

  useContentBase(server.base());
  ASSERT_TRUE(boot().reachedMain);
  EXPECT_EQ(Playing::spriteBodyCount(), 2);
}

}  // namespace
}  // namespace quibo::testing
