/*
 * Finds fonts through fontconfig and opens them with SDL_ttf. A resource name and language become
 * an ordered list of faces in chain(), faceFor() scans such a list for a character, and open()
 * turns the chosen face into a usable font. Chains and opened fonts stay in maps for the life of
 * the library, so a search or a file open is not repeated for the same key, even when it found
 * nothing. Each stored face holds its own reference to a fontconfig charset, which the destructor
 * gives back.
 */
#include "platform/media/font_library.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/media/label_cache.h"
#include "platform/media/sdl_runtime.h"

namespace quibo {

namespace {
std::vector<FontFace> sortedFaces(const std::string& pattern) {
  std::vector<FontFace> faces;
  if (!FcInit()) return faces;
  FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!query) return faces;
  // Both substitutions must run before the sort: they apply the configured aliases and fill in the
  // defaults that matching relies on.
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
      FcChar8* family = nullptr;
      if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch) face.family = reinterpret_cast<const char*>(family);
      // The charset belongs to the pattern, which goes with the set below. The copy takes a
      // reference that keeps it alive for covers().
      face.charset = FcCharSetCopy(charset);
      faces.push_back(std::move(face));
    }
    FcFontSetDestroy(set);
  }
  FcPatternDestroy(query);
  return faces;
}
}  // namespace

bool FontFace::covers(char32_t c) const { return charset && FcCharSetHasChar(charset, static_cast<FcChar32>(c)); }

FontLibrary::FontLibrary() : labels_(std::make_unique<LabelCache>()) {}

FontLibrary::~FontLibrary() {
  for (auto& [name, faces] : chains_)
    for (auto& face : faces)
      if (face.charset) FcCharSetDestroy(face.charset);
}

bool FontLibrary::isBuiltInName(std::string_view name) {
  return name.empty() || name == "Arial.ttf" || name == "LegacyRuntime.ttf" || name == "Arial";
}

const std::vector<FontFace>& FontLibrary::chain(std::string_view resourceName, std::string_view language) {
  const std::string name = isBuiltInName(resourceName) ? std::string() : std::string(resourceName);
  // Built-in names have become the empty name by now, so they share one entry per language:
  // "Arial" and "" with "ja" both give "\nja".
  const std::string key = name + '\n' + std::string(language);
  const auto it = chains_.find(key);
  if (it != chains_.end()) return it->second;
  std::string pattern = name.empty() ? std::string("sans-serif") : name;
  // A file name asks for its family: "DejaVuSans.ttf" looks for "DejaVuSans".
  if (pattern.ends_with(".ttf") || pattern.ends_with(".otf")) pattern.resize(pattern.size() - 4);
  // fontconfig's name syntax gives these characters meanings of their own; a resource name is a family.
  std::erase_if(pattern, [](char c) { return c == ':' || c == '\\' || c == ',' || c == '='; });
  std::string lang(language);
  std::erase_if(lang, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '-'; });
  // Added after the clean-up, so this colon is the only one fontconfig parses: "Foo.ttf" with
  // "zh-cn" becomes "Foo:lang=zh-cn".
  if (!lang.empty()) pattern += ":lang=" + lang;
  auto faces = sortedFaces(pattern);
  if (faces.empty() && !name.empty()) {
    // An unknown family falls back to the built-in font.
    faces = chain("", language);
    // Assigning the vector copied bare charset pointers. Each copy needs a reference of its own,
    // or the destructor would release the same one twice.
    for (auto& face : faces) face.charset = FcCharSetCopy(face.charset);
  }
  // Map nodes do not move, so references handed out earlier survive later insertions.
  return chains_.emplace(key, std::move(faces)).first->second;
}

const FontFace* FontLibrary::faceFor(const std::vector<FontFace>& faces, char32_t c) {
  for (const FontFace& face : faces)
    if (face.covers(c)) return &face;
  return nullptr;
}

std::uintmax_t FontLibrary::openFileBytes() const {
  std::set<std::string> files;
  // One file can be open several times, as regular, bold or another index of a collection; the set
  // counts it once.
  for (const auto& [key, open] : open_)
    if (open.font) files.insert(std::get<0>(key));
  std::uintmax_t bytes = 0;
  for (const std::string& file : files) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec) bytes += size;
  }
  return bytes;
}

TTF_Font* FontLibrary::open(const FontFace& face, int pixelSize, bool bold) {
  if (!sdl::startFonts()) return nullptr;
  const int size = std::clamp(pixelSize, 4, 512);
  // The size is left out of the key: one font object serves all sizes, so asking for another size
  // also changes the font behind pointers returned earlier.
  const auto key = std::make_tuple(face.file, face.index, bold);
  if (const auto it = open_.find(key); it != open_.end()) {
    OpenFont& open = it->second;
    // An empty entry records an earlier failure, which saves trying the file again.
    if (!open.font) return nullptr;
    if (open.size != size) {
      if (TTF_SetFontSize(open.font.get(), size) != 0) return nullptr;
      open.size = size;
    }
    return open.font.get();
  }
  FontPtr font(TTF_OpenFontIndex(face.file.c_str(), size, face.index));
  if (font) {
    // The style belongs to the font object, which is why bold has its own entry in the map.
    if (bold) TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
  }
  return (open_[key] = OpenFont{std::move(font), size}).font.get();
}

}  // namespace quibo
