// The conveyor: scrolling and leapfrogging of the row pieces with their refill tables, and the
// debris and clouds that move with the rows.
#include <algorithm>

#include "gameplay/letsup.h"
#include "gameplay/main_cam.h"
#include "gameplay/speed_tables.h"
#include "platform/engine/random.h"
#include "state/playing.h"

namespace quibo {

namespace {
bool runIsLost() { return Playing::mainState() == GAME_STATE::GAME_RESTART; }
void moveBy(GameObject& object, Vec2 by) { object.setPosition(object.position() + by); }
}  // namespace

float mainCam::rowSpeed(int slot) const {
  float speed = std::min(tableEntry(speedLevel, Playing::levelPLAY()) + 3.0f * static_cast<float>(intRunningIndex[slot]),
                         tables::kMaxRowSpeed);
  if (runIsLost() && speed > tables::kRestartLimit)
    speed = intRunningIndex[slot] == runningLevel ? tables::kRestartHero : tables::kRestartOther;
  return speed;
}

float mainCam::debrisSpeed() const {
  float speed = std::min(tableEntry(speedLevel, Playing::levelPLAY()) + 3.0f * static_cast<float>(runningLevel),
                         tables::kMaxRowSpeed);
  if (runIsLost() && speed > tables::kRestartLimit) speed = tables::kRestartHero;
  return speed;
}

void mainCam::itemsWithChance(Letsup& piece, int chance) {
  if (random().range(1, 16) >= chance) piece.randomFruit();
}

void mainCam::refillByTableA(Letsup& piece, int height) {
  switch (random().range(1, 16)) {
    case 1: piece.setHide(3, height); break;
    case 3: piece.setHide(4, height); itemsWithChance(piece, 12); break;
    case 5: piece.setHide(9, height); break;
    case 7: piece.setHide(10, height); itemsWithChance(piece, 12); break;
    case 9: piece.setHide(1, height); break;
    case 11: piece.setHide(6, height); itemsWithChance(piece, 12); break;
    case 13:
      piece.setHide(3, height);
      piece.setHide(5 + random().range(0, 16) % 5, height);
      break;
    default: piece.randomFruit(); break;
  }
}

void mainCam::refillByTableB(Letsup& piece, int height) {
  switch (random().range(1, 18)) {
    case 1: piece.setHide(7, height); itemsWithChance(piece, 12); break;
    case 3: piece.setHide(5, height); break;
    case 5: piece.setHide(11, height); break;
    case 9: piece.setHide(9, height); itemsWithChance(piece, 7); break;
    case 13: piece.setHide(2, height); break;
    case 14: piece.setHide(8, height); itemsWithChance(piece, 9); break;
    case 15:
      piece.setHide(6, height);
      piece.setHide(8 + random().range(0, 16) % 3, height);
      break;
    default: piece.randomFruit(); break;
  }
}

void mainCam::runBackGround(int intGround) {
  const int g = intGround;
  GameObject& L = *LETSUP[0][g];
  GameObject& R = *LETSUP[1][g];
  const float w = initLETSUPwidth;
  runSpeed = rowSpeed(g);
  const float dt = engine().time().deltaTime();
  moveBy(L, {-dt * runSpeed, 0.0f});
  moveBy(R, {-dt * runSpeed, 0.0f});
  screenPos = L.position();
  screenPos1 = R.position();
  const Vec2 l = screenPos;
  const Vec2 r = screenPos1;
  if (r.x < l.x) {
    if (l.x < 0.0f) {
      R.setPosition({l.x + w, l.y});
      letsup[1][g]->setShow();
      refillByTableA(*letsup[1][g], intRunningIndex[g]);
    } else {
      L.setPosition({r.x + w, r.y});
    }
  } else if (r.x > l.x) {
    if (r.x < 0.0f) {
      L.setPosition({r.x + w, r.y});
      letsup[0][g]->setShow();
      refillByTableB(*letsup[0][g], intRunningIndex[g]);
    } else {
      R.setPosition({l.x + w, l.y});
    }
  }
}

void mainCam::RunCloudy() {
  runSpeed = debrisSpeed();
  const float dt = engine().time().deltaTime();
  for (int i = 0; i < kPool; ++i) {
    if (!boolBoom[i]) continue;
    if (GameObject* piece = dropBoom[i].get()) {
      moveBy(*piece, {-dt * runSpeed, 0.0f});
    } else {
      boolBoom[i] = false;
    }
  }
  if (Cloud1 && boolCloudy1 && Cloud1->position().x <= Cloudy1_OffPos.x) {
    boolCloudy1 = false;
    Cloud1->setPosition({-Cloudy1_OffPos.x, Cloud1->position().y});
  }
  if (Cloud2 && boolCloudy2 && Cloud2->position().x <= Cloudy2_OffPos.x) {
    boolCloudy2 = false;
    Cloud2->setPosition({-Cloudy2_OffPos.x, Cloud2->position().y});
  }
  if (Cloud1 && (boolCloudy1 || runningLevel > 3)) {
    moveBy(*Cloud1, {-dt * 0.368f, 0.0f});
    boolCloudy1 = true;
  }
  if (Cloud2 && (boolCloudy2 || runningLevel > 5)) {
    moveBy(*Cloud2, {-dt * 0.1268f, 0.0f});
    boolCloudy2 = true;
  }
}

void mainCam::dropBrick(Debris type, Vec2 pos) {
  Engine& e = engine();
  if (type == Debris::Explosion) {
    playEffect(boomAudioClip);
    if (idxBoom <= kPool - 1) {
      if (GameObject* piece = dropBoom[idxBoom].get()) {
        piece->setParent(world);
        piece->setActive(true);
        piece->setPosition(pos);
        e.destroy(*piece, 2.0f);
        boolBoom[idxBoom] = true;
      }
    }
    idxBoom += 1;
    Playing::boolBOOM(true);
  } else if (type == Debris::WallBrick) {
    if (Playing::timeBrickDown() >= 0.268f) {
      playEffect(wallAudioClip);
      Playing::timeBrickDown(0.0f);
    }
    GameObject& falling = e.instantiate(wallDropLETSUP, pos, 0.0f, world);
    falling.setActive(true);
    e.destroy(falling, 1.0f);
  }
}

void mainCam::dropBOOM(int index) {
  if (index >= 0 && index < kMarkers && BOOM[index]) BOOM[index]->setActive(false);
}

}  // namespace quibo
