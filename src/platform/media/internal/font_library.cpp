/*
 * Resolves font names to cached chains of faces and keeps one SDL_ttf font per face and weight,
 * resized on demand. Finding the faces is left to discoverFontFaces(), so nothing here depends on
 * how a platform does it. The face that faceFor() picks from a chain is what open() takes, and
 * openFileBytes() adds up the files behind the fonts that did open.
 */
#include "platform/media/internal/font_library.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/media/internal/label_cache.h"
#include "platform/media/internal/sdl_runtime.h"

namespace quibo {

// Defined here with the destructor because the header only declares LabelCache, and unique_ptr
// needs the complete type to delete it.
FontLibrary::FontLibrary() : labels_(std::make_unique<LabelCache>()) {}

FontLibrary::~FontLibrary() = default;

bool FontLibrary::isBuiltInName(std::string_view name) {
  return name.empty() || name == "Arial.ttf" || name == "LegacyRuntime.ttf" || name == "Arial";
}

const std::vector<FontFace>& FontLibrary::chain(std::string_view resourceName, std::string_view language) {
  const std::string name = isBuiltInName(resourceName) ? std::string() : std::string(resourceName);
  const std::string key = name + '\n' + std::string(language);
  const auto it = chains_.find(key);
  if (it != chains_.end()) return it->second;
  // The fallback's recursive call passes an empty name, so it cannot recurse again. Its faces are
  // copied under this key too, sharing their coverage.
  auto faces = discoverFontFaces(name, std::string(language));
  // An unknown family falls back to the built-in font.
  if (faces.empty() && !name.empty()) faces = chain("", language);
  return chains_.emplace(key, std::move(faces)).first->second;
}

const FontFace* FontLibrary::faceFor(const std::vector<FontFace>& faces, char32_t c) {
  for (const FontFace& face : faces)
    if (face.covers(c)) return &face;
  return nullptr;
}

std::uintmax_t FontLibrary::openFileBytes() const {
  std::set<std::string> files;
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
  // Clamped before the comparison below, so requests for 2 and 4 both mean 4 and cause no resize.
  const int size = std::clamp(pixelSize, 4, 512);
  const auto key = std::make_tuple(face.file, face.index, bold);
  if (const auto it = open_.find(key); it != open_.end()) {
    OpenFont& open = it->second;
    if (!open.font) return nullptr;
    if (open.size != size) {
      // On failure the recorded size stays as it was, so the next request for this size tries
      // again.
      if (TTF_SetFontSize(open.font.get(), size) != 0) return nullptr;
      open.size = size;
    }
    return open.font.get();
  }
  FontPtr font(TTF_OpenFontIndex(face.file.c_str(), size, face.index));
  if (font) {
    if (bold) TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
  }
  return (open_[key] = OpenFont{std::move(font), size}).font.get();
}

}  // namespace quibo
