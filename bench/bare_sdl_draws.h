#pragma once

// The reference side of the render benchmarks: the list of bench/render_scene.h drawn straight with
// SDL_RenderCopyF, sorted by order and placed as the engine places it (the camera's 100 screen pixels
// per unit, the picture's centre at its position), so that both sides draw the same rectangles.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "render_scene.h"

namespace quibo {

struct BareDraw {
  SDL_Texture* texture;
  SDL_Rect source;
  SDL_FRect target;
  Color tint;
};

/// `list` in drawing order, each item as a copy of its whole picture (`textures[i]` shows `images[i]`).
inline std::vector<BareDraw> bareDraws(std::vector<Item> list, const std::vector<std::shared_ptr<Image>>& images,
                                       const std::vector<SDL_Texture*>& textures) {
  std::stable_sort(list.begin(), list.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
  const float k = static_cast<float>(kHeight) / (2.0f * kOrthographicSize);
  std::vector<BareDraw> draws;
  for (const Item& item : list) {
    const auto& image = images[static_cast<std::size_t>(item.image)];
    const float w = static_cast<float>(image->width()) / 100.0f * k;
    const float h = static_cast<float>(image->height()) / 100.0f * k;
    const float px = item.position.x * k + kWidth * 0.5f;
    const float py = kHeight * 0.5f - item.position.y * k;
    draws.push_back({textures[static_cast<std::size_t>(item.image)], {0, 0, image->width(), image->height()},
                     {px - w * 0.5f, py - h * 0.5f, w, h}, item.tint});
  }
  return draws;
}

/// A tint channel as SDL's colour and alpha modulation take it.
inline Uint8 bareChannel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

/// One frame: the engine's clear colour, then every draw, then present.
inline void drawBareFrame(SDL_Renderer* renderer, const std::vector<BareDraw>& draws) {
  SDL_SetRenderDrawColor(renderer, 48, 77, 120, 255);
  SDL_RenderClear(renderer);
  for (const BareDraw& d : draws) {
    SDL_SetTextureColorMod(d.texture, bareChannel(d.tint.r), bareChannel(d.tint.g), bareChannel(d.tint.b));
    SDL_SetTextureAlphaMod(d.texture, bareChannel(d.tint.a));
    SDL_RenderCopyF(renderer, d.texture, &d.source, &d.target);
  }
  SDL_RenderPresent(renderer);
}

}  // namespace quibo
