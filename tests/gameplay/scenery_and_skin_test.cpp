#include "gameplay/hub_view.h"
#include "gameplay/run_fixture.h"
#include "platform/media/camera.h"
#include "platform/media/display.h"
#include "platform/media/image.h"
#include "platform/platform_context.h"

namespace quibo::testing {
namespace {

using S = GAME_STATE;

const Sprite& shown(const GameObject* o) { return o->getComponent<SpriteRenderer>()->sprite; }

TEST_F(RunTest, MountainsFollowTheLevelWindow) {
  struct Case {
    int window;
    std::vector<int> draws;
    int near, far, middle;  // spriteMountan index shown by Mountan1, Mountan2, Mountan3; -1 the scene's own
  };
  for (const Case& c : {Case{0, {}, -1, -1, -1}, Case{1, {}, 0, 0, 0}, Case{2, {}, 1, 1, 0},
                        Case{3, {4, 1, 2}, 0, 1, 2}}) {
    Playing::levelPLAY(c.window);
    for (int d : c.draws) platform().runRandom().script({d});
    startRun();
    EXPECT_FALSE(platform().runRandom().hasScriptedDraws());
    const mainCam& m = cam();
    const auto expect = [&](const GameObject* layer, int index) {
      const Sprite& want = index < 0 ? shown(engine.find("Mountan2Tile1")) : m.spriteMountan[index];
      EXPECT_TRUE(shown(layer) == want) << "window " << c.window << " " << layer->name();
      EXPECT_TRUE(shown(&layer->child(0)) == want);  // the tiles show the same picture
    };
    if (c.window == 0) {
      EXPECT_TRUE(shown(m.Mountan1) == shown(m.Mountan2));
    } else {
      expect(m.Mountan1, c.near);
      expect(m.Mountan2, c.far);
      expect(m.Mountan3, c.middle);
    }
  }
}

TEST_F(RunTest, StoredLevelsOutsideTheTablesAreReadWithinThem) {
  for (const auto& [difficulty, window] : {std::pair{12, 40}, std::pair{-3, -1}}) {
    Playing::levelPLAY(window);
    platform().runRandom().script({0, 0, 0});
    Playing::runningLevelPLAY(difficulty);
    startRunDirectly(engine, true);
    frame(30);
    EXPECT_EQ(state(), S::GAME_PLAY);
    EXPECT_FLOAT_EQ(cam().animationFactor(), difficulty < 0 ? 1.0f : 1.368f);
    EXPECT_FLOAT_EQ(cam().rowSpeed(0), window < 0 ? 1.68f : 51.68f);
  }
}

TEST_F(RunTest, CloudsRestUntilTheHeroClimbsAndReturnOnTheRight) {
  startRun();
  const float x1 = cam().Cloud1->position().x;
  frame(60);
  EXPECT_FLOAT_EQ(cam().Cloud1->position().x, x1);
  setHeroHeight(4);
  frame();
  EXPECT_LT(cam().Cloud1->position().x, x1);
  EXPECT_FLOAT_EQ(cam().Cloud2->position().x, engine.find("Cloud2")->position().x);
  // Past the left limit it is parked at the mirrored place on the right, and rests there at height 3.
  cam().Cloud1->setPosition({cam().cloud1Limit().x - 0.01f, cam().Cloud1->position().y});
  setHeroHeight(3);
  frame();
  const float parked = cam().Cloud1->position().x;
  EXPECT_FLOAT_EQ(parked, -cam().cloud1Limit().x);
  frame(30);
  EXPECT_FLOAT_EQ(cam().Cloud1->position().x, parked);
}

TEST_F(RunTest, AWallTouchedStandingPushesBackAndPastTheLeftLimitLosesQuietly) {
  startRun();
  Letsup& p = piece(0, 0);
  platform().runRandom().script({10, 3, 0, 0});
  p.randomFruit();
  const float x = heroObject().position().x;
  hero().contact(*p.wall[3]);
  frame(90);
  EXPECT_EQ(state(), S::GAME_PLAY);
  EXPECT_FLOAT_EQ(heroObject().position().x, x - 2.0f * cam().heroSize());

  heroObject().setPosition({cam().screenLimit().x + 0.1f, heroObject().position().y});
  Playing::mainState(S::GAME_BACK);
  frame(2);
  EXPECT_EQ(state(), S::GAME_RESTART);
  EXPECT_EQ(engine.stats().sounds().count("boom"), 0u);  // a push-back ending makes no explosion
}

TEST_F(RunTest, TheSkinShowsBodyOrBricksAndSkipsIndicesOutsideTheirBounds) {
  const Color palette3 = hubColorArray()[3];
  struct Case {
    int wallSelect;
    int eyeTint;
    bool tinted;
  };
  for (const Case c : {Case{0, 3, true}, Case{5, 3, true}, Case{0, -1, false}, Case{0, 8, false}}) {
    Playing::intWallSelect(c.wallSelect);
    Playing::spriteEyeLColorIndex(c.eyeTint);
    Playing::spriteBodyIndex(4);  // no sprite list holds it: the scene's picture stays
    Playing::spriteBodyCount(10);
    startRun();
    const mainPlay& h = hero();
    for (GameObject* b : h.QuiboBrick) EXPECT_EQ(b->activeSelf(), c.wallSelect != 0);
    const auto* body = h.QuiboBody->getComponent<SpriteRenderer>();
    EXPECT_EQ(body->color.a, c.wallSelect != 0 ? 0.0f : 1.0f);
    EXPECT_FALSE(body->sprite.empty());
    EXPECT_EQ(h.QuiboEye[0]->getComponent<SpriteRenderer>()->color == palette3, c.tinted) << c.eyeTint;
  }
}

/// The mean colour drawn at the middle of floor position `p` of `piece`, as 0-255 channels.
std::array<float, 3> drawnAt(const Image& shot, const Camera& camera, const Letsup& piece, int p) {
  const Vec2 at = camera.worldToScreenPoint(piece.down[static_cast<std::size_t>(p)]->position());
  std::array<float, 3> sum{};
  int n = 0;
  // The column through its middle, inside its 3.4 pixels at this size.
  for (int dy = -1; dy <= 1; ++dy) {
    const int y = shot.height() - 1 - (static_cast<int>(at.y) + dy);  // the picture's rows run down
    const std::uint32_t v = shot.pixelRgba(static_cast<int>(at.x), y);
    for (int c = 0; c < 3; ++c) sum[static_cast<std::size_t>(c)] += static_cast<float>((v >> (24 - 8 * c)) & 0xFF);
    ++n;
  }
  for (float& c : sum) c /= static_cast<float>(n);
  return sum;
}

TEST_F(RunTest, GapsThatAreWalkedOverReadAsFloorAndOnlyHolesAreDark) {
  startRun();
  // Nothing behind the rows but a magenta clear colour: a gap that lets it through is see-through.
  for (GameObject* o : {cam().Sky, cam().Mountan1, cam().Mountan2, cam().Mountan3, engine.find("Water")}) o->setActive(false);
  Camera& camera = *Camera::main(engine);
  camera.backgroundColor = {1.0f, 0.0f, 1.0f, 1.0f};

  Letsup& lowest = piece(0, 0);  // height 0, under the hero
  Letsup& above = piece(0, 1);   // height 1
  lowest.setHide(9, 0);          // three bricks go; positions 28 and 29 are the hole, 27 is walked over
  above.setHide(2, 1);           // a hole three positions wide: 6, 7, 8
  above.setBrickOFF(above.brick[16]->position());  // knocked out from below
  above.brick[16]->setActive(false);
  placeItem(above, true, 8);  // a bomb in cell 8 that explodes (size class 1: the brick under it goes)
  above.fruit[8]->setActive(false);
  platform().runRandom().script({1});
  ASSERT_EQ(above.setBoomPos(above.Cell[8]->position().x, 0.1f, 1), 1);
  int blasted = -1;
  for (int p = 24; p < 27; ++p)
    if (!above.brick[static_cast<std::size_t>(p)]->activeSelf()) blasted = p;
  ASSERT_GE(blasted, 0);
  frame();
  const auto shot = media->display().readPixels();

  struct Case {
    const char* what;
    const Letsup* piece;
    int position;
    bool hole;
  };
  for (const Case c : {Case{"hole", &above, 7, true}, Case{"lowest-row hole", &lowest, 28, true},
                       Case{"knocked-out brick", &above, 16, false}, Case{"blasted brick", &above, blasted, false},
                       Case{"walked-over third of a lowest-row hole", &lowest, 27, false}}) {
    const auto [r, g, b] = drawnAt(*shot, camera, *c.piece, c.position);
    const float brightness = (r + g + b) / 3.0f;
    if (c.hole) {
      EXPECT_LT(brightness, 80.0f) << c.what << ": " << r << " " << g << " " << b;
    } else {
      // Neither the dark of a hole nor what lies behind the row.
      EXPECT_GT(brightness, 100.0f) << c.what << ": " << r << " " << g << " " << b;
      EXPECT_GT(g, std::min(r, b) * 0.6f) << c.what << " lets the background through: " << r << " " << g << " " << b;
    }
  }
}

}  // namespace
}  // namespace quibo::testing
