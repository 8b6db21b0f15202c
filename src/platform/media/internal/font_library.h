#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/media/internal/sdl_objects.h"

namespace quibo {

/// The characters a face has glyphs for, as the platform's font discovery tells them.
struct FontCoverage;

class LabelCache;

/// One face of a font file (a .ttc holds several), with the characters it covers.
struct FontFace {
  std::string file;
  int index = 0;
  std::string family;
  std::shared_ptr<const FontCoverage> coverage;
  bool covers(char32_t c) const;
};

/// The faces for a family (empty: the built-in sans font), best first, each adding characters to
/// those before it; `language` sorts the faces made for it first. Empty when the family is unknown.
/// Each platform finds them its own way: fontconfig on the desktop, a fixed chain of bundled fonts
/// in the browser.
std::vector<FontFace> discoverFontFaces(const std::string& family, const std::string& language);

/// The fonts of the session. A font resource name resolves to a chain of faces (discoverFontFaces):
/// the best match for the name first, then the fallbacks, so that every script of the translated
/// texts finds a face. The built-in names "Arial.ttf", "LegacyRuntime.ttf" and "" resolve to the
/// system's sans font, which with the Noto fonts covers Latin, Cyrillic, Vietnamese, Arabic, Hebrew,
/// Thai and CJK; an unknown family falls back to it. Each face is opened once (regular and bold) and
/// set to whatever size is asked for, so that a large file (the CJK collection is 19.5 MB) is held
/// once however many sizes the texts use; opened faces are kept as long as the library, as are the
/// labels drawn lately (labels()).
class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  static bool isBuiltInName(std::string_view name);
  /// The chain for a resource name (never empty when the system has any font). `language` (a
  /// language tag such as "ja", "ko" or "zh-cn") sorts the faces made for it first, which picks
  /// the regional forms of the Han characters.
  const std::vector<FontFace>& chain(std::string_view resourceName, std::string_view language = {});
  /// The first face of `chain` that has a glyph for `c`, or nullptr.
  const FontFace* faceFor(const std::vector<FontFace>& chain, char32_t c);
  /// `face` opened and set to `pixelSize` (clamped to 4..512), bold or regular; nullptr if it cannot
  /// be opened. The font stays at that size until the next open() of the same face at another size:
  /// use it before asking for another size.
  TTF_Font* open(const FontFace& face, int pixelSize, bool bold);
  /// The bytes of the font files opened so far, each file once (what the faces may read in).
  std::uintmax_t openFileBytes() const;

  /// Labels drawn lately, for renderText().
  LabelCache& labels() { return *labels_; }

 private:
  struct OpenFont {
    FontPtr font;  // nullptr: the face could not be opened
    int size = 0;
  };
  std::map<std::string, std::vector<FontFace>, std::less<>> chains_;
  std::map<std::tuple<std::string, int, bool>, OpenFont> open_;
  std::unique_ptr<LabelCache> labels_;
};

}  // namespace quibo
