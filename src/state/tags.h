#pragma once

namespace quibo::tags {

// The tags of the scene objects that the game code sets or tests. The hero's contact handler decides
// by them what it has touched; Camera::main (platform) looks for kMainCamera by the same text.

/// An item slot showing a fruit; the hero scores it.
inline constexpr const char* kFruit = "fruit";
/// An item slot showing a bomb.
inline constexpr const char* kBomb = "boom";
/// A floor brick of a row piece, knocked out by a hero jumping into it from below.
inline constexpr const char* kBrick = "brick1";
/// A wall of a row piece; it pushes the hero back.
inline constexpr const char* kWall = "wall";
/// A hole marker of a row piece: a standing hero that touches it falls.
inline constexpr const char* kHole = "nothing";
/// The water under the lowest row; it ends the run.
inline constexpr const char* kWater = "water";
/// The camera that screen conversions use.
inline constexpr const char* kMainCamera = "MainCamera";

}  // namespace quibo::tags
