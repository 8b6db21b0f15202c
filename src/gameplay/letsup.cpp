/*
 * Keeps the contents of one strip as flags, indices and recorded x values, and answers questions
 * about them. A fresh strip needs setShow first, then a hole from setHide, then randomFruit, which
 * can keep items off the hole only once boolDown and intHide are set. While a flag such as
 * boolWall is up, frameTick records the x of its object, and CheckOnRow compares that record with
 * the present x. Bricks knocked out by setBrickOFF count as holes only after setBrickON.
 */
#include "gameplay/letsup.h"

#include <cmath>
#include <cstdlib>

#include "platform/engine/random.h"
#include "platform/media/sprite_renderer.h"
#include "platform/platform_context.h"
#include "state/playing.h"
#include "state/tags.h"

namespace quibo {

void showSprite(GameObject& object, const Sprite& sprite) {
  if (auto* renderer = object.getComponent<SpriteRenderer>()) renderer->sprite = sprite;
}

namespace {
float xOf(const GameObject* object) { return object->position().x; }
}  // namespace

void Letsup::started() {
  // The cells divide the piece into 13 equal steps around the middle cell.
  const auto* picture = gameObject().getComponent<SpriteRenderer>();
  if (!picture || !Cell[6]) return;
  const float w = picture->sprite.worldSize().x * gameObject().lossyScale().x;
  const Vec2 middle = Cell[6]->position();
  for (int i = 0; i < kCells; ++i) {
    if (i == 6 || !Cell[i]) continue;
    // With a piece 26 units wide the step is 2, so cell 0 sits 12 to the left of cell 6 and cell
    // 12 sits 12 to its right.
    Cell[i]->setPosition({middle.x + static_cast<float>(i - 6) * w / static_cast<float>(kCells), middle.y});
  }
}

void Letsup::frameTick() {
  if (Playing::mainState() == GAME_STATE::GAME_INIT) return;
  if (boolBoom) {
    // The bomb flickers: a new frame on every third tick.
    if (boomidx < 2) {
      boomidx += 1;
    } else {
      boomCurrent = boomCurrent + 1 >= 5 ? 0 : boomCurrent + 1;
      boomidx = 0;
      showSprite(*fruit[boomIndex], boomSprite[boomCurrent]);
    }
    // A bomb sits in a fruit slot, so both kinds share fruitIndex and arrayPosFruit.
    arrayPosFruit = xOf(fruit[fruitIndex]);
  } else if (boolFruit) {
    arrayPosFruit = xOf(fruit[fruitIndex]);
  }
  if (boolDown) {
    for (int i = 0; i < kBricks; ++i)
      if (arrayDown[i]) arrayPosDown[i] = xOf(down[i]);
  }
  if (boolWall) arrayPosWall = xOf(wall[wallIndex]);
}

// intHide keeps its old value, which isBlocked ignores while boolDown is false.
void Letsup::setShow() {
  boolBoom = boolDown = boolFruit = boolWall = false;
  intBrick = -1;
  for (int c = 0; c < kCells; ++c) {
    for (int p = 3 * c; p < 3 * c + 3; ++p) {
      arrayDown[p] = false;
      arrayDownOFF[p] = false;
      brick[p]->setActive(true);
      down[p]->setActive(false);
      wall[c]->setActive(false);
      fruit[c]->setActive(false);
      showSprite(*brick[p], brickSprite);
    }
  }
}

// Cell 4 covers positions 12, 13 and 14; at level 0 only 13 and 14 enter the row test, though all
// three bricks are hidden. An index outside the strip changes nothing.
void Letsup::setHide(int idx, int level) {
  if (idx < 0 || idx >= kCells) return;
  boolDown = true;
  intHide = idx;
  const int first = 3 * idx;
  arrayDown[first + 1] = true;
  arrayDown[first + 2] = true;
  if (level > 0) {
    down[first]->setActive(true);
    arrayDown[first] = true;
  }
  down[first + 1]->setActive(true);
  down[first + 2]->setActive(true);
  for (int p = first; p < first + 3; ++p) brick[p]->setActive(false);
  wall[idx]->setActive(false);
  fruit[idx]->setActive(false);
  // Recorded here too, because CheckOnRow may run before the next frameTick and would compare with
  // an old x.
  for (int p = first; p < first + 3; ++p) arrayPosDown[p] = xOf(down[p]);
}

// The first draw picks the kind: 0 to 9 tries for a bomb, 10 and 11 for a wall, 19 and 20 for a
// fruit, and other values add nothing. An item whose cell is the hole is dropped, not moved
// elsewhere.
void Letsup::randomFruit() {
  Random& rng = platform().runRandom();
  const int d = rng.range(0, 21);
  idxKind = d;
  if (d >= 0 && d <= 9) {
    const int k = rng.range(0, 12);
    // The flicker is drawn on fruit[boomIndex] while placeBomb fills fruit[k], so the two must
    // agree.
    boomIndex = k;
    boomCurrent = 0;
    boomidx = 0;
    if (!isBlocked(k)) placeBomb(k);
    return;
  }
  if (d == 10 || d == 11) {
    // As the row was designed: the draw itself, not a cell, is compared with the last hole.
    if (boolDown && d == intHide) return;
    boolWall = true;
    const int a = rng.range(0, 26) % 12;
    idxKind = a;
    wallIndex = a;
    showSprite(*wall[a], wallSprite[rng.range(0, 8) % 3]);
    wall[a]->setActive(true);
    // Only a wall in cells 0 to 5 can get a companion, whose draw starts at cell 6 or 7, so it
    // lands to the right of the wall.
    if (a > 5) return;
    const int b = rng.range(0, 6);
    if (b == 5) {
      const int k = rng.range(6, 9);
      boomIndex = k;
      boomCurrent = 0;
      boomidx = 0;
      if (!isBlocked(k)) placeBomb(k);
    } else if (b == 4) {
      const int k = rng.range(7, 11);
      idxKind = k;
      if (!isBlocked(k)) placeFruit(k);
    }
    return;
  }
  if (d == 19 || d == 20) {
    const int k = rng.range(0, 26) % 12;
    idxKind = k;
    if (!isBlocked(k)) placeFruit(k);
  }
}

void Letsup::placeFruit(int k) {
  Random& rng = platform().runRandom();
  boolFruit = true;
  fruitIndex = k;
  showSprite(*fruit[k], fruitSprite[rng.range(0, 16) % 7]);
  fruit[k]->setActive(true);
  fruit[k]->setLocalRotation(static_cast<float>(rng.range(0, 16)));
  // The slot serves both fruit and bombs, so the tag is written anew at each placement.
  fruit[k]->setTag(tags::kFruit);
}

void Letsup::placeBomb(int k) {
  Random& rng = platform().runRandom();
  boolBoom = true;
  fruitIndex = k;
  showSprite(*fruit[k], boomSprite[rng.range(0, 16) % 5]);
  fruit[k]->setActive(true);
  fruit[k]->setLocalRotation(static_cast<float>(rng.range(0, 9)));
  fruit[k]->setTag(tags::kBomb);
}

RowResult Letsup::CheckOnRow(float inpos) {
  // An item recorded at 1.2 and now at 0.9 has swept over 1.0, so a fast strip cannot skip past
  // the hero between two ticks.
  const auto sweptItem = [&] { return xOf(fruit[fruitIndex]) <= inpos && inpos <= arrayPosFruit; };
  if (boolBoom && sweptItem()) {
    fruit[fruitIndex]->setActive(false);
    return RowResult::Bomb;  // stays armed: the caller disarms it
  }
  if (boolDown) {
    for (int i = 0; i < kBricks; ++i) {
      // The brick knocked out last is passed over even after setBrickON has opened it, until
      // another takes intBrick or setShow clears it.
      if (!arrayDown[i] || i == intBrick) continue;
      if (xOf(down[i]) <= inpos && inpos <= arrayPosDown[i]) return RowResult::Hole;
    }
  }
  if (boolWall && xOf(wall[wallIndex]) <= inpos && inpos <= arrayPosWall) {
    boolWall = false;
    wall[wallIndex]->setActive(false);
    Playing::mainState(GAME_STATE::GAME_BACK);
    return RowResult::Wall;
  }
  if (boolFruit && sweptItem()) {
    boolFruit = false;
    fruit[fruitIndex]->setActive(false);
    return RowResult::Fruit;
  }
  return RowResult::Nothing;
}

// Walks the bricks from left to right, passing over holes and bricks out of reach. Size 0 only
// blackens the left neighbour of the first brick in reach, size 1 removes one brick, and size 2
// goes on until six are gone, a random stop from the second on, or the end of the strip.
int Letsup::setBoomPos(float inpos, float width, int dropBoomXX) {
  if (!boolBoom) return 0;
  boolBoom = false;
  idxTMP = 0;
  Random& rng = platform().runRandom();
  for (int i = 0; i < kBricks; ++i) {
    if (arrayDown[i] || std::fabs(xOf(down[i]) - inpos) >= width) continue;
    if (i > 0) showSprite(*brick[i - 1], smokeSprite);
    if (dropBoomXX == 0) return 0;
    brick[i]->setActive(false);
    if (dropBoomXX == 1) {
      const int a = rng.range(1, 9);
      // The last brick is 38, so 37 is the highest index with a neighbour on its right.
      if (i <= 37 && a >= 6) showSprite(*brick[i + 1], smokeSprite);
      return 1;
    }
    if (i <= 37) showSprite(*brick[i + 1], smokeSprite);
    idxTMP += 1;
    if (idxTMP > 5) return 6;
    if (idxTMP > 1 && rng.range(1, 13) > 11) return idxTMP;
  }
  return idxTMP;
}

// Needs the markers in rising x order. With marker 28 as the target, the first probe at 19 lies to
// its left, idxfrom becomes 19, and (19 + 38) / 2 gives 28. After nine misses the search gives up
// and records no hole.
void Letsup::setBrickOFF(Vec2 pos) {
  tmpPos = pos;
  idxfrom = 0;
  idxto = 38;
  idxKind = 19;
  idxTMP = 0;
  while (true) {
    if (!arrayDown[idxKind]) {
      tmpPos.x = xOf(down[idxKind]);
      const float dx = pos.x - tmpPos.x;
      const float dy = pos.y - tmpPos.y;
      // tmpPos.y is still pos.y, so dy is 0 and x alone decides the match.
      if (std::sqrt(dx * dx + dy * dy) < 0.000168f) break;
    }
    if (tmpPos.x <= pos.x) {
      idxfrom = idxKind;
    } else {
      idxto = idxKind;
    }
    idxKind = (idxfrom + idxto) / 2;
    idxTMP += 1;
    if (idxTMP > 8 || idxfrom == idxto) return;
  }
  arrayDownOFF[idxKind] = true;
  arrayPosDown[idxKind] = xOf(down[idxKind]);
  boolDown = true;
  intBrick = idxKind;
}

void Letsup::setBrickON(bool clear) {
  if (!boolDown) return;
  for (int i = 0; i < kBricks; ++i) {
    // arrayDownOFF stays set until setShow, so a later call with clear true also opens the
    // position held back here.
    if (!arrayDownOFF[i] || (!clear && i == intBrick)) continue;
    arrayDown[i] = true;
    down[i]->setActive(true);
  }
}

// Only the flag drops; the object stays as visible as it was.
void Letsup::setOFF(Disarm option) {
  if (option == Disarm::Wall) {
    boolWall = false;
  } else if (option == Disarm::Bomb) {
    boolBoom = false;
  } else {
    boolFruit = false;
  }
}

}  // namespace quibo
