#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/media/image.h"
#include "platform/media/internal/sdl_objects.h"

namespace quibo {

/// An RGBA32 surface over the pixels of `image`, for SDL calls that read a surface (textures, PNG
/// writing). It borrows the pixels: it must not outlive the image, and nothing may draw into it.
/// nullptr when SDL cannot make one.
SurfacePtr surfaceOf(const Image& image);

/// A copy of the pixels of `surface` as an image, converted to RGBA32 first when it holds another
/// format; nullptr when it cannot be converted.
std::shared_ptr<Image> imageOf(std::string name, SDL_Surface& surface);

/// Writes `image` as a PNG file at `path` (its folder made when missing): to a temporary file that is
/// then renamed, so that a reader never sees half a file. False when it could not be written. Touches
/// no shared state: any thread may call it.
bool writePng(const Image& image, const std::filesystem::path& path);

}  // namespace quibo
