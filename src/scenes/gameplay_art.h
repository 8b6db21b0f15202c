#pragma once

#include <array>

#include "platform/engine/math.h"
#include "platform/media/audio.h"
#include "platform/media/sprite.h"

namespace quibo {

/// The pictures and sounds of the run, read from the packaged assets once per process (the texture
/// and sound caches share them with every scene load). A file that is missing becomes a placeholder
/// picture or a silent clip, so the scene is always complete.
struct GameplayArt {
  // Rows.
  Sprite rowPiece, brick, burnt, hole, debris, explosion, smoke;
  std::array<Sprite, 7> fruit;
  std::array<Sprite, 3> wall;
  std::array<Sprite, 5> bomb;
  // Scenery.
  Sprite sky, water, splash, life, vignette, plain;
  std::array<Sprite, 2> cloud;
  /// The scene's own mountains (level window 0), and `spriteMountan` 0 to 3.
  Sprite mountain;
  std::array<Sprite, 4> spriteMountan;
  // The hero's default look.
  Sprite body, eye, mouth, brickFull, brickHalf;
  // Sounds.
  AudioClip score, music, water_, boom, wallCrash;
};

const GameplayArt& gameplayArt();

/// A colour given as 0xRRGGBB.
Color rgb(unsigned hex);

}  // namespace quibo
