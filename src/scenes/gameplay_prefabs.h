#pragma once

#include "platform/engine/engine.h"
#include "scenes/gameplay_art.h"

namespace quibo {

/// Layout of the run, in world units (100 px per unit). A row piece is 13 cells of 0.51 (6.63 wide,
/// wider than the 5.4 of the view) and 2.4 high; its floor lies just below its bottom edge, where a
/// standing hero's feet are. The boxes are chosen so that a standing hero touches the hole markers
/// under it but not its own bricks, a rising hero meets the bricks of the row above, and the first
/// jump frame (0.736 up) lifts it clear of its own floor's markers. A brick's box is wider than the
/// brick: a rising hero's box (0.30) meets it when its middle lies under the hero's full width
/// (0.72 = 0.30 + 0.42), so the bricks that the hero's top edge meets make a gap the hero fits.
namespace layout {
inline constexpr float kCell = 0.51f;
inline constexpr float kBrickStep = 0.17f;
inline constexpr float kFloorY = -1.31f;       // brick and hole marker centres, from the piece's centre
inline constexpr float kWallY = -0.80f;
inline constexpr float kItemY = -0.94f;
inline constexpr Vec2 kBrickBox{0.42f, 0.12f};  // the brick's lower part: a standing hero stays 0.1 clear
inline constexpr Vec2 kBrickBoxOffset{0.0f, -0.05f};
inline constexpr Vec2 kHoleBox{0.17f, 0.32f};  // reaches 0.1 above the floor, into a standing hero's feet
inline constexpr Vec2 kHoleBoxOffset{0.0f, 0.05f};
inline constexpr Vec2 kWallBox{0.36f, 0.72f};
inline constexpr Vec2 kItemBox{0.34f, 0.34f};
inline constexpr Vec2 kHeroBox{0.30f, 0.70f};  // the middle of the hero: its feet, not its cheeks, fall
inline constexpr float kWaterTop = -1.30f;     // top edge of the water picture: its surface lies just below the lowest floor
}  // namespace layout

/// Sorting orders of the run's pictures, back to front.
namespace order {
inline constexpr int kSkyShade = -101, kSky = -100, kMountainFar = -92, kMountainMiddle = -91, kMountainNear = -90, kCloud = -80;
inline constexpr int kWater = -20, kFloorWing = -2, kFloorBase = -1, kFloor = 0, kHole = 1, kWall = 5, kItem = 6, kHero = 10, kSplash = 14;
inline constexpr int kDebris = 15, kExplosion = 20, kVignette = 40, kLife = 45;
}  // namespace order

/// The row piece: a Letsup with 13 cells, each holding 3 bricks ("brick1"), 3 hole markers
/// ("nothing"), a wall ("wall") and an item slot ("fruit" or "boom", set by randomFruit). Under its
/// bricks lies the row's base, so that a brick knocked out or blasted away, which the hero still
/// walks over, shows floor; only a hole marker shows the dark of a hole.
GameObject& buildRowPiece(Engine& engine, const GameplayArt& art);
/// A falling wall brick that tumbles and fades (destroyed by the controller after 1 s).
GameObject& buildWallBrick(Engine& engine, const GameplayArt& art);
/// An explosion piece: a burst (destroyed by the controller 2 s after it is used).
GameObject& buildExplosionPiece(Engine& engine, const GameplayArt& art);
/// The hero "Quibo": its own (undrawn) sprite gives its size; the look (body, ten bricks in running
/// bond, eyes, mouth) is a child that the hero's animation bobs; a box collider with a dynamic body,
/// an audio source and the mainPlay component.
GameObject& buildHero(Engine& engine, const GameplayArt& art);

}  // namespace quibo
