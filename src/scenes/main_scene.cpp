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
#include "replay/run_recorder.h"
#include "scenes/gameplay_art.h"
#include "scenes/gameplay_prefabs.h"
#include "scenes/hub_content.h"
#include "scenes/menu_scene.h"
#include "state/tags.h"

namespace quibo {

namespace {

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

/// The run's content; the prefabs share the art with the scene.
void buildRun(Engine& engine, const std::shared_ptr<const GameplayArt>& shared) {
  const GameplayArt& art = *shared;

  // Behind everything: the sky with its clouds follows the camera up; the mountains stay below.
  GameObject& sky = pictured(engine, "Sky", nullptr, {0.0f, 0.0f}, art.sky, order::kSky);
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
  water.addComponent<BoxCollider>(Vec2{art.water.worldSize().x, waterHeight * 0.8f}, Vec2{0.0f, -waterHeight * 0.1f});
  // Behind the picture and reaching a little into it, so that no seam shows between the two.
  GameObject& deep = pictured(engine, "Deep", &water, {0.0f, -waterHeight * 0.5f - 3.9f}, art.plain, order::kWater - 1,
                              rgb(0x24679f));
  const Vec2 plainSize = art.plain.worldSize();
  deep.setLocalScale({6.0f / plainSize.x, 8.0f / plainSize.y});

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
  for (int i = 0; i < mainCam::kMarkers; ++i) {
    // Two lines of markers along the top of the view.
    const Vec2 at{-2.45f + 0.38f * static_cast<float>(i % 13), 4.45f - 0.36f * static_cast<float>(i / 13)};
    GameObject& marker = pictured(engine, "BOOM" + std::to_string(i), &camera, at, art.life, order::kLife);
    marker.setActive(false);
    controller.BOOM[static_cast<std::size_t>(i)] = &marker;
  }
  // The ending: a vignette that darkens the view when the run is lost.
  GameObject& ending = pictured(engine, "animateHide", &camera, {}, art.vignette, order::kVignette,
                                Color{1.0f, 1.0f, 1.0f, 0.0f});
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
