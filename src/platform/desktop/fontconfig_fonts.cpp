// Font discovery on the desktop: fontconfig's sorted list for a family, with each face's character set.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

#include "platform/media/internal/font_library.h"

namespace quibo {

struct FontCoverage {
  explicit FontCoverage(FcCharSet* set) : charset(FcCharSetCopy(set)) {}
  ~FontCoverage() { FcCharSetDestroy(charset); }
  FontCoverage(const FontCoverage&) = delete;
  FontCoverage& operator=(const FontCoverage&) = delete;
  FcCharSet* charset;
};

bool FontFace::covers(char32_t c) const { return coverage && FcCharSetHasChar(coverage->charset, static_cast<FcChar32>(c)); }

std::vector<FontFace> discoverFontFaces(const std::string& family, const std::string& language) {
  std::vector<FontFace> faces;
  std::string pattern = family.empty() ? std::string("sans-serif") : family;
  // A file name asks for its family: "DejaVuSans.ttf" looks for "DejaVuSans".
  if (pattern.ends_with(".ttf") || pattern.ends_with(".otf")) pattern.resize(pattern.size() - 4);
  // fontconfig's name syntax gives these characters meanings of their own; a resource name is a family.
  std::erase_if(pattern, [](char c) { return c == ':' || c == '\\' || c == ',' || c == '='; });
  std::string lang(language);
  std::erase_if(lang, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '-'; });
  if (!lang.empty()) pattern += ":lang=" + lang;

  if (!FcInit()) return faces;
  FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!query) return faces;
  FcConfigSubstitute(nullptr, query, FcMatchPattern);
  FcDefaultSubstitute(query);
  FcResult result = FcResultNoMatch;
  FcFontSet* set = FcFontSort(nullptr, query, FcTrue, nullptr, &result);
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FcPattern* font = set->fonts[i];
      FcChar8* file = nullptr;
      FcCharSet* charset = nullptr;
      if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
      if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) continue;
      const std::string path = reinterpret_cast<const char*>(file);
      // SDL_ttf draws outline fonts; bitmap-only and Type 1 files are of no use here.
      if (!path.ends_with(".ttf") && !path.ends_with(".otf") && !path.ends_with(".ttc")) continue;
      FontFace face;
      face.file = path;
      int index = 0;
      if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
      FcChar8* name = nullptr;
      if (FcPatternGetString(font, FC_FAMILY, 0, &name) == FcResultMatch) face.family = reinterpret_cast<const char*>(name);
      face.coverage = std::make_shared<const FontCoverage>(charset);
      faces.push_back(std::move(face));
    }
    FcFontSetDestroy(set);
  }
  FcPatternDestroy(query);
  return faces;
}

}  // namespace quibo
