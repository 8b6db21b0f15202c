#include "scenes/boot_scene.h"

#include <filesystem>
#include <string>

#include "boot/boot_loader.h"
#include "platform/engine/engine.h"
#include "platform/io/app_paths.h"
#include "platform/media/camera.h"
#include "platform/media/canvas.h"
#include "platform/media/sprite.h"
#include "platform/media/ui_button.h"
#include "platform/media/ui_image.h"
#include "platform/media/ui_text.h"
#include "platform/platform_context.h"
#include "state/tags.h"

namespace quibo {

namespace {

// Layout, in canvas units of the 1080 × 1920 reference screen (origin at the centre, y up). Sprites
// are shown at a whole multiple of their pixel size so that they stay crisp.
constexpr Vec2 kReference{1080.0f, 1920.0f};
constexpr Vec2 kLogo{0.0f, 560.0f};
constexpr float kLogoScale = 1.5f;
constexpr Vec2 kHero{0.0f, 170.0f};
constexpr float kHeroScale = 4.0f;
// Where the hero's eyes and mouth sit on the body, in the body's pixels from its centre.
constexpr Vec2 kEyeOffset{16.0f, 5.0f};
constexpr Vec2 kMouthOffset{0.0f, -14.0f};
constexpr Vec2 kStatus{0.0f, -250.0f};
constexpr float kStatusSize = 56.0f;
constexpr Vec2 kBar{0.0f, -370.0f};
constexpr float kBarScale = 2.0f;
// The fill's left end sits 12 px inside the frame's left edge; the fill is 5 px wide at scale 1,
// which the loader stretches to 1 + entries × 75.168 / 68 times that: seventy entries fill the
// frame's 396-px window.
constexpr float kFillInset = 12.0f;
constexpr Vec2 kNext{0.0f, -600.0f};
constexpr float kNextScale = 1.6f;
constexpr float kFloorScale = 4.0f;
constexpr int kFloorTiles = 64;  // wide enough for any screen shape at the reference height
constexpr float kMountainScale = 1.2f;

constexpr Color kLevelColour{0x8f / 255.0f, 0xd6 / 255.0f, 0xff / 255.0f, 1.0f};  // EASY's sky
constexpr Color kFarMountains{0xc9 / 255.0f, 0xdc / 255.0f, 0xf7 / 255.0f, 1.0f};
constexpr Color kInk{0x3a / 255.0f, 0x2e / 255.0f, 0x4d / 255.0f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

Sprite packaged(const std::string& relative) { return Sprite::fromFile(platform().paths().assetsDir / "sprites" / relative); }

/// A UI picture of `sprite` at `scale` canvas units per sprite pixel.
GameObject& picture(Engine& engine, const char* name, GameObject* parent, Vec2 position, const Sprite& sprite,
                    float scale, Color tint = kWhite) {
  GameObject& object = engine.createObject(name, parent);
  object.setLocalPosition(position);
  auto& image = object.addComponent<UiImage>();
  image.sprite = sprite;
  image.size = Vec2{static_cast<float>(sprite.rect().width), static_cast<float>(sprite.rect().height)} * scale;
  image.color = tint;
  image.raycastTarget = false;
  return object;
}

void backdrop(Engine& engine, GameObject& canvas, float canvasHeight) {
  // The haze and sun over the camera's sky colour; its edges fade out, so the reference screen is
  // all it needs to cover.
  GameObject& sky = picture(engine, "Sky", &canvas, {}, packaged("world/sky.png"), 1.0f);
  sky.getComponent<UiImage>()->size = kReference;

  const Sprite tile = packaged("world/floor_brick.png");
  const Vec2 tileSize = Vec2{static_cast<float>(tile.rect().width), static_cast<float>(tile.rect().height)} * kFloorScale;
  const float floorY = -canvasHeight * 0.5f + tileSize.y * 0.5f;

  const Sprite range = packaged("world/mountain_0.png");
  const float rangeHeight = static_cast<float>(range.rect().height) * kMountainScale;
  picture(engine, "Mountains", &canvas, {0.0f, floorY + tileSize.y * 0.5f + rangeHeight * 0.5f - 40.0f}, range,
          kMountainScale, kFarMountains);

  GameObject& floor = engine.createObject("Floor", &canvas);
  floor.setLocalPosition({0.0f, floorY});
  for (int i = 0; i < kFloorTiles; ++i) {
    const float x = (static_cast<float>(i) - static_cast<float>(kFloorTiles - 1) * 0.5f) * tileSize.x;
    picture(engine, "FloorBrick", &floor, {x, 0.0f}, tile, kFloorScale);
  }
}

/// The hero in its default skin: body, two eyes (the right one mirrored) and a mouth.
void hero(Engine& engine, GameObject& canvas) {
  GameObject& body = picture(engine, "Hero", &canvas, kHero, packaged("hero/body.png"), kHeroScale);
  const Sprite eye = packaged("hero/eye.png");
  picture(engine, "EyeL", &body, Vec2{-kEyeOffset.x, kEyeOffset.y} * kHeroScale, eye, kHeroScale);
  GameObject& right = picture(engine, "EyeR", &body, kEyeOffset * kHeroScale, eye, kHeroScale);
  right.setLocalScale({-1.0f, 1.0f});
  picture(engine, "Mouth", &body, kMouthOffset * kHeroScale, packaged("hero/mouth.png"), kHeroScale);
}

void buildBootScene(Engine& engine) {
  GameObject& cameraObject = engine.createObject("Main Camera");
  cameraObject.setTag(tags::kMainCamera);
  cameraObject.addComponent<Camera>().backgroundColor = kLevelColour;

  GameObject& canvasObject = engine.createObject("BootCanvas");
  auto& canvas = canvasObject.addComponent<Canvas>();
  canvas.referenceResolution = kReference;
  canvas.matchWidthOrHeight = 1.0f;  // the reference height is always on screen

  backdrop(engine, canvasObject, kReference.y);
  picture(engine, "Logo", &canvasObject, kLogo, packaged("ui/logo.png"), kLogoScale);
  hero(engine, canvasObject);

  GameObject& statusObject = engine.createObject("LoaderText", &canvasObject);
  statusObject.setLocalPosition(kStatus);
  auto& status = statusObject.addComponent<UiText>();
  status.size = {kReference.x, kStatusSize * 1.6f};
  status.fontSize = kStatusSize;
  status.color = kInk;
  status.bold = true;

  // The bar: `loadingObj` carries no rectangle of its own and sits at the fill's left end, so that
  // its x scale stretches the fill to the right only.
  const Sprite frame = packaged("ui/loading_frame.png");
  const Sprite fillSprite = packaged("ui/loading_fill.png");
  picture(engine, "LoadingFrame", &canvasObject, kBar, frame, kBarScale);
  const float fillLeft = kBar.x + (kFillInset - static_cast<float>(frame.rect().width) * 0.5f) * kBarScale;
  GameObject& bar = engine.createObject("LoadingBar", &canvasObject);
  bar.setLocalPosition({fillLeft, kBar.y});
  picture(engine, "LoadingFill", &bar, {static_cast<float>(fillSprite.rect().width) * 0.5f * kBarScale, 0.0f},
          fillSprite, kBarScale);

  // Shown when the loading pass begins: goes straight on to the game.
  GameObject& next = picture(engine, "NextMainGame", &canvasObject, kNext, packaged("ui/button_next.png"), kNextScale);
  next.getComponent<UiImage>()->raycastTarget = true;
  next.setActive(false);

  GameObject& loaderObject = engine.createObject("BootLoader");
  auto& loader = loaderObject.addComponent<BootLoader>();
  loader.loadingObj = &bar;
  loader.nextMainGame = &next;
  loader.loaderText = &status;
  next.addComponent<UiButton>([&loader] { loader.Next(); });
}

}  // namespace

void registerBootScene(Engine& engine) { engine.registerScene("Boot", buildBootScene); }

}  // namespace quibo
