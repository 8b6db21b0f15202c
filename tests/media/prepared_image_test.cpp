// Software drawing through prepared sizes (RendererImageCache) against SDL's own drawing of the same
// picture into the same rectangle, and what the cache keeps.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "media_fixture.h"
#include "platform/media/image.h"
#include "platform/media/internal/band_workers.h"
#include "platform/media/internal/image_surface.h"
#include "platform/media/internal/renderer_image_cache.h"

namespace quibo {
namespace {

/// A software renderer into its own ARGB8888 surface, as the headless display makes it, with a
/// background that blending shows through.
struct SoftwareTarget {
  SoftwareTarget(int w, int h) : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)), renderer(SDL_CreateSoftwareRenderer(surface)) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    paintBackground();
  }
  void paintBackground() const {
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) row(y)[x] = 0xff000000u | static_cast<Uint32>(x * 2) << 16 | static_cast<Uint32>(y * 2) << 8 | 0x60u;
  }
  ~SoftwareTarget() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  Uint32* row(int y) const { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch); }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

/// 48 × 40: a transparent top band, an opaque pattern on the left, a translucent ramp on the right.
std::shared_ptr<Image> fixture() {
  std::vector<std::uint8_t> px(48 * 40 * 4);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 48; ++x) {
      std::uint8_t* p = &px[static_cast<std::size_t>((y * 48 + x) * 4)];
      p[0] = static_cast<std::uint8_t>(x * 5);
      p[1] = static_cast<std::uint8_t>(y * 6);
      p[2] = static_cast<std::uint8_t>((x ^ y) * 7);
      p[3] = y < 17 ? 0 : x < 24 ? 255 : static_cast<std::uint8_t>((x - 24) * 10 + 3);
    }
  return Image::fromRgba("fixture", 48, 40, px);
}

// Opaque green but for its red last column: unlike a picture whose rows are each one colour, it is not
// made as a strip, so the windows of large sizes show in what is prepared.
std::shared_ptr<Image> greenButItsLastColumn(int w, int h) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
  for (std::size_t i = 0; i < px.size(); i += 4) {
    const bool last = static_cast<int>(i / 4 % static_cast<std::size_t>(w)) == w - 1;
    px[i] = last ? 200 : 10, px[i + 1] = last ? 10 : 200, px[i + 2] = 10, px[i + 3] = 255;
  }
  return Image::fromRgba("green", w, h, px);
}

// SDL's own texture of the picture in the screen's ARGB8888, the format the renderer's textures take.
SDL_Texture* screenFormatTexture(SDL_Renderer* renderer, const Image& image) {
  const SurfacePtr argb(SDL_ConvertSurfaceFormat(surfaceOf(image).get(), SDL_PIXELFORMAT_ARGB8888, 0));
  return argb ? SDL_CreateTextureFromSurface(renderer, argb.get()) : nullptr;
}

// SDL's own draw of `source` of `image` onto `target` at `to`, blended and tinted as the renderer's
// plain path draws it: what the prepared copies must match.
void drawWithSdl(SoftwareTarget& target, const Image& image, PixelBox source, const SDL_FRect& to, const ImageTint& tint) {
  SDL_Texture* texture = screenFormatTexture(target.renderer, image);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  const SDL_Rect from{source.x, source.y, source.width, source.height};
  SDL_RenderCopyF(target.renderer, texture, &from, &to);
  SDL_RenderFlush(target.renderer);
  SDL_DestroyTexture(texture);
}

int largestDifference(const SoftwareTarget& a, const SoftwareTarget& b) {
  int largest = 0;
  for (int y = 0; y < a.surface->h; ++y)
    for (int x = 0; x < a.surface->w; ++x)
      for (int shift = 0; shift < 32; shift += 8)
        largest = std::max(largest, std::abs(static_cast<int>((a.row(y)[x] >> shift) & 0xffu) - static_cast<int>((b.row(y)[x] >> shift) & 0xffu)));
  return largest;
}

TEST(PreparedImage, DrawsTheSamePictureAsSdlAtEverySizeAndPlace) {
  struct Case {
    const char* what;
    PixelBox source;
    SDL_FRect target;
    ImageTint tint;
    int tolerance;
  };
  const Case cases[] = {
      {"1:1", {0, 0, 48, 40}, {10, 10, 48, 40}, {}, 0},
      {"1:1 at a fraction of a pixel", {0, 0, 48, 40}, {10.7f, 5.2f, 48.9f, 40.5f}, {}, 0},
      {"scaled up, tinted", {0, 0, 48, 40}, {5, 5, 100.6f, 70.3f}, {200, 150, 100, 255}, 2},
      {"scaled, translucent tint", {0, 0, 48, 40}, {7, 3, 71, 57}, {255, 255, 255, 128}, 0},
      {"off the left and top", {0, 0, 48, 40}, {-20.5f, -13, 96, 80}, {}, 0},
      {"off the right and bottom, tinted", {0, 0, 48, 40}, {90, 60, 61, 47}, {90, 255, 40, 200}, 2},
      {"a region", {12, 16, 30, 20}, {20, 20, 45, 30}, {255, 200, 255, 255}, 2},
      {"far larger than the screen", {0, 0, 48, 40}, {-900.5f, -700, 2000, 1600}, {255, 255, 255, 250}, 0},
      {"less than a pixel wide", {0, 0, 48, 40}, {50, 50, 0.6f, 10}, {}, 0},
      // SDL blends its own scaled, untinted blits with a rounding of its own; a colour tint put into the
      // prepared copy is rounded there, and the blend again.
      {"scaled down on screen", {0, 0, 48, 40}, {30, 20, 29, 23}, {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto image = fixture();
    SoftwareTarget ours(120, 90), sdl(120, 90);
    RendererImageCache cache(ours.renderer, true);
    cache.draw(*image, c.source, c.target.x, c.target.y, c.target.w, c.target.h, c.tint);
    SDL_RenderFlush(ours.renderer);

    drawWithSdl(sdl, *image, c.source, c.target, c.tint);

    EXPECT_LE(largestDifference(ours, sdl), c.tolerance);
  }
}

// A look kept from one frame to the next goes into the prepared copy: a colour tint, and the clear
// colour under the first picture, which leaves only opaque pieces to copy. The pixels stay SDL's to
// within the rounding of applying the tint and the blend in two steps.
TEST(PreparedImage, ASteadyTintAndABackdropGoIntoThePreparedCopy) {
  struct Case {
    const char* what;
    ImageTint tint;
    bool backdrop;
  };
  const Case cases[] = {
      {"tinted", {200, 150, 100, 255}, false},
      {"tinted and faded", {90, 255, 40, 200}, false},
      {"on a backdrop", {}, true},
      {"tinted on a backdrop", {134, 201, 138, 255}, true},
  };
  const SDL_Color clear{0x48, 0xbe, 0xe6, 255};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto image = fixture();
    SoftwareTarget ours(120, 90), sdl(120, 90);
    const auto underneath = [&](SoftwareTarget& t) {
      if (c.backdrop) SDL_FillRect(t.surface, nullptr, SDL_MapRGBA(t.surface->format, clear.r, clear.g, clear.b, 255));
      else t.paintBackground();
    };
    underneath(sdl);
    const std::optional<SDL_Color> backdrop = c.backdrop ? std::optional<SDL_Color>(clear) : std::nullopt;
    // Two frames of one picture, each on a fresh background: the second draws from the copy with the look.
    RendererImageCache cache(ours.renderer, true);
    for (int frame = 0; frame < 2; ++frame) {
      underneath(ours);
      cache.frameStarted();
      cache.draw(*image, {0, 0, 48, 40}, 10, 10, 96, 80, c.tint, backdrop);
      SDL_RenderFlush(ours.renderer);
    }
    const PreparedLook look{c.tint.r, c.tint.g, c.tint.b, c.tint.a == 255 ? backdrop : std::nullopt};
    const PreparedImage* made = cache.prepared(*image, {0, 0, 48, 40}, 96, 80, {}, look);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->blended.texture == nullptr, c.backdrop);

    drawWithSdl(sdl, *image, {0, 0, 48, 40}, {10, 10, 96, 80}, c.tint);
    EXPECT_LE(largestDifference(ours, sdl), 2);
  }
}

// Layers of one picture at one size, each with a steady tint of its own, get their tinted copies in
// the first frame; the frames after it make nothing new. A tint that changes every frame still ends
// up drawn at draw time from one untinted copy rather than a copy a frame.
TEST(PreparedImage, EveryLookOfAPictureInItsFirstFrameIsPreparedAtOnce) {
  SoftwareTarget canvas(120, 90);
  RendererImageCache cache(canvas.renderer, true);
  const auto image = fixture();
  const ImageTint layers[] = {{201, 220, 247, 255}, {159, 198, 230, 255}, {134, 201, 138, 255}};
  std::size_t afterFirst = 0;
  for (int frame = 0; frame < 3; ++frame) {
    cache.frameStarted();
    for (const ImageTint& tint : layers) cache.draw(*image, {0, 0, 48, 40}, 10, 10, 96, 80, tint);
    if (frame == 0) afterFirst = cache.preparedBytes();
  }
  for (const ImageTint& tint : layers) EXPECT_NE(cache.prepared(*image, {0, 0, 48, 40}, 96, 80, {}, {tint.r, tint.g, tint.b}), nullptr);
  EXPECT_EQ(cache.preparedBytes(), afterFirst) << "a later frame made a copy the first one could have made";

  RendererImageCache tweened(canvas.renderer, true);
  std::size_t afterSecond = 0;
  for (int frame = 0; frame < 12; ++frame) {
    tweened.frameStarted();
    const auto shade = static_cast<std::uint8_t>(250 - frame * 10);
    tweened.draw(*image, {0, 0, 48, 40}, 10, 10, 96, 80, {shade, shade, 255, 255});
    if (frame == 1) afterSecond = tweened.preparedBytes();
  }
  EXPECT_EQ(tweened.preparedBytes(), afterSecond) << "a changing tint made a copy a frame";
}

TEST(PreparedImage, TransparentAreasAreLeftOutAndOpaqueOnesJoined) {
  SoftwareTarget canvas(64, 64);
  RendererImageCache cache(canvas.renderer, true);
  const auto clear = quibo::testing::solidImage(40, 40, 0, 0, 0, 0);
  const auto opaque = quibo::testing::solidImage(40, 40, 9, 9, 9, 255);
  const PreparedImage* none = cache.prepared(*clear, {0, 0, 40, 40}, 40, 40);
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->pieces.empty());
  EXPECT_EQ(none->bytes, 0u);

  const PreparedImage* whole = cache.prepared(*opaque, {0, 0, 40, 40}, 70, 50);
  ASSERT_NE(whole, nullptr);
  ASSERT_EQ(whole->pieces.size(), 1u);
  EXPECT_TRUE(whole->pieces[0].opaque);
  EXPECT_EQ(whole->pieces[0].area, (PixelBox{0, 0, 70, 50}));
  EXPECT_EQ(whole->blended.texture, nullptr);

  const auto image = fixture();
  const PreparedImage* parts = cache.prepared(*image, {0, 0, 48, 40}, 48, 40);
  ASSERT_NE(parts, nullptr);
  for (const auto& piece : parts->pieces) {
    EXPECT_GE(piece.area.y + piece.area.height, 17) << "a piece lies wholly in the transparent band";
    if (piece.opaque) {
      EXPECT_LE(piece.area.x + piece.area.width, 24) << "a piece flagged opaque reaches the translucent ramp";
    }
  }
}

// The texture's pixels, row by row without the padding.
std::vector<Uint32> texturePixels(SDL_Texture* texture) {
  int width = 0, height = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
  void* pixels = nullptr;
  int pitch = 0;
  std::vector<Uint32> out;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return out;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + y * pitch);
    out.insert(out.end(), row, row + width);
  }
  SDL_UnlockTexture(texture);
  return out;
}

// A large picture's work is shared out among threads by bands of rows: the pieces (joined across the
// bands' edges) and every pixel are those one thread makes.
TEST(PreparedImage, SharingTheWorkAmongThreadsChangesNothing) {
  // The fixture scaled up into many bands, whose height 16 does not divide the size's: its transparent
  // band, opaque half and translucent ramp make pieces that reach across the bands' edges.
  const auto image = fixture();
  struct Case {
    const char* what;
    PixelBox window;
    PreparedLook look;
  };
  const Case cases[] = {
      {"whole", {0, 0, 333, 517}, {}},
      {"a window, tinted", {21, 35, 250, 401}, {200, 120, 90, std::nullopt}},
      {"onto a backdrop", {0, 0, 333, 517}, {255, 255, 255, SDL_Color{30, 60, 90, 255}}},
  };
  SoftwareTarget canvas(16, 16);
  BandWorkers alone(0), shared(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto one = prepareImage(canvas.renderer, alone, *image, {0, 0, 48, 40}, 333, 517, c.window, c.look);
    const auto many = prepareImage(canvas.renderer, shared, *image, {0, 0, 48, 40}, 333, 517, c.window, c.look);
    ASSERT_TRUE(one && many);
    ASSERT_EQ(one->pieces.size(), many->pieces.size());
    for (std::size_t i = 0; i < one->pieces.size(); ++i) {
      EXPECT_EQ(one->pieces[i].area, many->pieces[i].area);
      EXPECT_EQ(one->pieces[i].opaque, many->pieces[i].opaque);
    }
    EXPECT_EQ(one->bytes, many->bytes);
    for (auto layer : {&PreparedImage::opaque, &PreparedImage::blended}) {
      const PreparedImage::Layer& a = (*one).*layer;
      const PreparedImage::Layer& b = (*many).*layer;
      EXPECT_EQ(a.box, b.box);
      ASSERT_EQ(a.texture == nullptr, b.texture == nullptr);
      if (a.texture) {
        EXPECT_EQ(texturePixels(a.texture.get()), texturePixels(b.texture.get()));
      }
    }
  }
}

TEST(PreparedImage, PreparedSizesStayWithinTheBudget) {
  SoftwareTarget canvas(64, 64);
  RendererImageCache cache(canvas.renderer, true);
  // Too large to keep whole: only the part on the screen is made, reaching an eighth of the screen
  // (8 pixels) beyond it on every side; that part serves while the picture moves within it, and a
  // part no longer drawn goes after kUndrawnFrames frames.
  const auto huge = greenButItsLastColumn(64, 64);
  EXPECT_EQ(cache.prepared(*huge, {0, 0, 64, 64}, 5000, 5000), nullptr);
  constexpr std::size_t kPart = 80 * 80 * 4;
  for (float x : {-100.0f, -104.0f}) cache.draw(*huge, {0, 0, 64, 64}, x, -100, 5000, 5000, {});
  EXPECT_EQ(cache.preparedBytes(), kPart);
  cache.draw(*huge, {0, 0, 64, 64}, -130, -100, 5000, 5000, {});
  SDL_RenderFlush(canvas.renderer);
  EXPECT_EQ(canvas.row(0)[0], 0xff0ac80au);
  EXPECT_EQ(cache.preparedBytes(), 2 * kPart);
  for (std::uint64_t frame = 0; frame <= RendererImageCache::kUndrawnFrames; ++frame) {
    cache.frameStarted();
    cache.draw(*huge, {0, 0, 64, 64}, -130, -100, 5000, 5000, {});
  }
  EXPECT_EQ(cache.preparedBytes(), kPart);

  const auto image = quibo::testing::solidImage(64, 64, 200, 10, 10, 255);
  for (int side = 900; side < 1300; side += 10) {
    cache.draw(*image, {0, 0, 64, 64}, 0, 0, static_cast<float>(side), static_cast<float>(side), {});
    EXPECT_LE(cache.preparedBytes(), RendererImageCache::kPreparedBudgetBytes);
  }
  SDL_RenderFlush(canvas.renderer);
  EXPECT_EQ(canvas.row(63)[63], 0xffc80a0au);  // the last size still drew
}

// A size with more pixels than the screen is made only for its part on the screen and the reach
// around it, whatever the screen's size: a 1600 × 420 backdrop layer on a 540 × 960 screen is mostly
// off it. The part draws what the whole copy would.
TEST(PreparedImage, ASizeWithMorePixelsThanTheScreenIsMadeOnlyWhereItShows) {
  SoftwareTarget canvas(64, 64);
  RendererImageCache cache(canvas.renderer, true);
  const auto image = greenButItsLastColumn(64, 64);
  cache.draw(*image, {0, 0, 64, 64}, -100, -50, 320, 240, {});
  EXPECT_EQ(cache.preparedBytes(), std::size_t{80 * 80 * 4});  // the screen and 8 pixels on every side
  SDL_RenderFlush(canvas.renderer);
  EXPECT_EQ(canvas.row(0)[0], 0xff0ac80au);
  EXPECT_EQ(canvas.row(63)[63], 0xff0ac80au);
}

// The cache knows a picture by its identity: what it made for a picture that is gone is freed, and is
// never drawn for another picture that takes its place (and, likely, its address).
TEST(PreparedImage, WhatWasMadeForAGonePictureGoesWithIt) {
  for (const bool software : {true, false}) {
    SCOPED_TRACE(software ? "prepared sizes" : "textures");
    SoftwareTarget canvas(40, 40);
    RendererImageCache cache(canvas.renderer, software);
    auto red = quibo::testing::solidImage(20, 20, 255, 0, 0);
    cache.draw(*red, {0, 0, 20, 20}, 0, 0, 20, 20, {});
    EXPECT_EQ(cache.preparedBytes(), software ? std::size_t{20 * 20 * 4} : 0u);
    red.reset();
    const auto green = quibo::testing::solidImage(20, 20, 0, 255, 0);
    cache.draw(*green, {0, 0, 20, 20}, 0, 0, 20, 20, {});
    SDL_RenderFlush(canvas.renderer);
    EXPECT_EQ(canvas.row(10)[10], 0xff00ff00u);

    cache.dropUnused();
    EXPECT_EQ(cache.preparedBytes(), software ? std::size_t{20 * 20 * 4} : 0u);  // only green's is left
  }
}

// A picture whose rows are each one colour (a gradient running down, or one column of a picture
// stretched across) is made as a strip of its columns, drawn side by side, and one on a backdrop far
// wider than it is as its own columns, each stretched over its part: SDL's pixels (to within its
// scaled blend's rounding), partly off the screen, faded, or on a backdrop, in a strip's memory
// whatever the width.
TEST(PreparedImage, APictureOfFewColumnsIsMadeAsAStripOrItsOwnColumns) {
  std::vector<std::uint8_t> px(3 * 40 * 4);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 3; ++x) {
      std::uint8_t* p = &px[static_cast<std::size_t>((y * 3 + x) * 4)];
      p[0] = static_cast<std::uint8_t>(y * 6), p[1] = static_cast<std::uint8_t>(x == 0 ? 90 : 255 - y * 5), p[2] = 40;
      p[3] = y < 5 ? 0 : y < 20 ? static_cast<std::uint8_t>(y * 12) : 255;  // clear, then translucent, then opaque
    }
  const auto image = Image::fromRgba("ramp", 3, 40, px);
  struct Case {
    const char* what;
    PixelBox source;
    SDL_FRect target;
    ImageTint tint;
    bool backdrop;
  };
  const Case cases[] = {
      {"one column across the screen", {1, 0, 1, 40}, {0, 0, 300, 90}, {}, false},
      {"off the left, past the right", {2, 4, 1, 30}, {-1000.5f, -10, 5000, 120}, {}, false},
      {"faded", {1, 0, 1, 40}, {-7, 3, 400, 70}, {255, 255, 255, 120}, false},
      {"on a backdrop", {2, 0, 1, 40}, {0, 0, 300, 90}, {}, true},
      // Columns unlike each other, on a backdrop: made as the region's own columns, each stretched.
      {"its columns stretched on a backdrop", {0, 0, 3, 40}, {0, 0, 300, 90}, {}, true},
      {"its columns stretched past the screen's edges", {0, 2, 3, 38}, {-50.5f, -10, 400, 120}, {200, 255, 120, 255}, true},
  };
  const SDL_Color clear{0x48, 0xbe, 0xe6, 255};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoftwareTarget ours(300, 90), sdl(300, 90);
    const std::optional<SDL_Color> backdrop = c.backdrop ? std::optional<SDL_Color>(clear) : std::nullopt;
    for (SoftwareTarget* t : {&ours, &sdl})
      if (c.backdrop) SDL_FillRect(t->surface, nullptr, SDL_MapRGBA(t->surface->format, clear.r, clear.g, clear.b, 255));
    RendererImageCache cache(ours.renderer, true);
    cache.draw(*image, c.source, c.target.x, c.target.y, c.target.w, c.target.h, c.tint, backdrop);
    SDL_RenderFlush(ours.renderer);
    EXPECT_LE(cache.preparedBytes(), std::size_t{128} * (120 + 16) * 4);  // the strip; its two layers may share a band of squares

    drawWithSdl(sdl, *image, c.source, c.target, c.tint);
    EXPECT_LE(largestDifference(ours, sdl), 2);  // SDL's scaled blend rounds on its own; a gap or a shifted row shows far more
  }
}

}  // namespace
}  // namespace quibo
