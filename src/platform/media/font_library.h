#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/media/sdl_objects.h"

struct _FcCharSet;

namespace quibo {

/// One face of a font file (a .ttc holds several), with the characters it covers.
struct FontFace {
  std::string file;
  int index = 0;
  std::string family;
  _FcCharSet* charset = nullptr;  // owned by the library
  bool covers(char32_t c) const;
};

/// The fonts of the session, found through fontconfig. A font resource name resolves to a chain of
/// faces: the best match for the name first, then the fallbacks that fontconfig sorts after it (only
/// those that add characters), so that every script of the translated texts finds a face. The
/// built-in names "Arial.ttf", "LegacyRuntime.ttf" and "" resolve to the system's sans font, which with
/// the Noto fonts covers Latin, Cyrillic, Vietnamese, Arabic, Hebrew, Thai and CJK. Opened fonts are
/// kept as long as the library.
class FontLibrary {
 public:
  FontLibrary() = default;
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  static bool isBuiltInName(std::string_view name);
  /// The chain for a resource name (never empty when the system has any font). `language` (a
  /// fontconfig language such as "ja", "ko" or "zh-cn") sorts the faces made for it first, which picks
  /// the regional forms of the Han characters.
  const std::vector<FontFace>& chain(std::string_view resourceName, std::string_view language = {});
  /// The first face of `chain` that has a glyph for `c`, or nullptr.
  const FontFace* faceFor(const std::vector<FontFace>& chain, char32_t c);
  /// `face` opened at `pixelSize` (clamped to 4..512), bold or regular; nullptr if it cannot be opened.
  TTF_Font* open(const FontFace& face, int pixelSize, bool bold);

 private:
  std::map<std::string, std::vector<FontFace>, std::less<>> chains_;
  std::map<std::tuple<std::string, int, int, bool>, FontPtr> open_;
};

}  // namespace quibo
