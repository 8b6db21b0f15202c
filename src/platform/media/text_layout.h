#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quibo {

class Image;
class FontLibrary;
struct FontFace;

/// How the lines of a text block line up with each other.
enum class LineAlign { Left, Center, Right };

/// A run of characters drawn with one face, in one script and one direction.
struct TextRun {
  std::u32string characters;  // logical order
  std::string script;         // ISO 15924 tag, such as "Arab" or "Latn"
  bool rightToLeft = false;
  int level = 0;              // bidi embedding level
  const FontFace* face = nullptr;  // a face of the font chain; nullptr when the system has no font
};

/// The runs of one line in visual order (left to right on screen), and the characters no face has.
struct LineLayout {
  std::vector<TextRun> runs;
  std::vector<char32_t> missing;
};

/// Splits one line of UTF-8 into runs: bidi levels by the Unicode algorithm (fribidi, paragraph
/// direction from the first strong character), the script of each character (HarfBuzz's Unicode data;
/// spaces, punctuation and marks take the script of their neighbours), and the first face of the font
/// chain that has the character (neighbours keep the face of the character before them when it has
/// them). Invalid UTF-8 becomes U+FFFD.
LineLayout layoutLine(std::string_view utf8Line, FontLibrary& library, std::string_view fontName);

/// The result of drawing a text: white glyphs with alpha (tint it when drawing), and the characters
/// that no font has, once per occurrence.
struct RenderedText {
  std::shared_ptr<Image> image;  // nullptr for a text with nothing to draw
  std::vector<char32_t> missing;
};

/// Draws `utf8` (lines split at '\n') at `pixelSize`, each run shaped by HarfBuzz with its own
/// direction and script, runs placed on a common baseline, lines aligned by `align`.
/// A label drawn before with the same arguments comes from the font library's label cache.
RenderedText renderText(std::string_view utf8, std::string_view fontName, int pixelSize, bool bold, LineAlign align);

/// The size renderText() gives the same text, found without drawing it (each run shaped and measured
/// only). Zero for a text with nothing to draw.
struct TextSize {
  int width = 0;
  int height = 0;
};
TextSize measureText(std::string_view utf8, std::string_view fontName, int pixelSize, bool bold);

/// UTF-8 to code points; invalid sequences become U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);
std::string encodeUtf8(std::u32string_view text);

}  // namespace quibo
