/*
 * Checks how the static Playing accessors load, change and save game state through the session's
 * preference store. Each test seeds a new session, lets the first access load the values, then
 * reads them back through the accessors. Because that state is shared rather than passed around,
 * each test keeps its session object in scope until its last check.
 */
#include <gtest/gtest.h>

#include "app/recording_platform.h"
#include "platform/engine/engine.h"
#include "platform/io/preference_store.h"
#include "state/playing.h"

namespace quibo {
namespace {

/// A fresh session whose in-memory preference store holds `seed`: the game state store initialises
/// from it on its first use.
[[nodiscard]] RecordingPlatform startWith(const std::vector<std::pair<std::string, int>>& seed) {
  RecordingPlatform session = makeRecordingPlatform();
  // Seeds have to be stored before the first access below, because a value written after loading
  // does not reach the accessors.
  for (const auto& [key, value] : seed) platform().preferences().setInt(key, value);
  (void)Playing::mainState();  // the first use
  return session;
}

TEST(Playing, AnEmptyStoreGivesTheDefaults) {
  const RecordingPlatform session = startWith({});
  EXPECT_EQ(Playing::mainState(), GAME_STATE::GAME_INIT);
  EXPECT_TRUE(Playing::boolStart());
  EXPECT_TRUE(Playing::boolInit());
  EXPECT_TRUE(Playing::boolSOUND());
  EXPECT_TRUE(Playing::boolMUSIC());
  EXPECT_EQ(Playing::levelPLAY(), 0);
  EXPECT_EQ(Playing::runningLevelPLAY(), 0);
  EXPECT_EQ(Playing::bestScore(), 0);
  EXPECT_EQ(Playing::spriteBodyIndex() + Playing::spriteEyeLIndex() + Playing::spriteEyeRIndex() +
                Playing::spriteMouthIndex() + Playing::spriteBodyColorIndex() + Playing::spriteMouthColorIndex(),
            0);
  EXPECT_EQ(Playing::spriteBrickColorIndex(), BrickArray{});
  EXPECT_EQ(Playing::spriteBodyName().size(), 33u);
  EXPECT_EQ(Playing::spriteBrick1Name().size(), 133u);
  EXPECT_FALSE(Playing::facebook().empty());
}

TEST(Playing, OnlyAStoredZeroSwitchesSoundOff) {
  // A missing key, 5, -1 and 1 all count as on. The third case turns music off while sound stays
  // on, so the two keys are shown to be read separately.
  const struct {
    std::vector<std::pair<std::string, int>> seed;
    bool sound;
    bool music;
  } cases[] = {
      {{}, true, true},
      {{{"SOUND", 0}}, false, true},
      {{{"SOUND", 5}, {"MUSIC", 0}}, true, false},
      {{{"SOUND", -1}, {"MUSIC", 1}}, true, true},
  };
  for (const auto& c : cases) {
    // A new session per case keeps one case's stored keys and loaded flags out of the next.
    const RecordingPlatform session = startWith(c.seed);
    EXPECT_EQ(Playing::boolSOUND(), c.sound);
    EXPECT_EQ(Playing::boolMUSIC(), c.music);
  }
}

TEST(Playing, EachBrickKeyFillsTheListOfItsBrickNumber) {
  const RecordingPlatform session = startWith({{"QuiboBrick2", 7}, {"QuiboBrick3", 9}, {"spriteBrickColorIndex9", 4}, {"spriteEyeRColorIndex", 3},
             {"QuiboLevel", 4}, {"QuiboRunningLevel", 6}, {"bestScore", 12}, {"spriteBodyIndex", -2}});
  // The key's number is also the index within the list: QuiboBrick2 lands in list 1 at [2],
  // QuiboBrick3 in list 0 at [3]. The two zero checks show that neither value is copied to the
  // other list.
  EXPECT_EQ(Playing::spriteBrick1Index()[2], 7);
  EXPECT_EQ(Playing::spriteBrick0Index()[3], 9);
  EXPECT_EQ(Playing::spriteBrick0Index()[2], 0);
  EXPECT_EQ(Playing::spriteBrick1Index()[3], 0);
  EXPECT_EQ(Playing::spriteBrickColorIndex()[9], 4);
  EXPECT_EQ(Playing::spriteEyeRColorIndex(), 3);
  EXPECT_EQ(Playing::levelPLAY(), 4);
  EXPECT_EQ(Playing::runningLevelPLAY(), 6);
  EXPECT_EQ(Playing::bestScore(), 12);
  EXPECT_EQ(Playing::spriteBodyIndex(), -2);  // passed through unbounded; consumers bound it
}

TEST(Playing, ScoreSavesOnlyANewBest) {
  const RecordingPlatform session = startWith({{"bestScore", 5}});
  platform().preferences().deleteKey("bestScore");  // any write by Score would bring the key back
  // Score adds one before comparing: 4 becomes 5, which only ties the loaded best of 5, so nothing
  // is written.
  Playing::myScore(4);
  Playing::Score();
  EXPECT_EQ(Playing::myScore(), 5);
  EXPECT_EQ(Playing::bestScore(), 5);
  EXPECT_TRUE(Playing::boolScore());
  EXPECT_FALSE(platform().preferences().hasKey("bestScore"));
  // Now 5 becomes 6, which beats 5, so both the loaded best and the stored key change.
  Playing::Score();
  EXPECT_EQ(Playing::myScore(), 6);
  EXPECT_EQ(Playing::bestScore(), 6);
  EXPECT_EQ(platform().preferences().getInt("bestScore", -1), 6);
}

TEST(Playing, ValuesSurviveSceneReloads) {
  const RecordingPlatform session = startWith({});
  Engine engine;
  engine.registerScene("Main", [](Engine&) {});
  engine.loadSceneNow("Main");
  Playing::myScore(3);
  Playing::mainState(GAME_STATE::GAME_PLAY);
  Playing::spriteBrick0Index()[5] = 2;  // changed in place through the reference
  platform().preferences().setInt("bestScore", 99);  // would show if the reload re-read the store
  engine.loadScene("Main");
  engine.runFrame(0.02f);
  EXPECT_EQ(Playing::myScore(), 3);
  EXPECT_EQ(Playing::mainState(), GAME_STATE::GAME_PLAY);
  EXPECT_EQ(Playing::spriteBrick0Index()[5], 2);
  // Still the default loaded from the empty store, not the 99 written later.
  EXPECT_EQ(Playing::bestScore(), 0);
}

}  // namespace
}  // namespace quibo
