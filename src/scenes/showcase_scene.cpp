/*
 * Registers a scene that computes its pictures and sounds from small formulas, then lays out a
 * world of sprites and a canvas of labels around one button. On the first load the art is made and
 * cached in the scene's callback. Each load then creates the director, hands it the speaker and
 * the art, builds the world, and builds the canvas last. The canvas step gives the director its
 * counter label and ties the button to it, so a press runs through the director to both the sound
 * and the text.
 */
#include "scenes/showcase_scene.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "localisation/translation_table.h"
#include "platform/engine/engine.h"
#include "platform/media/audio.h"
#include "platform/media/camera.h"
#include "platform/media/canvas.h"
#include "platform/media/image.h"
#include "platform/media/sprite.h"
#include "platform/media/sprite_animator.h"
#include "platform/media/sprite_renderer.h"
#include "platform/media/tween.h"
#include "platform/media/ui_button.h"
#include "platform/media/ui_image.h"
#include "platform/media/ui_text.h"
#include "state/tags.h"

namespace quibo {

namespace {

// The language codes of the translation table, English first.
constexpr std::array<const char*, 22> kLanguageCodes{"EN", "AE", "CA", "CN", "DE", "DK", "ES", "FI", "FR", "ID", "IS",
                                                     "IT", "JP", "KR", "NL", "NO", "PT", "RU", "SE", "TH", "UK", "VN"};

// Pictures drawn in code: `shade(x, y)` gives the coverage 0..1 of a white pixel (rows from the top).
template <typename Shade>
std::shared_ptr<Image> paint(const char* name, int w, int h, Shade shade) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Sampling at the pixel's centre, hence the added 0.5, keeps a disc centred at 24 symmetric
      // in a picture 48 wide.
      const float v = shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
      // The sign picks the colour and the magnitude the alpha. A value from 0 up is white, while a
      // negative one goes towards black: -0.6 gives grey 0.4 * 255 = 102 with alpha 153, and -1
      // gives opaque black.
      const auto grey = static_cast<std::uint8_t>(std::lround(255.0f * std::clamp(v >= 0.0f ? 1.0f : 1.0f + v, 0.0f, 1.0f)));
      p[0] = p[1] = p[2] = grey;
      p[3] = static_cast<std::uint8_t>(std::lround(255.0f * std::clamp(std::fabs(v), 0.0f, 1.0f)));
    }
  return Image::fromRgba(name, w, h, px);
}

// Coverage of a disc of radius r at (cx, cy), with a one-pixel soft edge.
float disc(float x, float y, float cx, float cy, float r) {
  // Half a pixel inside the rim gives 1, on the rim 0.5 and half a pixel outside 0, so the edge
  // fades over one pixel.
  return std::clamp(r - std::hypot(x - cx, y - cy) + 0.5f, 0.0f, 1.0f);
}

struct Art {
  Sprite brick;
  Sprite fruit;
  Sprite wall;
  std::vector<Sprite> bomb;
  AudioClip blip;
  AudioClip chime;
};

Art makeArt() {
  Art a;
  // A brick with a darker mortar line (negative coverage darkens).
  a.brick = Sprite(paint("showcase_brick", 60, 30, [](float x, float y) {
    return (x < 2.0f || y < 2.0f || x > 58.0f || y > 28.0f) ? -0.6f : 1.0f;
  }));
  a.fruit = Sprite(paint("showcase_fruit", 48, 48, [](float x, float y) { return disc(x, y, 24.0f, 26.0f, 20.0f); }));
  // Lines two pixels high at y 0, 30 and 60 split the 90 rows into three blocks, and the outermost
  // columns are darkened the same way.
  a.wall = Sprite(paint("showcase_wall", 30, 90, [](float x, float y) {
    return (static_cast<int>(y) % 30 < 2) ? -0.5f : (x > 1.0f && x < 29.0f ? 1.0f : -0.5f);
  }));
  for (int frame = 0; frame < 5; ++frame) {
    const float spark = 3.0f + static_cast<float>(frame) * 1.5f;
    a.bomb.emplace_back(paint("showcase_bomb", 64, 64, [spark](float x, float y) {
      const float body = disc(x, y, 30.0f, 38.0f, 22.0f);
      const float fuse = disc(x, y, 46.0f, 12.0f, spark);
      // The body wins where the discs meet, as in the last frame, where the radii add up to 31 and
      // the centres lie about 30.5 apart. Negating its coverage makes it dark.
      return body > 0.0f ? -body : fuse;  // dark body, bright spark
    }));
  }
  // Since the pitch term is multiplied by t again, the heard frequency climbs at twice `rise`: the
  // blip goes from 880 Hz to 880 + 2 * 1200 * 0.15 = 1240 Hz.
  auto tone = [](float seconds, float hz, float rise) {
    std::vector<float> s(static_cast<std::size_t>(seconds * 22050.0f));
    for (std::size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / 22050.0f;
      // The attack reaches full level after 5 ms, which avoids a click at the start; the
      // exponential then lets the sound die away.
      const float envelope = std::min(1.0f, t * 200.0f) * std::exp(-t * 6.0f);
      s[i] = 0.4f * envelope * std::sin(6.2831853f * (hz + rise * t) * t);
    }
    return s;
  };
  a.blip = AudioClip::fromSamples("showcase_blip", tone(0.15f, 880.0f, 1200.0f), 22050);
  a.chime = AudioClip::fromSamples("showcase_chime", tone(0.6f, 523.25f, 0.0f), 22050);
  return a;
}

GameObject& sprite(Engine& engine, const char* name, const Sprite& s, Vec2 at, Color tint, int order, GameObject* parent = nullptr) {
  GameObject& o = engine.createObject(name, parent);
  o.setPosition(at);
  o.addComponent<SpriteRenderer>(s, tint, order);
  return o;
}

// Returns the text component so that callers can go on to set its weight or colour, or keep its
// address as the counter does.
UiText& label(Engine& engine, GameObject& canvas, const std::string& name, const std::string& text, Vec2 at, Vec2 size, float fontSize) {
  GameObject& o = engine.createObject(name, &canvas);
  o.setLocalPosition(at);
  UiText& t = o.addComponent<UiText>();
  t.text = text;
  t.size = size;
  t.fontSize = fontSize;
  return t;
}

// Plays the chime at start; the button plays the blip and counts.
class ShowcaseDirector : public Component {
 public:
  // These are set from outside while the scene is built. started() already uses the speaker and
  // the art, and pressed() also the counter; none of them is checked for null.
  AudioSource* speaker = nullptr;
  UiText* counter = nullptr;
  std::shared_ptr<const Art> art;
  void started() override { speaker->playOneShot(art->chime); }
  void pressed() {
    speaker->playOneShot(art->blip);
    ++presses_;
    counter->text = "pressed " + std::to_string(presses_) + (presses_ == 1 ? " time" : " times");
  }

 private:
  int presses_ = 0;
};

void buildWorld(Engine& engine, const Art& a) {
  GameObject& cameraObject = engine.createObject("Main Camera");
  cameraObject.setTag(tags::kMainCamera);
  Camera& camera = cameraObject.addComponent<Camera>();
  camera.orthographicSize = 4.8f;
  camera.backgroundColor = {0.55f, 0.78f, 0.93f, 1.0f};

  // A brick floor, alternately tinted.
  for (int i = 0; i < 10; ++i)
    sprite(engine, "Floor", a.brick, {-2.7f + 0.6f * static_cast<float>(i), -4.5f},
           i % 2 ? Color{0.85f, 0.45f, 0.3f, 1.0f} : Color{0.75f, 0.38f, 0.25f, 1.0f}, 0);
  // Seven fruits in seven tints.
  const Color tints[] = {{0.95f, 0.2f, 0.2f, 1.0f}, {1.0f, 0.6f, 0.1f, 1.0f}, {1.0f, 0.9f, 0.2f, 1.0f}, {0.3f, 0.8f, 0.3f, 1.0f},
                         {0.2f, 0.6f, 1.0f, 1.0f}, {0.5f, 0.3f, 0.9f, 1.0f}, {0.95f, 0.4f, 0.8f, 1.0f}};
  // The loop count must match the number of tints, as the index goes straight into that array. The
  // fruits stand from x = -2.1 to 2.1.
  for (int i = 0; i < 7; ++i) sprite(engine, "Fruit", a.fruit, {-2.1f + 0.7f * static_cast<float>(i), -1.6f}, tints[i], 1);
  // Sorting: made in the order 3, 1, 2; drawn 1, 2, 3; the last one half transparent.
  sprite(engine, "Top", a.brick, {-1.2f, -2.6f}, {0.2f, 0.3f, 0.9f, 0.5f}, 3);
  sprite(engine, "Bottom", a.brick, {-1.6f, -2.8f}, {0.9f, 0.2f, 0.2f, 1.0f}, 1);
  sprite(engine, "Middle", a.brick, {-1.4f, -2.7f}, {0.2f, 0.8f, 0.2f, 1.0f}, 2);
  // The bomb flickers through its five frames; a wall sways; a fruit pulses.
  GameObject& bomb = sprite(engine, "Bomb", a.bomb.front(), {1.4f, -2.7f}, {}, 2);
  bomb.addComponent<SpriteAnimator>(a.bomb, 20.0f / 3.0f);
  GameObject& wall = sprite(engine, "Wall", a.wall, {2.4f, -3.6f}, {0.55f, 0.55f, 0.6f, 1.0f}, 2);
  Tween::rotateBy(wall, 20.0f, 1.2f).pingPong = true;
  GameObject& pulse = sprite(engine, "Pulse", a.fruit, {0.2f, -2.7f}, {1.0f, 0.85f, 0.2f, 1.0f}, 2);
  Tween& grow = Tween::scaleTo(pulse, {1.4f, 1.4f}, 0.8f);
  grow.pingPong = true;
  grow.ease = Ease::InOutQuad;
}

void buildCanvas(Engine& engine, ShowcaseDirector& director) {
  GameObject& canvasObject = engine.createObject("Canvas");
  Canvas& canvas = canvasObject.addComponent<Canvas>();
  canvas.referenceResolution = {1080.0f, 1920.0f};

  GameObject& banner = engine.createObject("Banner", &canvasObject);
  banner.setLocalPosition({0.0f, -60.0f});
  UiImage& bannerImage = banner.addComponent<UiImage>();
  bannerImage.anchor = {0.5f, 1.0f};
  bannerImage.size = {1080.0f, 120.0f};
  bannerImage.color = {0.1f, 0.15f, 0.3f, 0.75f};
  bannerImage.raycastTarget = false;
  label(engine, banner, "Title", "Quibo · media showcase", {}, {1000.0f, 100.0f}, 56.0f).bold = true;

  // One line per language: a level name and the share message, as the game shows them.
  for (std::size_t i = 0; i < kLanguageCodes.size(); ++i) {
    const char* code = kLanguageCodes[i];
    // A text with no entry for the code falls back to its own key, so the row still appears.
    const std::string level(translatedText("KNIGHT", code).value_or("KNIGHT"));
    const std::string share(translatedText("Hey guy", code).value_or("Hey guy"));
    // Rows 50 apart hold boxes 48 high, so neighbours keep 2 units between them; the 22nd row
    // lands at 830 - 50 * 21 = -220, clear of the button at -560.
    const float y = 830.0f - 50.0f * static_cast<float>(i);
    label(engine, canvasObject, std::string("Label") + code, std::string(code) + "  " + level + "  ·  " + share,
          {0.0f, y}, {1040.0f, 48.0f}, 24.0f)
        .color = {0.05f, 0.1f, 0.2f, 1.0f};
  }

  GameObject& button = engine.createObject("ShowcaseButton", &canvasObject);
  button.setLocalPosition({0.0f, -560.0f});
  UiImage& face = button.addComponent<UiImage>();
  face.size = {460.0f, 120.0f};
  face.color = {0.95f, 0.55f, 0.15f, 1.0f};
  // The callback keeps a reference to the director, which must therefore live as long as the
  // button can be pressed.
  button.addComponent<UiButton>([&director] { director.pressed(); });
  UiText& caption = label(engine, button, "Caption", "PLAY SOUND", {}, {460.0f, 120.0f}, 52.0f);
  caption.bold = true;
  director.counter = &label(engine, canvasObject, "Counter", "pressed 0 times", {0.0f, -660.0f}, {600.0f, 60.0f}, 36.0f);
  director.counter->color = {0.1f, 0.1f, 0.2f, 1.0f};
}

}  // namespace

void registerShowcaseScene(Engine& engine) {
  // The art is made on the first load and kept: a reload draws and decodes nothing again.
  engine.registerScene("Showcase", [art = std::shared_ptr<const Art>()](Engine& e) mutable {
    if (!art) art = std::make_shared<const Art>(makeArt());
    GameObject& speaker = e.createObject("Speaker");
    ShowcaseDirector& director = speaker.addComponent<ShowcaseDirector>();
    director.speaker = &speaker.addComponent<AudioSource>();
    director.art = art;
    buildWorld(e, *art);
    buildCanvas(e, director);
  });
}

}  // namespace quibo
