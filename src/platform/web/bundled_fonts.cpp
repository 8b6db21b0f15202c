// Font discovery in the browser: there is no fontconfig, so the fonts come with the assets (fonts/,
// subsets of the Noto fonts holding the characters the game can show, made by tools/web/fonts.py)
// in one fixed chain per language: Latin, Greek, Cyrillic and Vietnamese first, then Arabic, Hebrew
// and Thai, then the four regional forms of CJK, the one of the language asked for first.
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/media/internal/font_library.h"
#include "platform/media/internal/sdl_objects.h"
#include "platform/media/internal/sdl_runtime.h"
#include "platform/platform_context.h"

namespace quibo {

/// A face's characters, asked of the face itself (its character map, through FreeType) the first
/// time each is looked for.
struct FontCoverage {
  std::string file;
  mutable FontPtr font;
  mutable bool opened = false;
  bool has(char32_t c) const {
    if (!opened) {
      opened = true;
      if (sdl::startFonts()) font.reset(TTF_OpenFont(file.c_str(), 16));
    }
    return font && TTF_GlyphIsProvided32(font.get(), static_cast<Uint32>(c));
  }
};

bool FontFace::covers(char32_t c) const { return coverage && coverage->has(c); }

namespace {
struct BundledFont {
  const char* file;
  const char* family;
  std::string_view language;  // the CJK faces: the language whose forms they draw
};

constexpr std::array kChain{
    BundledFont{"NotoSans-Regular.ttf", "Noto Sans", {}},
    BundledFont{"NotoSansArabic-Regular.ttf", "Noto Sans Arabic", {}},
    BundledFont{"NotoSansHebrew-Regular.ttf", "Noto Sans Hebrew", {}},
    BundledFont{"NotoSansThai-Regular.ttf", "Noto Sans Thai", {}},
    BundledFont{"NotoSansCJKjp-Regular.otf", "Noto Sans CJK JP", "ja"},
    BundledFont{"NotoSansCJKkr-Regular.otf", "Noto Sans CJK KR", "ko"},
    BundledFont{"NotoSansCJKsc-Regular.otf", "Noto Sans CJK SC", "zh-cn"},
    BundledFont{"NotoSansCJKtc-Regular.otf", "Noto Sans CJK TC", "zh-tw"},
};

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}
}  // namespace

std::vector<FontFace> discoverFontFaces(const std::string& family, const std::string& language) {
  std::vector<FontFace> faces;
  if (!family.empty()) return faces;  // only the built-in sans font is bundled
  const std::filesystem::path folder = platform().paths().assetsDir / "fonts";
  const std::string wanted = lowerCase(language);
  auto add = [&](const BundledFont& font) {
    FontFace face;
    face.file = (folder / font.file).string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(face.file, ec)) return;
    face.family = font.family;
    face.coverage = std::make_shared<const FontCoverage>(FontCoverage{face.file, nullptr, false});
    faces.push_back(std::move(face));
  };
  for (const BundledFont& font : kChain)
    if (font.language.empty()) add(font);
  for (const BundledFont& font : kChain)
    if (!font.language.empty() && font.language == wanted) add(font);
  for (const BundledFont& font : kChain)
    if (!font.language.empty() && font.language != wanted) add(font);
  return faces;
}

}  // namespace quibo
