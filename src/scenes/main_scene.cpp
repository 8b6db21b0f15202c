#include "scenes/main_scene.h"

#include <memory>
#include <string>

#include "gameplay/hero_animation.h"
#include "gameplay/hub_view.h"
#include "gameplay/main_cam.h"
#include "gameplay/main_play.h"
#include "platform/media/audio.h"
#include "platform/media/camera.h"
#include "platform/media/physics.h"
#include "platform/media/sprite_renderer.h"
#include "platform/media/tween.h"
#include "platform/media/view_anchor.h"
#include "replay/run_recorder.h"
#include "scenes/gameplay_art.h"
#include "scenes/gameplay_prefabs.h"
#include "scenes/hub_content.h"
#include "scenes/menu_scene.h"
#include "state/tags.h"

namespace quibo {

namespace {

/// Water tiles each side of the water's own picture: with it, 7 pictures of 6 units, as wide as the
/// widest view.
constexpr int kWaterTilesEachSide = 3;

GameObject& pictured(Engine& engine, const std::string& name, GameObject* parent, Vec2 at, const Sprite& sprite,
                     int sortingOrder, Color tint = {}) {
  GameObject& o = engine.createObject(name, parent);
  o.setLocalPosition(at);
  o.addComponent<SpriteRenderer>(sprite, tint, sortingOrder);
  return o;
}

/// A mountain layer: one picture with tiles to its left and right, so it can drift for minutes.
GameObject& mountainLayer(Engine& engine, const Sprite& picture, const std::string& name, Vec2 at, int sortingOrder,
                          Color tint) {
  GameObject& layer = pictured(engine, name, nullptr, at, picture, sortingOrder, tint);
  const float tile = picture.worldSize().x;
  for (int k : {-1, 1, 2, 3, 4})
    pictured(engine, name + "Tile" + std::to_string(k), &layer, {static_cast<float>(k) * tile, 0.0f}, picture,
             sortingOrder, tint);
  return layer;
}

/// The sky drawn across any view: its picture is a glow that is the same all along each row, with a
/// sun in one part. The glow is drawn from the picture's first column, stretched far to both sides,
/// and its last row stretched below; the part with the sun is drawn over it as it is. The sky's own
/// renderer only keeps the picture. Children of the sky, they follow it.
void spreadSky(Engine& engine, GameObject& sky, const Sprite& picture, PixelRect sun) {
  const auto& image = picture.image();
  if (!image || image->width() < 2 || image->height() < 2) return;
  const int w = image->width(), h = image->height();
  constexpr float kReach = 40.0f;  // world units each side of the centre: more than the widest view shows
  const Vec2 size = picture.worldSize();
  const float perPixel = size.x / static_cast<float>(w);
  sky.getComponent<SpriteRenderer>()->setEnabled(false);
  pictured(engine, "SkyGlow", &sky, {}, Sprite(image, {0, 0, 1, h}), order::kSky).setLocalScale({2.0f * kReach / perPixel, 1.0f});
  pictured(engine, "SkyBelow", &sky, {0.0f, -size.y * 0.5f}, Sprite(image, {0, h - 1, 1, 1}, {0.5f, 1.0f}), order::kSky)
      .setLocalScale({2.0f * kReach / perPixel, size.y / perPixel});
  if (sun.width > 0 && sun.height > 0)
    pictured(engine, "SkySun", &sky, {-size.x * 0.5f + static_cast<float>(sun.x) * perPixel, size.y * 0.5f - static_cast<float>(sun.y) * perPixel},
             Sprite(image, sun, {0.0f, 1.0f}), order::kSky);
}

/// The run's content; the prefabs share the art with the scene.
void buildRun(Engine& engine, const std::shared_ptr<const GameplayArt>& shared) {
  const GameplayArt& art = *shared;

  // Behind everything: the sky with its clouds follows the camera up; the mountains stay below.
  GameObject& sky = pictured(engine, "Sky", nullptr, {0.0f, 0.0f}, art.sky, order::kSky);
  spreadSky(engine, sky, art.sky, art.skySun);
  GameObject& cloud1 = pictured(engine, "Cloud1", &sky, {1.1f, 2.9f}, art.cloud[0], order::kCloud);
  GameObject& cloud2 = pictured(engine, "Cloud2", &sky, {-1.3f, 1.2f}, art.cloud[1], order::kCloud);
  GameObject& mountan2 = mountainLayer(engine, art.mountain, "Mountan2", {-3.0f, 1.45f}, order::kMountainFar, rgb(0xc9dcf7));
  GameObject& mountan3 = mountainLayer(engine, art.mountain, "Mountan3", {5.0f, 1.15f}, order::kMountainMiddle, rgb(0x9fc6e6));
  GameObject& mountan1 = mountainLayer(engine, art.mountain, "Mountan1", {0.0f, 0.85f}, order::kMountainNear, rgb(0x86c98a));

  // The water below the lowest row, and the deep water under its picture.
  const float waterHeight = art.water.worldSize().y;
  GameObject& water = pictured(engine, "Water", nullptr, {0.0f, layout::kWaterTop - waterHeight * 0.5f}, art.water,
                               order::kWater);
  water.setTag(tags::kWater);
  // Tiles of the same picture to both sides, as far as the widest view reaches. Each overlaps its
  // neighbour by a pixel of the picture, so that no screen pixel between two falls through.
  const float waterWidth = art.water.worldSize().x;
  const float tilePitch = waterWidth - 1.0f / art.water.pixelsPerUnit();
  for (int k = 1; k <= kWaterTilesEachSide; ++k)
    for (const int side : {-k, k})
      pictured(engine, "WaterTile" + std::to_string(side), &water, {static_cast<float>(side) * tilePitch, 0.0f}, art.water,
               order::kWater);
  water.addComponent<BoxCollider>(Vec2{art.water.worldSize().x, waterHeight * 0.8f}, Vec2{0.0f, -waterHeight * 0.1f});
  // Behind the picture and reaching a little into it, so that no seam shows between the two.
  GameObject& deep = pictured(engine, "Deep", &water, {0.0f, -waterHeight * 0.5f - 3.9f}, art.deepWater, order::kWater - 1);
  const Vec2 deepSize = art.deepWater.worldSize();
  deep.setLocalScale({waterWidth * static_cast<float>(2 * kWaterTilesEachSide + 1) / deepSize.x, 8.0f / deepSize.y});

  GameObject& world = engine.createObject("World");

  // The hero comes before the camera, so its width is measured before the controller reads it.
  GameObject& hero = buildHero(engine, art);

  GameObject& splash = pictured(engine, "upWater", nullptr, {0.0f, layout::kWaterTop - 0.16f + 0.6f}, art.splash,
                                order::kSplash);
  // The splash rises out of the water, then settles away.
  splash.setLocalScale({1.0f, 0.15f});
  Tween::scaleTo(splash, {1.0f, 1.0f}, 0.25f).ease = Ease::OutQuad;
  Tween::fadeTo(splash, 0.0f, 0.6f, 1.2f);
  splash.setActive(false);

  GameObject& camera = engine.createObject("Main Camera");
  camera.setTag(tags::kMainCamera);
  camera.addComponent<Camera>();
  camera.addComponent<AudioSource>();
  mainCam& controller = camera.addComponent<mainCam>();
  camera.addComponent<RunRecorder>().controller = &controller;  // after the controller: it sees each tick's outcome
  // Over the level's colour, whatever the view's size.
  GameObject& shade = pictured(engine, "SkyShade", &camera, {}, art.skyShade, order::kSkyShade);
  shade.addComponent<ViewFill>().size = art.skyShade.worldSize();
  for (int i = 0; i < mainCam::kMarkers; ++i) {
    // Two lines of markers along the top of the view, from its top left corner.
    GameObject& marker = pictured(engine, "BOOM" + std::to_string(i), &camera, {}, art.life, order::kLife);
    auto& anchor = marker.addComponent<ViewAnchor>();
    anchor.anchor = {0.0f, 1.0f};
    anchor.offset = {0.25f + 0.38f * static_cast<float>(i % 13), -0.35f - 0.36f * static_cast<float>(i / 13)};
    marker.setActive(false);
    controller.BOOM[static_cast<std::size_t>(i)] = &marker;
  }
  // The ending: a vignette that darkens the view when the run is lost.
  GameObject& ending = pictured(engine, "animateHide", &camera, {}, art.vignette, order::kVignette,
                                Color{1.0f, 1.0f, 1.0f, 0.0f});
  ending.addComponent<ViewFill>().size = art.vignette.worldSize();
  Tween::fadeTo(ending, 1.0f, 0.5f);
  ending.setActive(false);

  controller.mainPlay = &hero;
  controller.Cloud1 = &cloud1;
  controller.Cloud2 = &cloud2;
  controller.Sky = &sky;
  controller.Mountan1 = &mountan1;
  controller.Mountan2 = &mountan2;
  controller.Mountan3 = &mountan3;
  controller.upWater = &splash;
  controller.preLETSUP = [shared](Engine& e) -> GameObject& { return buildRowPiece(e, *shared); };
  controller.world = &world;
  controller.animateHide = &ending;
  controller.animatePlay = hero.getComponent<HeroAnimation>();
  controller.scoreAudioClip = art.score;
  controller.groundAudioClip = art.music;
  controller.waterAudioClip = art.water_;
  controller.boomAudioClip = art.boom;
  controller.wallAudioClip = art.wallCrash;
  controller.spriteMountan = art.spriteMountan;
  controller.wallDropLETSUP = [shared](Engine& e) -> GameObject& { return buildWallBrick(e, *shared); };
  controller.boomLETSUP = [shared](Engine& e) -> GameObject& { return buildExplosionPiece(e, *shared); };
  hero.getComponent<mainPlay>()->mainCamScript = &controller;
}

}  // namespace

SceneBuilder mainSceneBuilder(MainSceneParts parts) {
  return [parts, art = std::shared_ptr<const GameplayArt>()](Engine& engine) mutable {
    if (parts.serviceHub) buildServiceHub(engine);
    if (parts.run) {
      if (!art) art = std::make_shared<const GameplayArt>(loadGameplayArt());
      buildRun(engine, art);
    }
    if (parts.menus) buildMenuContent(engine);
  };
}

void registerMainScene(Engine& engine, MainSceneParts parts) { engine.registerScene("Main", mainSceneBuilder(parts)); }

}  // namespace quibo
