/*
 * Releases each SDL handle type with its matching library call, chosen by overload on the pointer
 * type; unique_ptr skips the call for null.
 */
#include "platform/media/internal/sdl_objects.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

namespace quibo {

void SdlDeleter::operator()(SDL_Surface* surface) const noexcept { SDL_FreeSurface(surface); }
void SdlDeleter::operator()(SDL_Texture* texture) const noexcept { SDL_DestroyTexture(texture); }
// This also frees the renderer's textures, so a TexturePtr outliving it would be left dangling.
void SdlDeleter::operator()(SDL_Renderer* renderer) const noexcept { SDL_DestroyRenderer(renderer); }
void SdlDeleter::operator()(SDL_Window* window) const noexcept { SDL_DestroyWindow(window); }
void SdlDeleter::operator()(SDL_RWops* file) const noexcept { SDL_RWclose(file); }
void SdlDeleter::operator()(TTF_Font* font) const noexcept { TTF_CloseFont(font); }
void SdlDeleter::operator()(Mix_Chunk* chunk) const noexcept { Mix_FreeChunk(chunk); }

}  // namespace quibo
