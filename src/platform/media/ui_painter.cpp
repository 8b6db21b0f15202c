/*
 * Paints the scene's UI through a RendererImageCache, walking the canvases in order and
 * dispatching each enabled image or text component to its own routine. Rectangles are converted
 * from canvas units to pixels on the way. Texts are rendered to an Image kept on the UiText and
 * reused by key, while colour is applied as a tint at draw time. Contrast measuring depends on
 * drawing order, since it reads back what earlier draws left in the renderer.
 */
#include "platform/media/ui_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/media/canvas.h"
#include "platform/media/image.h"
#include "platform/media/internal/renderer_image_cache.h"
#include "platform/media/text_contrast.h"
#include "platform/media/text_layout.h"
#include "platform/media/ui_image.h"
#include "platform/media/ui_text.h"

namespace quibo {

namespace {
// Clamped first, so out-of-range colours saturate instead of wrapping in the cast; 0.5 becomes
// 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Converts the centre through the canvas and scales the size, then steps back half the size,
// because SDL wants the top left corner.
SDL_FRect pixelRect(const Canvas& canvas, const UiRect2& rect) {
  const float s = canvas.scaleFactor();
  const Vec2 centre = canvas.canvasToInput(rect.centre);
  const float w = rect.size.x * s;
  const float h = rect.size.y * s;
  return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

ImageTint tintOf(Color color) { return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)}; }

void paintImage(const UiImage& image, const Canvas& canvas, const UiRect2& rect, RendererImageCache& images) {
  if (image.color.a <= 0.0f) return;
  SDL_FRect target = pixelRect(canvas, rect);
  if (image.sprite.empty()) {
    SDL_Renderer* renderer = images.renderer();
    SDL_SetRenderDrawColor(renderer, channel(image.color.r), channel(image.color.g), channel(image.color.b), channel(image.color.a));
    SDL_RenderFillRectF(renderer, &target);
    return;
  }
  const PixelRect r = image.sprite.rect();
  // An empty source rectangle has nothing to draw and would divide by zero in the fit below.
  if (r.width <= 0 || r.height <= 0) return;
  if (image.preserveAspect) {
    // The tighter axis decides: a 50x50 sprite in a 200x100 target gets min(4, 2) = 2, so it is
    // drawn 100x100 and moved 50 pixels right to stay centred.
    const float fit = std::min(target.w / static_cast<float>(r.width), target.h / static_cast<float>(r.height));
    const float w = static_cast<float>(r.width) * fit;
    const float h = static_cast<float>(r.height) * fit;
    target = {target.x + (target.w - w) * 0.5f, target.y + (target.h - h) * 0.5f, w, h};
  }
  images.draw(*image.sprite.image(), {r.x, r.y, r.width, r.height}, target.x, target.y, target.w, target.h, tintOf(image.color));
}

}  // namespace

std::vector<Canvas*> canvasesInDrawOrder(const Engine& engine) {
  std::vector<Canvas*> canvases = engine.effectiveOf<Canvas>();
  // The sort must be stable to keep canvases of equal sortingOrder in the order the engine lists
  // them; buttonAt() relies on the same order for its hit test.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

void UiPainter::paint(Engine& engine, RendererImageCache& images) {
  lowestContrast_ = 0.0f;
  for (Canvas* canvas : canvasesInDrawOrder(engine)) {
    canvas->forEachInDrawOrder([&](GameObject& object, const UiRect2& rect) {
      // Components on one object paint in component order, so a later one covers an earlier one.
      for (const auto& c : object.components()) {
        if (!c->enabledSelf()) continue;
        if (auto* image = dynamic_cast<UiImage*>(c.get())) paintImage(*image, *canvas, rect, images);
        else if (auto* text = dynamic_cast<UiText*>(c.get())) paintText(engine, *text, *canvas, rect, images);
      }
    });
  }
  if (measureContrast) engine.stats().textContrastMeasured(lowestContrast_);
}

// Needs a rendered image in `text`, which paintText() checks before calling. A failed query or
// read-back leaves the frame's lowest value as it was.
void UiPainter::judgeContrast(const UiText& text, int x, int y, RendererImageCache& images) {
  const Image& glyphs = *text.rendered_.image;
  SDL_Renderer* renderer = images.renderer();
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return;
  // A text partly off screen is skipped, as there are no pixels to compare for the part outside.
  if (x < 0 || y < 0 || x + glyphs.width() > width || y + glyphs.height() > height) return;
  std::vector<std::uint8_t> behind(static_cast<std::size_t>(glyphs.width()) * static_cast<std::size_t>(glyphs.height()) * 4);
  const SDL_Rect area{x, y, glyphs.width(), glyphs.height()};
  if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, behind.data(), glyphs.width() * 4) != 0) return;
  const float contrast = lowestContrastBehind(glyphs, behind, text.color);
  // Zero stands for "nothing judged yet", so the first positive contrast replaces it rather than
  // losing to it in min().
  if (contrast > 0.0f) lowestContrast_ = lowestContrast_ > 0.0f ? std::min(lowestContrast_, contrast) : contrast;
}

void UiPainter::paintText(Engine& engine, UiText& text, const Canvas& canvas, const UiRect2& rect, RendererImageCache& images) {
  if (text.text.empty() || text.color.a <= 0.0f) return;
  // Rendered at its final pixel size instead of being stretched: 48 units at a scale factor of 0.5
  // give 24 pixels. The absolute value keeps a mirrored element's size positive.
  const int pixelSize = static_cast<int>(std::lround(text.fontSize * canvas.scaleFactor() * std::fabs(rect.scale.y)));
  if (pixelSize < 1) return;
  // TextAnchor lists its values row by row, three to a row: LowerCenter is 7, giving column 1 and
  // row 2.
  const int column = static_cast<int>(text.alignment) % 3;
  const int row = static_cast<int>(text.alignment) / 3;
  std::string key = text.text;
  key += '\x1f';
  key += text.font;
  // The separators keep text and font from running together. The column belongs in the key because
  // it sets how lines align inside the image; colour, outline and row do not, as they only matter
  // when drawing.
  key += '\x1f' + std::to_string(pixelSize) + (text.bold ? "b" : "r") + std::to_string(column);
  if (key != text.rendered_.key) {
    const LineAlign align = column == 0 ? LineAlign::Left : column == 2 ? LineAlign::Right : LineAlign::Center;
    RenderedText drawn = renderText(text.text, text.font, pixelSize, text.bold, align);
    for (char32_t c : drawn.missing) engine.stats().missingGlyph(c);
    text.rendered_.key = std::move(key);
    text.rendered_.image = std::move(drawn.image);
  }
  const auto& image = text.rendered_.image;
  // The key is stored even when no image came back, so such a text is not rendered again each
  // frame.
  if (!image) return;
  const SDL_FRect box = pixelRect(canvas, rect);
  const auto w = static_cast<float>(image->width());
  const auto h = static_cast<float>(image->height());
  const float x = column == 0 ? box.x : column == 2 ? box.x + box.w - w : box.x + (box.w - w) * 0.5f;
  const float y = row == 0 ? box.y : row == 2 ? box.y + box.h - h : box.y + (box.h - h) * 0.5f;
  if (text.outline.a > 0.0f) {
    // The glyphs in the rim's colour, moved by its width in eight directions, under the glyphs.
    const float width = std::max(1.0f, std::round(static_cast<float>(pixelSize) / 12.0f));
    // A 24 pixel text gets a rim 2 pixels wide; sizes below 18 get 1.
    for (const auto& [dx, dy] : {std::pair{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}})
      images.draw(*image, {0, 0, image->width(), image->height()}, std::round(x) + width * static_cast<float>(dx),
                  std::round(y) + width * static_cast<float>(dy), w, h, tintOf(text.outline));
  }
  // Must come after the rim and before the glyphs, so that the pixels read back hold the outline
  // but not the text itself. Rounding matches the draw below, so both cover the same area.
  if (measureContrast && text.color.a >= 1.0f)
    judgeContrast(text, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), images);
  images.draw(*image, {0, 0, image->width(), image->height()}, std::round(x), std::round(y), w, h, tintOf(text.color));
}

}  // namespace quibo
