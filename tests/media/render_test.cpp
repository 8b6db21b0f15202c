#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "media_fixture.h"
#include "platform/media/camera.h"
#include "platform/media/display.h"
#include "platform/media/internal/renderer_image_cache.h"
#include "platform/media/render_system.h"
#include "platform/media/screen.h"
#include "platform/media/sprite_renderer.h"
#include "platform/media/texture_cache.h"
#include "support/temp_dir.h"

namespace quibo {
namespace {

using testing::HeadlessMedia;
using testing::pixel;
using testing::solidImage;

// A 200 × 200 screen with orthographic size 1: 100 screen pixels per world unit, world origin at the
// centre, and sprites of 100 pixels per unit drawn 1:1.
Camera& addCamera(Engine& engine, Vec2 at = {}) {
  GameObject& o = engine.createObject("Camera");
  o.setTag("MainCamera");
  o.setPosition(at);
  Camera& camera = o.addComponent<Camera>();
  camera.orthographicSize = 1.0f;
  camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
  return camera;
}

SpriteRenderer& addSprite(Engine& engine, Sprite sprite, Vec2 at, Color tint = {}, int order = 0) {
  GameObject& o = engine.createObject("Sprite");
  o.setPosition(at);
  return o.addComponent<SpriteRenderer>(std::move(sprite), tint, order);
}

TEST(Render, TintedSpriteLandsWhereTheCameraSaysItDoes) {
  HeadlessMedia m;
  Camera& camera = addCamera(m.engine, {0.5f, 0.0f});
  // A white 20 × 10 px sprite (0.2 × 0.1 units) with its pivot at the bottom left, tinted red.
  addSprite(m.engine, Sprite(solidImage(20, 10, 255, 255, 255), Vec2{0.0f, 0.0f}), {0.6f, 0.3f}, {1.0f, 0.0f, 0.0f, 1.0f});
  m.frame();
  const auto shot = m.shot();

  // Screen points count from the bottom left; image rows from the top.
  const Vec2 corner = camera.worldToScreenPoint({0.6f, 0.3f});
  EXPECT_FLOAT_EQ(corner.x, 110.0f);
  EXPECT_FLOAT_EQ(corner.y, 130.0f);
  const int left = 110, bottomRow = 200 - 130 - 1;
  const auto inside = pixel(*shot, left + 10, bottomRow - 5);
  EXPECT_EQ(inside.r, 255);
  EXPECT_EQ(inside.g, 0);
  EXPECT_EQ(inside.b, 0);
  EXPECT_EQ(pixel(*shot, left + 19, bottomRow).r, 255);
  EXPECT_EQ(pixel(*shot, left + 19, bottomRow - 9).r, 255);
  EXPECT_EQ(pixel(*shot, left - 1, bottomRow).r, 0);     // just left of it
  EXPECT_EQ(pixel(*shot, left + 20, bottomRow).r, 0);    // just right
  EXPECT_EQ(pixel(*shot, left, bottomRow + 1).r, 0);     // just below
  EXPECT_EQ(pixel(*shot, left, bottomRow - 10).r, 0);    // just above

  const Vec2 back = camera.screenToWorldPoint(corner);
  EXPECT_NEAR(back.x, 0.6f, 1e-5f);
  EXPECT_NEAR(back.y, 0.3f, 1e-5f);
}

TEST(Render, TheGamesPhoneViewDrawsASpriteAtItsWholePixelSize) {
  // 960 px high and 4.8 units tall: 100 px a unit, which float division alone gives as 99.999996.
  HeadlessMedia m(540, 960);
  Camera& camera = addCamera(m.engine);
  camera.orthographicSize = 4.8f;
  EXPECT_EQ(camera.pixelsPerWorldUnit(), 100.0f);
  addSprite(m.engine, Sprite(solidImage(17, 33, 255, 255, 255), Vec2{0.0f, 0.0f}), {-2.55f, -1.31f});
  m.frame();
  const auto shot = m.shot();
  const int left = 270 - 255, bottom = 480 + 131 - 1;  // x 15, the row above screen y 611
  EXPECT_EQ(pixel(*shot, left, bottom).r, 255);
  EXPECT_EQ(pixel(*shot, left + 16, bottom).r, 255);  // all 17 columns
  EXPECT_EQ(pixel(*shot, left + 17, bottom).r, 0);
  EXPECT_EQ(pixel(*shot, left, bottom - 32).r, 255);  // all 33 rows
  EXPECT_EQ(pixel(*shot, left, bottom - 33).r, 0);
}

TEST(Render, SortingOrderDecidesWhatIsOnTopAndAlphaBlends) {
  HeadlessMedia m;
  addCamera(m.engine);
  // Created first but drawn last: the higher order wins over scene order.
  addSprite(m.engine, Sprite(solidImage(40, 40, 0, 0, 255)), {}, {}, 5);
  addSprite(m.engine, Sprite(solidImage(40, 40, 255, 0, 0)), {}, {}, 1);
  // Half-transparent green over both at the same spot, drawn last by scene order among order 5.
  addSprite(m.engine, Sprite(solidImage(10, 10, 0, 255, 0)), {}, {1.0f, 1.0f, 1.0f, 0.5f}, 5);
  // Tint alpha 0 draws nothing.
  addSprite(m.engine, Sprite(solidImage(60, 60, 255, 255, 255)), {}, {1.0f, 1.0f, 1.0f, 0.0f}, 9);
  m.frame();
  const auto shot = m.shot();
  const auto blueOnly = pixel(*shot, 100 + 15, 100);
  EXPECT_EQ(blueOnly.b, 255);
  EXPECT_EQ(blueOnly.r, 0);
  const auto blended = pixel(*shot, 100, 100);
  EXPECT_NEAR(blended.g, 128, 2);
  EXPECT_NEAR(blended.b, 127, 2);
  EXPECT_EQ(blended.r, 0);
}

TEST(Render, AnOrderChangedBetweenFramesIsDrawnInTheNextOne) {
  HeadlessMedia m;
  addCamera(m.engine);
  SpriteRenderer& red = addSprite(m.engine, Sprite(solidImage(40, 40, 255, 0, 0)), {}, {}, 1);
  SpriteRenderer& blue = addSprite(m.engine, Sprite(solidImage(40, 40, 0, 0, 255)), {}, {}, 2);
  const auto topAfterFrame = [&] {
    m.frame();
    const auto centre = pixel(*m.shot(), 100, 100);
    return centre.r == 255 ? "red" : centre.b == 255 ? "blue" : "neither";
  };
  EXPECT_STREQ(topAfterFrame(), "blue");
  red.sortingOrder = 3;
  EXPECT_STREQ(topAfterFrame(), "red");
  blue.sortingOrder = 3;  // equal orders: the later in the scene on top
  EXPECT_STREQ(topAfterFrame(), "blue");
  blue.color.a = 0.0f;
  EXPECT_STREQ(topAfterFrame(), "red");
  blue.color.a = 1.0f;
  blue.sortingOrder = 0;
  EXPECT_STREQ(topAfterFrame(), "red");
  red.gameObject().setActive(false);
  EXPECT_STREQ(topAfterFrame(), "blue");
}

TEST(Render, InactiveObjectsAndDisabledRenderersDrawNothing) {
  HeadlessMedia m;
  addCamera(m.engine);
  addSprite(m.engine, Sprite(solidImage(10, 10, 255, 0, 0)), {-0.5f, 0.0f}).gameObject().setActive(false);
  addSprite(m.engine, Sprite(solidImage(10, 10, 255, 0, 0)), {0.5f, 0.0f}).setEnabled(false);
  m.frame();
  const auto shot = m.shot();
  EXPECT_EQ(pixel(*shot, 50, 100).r, 0);
  EXPECT_EQ(pixel(*shot, 150, 100).r, 0);
}

TEST(Render, ScaleRotationAndParentTransformsApply) {
  HeadlessMedia m;
  addCamera(m.engine);
  GameObject& parent = m.engine.createObject("Parent");
  parent.setPosition({0.5f, 0.5f});
  parent.setLocalScale({2.0f, 2.0f});
  GameObject& child = m.engine.createObject("Child", &parent);
  child.setLocalRotation(90.0f);
  // 20 × 4 px, turned upright and doubled: 8 px wide and 40 px tall, centred at (150, 50).
  child.addComponent<SpriteRenderer>(Sprite(solidImage(20, 4, 255, 255, 0)));
  m.frame();
  const auto shot = m.shot();
  EXPECT_EQ(pixel(*shot, 150, 50 - 18).r, 255);
  EXPECT_EQ(pixel(*shot, 150, 50 + 18).r, 255);
  EXPECT_EQ(pixel(*shot, 150 + 6, 50).r, 0);
  EXPECT_EQ(pixel(*shot, 150, 50 - 22).r, 0);
}

TEST(Render, ANegativeScaleMirrorsAboutThePivot) {
  HeadlessMedia m;
  addCamera(m.engine);
  // Pivot at the bottom left: mirrored in x, the sprite reaches left of its position.
  SpriteRenderer& r = addSprite(m.engine, Sprite(solidImage(20, 10, 255, 255, 255), Vec2{0.0f, 0.0f}), {0.0f, 0.0f});
  r.gameObject().setLocalScale({-1.0f, 1.0f});
  m.frame();
  const auto shot = m.shot();
  EXPECT_EQ(pixel(*shot, 100 - 10, 100 - 5).r, 255);
  EXPECT_EQ(pixel(*shot, 100 + 10, 100 - 5).r, 0);
}

// Without a GPU the first world draws that stay the same from frame to frame are copied as one layer;
// the screen is the one drawing everything gives, also in the frame where one of them changes.
// Whether the last frame of `m` shows what one frame of `scene`, built by `build` in an engine of its
// own, shows when drawn from nothing.
template <typename Build, typename Scene>
bool drawnAsAfresh(HeadlessMedia& m, const Build& build, const Scene& scene) {
  HeadlessMedia fresh;
  build(fresh.engine, scene);
  fresh.frame();
  return std::ranges::equal(m.shot()->rgba(), fresh.shot()->rgba());
}

TEST(Render, TheStillFirstDrawsAreCopiedAsOneLayerUntilOneOfThemChanges) {
  struct Scene {
    Color middleTint{1.0f, 1.0f, 1.0f, 0.6f};
    float topX = 0.0f;
    bool middleShown = true;
    float groundScale = 1.0f;
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
  };
  // An opaque ground, a translucent tinted band and a small sprite on top.
  const auto ground = solidImage(200, 200, 40, 90, 160);
  const auto band = solidImage(120, 60, 250, 200, 30, 220);
  const auto top = solidImage(30, 30, 255, 255, 255, 128);
  struct Built {
    Camera* camera;
    GameObject* ground;
    GameObject* middle;
    SpriteRenderer* middleRenderer;
    GameObject* top;
  };
  const auto build = [&](Engine& engine, const Scene& scene) {
    Camera& camera = addCamera(engine);
    camera.backgroundColor = scene.background;
    SpriteRenderer& floor = addSprite(engine, Sprite(ground), {}, {}, 0);
    floor.gameObject().setLocalScale({scene.groundScale, scene.groundScale});
    SpriteRenderer& middle = addSprite(engine, Sprite(band), {0.1f, 0.2f}, scene.middleTint, 1);
    middle.gameObject().setActive(scene.middleShown);
    SpriteRenderer& small = addSprite(engine, Sprite(top), {scene.topX, -0.3f}, {}, 2);
    return Built{&camera, &floor.gameObject(), &middle.gameObject(), &middle, &small.gameObject()};
  };

  HeadlessMedia m;
  Scene scene;
  const Built built = build(m.engine, scene);
  const auto play = [&](int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      scene.topX += 0.01f;  // the top sprite moves every frame
      built.top->setPosition({scene.topX, -0.3f});
      m.frame();
    }
  };
  play(5);
  EXPECT_EQ(m.media->renderer().stillDrawn(), 2u);
  EXPECT_TRUE(drawnAsAfresh(m, build, scene));

  scene.middleTint = {0.3f, 1.0f, 0.5f, 0.9f};
  built.middleRenderer->color = scene.middleTint;
  m.frame();
  EXPECT_EQ(m.media->renderer().stillDrawn(), 0u) << "the layer shows the band's old tint";
  EXPECT_TRUE(drawnAsAfresh(m, build, scene));

  play(4);
  EXPECT_EQ(m.media->renderer().stillDrawn(), 2u);
  scene.middleShown = false;
  built.middle->setActive(false);
  m.frame();
  EXPECT_TRUE(drawnAsAfresh(m, build, scene));

  // The clear colour shows where the ground leaves the screen: its change lets the layer go too.
  built.ground->setLocalScale({0.5f, 0.5f});
  scene.groundScale = 0.5f;
  built.middle->setActive(scene.middleShown = true);
  play(4);
  EXPECT_GT(m.media->renderer().stillDrawn(), 0u);
  built.camera->backgroundColor = scene.background = {0.9f, 0.1f, 0.1f, 1.0f};
  play(1);
  EXPECT_EQ(m.media->renderer().stillDrawn(), 0u) << "the layer shows the old clear colour";
  EXPECT_TRUE(drawnAsAfresh(m, build, scene));
}

// The layer follows the pixels its draws leave, not their exact positions; it grows over a later draw
// only once that draw stayed the same for half a second, and never again over one that changed under
// it (until its own first draws change); the prepared copies of the draws it stands for go as any
// copy not drawn for 60 frames, and are made again when it goes.
TEST(Render, AStillLayerFollowsPixelsGrowsWarilyAndLetsItsCopiesGo) {
  const auto ground = solidImage(200, 200, 40, 90, 160);
  const auto band = solidImage(120, 60, 250, 200, 30, 220);
  const auto top = solidImage(30, 30, 255, 255, 255, 128);
  struct Scene {
    float topX = 0.005f;  // half a pixel into a pixel
    Color bandTint{1.0f, 1.0f, 1.0f, 0.6f};
  };
  const auto build = [&](Engine& engine, const Scene& scene) {
    addCamera(engine);
    addSprite(engine, Sprite(ground), {}, {}, 0);
    SpriteRenderer& middle = addSprite(engine, Sprite(band), {0.1f, 0.2f}, scene.bandTint, 1);
    SpriteRenderer& small = addSprite(engine, Sprite(top), {scene.topX, -0.3f}, {}, 2);
    return std::pair{&middle, &small.gameObject()};
  };

  HeadlessMedia m;
  Scene scene;
  const auto [middle, small] = build(m.engine, scene);
  const auto play = [&](int frames, float topStep) {
    for (int frame = 0; frame < frames; ++frame) {
      scene.topX += topStep;
      small->setPosition({scene.topX, -0.3f});
      m.frame();
    }
  };
  const float wholePixels = 0.01f, withinThePixel = 0.00001f;  // 1 px and 0.001 px a frame, from half into one
  play(5, wholePixels);
  EXPECT_EQ(m.media->renderer().stillDrawn(), 2u);
  play(20, 0.0f);
  EXPECT_EQ(m.media->renderer().stillDrawn(), 2u) << "the top sprite halted only 20 frames ago";
  play(15, withinThePixel);
  EXPECT_EQ(m.media->renderer().stillDrawn(), 3u) << "it has left the same pixels for 35 frames";
  EXPECT_TRUE(drawnAsAfresh(m, build, scene));

  play(61, withinThePixel);
  EXPECT_EQ(m.media->renderer().stillDrawn(), 3u);
  EXPECT_EQ(m.media->display().images().preparedBytes(), 0u) << "the layer holds the pixels of all three";

  play(1, wholePixels);
  EXPECT_EQ(m.media->renderer().stillDrawn(), 0u);
  EXPECT_TRUE(drawnAsAfresh(m, build, scene)) << "the ground and the band are prepared and drawn again";
  play(40, 0.0f);
  EXPECT_EQ(m.media->renderer().stillDrawn(), 2u) << "the top sprite changed under the layer once";

  scene.bandTint = {0.3f, 1.0f, 0.5f, 0.9f};
  middle->color = scene.bandTint;
  play(4, 0.0f);
  EXPECT_EQ(m.media->renderer().stillDrawn(), 3u) << "a new layer, with no draw known to change";
  EXPECT_TRUE(drawnAsAfresh(m, build, scene));
}

TEST(Render, BackgroundIsTheMainCamerasColourAndScreenKnowsTheSize) {
  HeadlessMedia m(120, 80);
  Camera& camera = addCamera(m.engine);
  camera.backgroundColor = {0.0f, 1.0f, 0.0f, 1.0f};
  m.frame();
  EXPECT_EQ(Screen::width(), 120);
  EXPECT_EQ(Screen::height(), 80);
  EXPECT_EQ(camera.pixelWidth(), 120);
  EXPECT_EQ(pixel(*m.shot(), 3, 3).g, 255);
}

TEST(Render, CaptureWritesTheFrameAsAPngAfterItIsDrawn) {
  testing::TempDir dir;
  HeadlessMedia m(64, 48);
  addCamera(m.engine).backgroundColor = {1.0f, 0.0f, 0.0f, 1.0f};
  m.media->scheduleScreenshot(2, dir / "second.png");
  m.media->requestScreenshot(dir / "next.png");
  m.frame();
  EXPECT_TRUE(std::filesystem::exists(dir / "next.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "second.png"));
  m.frame();
  ASSERT_TRUE(std::filesystem::exists(dir / "second.png"));
  const Sprite shot = Sprite::fromFile(dir / "second.png");
  ASSERT_FALSE(shot.isPlaceholder());
  EXPECT_EQ(shot.rect().width, 64);
  EXPECT_EQ(shot.rect().height, 48);
  EXPECT_EQ(pixel(*shot.image(), 10, 10).r, 255);
  EXPECT_FALSE(std::filesystem::exists(dir / "second.png.partial"));
}

}  // namespace
}  // namespace quibo
