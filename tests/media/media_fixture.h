#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/recording_platform.h"
#include "platform/engine/engine.h"
#include "platform/media/display.h"
#include "platform/media/image.h"
#include "platform/media/media.h"

namespace quibo::testing {

/// Feeds the input of the next frame, as the window or an input script would: added before the media
/// systems, so that the UI sees it in the same frame.
class InputFeed : public EngineSystem {
 public:
  std::function<void(Input&)> next;
  void pumpEvents(Engine& engine) override {
    if (!next) return;
    auto feed = std::move(next);
    next = nullptr;
    feed(engine.input());
  }
};

/// A headless engine with the media systems on a recording platform, drawing into an offscreen surface
/// of width × height.
class HeadlessMedia {
 public:
  explicit HeadlessMedia(int width = 200, int height = 200) {
    engine.addSystem(feed);
    MediaConfig config;
    config.headless = true;
    config.width = width;
    config.height = height;
    std::string error;
    media = Media::create(engine, config, error);
    EXPECT_TRUE(media) << error;
  }
  ~HeadlessMedia() { media.reset(); }

  void frame(float dt = 1.0f / 60.0f) { engine.runFrame(dt); }
  /// The frame drawn last, as RGBA pixels.
  std::shared_ptr<Image> shot() { return media->display().readPixels(); }

  RecordingPlatform recording = makeRecordingPlatform();
  Engine engine;
  InputFeed feed;
  std::unique_ptr<Media> media;
};

struct Rgba {
  int r, g, b, a;
};

inline Rgba pixel(const Image& image, int x, int y) {
  const std::uint32_t v = image.pixelRgba(x, y);
  return {static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
}

/// A w × h image of one colour.
inline std::shared_ptr<Image> solidImage(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = a;
  }
  return Image::fromRgba("solid", w, h, px);
}

}  // namespace quibo::testing
