/*
 * Loads the pictures and sounds that gameplay uses and makes a few more in memory.
 * loadGameplayArt() fills one GameplayArt: most entries come straight from the assets folder,
 * while the plain fill, the floor wing and the two gradients are built as RGBA bytes by the
 * helpers above it. Some steps read earlier ones, so the sky must be loaded before its sun is
 * measured, and the brick and row piece before the wing is tiled.
 */
#include "scenes/gameplay_art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/io/app_paths.h"
#include "platform/media/image.h"
#include "platform/platform_context.h"

namespace quibo {

namespace {

Sprite picture(const std::string& relative) { return Sprite::fromFile(platform().paths().assetsDir / "sprites" / relative); }
AudioClip sound(const std::string& file) { return AudioClip::fromFile(platform().paths().assetsDir / "sounds" / file); }

/// A white 4 × 4 picture that a tint colours: flat fills such as the deep water.
Sprite plainPicture() {
  // Sixteen pixels of four bytes, all 255: white and fully opaque.
  const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
  return Sprite(Image::fromRgba("plain", 4, 4, white));
}

/// `count` copies of a picture side by side.
Sprite tiled(const std::string& name, const Sprite& tile, int count) {
  const auto& image = tile.image();
  // Without pixels or a positive count there is nothing to repeat, so the caller gets the single
  // tile back.
  if (!image || image->width() <= 0 || count <= 0) return tile;
  const int w = image->width(), h = image->height();
  const auto source = image->rgba();
  const auto rowBytes = static_cast<std::size_t>(w) * 4;
  std::vector<std::uint8_t> rgba(rowBytes * static_cast<std::size_t>(count) * static_cast<std::size_t>(h));
  // The copies interleave row by row, so each row is copied `count` times before the next. With w
  // = 4 and count = 3 a row takes 16 bytes, and row 2 of copy 1 starts at 16 * (2 * 3 + 1) = 112.
  for (int y = 0; y < h; ++y)
    for (int k = 0; k < count; ++k)
      std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(y)), rowBytes,
                  rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * (static_cast<std::size_t>(y) * static_cast<std::size_t>(count) +
                                                                         static_cast<std::size_t>(k))));
  return Sprite(Image::fromRgba(name, w * count, h, std::move(rgba)));
}

/// A picture `columns` wide and `rows` high whose colour runs through `stops` (top to bottom, evenly
/// spaced, straight alpha); stretched, it shades a whole area. Its alpha is dithered by up to 2 levels
/// from pixel to pixel, a fixed pattern, so that a stretched gradient shows no bands.
Sprite verticalGradient(const std::string& name, std::initializer_list<Color> stops, int rows = 256, int columns = 16) {
  const std::vector<Color> colours(stops);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns) * 4);
  // Clamps before scaling, so a dithered alpha beyond 0 to 1 cannot wrap around in the byte; 0.2
  // becomes 51.
  const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (int y = 0; y < rows; ++y) {
    // The row's place among the stops, from 0 at the top to the last stop's index at the bottom.
    // It needs at least two rows, or it divides by zero, and at least two stops, or the
    // subtraction of 2 below wraps around.
    const float at = static_cast<float>(y) / static_cast<float>(rows - 1) * static_cast<float>(colours.size() - 1);
    // The cap keeps the bottom row on the last pair of stops. With three stops and 256 rows, row
    // 255 has at = 2, so i = 1 and t = 1, which is exactly the last colour.
    const std::size_t i = std::min(static_cast<std::size_t>(at), colours.size() - 2);
    const float t = at - static_cast<float>(i);
    const Color& a = colours[i];
    const Color& b = colours[i + 1];
    // Across a stop that is wholly clear, the colour is the other stop's: no grey fringe.
    const Color from = a.a > 0.0f ? a : Color{b.r, b.g, b.b, 0.0f};
    const Color to = b.a > 0.0f ? b : Color{a.r, a.g, a.b, 0.0f};
    for (int x = 0; x < columns; ++x) {
      std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x)) * 4];
      const float dither = static_cast<float>((x * 7 + y * 3) % 5) / 255.0f;  // 0 to 4 levels, no two neighbours alike
      px[0] = byte(from.r + (to.r - from.r) * t);
      px[1] = byte(from.g + (to.g - from.g) * t);
      px[2] = byte(from.b + (to.b - from.b) * t);
      // Full alpha takes the dither off instead of adding it, because the clamp would turn every
      // sum above 1 into 255 and the pattern would be lost.
      px[3] = byte(from.a + (to.a - from.a) * t + (from.a + (to.a - from.a) * t < 1.0f ? dither : -dither));
    }
  }
  return Sprite(Image::fromRgba(name, columns, rows, std::move(rgba)));
}

/// The box of the pixels whose alpha differs from their row's first pixel; empty when there is none.
PixelRect unevenPart(const Sprite& picture) {
  const auto& image = picture.image();
  if (!image) return {};
  // The box starts inside out, so the first uneven pixel sets all four sides, and right stays -1
  // when there is none.
  int left = image->width(), right = -1, top = image->height(), bottom = -1;
  const auto rgba = image->rgba();
  const auto alpha = [&](int x, int y) {
    return static_cast<int>(rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image->width()) + static_cast<std::size_t>(x)) * 4 + 3]);
  };
  // Column 0 is what the rest of its row is compared with, so x starts at 1.
  for (int y = 0; y < image->height(); ++y)
    for (int x = 1; x < image->width(); ++x) {
      // A difference of up to 2 levels counts as even, so slight variations in alpha do not widen
      // the box.
      if (std::abs(alpha(x, y) - alpha(0, y)) <= 2) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  // Both ends are inclusive, hence the + 1: columns 3 to 10 make a width of 8.
  return right < left ? PixelRect{} : PixelRect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

GameplayArt loadGameplayArt() {
  GameplayArt a;
  a.rowPiece = picture("world/row_piece.png");
  a.floorBase = picture("world/floor_base.png");
  a.brick = picture("world/floor_brick.png");
  a.burnt = picture("world/floor_burnt.png");
  a.hole = picture("world/hole.png");
  a.debris = picture("world/debris_brick.png");
  a.explosion = picture("world/explosion.png");
  a.smoke = picture("world/smoke.png");
  for (std::size_t i = 0; i < a.fruit.size(); ++i) a.fruit[i] = picture("world/fruit_" + std::to_string(i) + ".png");
  for (std::size_t i = 0; i < a.wall.size(); ++i) a.wall[i] = picture("world/wall_" + std::to_string(i) + ".png");
  for (std::size_t i = 0; i < a.bomb.size(); ++i) a.bomb[i] = picture("world/bomb_" + std::to_string(i) + ".png");
  a.sky = picture("world/sky.png");
  // Measured from the alpha of the loaded sky, so the box follows the picture when its art
  // changes.
  a.skySun = unevenPart(a.sky);
  a.water = picture("world/water.png");
  a.splash = picture("world/splash.png");
  a.life = picture("world/life.png");
  a.vignette = picture("world/ending_vignette.png");
  a.plain = plainPicture();
  // As many whole bricks as fit in two row pieces, rounded down: widths of 100 and 32 give 200 /
  // 32 = 6. The max avoids a division by zero when the brick has no width.
  a.floorWing = tiled("floor wing", a.brick, 2 * a.rowPiece.rect().width / std::max(a.brick.rect().width, 1));
  // Three evenly spaced stops with the last two clear: the black fades out over the top half, and
  // the lower half holds no more than the dither.
  a.skyShade = verticalGradient("sky shade", {Color{0.0f, 0.0f, 0.0f, 0.2f}, Color{0.0f, 0.0f, 0.0f, 0.0f},
                                              Color{0.0f, 0.0f, 0.0f, 0.0f}});
  a.deepWater = verticalGradient("deep water", {rgb(0x24679f), rgb(0x17497a), rgb(0x0e3158)});  // dithered: alpha 251 to 255
  a.cloud = {picture("world/cloud_0.png"), picture("world/cloud_1.png")};
  a.mountain = picture("world/mountain_0.png");
  // File numbers are one ahead of the index, since mountain_0 is already used for a.mountain.
  for (std::size_t i = 0; i < a.spriteMountan.size(); ++i)
    a.spriteMountan[i] = picture("world/mountain_" + std::to_string(i + 1) + ".png");
  a.body = picture("hero/body.png");
  a.eye = picture("hero/eye.png");
  a.mouth = picture("hero/mouth.png");
  a.brickFull = picture("hero/brick_full.png");
  a.brickHalf = picture("hero/brick_half.png");
  a.score = sound("score.wav");
  a.music = sound("music.ogg");
  a.water_ = sound("water.wav");
  a.boom = sound("boom.wav");
  a.wallCrash = sound("wall.wav");
  return a;
}

// Reads 0xRRGGBB and makes it opaque; bits above the lowest 24 are ignored. 0x24679f gives 36, 103
// and 159, each divided by 255.
Color rgb(unsigned hex) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, 1.0f};
}

}  // namespace quibo
