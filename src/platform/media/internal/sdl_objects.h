#pragma once

#include <memory>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Window;
struct SDL_RWops;
typedef struct _TTF_Font TTF_Font;
struct Mix_Chunk;

namespace quibo {

/// Frees an SDL object with the library's own function for it. Declared here without the SDL headers,
/// so that a header can hold these pointers and still include no SDL header.
struct SdlDeleter {
  void operator()(SDL_Surface* surface) const noexcept;
  void operator()(SDL_Texture* texture) const noexcept;
  void operator()(SDL_Renderer* renderer) const noexcept;
  void operator()(SDL_Window* window) const noexcept;
  void operator()(SDL_RWops* file) const noexcept;
  void operator()(TTF_Font* font) const noexcept;
  void operator()(Mix_Chunk* chunk) const noexcept;
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
/// A texture must go before the renderer that made it.
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RWopsPtr = std::unique_ptr<SDL_RWops, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;
/// A chunk must not be freed while a mixer channel plays it.
using ChunkPtr = std::unique_ptr<Mix_Chunk, SdlDeleter>;

}  // namespace quibo
