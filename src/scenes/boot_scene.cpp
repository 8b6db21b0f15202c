#include "scenes/boot_scene.h"

#include <filesystem>
#include <system_error>

#include "boot/boot_loader.h"
#include "platform/engine/engine.h"
#include "platform/io/app_paths.h"
#include "platform/media/camera.h"
#include "platform/media/canvas.h"
#include "platform/media/sprite.h"
#include "platform/media/ui_button.h"
#include "platform/media/ui_image.h"
#include "platform/media/ui_text.h"

namespace quibo {

namespace {

// Layout, in canvas units of the 1080 × 1920 reference screen (origin at the centre, y up).
constexpr Vec2 kReference{1080.0f, 1920.0f};
constexpr const char* kTitle = "Quibo";  // the game's name, the same in every language
constexpr float kTitleY = 520.0f;
constexpr float kHeroY = 160.0f;
constexpr float kHeroSize = 300.0f;
constexpr float kStatusY = -250.0f;
constexpr float kBarY = -370.0f;
// The bar's width at scale 1; the loader stretches it to 1 + entries × 75.168 / 68 times that, so
// the bundled catalogue's seventy entries fill the track.
constexpr Vec2 kBarSize{10.0f, 36.0f};
constexpr Vec2 kTrackSize{830.0f, 60.0f};
constexpr float kTrackRim = 7.0f;
constexpr float kSkipY = -560.0f;
constexpr Vec2 kSkipSize{200.0f, 110.0f};
constexpr float kFloorHeight = 250.0f;
constexpr Vec2 kBrick{170.0f, 64.0f};
constexpr float kMortar = 12.0f;

// The game's palette.
constexpr Color kSky{0x8f / 255.0f, 0xd6 / 255.0f, 0xff / 255.0f, 1.0f};
constexpr Color kInk{0x3a / 255.0f, 0x2e / 255.0f, 0x4d / 255.0f, 1.0f};
constexpr Color kInkSoft{0x5b / 255.0f, 0x4b / 255.0f, 0x6e / 255.0f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kCream{0xff / 255.0f, 0xf6 / 255.0f, 0xe4 / 255.0f, 1.0f};
constexpr Color kOrange{0xff / 255.0f, 0x9a / 255.0f, 0x35 / 255.0f, 1.0f};
constexpr Color kGreen{0x5c / 255.0f, 0xc6 / 255.0f, 0x5a / 255.0f, 1.0f};
constexpr Color kGreenDark{0x2f / 255.0f, 0x8a / 255.0f, 0x45 / 255.0f, 1.0f};
constexpr Color kBrickColor{0xe0 / 255.0f, 0x68 / 255.0f, 0x3f / 255.0f, 1.0f};
constexpr Color kBrickDark{0xa9 / 255.0f, 0x44 / 255.0f, 0x27 / 255.0f, 1.0f};
constexpr Color kMortarColor{0xf4 / 255.0f, 0xdf / 255.0f, 0xbf / 255.0f, 1.0f};

GameObject& box(Engine& engine, const char* name, GameObject& parent, Vec2 position, Vec2 size, Color color,
                Vec2 anchor = {0.5f, 0.5f}) {
  GameObject& object = engine.createObject(name, &parent);
  object.setLocalPosition(position);
  auto& image = object.addComponent<UiImage>();
  image.size = size;
  image.color = color;
  image.anchor = anchor;
  image.raycastTarget = false;
  return object;
}

UiText& label(Engine& engine, const char* name, GameObject& parent, Vec2 position, const char* content, float fontSize,
              Color color) {
  GameObject& object = engine.createObject(name, &parent);
  object.setLocalPosition(position);
  auto& text = object.addComponent<UiText>();
  text.text = content;
  text.size = {1000.0f, fontSize * 1.6f};
  text.fontSize = fontSize;
  text.color = color;
  return text;
}

// A strip of bricks in running bond along the bottom of the screen, wider than any screen.
void brickFloor(Engine& engine, GameObject& canvas) {
  GameObject& floor = box(engine, "Floor", canvas, {0.0f, kFloorHeight * 0.5f}, {6000.0f, kFloorHeight}, kMortarColor,
                          {0.5f, 0.0f});
  const float pitch = kBrick.x + kMortar;
  for (int course = 0; course < 3; ++course) {
    const float y = kFloorHeight * 0.5f - kMortar - kBrick.y * 0.5f - static_cast<float>(course) * (kBrick.y + kMortar);
    const float shift = course % 2 == 0 ? 0.0f : pitch * 0.5f;
    for (int i = -8; i <= 8; ++i) {
      const float x = static_cast<float>(i) * pitch + shift;
      GameObject& brick = box(engine, "Brick", floor, {x, y}, kBrick, kBrickColor);
      box(engine, "Shade", brick, {0.0f, -kBrick.y * 0.5f + 6.0f}, {kBrick.x, 12.0f}, kBrickDark);
    }
  }
  box(engine, "Grass", floor, {0.0f, kFloorHeight * 0.5f + 10.0f}, {6000.0f, 20.0f}, kGreen);
}

void buildBootScene(Engine& engine) {
  GameObject& cameraObject = engine.createObject("Main Camera");
  cameraObject.setTag("MainCamera");
  cameraObject.addComponent<Camera>().backgroundColor = kSky;

  GameObject& canvasObject = engine.createObject("BootCanvas");
  auto& canvas = canvasObject.addComponent<Canvas>();
  canvas.referenceResolution = kReference;
  canvas.matchWidthOrHeight = 1.0f;

  brickFloor(engine, canvasObject);

  // The game's name, with a soft ink shadow under it.
  label(engine, "TitleShadow", canvasObject, {6.0f, kTitleY - 8.0f}, kTitle, 170.0f, kInkSoft).bold = true;
  label(engine, "Title", canvasObject, {0.0f, kTitleY}, kTitle, 170.0f, kWhite).bold = true;

  // The hero's default body, when the packaged sprites are there.
  std::error_code ec;
  const std::filesystem::path heroFile = appPaths().assetsDir / "sprites" / "hero" / "body.png";
  if (std::filesystem::is_regular_file(heroFile, ec)) {
    GameObject& hero = box(engine, "Hero", canvasObject, {0.0f, kHeroY}, {kHeroSize, kHeroSize}, kWhite);
    auto* image = hero.getComponent<UiImage>();
    image->sprite = Sprite::fromFile(heroFile);
    image->preserveAspect = true;
  }

  UiText& status = label(engine, "LoaderText", canvasObject, {0.0f, kStatusY}, "", 56.0f, kInk);

  GameObject& track = box(engine, "LoadingTrack", canvasObject, {0.0f, kBarY}, kTrackSize, kInkSoft);
  box(engine, "LoadingTrackInside", track, {}, {kTrackSize.x - 2 * kTrackRim, kTrackSize.y - 2 * kTrackRim}, kCream);
  GameObject& bar = box(engine, "LoadingBar", canvasObject, {0.0f, kBarY}, kBarSize, kOrange);

  // Shown when the loading pass begins: a skip control that goes straight to the game.
  GameObject& next = engine.createObject("NextMainGame", &canvasObject);
  next.setLocalPosition({0.0f, kSkipY});
  next.addComponent<UiPanel>().size = kSkipSize;
  GameObject& skip = box(engine, "Next", next, {0.0f, -6.0f}, kSkipSize, kGreenDark);
  box(engine, "Face", skip, {0.0f, 6.0f}, {kSkipSize.x, kSkipSize.y - 6.0f}, kGreen);
  label(engine, "Arrow", skip, {0.0f, 8.0f}, "\u00BB", 96.0f, kWhite).bold = true;
  skip.getComponent<UiImage>()->raycastTarget = true;
  next.setActive(false);

  GameObject& loaderObject = engine.createObject("BootLoader");
  auto& loader = loaderObject.addComponent<BootLoader>();
  loader.loadingObj = &bar;
  loader.nextMainGame = &next;
  loader.loaderText = &status;
  skip.addComponent<UiButton>([&loader] { loader.Next(); });
}

}  // namespace

void registerBootScene(Engine& engine) { engine.registerScene("Boot", buildBootScene); }

}  // namespace quibo
