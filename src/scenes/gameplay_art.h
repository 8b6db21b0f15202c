#pragma once

#include <array>

#include "platform/engine/math.h"
#include "platform/media/audio.h"
#include "platform/media/sprite.h"

namespace quibo {

/// The pictures and sounds of the run, read from the packaged assets through the platform's texture
/// and sound caches. A file that is missing becomes a placeholder picture or a silent clip, so the
/// scene is always complete.
struct GameplayArt {
  // Rows.
  Sprite rowPiece, floorBase, brick, burnt, hole, debris, explosion, smoke;
  /// Plain floor, two row pieces long: it carries a row on past its pieces on a wide screen.
  Sprite floorWing;
  std::array<Sprite, 7> fruit;
  std::array<Sprite, 3> wall;
  std::array<Sprite, 5> bomb;
  // Scenery.
  Sprite sky, water, splash, life, vignette, plain;
  /// The part of the sky's picture that is not the same all along its rows (the sun); the rest is a
  /// glow that can be stretched sideways.
  PixelRect skySun;
  /// Laid over the level's colour across the whole view: darker towards the top, and dithered.
  Sprite skyShade;
  /// The deep water under the water's picture, darkening downwards.
  Sprite deepWater;
  std::array<Sprite, 2> cloud;
  /// The scene's own mountains (level window 0), and `spriteMountan` 0 to 3.
  Sprite mountain;
  std::array<Sprite, 4> spriteMountan;
  // The hero's default look.
  Sprite body, eye, mouth, brickFull, brickHalf;
  // Sounds.
  AudioClip score, music, water_, boom, wallCrash;
};

/// Reads the art (the caches decode each file once per session).
GameplayArt loadGameplayArt();

/// A colour given as 0xRRGGBB.
Color rgb(unsigned hex);

}  // namespace quibo
