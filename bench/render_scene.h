#pragma once

// The scene of the render benchmarks (bench/media_render_bench.cpp on the desktop,
// bench/web/render_bench.cpp in the browser): N sprites of eight sizes at seeded places, tints and
// orders, optionally over the game's kind of backdrop layers, and the pictures they show.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/media/image.h"

namespace quibo {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr float kOrthographicSize = 9.6f;  // 100 screen pixels per world unit

struct Item {
  int image;
  Vec2 position;
  Color tint;
  int order;
};

constexpr int kBackdrop = 8;
constexpr int kRange = 9;

// A w × h picture whose pixel (x, y) is colour(x, y) = (r, g, b, a).
template <typename Colour>
std::shared_ptr<Image> picture(const std::string& name, int w, int h, Colour colour) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::array<std::uint8_t, 4> c = colour(x, y);
      std::copy(c.begin(), c.end(), px.begin() + (static_cast<std::ptrdiff_t>(y) * w + x) * 4);
    }
  return Image::fromRgba(name, w, h, px);
}

inline std::vector<std::shared_ptr<Image>> pictures() {
  std::vector<std::shared_ptr<Image>> images;
  for (int k = 0; k < 8; ++k) {
    const int size = 32 + 8 * k;
    images.push_back(picture("bench" + std::to_string(k), size, size, [size](int x, int y) {
      return std::array<std::uint8_t, 4>{255, 255, 255, static_cast<std::uint8_t>(128 + (y * size + x) % 128)};
    }));
  }
  // kBackdrop: a haze that fades from the top; kRange: a hill line, opaque below and clear above.
  images.push_back(picture("backdrop", 1100, 1950, [](int x, int y) {
    return std::array<std::uint8_t, 4>{200, 230, 255, static_cast<std::uint8_t>(40 + (y / 12 + x / 50) % 160)};
  }));
  images.push_back(picture("range", 2400, 600, [](int x, int y) {
    const int ridge = 300 + static_cast<int>(120.0 * std::sin(x / 180.0));
    return std::array<std::uint8_t, 4>{120, 150, 200, static_cast<std::uint8_t>(y < ridge ? 0 : y < ridge + 4 ? 128 : 255)};
  }));
  return images;
}

inline std::vector<Item> items(int count, bool layers) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(-5.0f, 5.0f), y(-9.0f, 9.0f), c(0.3f, 1.0f);
  std::vector<Item> out;
  if (layers) {
    out.push_back({kBackdrop, {0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, -3});
    out.push_back({kRange, {-3.0f, -5.0f}, {0.8f, 0.9f, 1.0f, 1.0f}, -2});
    out.push_back({kRange, {4.0f, -7.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, -1});
  }
  for (int i = 0; i < count; ++i)
    out.push_back({i % 8, {x(random), y(random)}, {c(random), c(random), c(random), 1.0f}, static_cast<int>(random() % 5)});
  return out;
}

}  // namespace quibo
