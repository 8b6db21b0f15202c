#pragma once

#include <array>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/media/sprite.h"

namespace quibo {

/// What CheckOnRow found under an x; the values are the row piece's result codes.
enum class RowResult : int { Nothing = -1, Hole = 1, Wall = 6, Fruit = 8, Bomb = 99 };

/// What setOFF disarms; the values are the codes its callers pass.
enum class Disarm : int { Bomb = 0, Wall = 1, Fruit = 2 };

/// One row piece: a strip of 13 cells, each with three floor bricks, three hole markers, a wall and an
/// item slot (fruit or bomb). The piece is the parent of the parent of every brick, marker, wall and
/// slot, which the hero's contact handler relies on to find the piece of what it touched.
///
/// The piece scrolls only leftwards, so every frame tick it records where its holes, wall and item
/// were; CheckOnRow then reports what passed under an x since that record (both ends included).
/// Apart from a wall under the hero, which sets Playing::mainState to GAME_BACK, it decides nothing
/// about the run: it reports result codes.
class Letsup : public Component {
 public:
  static constexpr int kCells = 13;
  static constexpr int kBricks = 39;

  // Scene references (set by the row-piece template).
  std::array<GameObject*, kCells> Cell{};
  std::array<GameObject*, kCells> wall{};
  std::array<GameObject*, kCells> fruit{};
  std::array<GameObject*, kBricks> brick{};
  std::array<GameObject*, kBricks> down{};
  Sprite smokeSprite;
  Sprite brickSprite;
  std::array<Sprite, 7> fruitSprite{};
  std::array<Sprite, 3> wallSprite{};
  std::array<Sprite, 5> boomSprite{};

  void started() override;
  void frameTick() override;

  /// Back to an intact strip: every brick shown (blackened ones restored), no hole, wall or item.
  void setShow();
  /// Cuts a hole at cell `idx` (0 to 12) of a row at height `level`; on the lowest row (level 0) the
  /// hole is two positions wide for the row test, elsewhere three.
  void setHide(int idx, int level);
  /// Furnishes the piece at random with a bomb, a wall (perhaps with a bomb or fruit after it), a fruit
  /// or nothing, never putting an item into the cell of the last hole made.
  void randomFruit();
  /// What passed under x = `inpos` since the last frame tick; the first found of a bomb, a hole, a
  /// wall and a fruit, or Nothing.
  RowResult CheckOnRow(float inpos);
  /// Destroys bricks of an explosion at x = `inpos` reaching `width`, by size class 0 to 2; returns
  /// how many went (0 when no bomb was armed).
  int setBoomPos(float inpos, float width, int dropBoomXX);
  /// Records the brick at `pos` as knocked out from below (a bisection over the hole markers).
  void setBrickOFF(Vec2 pos);
  /// Turns knocked-out positions into holes (with `clear` false, all but the last one knocked out).
  void setBrickON(bool clear);
  /// Disarms the wall, the bomb or the fruit.
  void setOFF(Disarm option);

  // State, public so the controller and tests can read it.
  int idxKind = 0;
  int boomIndex = -1;
  int fruitIndex = -1;
  int wallIndex = -1;
  int boomCurrent = -1;
  int boomidx = -1;
  int idxfrom = -1;
  int idxto = -1;
  int idxTMP = -1;
  int intBrick = -1;
  int intHide = -1;
  bool boolBoom = false;
  bool boolDown = false;
  bool boolFruit = false;
  bool boolWall = false;
  Vec2 tmpPos{};
  std::array<bool, kBricks> arrayDown{};
  std::array<bool, kBricks> arrayDownOFF{};
  std::array<float, kBricks> arrayPosDown{};
  float arrayPosFruit = 0.0f;
  float arrayPosWall = 0.0f;

 private:
  bool isBlocked(int cell) const { return boolDown && cell == intHide; }
  void placeFruit(int k);
  void placeBomb(int k);
};

/// Shows `sprite` on the object's sprite renderer (nothing when it has none).
void showSprite(GameObject& object, const Sprite& sprite);

}  // namespace quibo
