#pragma once

#include <memory>
#include <string>

#include "platform/engine/math.h"
#include "platform/media/canvas.h"

namespace quibo {

class Image;

/// Where the text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// A text label: UTF-8 `text` in any script, shaped and drawn in `font` at `fontSize` canvas units,
/// in `color`, placed in the element's rectangle by `alignment`. Lines break at '\n' only; a text
/// wider than its rectangle overflows it. Characters that `font` lacks come from the fallback fonts;
/// characters that no font has are counted in the engine's stats (missingGlyphs) each time the
/// label is drawn anew.
///
/// `font` names a font resource: "Arial.ttf" (and "" or "LegacyRuntime.ttf") is the built-in sans font;
/// any other name is looked up as a font family through the system's fonts, and falls back to the
/// built-in one.
class UiText : public UiElement {
 public:
  UiText() { raycastTarget = false; }

  std::string text;
  std::string font = "Arial.ttf";
  float fontSize = 48.0f;
  Color color;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  /// A rim of this colour around the glyphs, a twelfth of the pixel size wide (at least a pixel), so that
  /// a light text stays readable on a light picture; none while its alpha is 0.
  Color outline{0.0f, 0.0f, 0.0f, 0.0f};

 private:
  friend class UiPainter;
  // The last rendering, reused while the text, font and pixel size stay the same.
  struct Rendered {
    std::string key;
    std::shared_ptr<Image> image;
  };
  Rendered rendered_;
};

}  // namespace quibo
