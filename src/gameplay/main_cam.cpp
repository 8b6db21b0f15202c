/*
 * Drives a run as a state machine: each tick, the step function for Playing::mainState moves the
 * hero and returns an Ending, which tells finishEnding how much of the row test and camera work
 * still follows. The camera's own move is kept apart in thisState, because it may still be under
 * way when the hero has landed; a new jump or fall therefore completes it first. The rows sit in a
 * ring of slots that is re-stacked instead of rebuilt. A rise steps the ring when the camera move
 * ends, a fall when it begins, so runningLevel, intGroundIndex and the ring's end indices must
 * change in the order used here.
 */
#include "gameplay/main_cam.h"

#include <algorithm>
#include <cmath>

#include "gameplay/hero_animation.h"
#include "gameplay/hub_view.h"
#include "gameplay/leaderboard.h"
#include "gameplay/letsup.h"
#include "gameplay/main_play.h"
#include "gameplay/move_by.h"
#include "gameplay/run_rules.h"
#include "gameplay/run_stats.h"
#include "gameplay/speed_tables.h"
#include "platform/engine/random.h"
#include "platform/media/screen.h"
#include "platform/media/sprite_renderer.h"
#include "platform/platform_context.h"
#include "platform/services/platform_services.h"
#include "state/playing.h"

namespace quibo {

namespace {

// A square root is exact on every build; hypot is a library routine whose last bit may differ.
float distance(Vec2 a, Vec2 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

/// Whether a move towards `target` has arrived: within `tolerance` of it, or at or past its y.
bool reached(Vec2 at, Vec2 target, float tolerance, bool rising) {
  // One large step can jump right over the tolerance circle, so passing the target's y counts as
  // arrival too.
  return distance(at, target) < tolerance || (rising ? at.y >= target.y : at.y <= target.y);
}

/// A scenery layer is an object with a picture, perhaps tiled by children with pictures of their own.
void showLayer(GameObject* layer, const Sprite& sprite) {
  if (!layer) return;
  showSprite(*layer, sprite);
  for (const auto& tile : layer->children()) showSprite(*tile, sprite);
}

float spriteWidth(const GameObject* object) {
  const auto* renderer = object ? object->getComponent<SpriteRenderer>() : nullptr;
  return renderer ? renderer->sprite.worldSize().x : 0.0f;
}

}  // namespace

AudioSource* mainCam::audio() const { return gameObject().getComponent<AudioSource>(); }

void mainCam::setAnimateSpeed(float speed) {
  if (animatePlay) animatePlay->speed = speed;
}

void mainCam::started() {
  Engine& e = engine();
  if (!cam) cam = Camera::main(e);
  const auto& screenColours = hubColorScreen();
  const int level = Playing::runningLevelPLAY();
  if (cam && level >= 0 && level < static_cast<int>(screenColours.size()))
    cam->backgroundColor = screenColours[static_cast<std::size_t>(level)];

  currentMainCamera = gameObject().position();
  currentMainPlayPos3 = mainPlay->position();
  currentSkyPos = Sky ? Sky->position() : Vec2{};
  // The run's limits come from the design frame, whatever the screen's shape and size: the same taps
  // play the same run on every device, and a wider screen shows more scenery, not more room.
  initMainWidth = static_cast<float>(Screen::kDefaultWidth);
  initMainHeight = static_cast<float>(Screen::kDefaultHeight);

  for (int i = 0; i < kPool; ++i) {
    GameObject& piece = e.instantiate(boomLETSUP, screenPos, 0.0f);
    piece.setActive(false);
    dropBoom[i] = &piece;
    boolBoom[i] = false;
  }

  TimeScaleBOOM = tables::kTimeScaleBOOM;
  floatAnimatePlay = tables::kFloatAnimatePlay;
  speedLevel = tables::kSpeedLevel;
  floatAnimateLevel = tables::kFloatAnimateLevel;

  // multiSpeed is set once per scene load; stopCamera later multiplies it with the table entry for
  // the height reached.
  multiSpeed = tables::entry(floatAnimateLevel, Playing::runningLevelPLAY());
  setAnimateSpeed(floatAnimatePlay[0] * multiSpeed);

  switch (Playing::levelPLAY()) {
    case 0: break;
    case 1:
    case 2:
      showLayer(Mountan1, spriteMountan[Playing::levelPLAY() - 1]);
      showLayer(Mountan2, spriteMountan[Playing::levelPLAY() - 1]);
      showLayer(Mountan3, spriteMountan[0]);
      break;
    default:
      // The remainder keeps the index within the four sprites. The draws come from the same
      // generator that furnishes the rows, so adding or removing one here shifts what the rows
      // receive later.
      for (GameObject* layer : {Mountan1, Mountan2, Mountan3})
        showLayer(layer, spriteMountan[static_cast<std::size_t>(platform().runRandom().range(0, 5) % 4)]);
      break;
  }

  const Vec2 here = gameObject().position();
  const float turn = gameObject().rotation();
  for (int side = 0; side < kSides; ++side) {
    for (int slot = 0; slot < kSlots; ++slot) {
      GameObject& piece = e.instantiate(preLETSUP, here, turn, world);
      LETSUP[side][slot] = &piece;
      letsup[side][slot] = piece.getComponent<Letsup>();
    }
  }

  screenPos = {0.0f, 0.0f};
  LETSUP[0][0]->setPosition({0.0f, 0.0f});
  currentLetsupPos = {0.0f, 0.0f};
  const auto* picture = LETSUP[0][0]->getComponent<SpriteRenderer>();
  const Vec2 pieceSize = picture ? picture->worldSize() : Vec2{};
  // The right piece is placed this far from the left one, so the two overlap by kPieceOverlap.
  // With a width of 13 and an overlap of 0.1, for example, the offset is 12.9.
  initLETSUPwidth = pieceSize.x - tables::kPieceOverlap;
  intiLETSUPheight = pieceSize.y;
  const float H = intiLETSUPheight;
  intGroundIndex = 0;
  for (int slot = 1; slot < kSlots; ++slot) LETSUP[0][slot]->setPosition({0.0f, static_cast<float>(slot) * H});

  const bool menuMode = Playing::boolStart();
  for (int slot = 0; slot < kSlots; ++slot) {
    const Vec2 left = LETSUP[0][slot]->position();
    LETSUP[1][slot]->setPosition({left.x + initLETSUPwidth, left.y});
    // The menu shows only the lowest row, but the hidden pieces are still positioned and cleared
    // below.
    if (menuMode && slot != 0) {
      LETSUP[0][slot]->setActive(false);
      LETSUP[1][slot]->setActive(false);
    }
    // Slot and height agree at the start, which matches the initial bottomGroundIndex of 0 and
    // topGroundIndex of 3.
    intRunningIndex[slot] = slot;
    letsup[0][slot]->setShow();
    letsup[1][slot]->setShow();
  }

  mainplay = mainPlay->getComponent<class mainPlay>();
  if (menuMode) {
    mainPlay->setActive(false);
    return;
  }

  floatMainPlayHeight = mainplay->width;
  // Puts the hero's lower edge on the row's lower edge when both are placed by their centres. A
  // hero of size 1 in a row 4 high gets 0.5 - 2 = -1.5, so its lower edge is at -2.
  initMainPlayHeight = floatMainPlayHeight * 0.5f - H * 0.5f;
  mainPlay->setPosition({0.0f, initMainPlayHeight});
  currentMainPlayPos = mainPlay->position();

  if (cam) {
    // The lower left corner of the design frame around the world's origin, as the camera sees it.
    const float unitsPerPixel = 2.0f * cam->orthographicSize / initMainHeight;
    const Vec2 p{-initMainWidth * 0.5f * unitsPerPixel, -initMainHeight * 0.5f * unitsPerPixel};
    Cloudy1_OffPos = Cloudy2_OffPos = p;
    // Half a hero further out, so that the hero counts as gone only when no part of it is inside
    // the frame.
    screenOffPos = {p.x - floatMainPlayHeight * 0.5f, p.y - floatMainPlayHeight * 0.5f};
  }
  const float ownScaleX = gameObject().lossyScale().x;
  Cloudy1_OffPos.x -= spriteWidth(Cloud1) * ownScaleX;
  Cloudy2_OffPos.x -= spriteWidth(Cloud2) * ownScaleX;

  boolGameDown = false;
  boolWater = false;
  // The hero stays hidden until the first stepPlay of the run, which shows it through boolInit.
  mainPlay->setActive(false);

  if (Playing::boolMUSIC()) {
    if (AudioSource* source = audio()) {
      source->clip = groundAudioClip;
      source->loop = true;
      source->play();
    }
  }
  // The loop includes its upper end: a health of 2 shows markers 0, 1 and 2. The cap of 24 keeps
  // the index inside the array, and a negative health shows none.
  const int shown = std::min(Playing::intHealth(), kMarkers - 1);
  for (int i = 0; i <= shown; ++i) BOOM[i]->setActive(true);
  e.stats().increment(stats::kRunsStarted);
}

void mainCam::frameTick() {
  if (Playing::mainState() == GAME_STATE::GAME_INIT) return;
  if (engine().time().isPaused()) return;  // a card or a lost focus holds the run: no tap, no step
  const float dt = engine().time().deltaTime();

  if (runningLevel <= tables::kMountainHeight) {
    if (Mountan1) moveBy(*Mountan1, {-dt * mainSpeed / tables::kNearMountainDivisor, 0.0f});
    if (Mountan3) moveBy(*Mountan3, {-dt * mainSpeed / tables::kMiddleMountainDivisor, 0.0f});
  }
  if (Playing::timeBrickDown() < tables::kBrickTimerCap) Playing::timeBrickDown(Playing::timeBrickDown() + dt);

  // The flag is consumed at once, so one explosion starts the slow motion once. Another explosion
  // during the recovery starts it over from the table value for the current height.
  if (Playing::boolBOOM()) {
    Playing::boolBOOM(false);
    boolCheckBOOM = true;
    timerBoom = tables::entry(TimeScaleBOOM, runningLevel);
    engine().time().setTimeScale(timerBoom);
  } else if (boolCheckBOOM) {
    timerBoom += tables::kSlowMotionStep;  // per frame tick, not per second
    // The last step may overshoot, so the scale is set to exactly 1 here. From 0.5 with a step of
    // 0.01, for example, the recovery would take about 50 ticks.
    if (timerBoom >= 1.0f) {
      engine().time().setTimeScale(1.0f);
      boolCheckBOOM = false;
    } else {
      engine().time().setTimeScale(timerBoom);
    }
  }

  // A state without a step of its own is treated like normal play, with the row test and the
  // camera both running.
  Ending ending = Ending::A;
  switch (Playing::mainState()) {
    case GAME_STATE::GAME_PLAY: ending = stepPlay(dt); break;
    case GAME_STATE::GAME_OVER: ending = stepOver(); break;
    case GAME_STATE::GAME_UP: ending = stepUp(dt); break;
    case GAME_STATE::GAME_DOWN: ending = stepDown(dt); break;
    case GAME_STATE::GAME_BACK: ending = stepBack(dt); break;
    case GAME_STATE::GAME_WATER: ending = stepWater(dt); break;
    case GAME_STATE::GAME_RESTART: ending = stepRestart(dt); break;
    default: ending = Ending::A; break;
  }
  finishEnding(ending, dt);
}

// The rows must scroll before rowTest, which looks for what passed the hero during that scroll.
// Ending A runs everything, B leaves out the row test because the hero has just landed or changed
// state, and C also holds the camera while the loss is shown. After a reload nothing in this scene
// is moved again.
void mainCam::finishEnding(Ending ending, float dt) {
  if (ending == Ending::Reloaded) return;
  for (int slot = 0; slot < kSlots; ++slot) runBackGround(slot);
  if (ending == Ending::A) rowTest(dt);
  if (ending != Ending::C) cameraStep(dt);
  skyStep();
}

mainCam::Ending mainCam::stepPlay(float dt) {
  GameObject& hero = *mainPlay;
  // Shown on the first play tick and not in started, which leaves the hero inactive.
  if (boolInit) {
    hero.setActive(true);
    boolInit = false;
  }
  // A tap wins over a push-back in progress: startJump clears boolBack, so the slide below is
  // skipped in this tick.
  if (engine().input().tapped()) startJump(dt);
  if (boolBack) {
    moveBy(hero, {-dt * mainSpeed * tables::kPushBackFactor, 0.0f});
    const Vec2 at = hero.position();
    // Tested before the arrival below; otherwise a push-back ending beyond the limit would put the
    // hero there and let the run go on.
    if (at.x < screenOffPos.x) {
      Playing::mainState(GAME_STATE::GAME_OVER);
      return Ending::B;
    }
    if (at.x <= initBackX) {
      hero.setPosition({initBackX, at.y});
      boolBack = false;
    }
  }
  return Ending::A;
}

void mainCam::startJump(float dt) {
  GameObject& hero = *mainPlay;
  boolBack = false;
  // Must come before changeRow and before thisState is set. It still needs the old height and the
  // old target row, and it resets thisState to GAME_PLAY.
  finishCameraMove();
  Playing::mainState(GAME_STATE::GAME_UP);
  thisState = GAME_STATE::GAME_UP;
  changeRow(1);
  engine().stats().raiseTo(stats::kMaxRunningLevel, runningLevel);
  // Called after changeRow, so it opens the bricks of the row being entered, not of the row being
  // left.
  reopenRow();
  currentLetsupPos = LETSUP[0][intGroundIndex]->position();
  const Vec2 at = hero.position();
  currentMainPlayPos = {at.x, currentLetsupPos.y + initMainPlayHeight};
  mainSpeedX = 0.0f;
  if (at.x < 0.0f) {
    // The jump drifts right by up to one hero size, never past x = 0, arriving with the rise.
    const float target = std::min(at.x + floatMainPlayHeight, 0.0f);
    currentMainPlayPos.x = target;
    // Scales the sideways speed so that both axes arrive together. From x = -3 with a hero of size
    // 1, a rise of 4 and a mainSpeed of 8, the target is -2 and the speed is 8 * 1 / 4 = 2, so
    // both need half a second. Each later step must apply the same factor to x and y.
    mainSpeedX = mainSpeed * (target - at.x) / (currentMainPlayPos.y - at.y);
  }
  moveBy(hero, {dt * mainSpeedX * tables::kFirstStepFactor, dt * mainSpeed * tables::kFirstStepFactor});
}

mainCam::Ending mainCam::stepOver() {
  screenPos1 = mainPlay->position();
  if (animateHide) animateHide->setActive(true);
  if (boolWater) {
    if (upWater) {
      upWater->setActive(true);
      upWater->setPosition({screenPos1.x, upWater->position().y});
    }
  } else if (!boolBack) {
    // A hero pushed out past the left limit still has boolBack set, and its loss gets no explosion
    // sound.
    playEffect(audio(), boomAudioClip);
  }
  // Leaving GAME_OVER at once makes this step run a single time per loss; the waiting happens in
  // stepRestart.
  Playing::mainState(GAME_STATE::GAME_RESTART);
  tmpTimer = 0.0f;
  return Ending::C;
}

mainCam::Ending mainCam::stepUp(float dt) {
  boolBack = false;
  if (Playing::boolDROP()) {
    // The camera is put in place before the hero lands, so cameraStep has nothing left to do for
    // this jump.
    Moving_UP_STOP();
    return wallStop(dt);
  }
  GameObject& hero = *mainPlay;
  moveBy(hero, {dt * mainSpeedX * tables::kRiseFactor, dt * mainSpeed * tables::kRiseFactor});
  if (reached(hero.position(), currentMainPlayPos, tables::kRiseArrival, true)) {
    hero.setPosition(currentMainPlayPos);
    Playing::mainState(GAME_STATE::GAME_PLAY);
    return Ending::B;
  }
  return Ending::A;
}

mainCam::Ending mainCam::stepDown(float dt) {
  boolBack = false;
  GameObject& hero = *mainPlay;
  // A fall begun by the row test arrives here with boolGameDown already set. When only the state
  // was switched to GAME_DOWN, the fall still has to be started, or turned into sinking if the
  // hero is on row 0.
  if (!boolGameDown) {
    if (runningLevel == 0) {
      finishCameraMove();
      mainplay->setContactDetection(false);
      const Vec2 at = hero.position();
      currentMainPlayPos = {at.x, at.y - initMainHeight};
      Playing::mainState(GAME_STATE::GAME_WATER);
      // Tells stepOver, once the hero has sunk out of view, to show upWater instead of playing the
      // explosion sound.
      boolWater = true;
      playEffect(audio(), waterAudioClip);
      return Ending::A;
    }
    startFall(dt);
    reopenRow();
    // No row lies below height 0, so the ring stays as it is; a step down would give a slot the
    // height -1.
    if (runningLevel == 0) return Ending::A;
    ringStepDown();
  }
  if (Playing::boolDROP()) {
    Moving_DOWN_STOP();
    return wallStop(dt);
  }
  moveBy(hero, {0.0f, -dt * mainSpeed * tables::kDescentFactor});
  if (reached(hero.position(), currentMainPlayPos, tables::kArrival, false)) {
    hero.setPosition(currentMainPlayPos);
    mainplay->setContactDetection(true);
    Playing::mainState(GAME_STATE::GAME_PLAY);
    boolGameDown = false;
    return Ending::B;
  }
  return Ending::A;
}

void mainCam::startFall(float dt) {
  GameObject& hero = *mainPlay;
  finishCameraMove();
  Playing::mainState(GAME_STATE::GAME_DOWN);
  boolBack = false;
  thisState = GAME_STATE::GAME_DOWN;
  boolGameDown = true;
  changeRow(-1);
  currentLetsupPos = {0.0f, LETSUP[0][intGroundIndex]->position().y};
  currentMainPlayPos = {hero.position().x, currentLetsupPos.y + initMainPlayHeight};
  // Contacts stay off during the fall until stepDown sees the landing or wallStop cuts it short.
  // Any new way to end a fall must switch them on again.
  mainplay->setContactDetection(false);
  moveBy(hero, {0.0f, -dt * mainSpeed * tables::kFirstStepFactor});
}

// Entered in the tick after CheckOnRow met a wall. Only the first step of the push-back is made
// here; stepPlay carries on the slide because boolBack is set.
mainCam::Ending mainCam::stepBack(float dt) {
  reopenRow();
  Playing::mainState(pushBack(dt) ? GAME_STATE::GAME_OVER : GAME_STATE::GAME_PLAY);
  return Ending::B;
}

bool mainCam::pushBack(float dt) {
  GameObject& hero = *mainPlay;
  boolBack = true;
  // Measured before the first step, so the length of the push does not depend on the frame time.
  initBackX = hero.position().x - tables::kPushBackHeroSizes * floatMainPlayHeight;
  moveBy(hero, {-dt * mainSpeed * tables::kPushBackStartFactor, 0.0f});
  return hero.position().x < screenOffPos.x;
}

mainCam::Ending mainCam::stepWater(float dt) {
  moveBy(*mainPlay, {0.0f, -dt * mainSpeed * tables::kSinkFactor});
  if (mainPlay->position().y < screenOffPos.y) {
    Playing::mainState(GAME_STATE::GAME_OVER);
    return Ending::B;
  }
  return Ending::A;
}

mainCam::Ending mainCam::stepRestart(float dt) {
  if (tmpTimer < tables::kRestartDelay) {
    tmpTimer += dt;
    return Ending::C;
  }
  // Both values must be set before the scene loads, since started reads boolStart to choose the
  // menu layout and frameTick stays idle in GAME_INIT.
  Playing::boolStart(true);
  Playing::mainState(GAME_STATE::GAME_INIT);
  if (AudioSource* source = audio()) source->stop();
  valueReport = Playing::myScore();
  GamesService& games = platform().games();
  // A score of 0, or a player who is not signed in, sends nothing, and the reload goes ahead
  // either way.
  if (games.isSignedIn() && valueReport > 0) games.reportScore(valueReport, ServiceIds::leaderboard_quibo);
  engine().stats().increment(stats::kRunsEnded);
  engine().loadScene("Main");
  return Ending::Reloaded;
}

mainCam::Ending mainCam::wallStop(float dt) {
  GameObject& hero = *mainPlay;
  reopenRow();
  // Cleared here because stepUp and stepDown would otherwise take the next jump or fall for
  // another wall hit.
  Playing::boolDROP(false);
  Playing::mainState(GAME_STATE::GAME_PLAY);
  currentMainPlayPos.x = hero.position().x;
  // The height is snapped to the row, but x stays where the wall was met, so the push-back starts
  // from there.
  hero.setPosition({hero.position().x, currentMainPlayPos.y});
  // The hero has landed on its row: a fall cut short ends here, and the hero meets holes, walls,
  // bombs and fruit again (on the three lowest rows its contacts are all that does).
  boolGameDown = false;
  mainplay->setContactDetection(true);
  if (pushBack(dt)) {
    Playing::mainState(GAME_STATE::GAME_OVER);
    return Ending::B;
  }
  return Ending::A;
}

void mainCam::rowTest(float dt) {
  // Below this height, and while the hero is between rows, pieces are not tested. The state is
  // read again here because the step earlier in the same tick may have changed it.
  if (runningLevel < tables::kRowTestHeight || Playing::mainState() != GAME_STATE::GAME_PLAY) return;
  const Vec2 hero = mainPlay->position();
  screenPos1 = hero;
  for (int side = 0; side < kSides; ++side) {
    Letsup& piece = *letsup[side][intGroundIndex];
    intTMP = piece.CheckOnRow(hero.x);
    switch (intTMP) {
      case RowResult::Hole:
        startFall(dt);
        ringStepDown();
        // The fall has already changed intGroundIndex, so going on would test the other side of a
        // different row.
        return;
      case RowResult::Wall:
        dropBrick(Debris::WallBrick, hero);
        piece.setOFF(Disarm::Wall);
        break;
      case RowResult::Fruit:
        takeFruit(&piece, audio(), scoreAudioClip);
        break;
      case RowResult::Bomb:
        // When meetBomb returns true the run goes on and the bomb only has to be disarmed.
        // Otherwise it must stay armed for bombEnding, because setBoomPos returns 0 without an
        // armed bomb.
        if (meetBomb(this, *mainPlay, hero)) {
          piece.setOFF(Disarm::Bomb);
          break;
        }
        bombEnding(piece);
        return;
      default: break;
    }
  }
}

void mainCam::bombEnding(Letsup& piece) {
  const Vec2 hero = mainPlay->position();
  intDropBoomXX = explosionClass(runningLevel);
  const int n = piece.setBoomPos(hero.x, explosionReach(floatMainPlayHeight), intDropBoomXX);
  dropBrick(Debris::WallBrick, hero);
  // Only size class 2 can return two or more. The offset starts from screenPos1, which rowTest set
  // to the hero's position just before.
  if (n >= 2) {
    screenPos1.x += floatMainPlayHeight * kSecondBrickHeroSizes;
    dropBrick(Debris::WallBrick, {screenPos1.x, hero.y});
  }
}

// Runs on thisState and not on the main state, so the camera can finish its way after the hero has
// landed.
void mainCam::cameraStep(float dt) {
  if (thisState != GAME_STATE::GAME_UP && thisState != GAME_STATE::GAME_DOWN) return;
  const bool rising = thisState == GAME_STATE::GAME_UP;
  GameObject& camera = gameObject();
  moveBy(camera, {0.0f, (rising ? dt : -dt) * mainSpeed * tables::kCameraFactor});
  if (!reached(camera.position(), currentLetsupPos, tables::kArrival, rising)) return;
  if (rising) {
    Moving_UP_STOP();
  } else {
    Moving_DOWN_STOP();
  }
}

void mainCam::skyStep() {
  // The sky takes the camera's height after cameraStep has moved it, so it does not trail by a
  // frame.
  if (Sky) Sky->setPosition({currentSkyPos.x, gameObject().position().y});
  RunCloudy();
}

void mainCam::reopenRow() {
  for (int side = 0; side < kSides; ++side) letsup[side][intGroundIndex]->setBrickON(true);
}

// Height, the hero's copy and the slot must change together; code that needs the old row has to
// run before this.
void mainCam::changeRow(int step) {
  runningLevel += step;
  mainplay->runningLevel = runningLevel;
  intGroundIndex = step > 0 ? nextSlot(intGroundIndex) : previousSlot(intGroundIndex);
}

void mainCam::finishCameraMove() {
  if (thisState == GAME_STATE::GAME_DOWN) {
    Moving_DOWN_STOP();
  } else if (thisState == GAME_STATE::GAME_UP) {
    Moving_UP_STOP();
  }
}

void mainCam::stopCamera() {
  // Only the height is taken from the row. After a jump currentLetsupPos.x is the x of a scrolling
  // piece, so the camera returns to its starting x.
  gameObject().setPosition({currentMainCamera.x, currentLetsupPos.y});
  thisState = GAME_STATE::GAME_PLAY;
  // Uses the height already changed by changeRow, so the new animation speed starts when the
  // camera stops, not when the move begins.
  setAnimateSpeed(tables::entry(floatAnimatePlay, runningLevel) * multiSpeed);
}

void mainCam::Moving_UP_STOP() {
  stopCamera();
  // At this one height the ring stays put, so the row that would have been lifted remains below.
  if (runningLevel != tables::kNoRingStepHeight) ringStepUp();
}

void mainCam::Moving_DOWN_STOP() { stopCamera(); }

// Lifts the lowest row above the highest without touching its x. From heights 0, 1, 2, 3 in slots
// 0 to 3, slot 0 becomes height 4, the top is then slot 0 and the bottom slot 1. Position and
// height are read before the two indices move on.
void mainCam::ringStepUp() {
  const float y = LETSUP[0][topGroundIndex]->position().y + intiLETSUPheight;
  for (int side = 0; side < kSides; ++side) {
    GameObject& piece = *LETSUP[side][bottomGroundIndex];
    piece.setPosition({piece.position().x, y});
  }
  intRunningIndex[bottomGroundIndex] = intRunningIndex[topGroundIndex] + 1;
  topGroundIndex = nextSlot(topGroundIndex);
  bottomGroundIndex = nextSlot(bottomGroundIndex);
}

// The reverse of ringStepUp: with the top in slot 0 at height 4 and the bottom in slot 1 at height
// 1, slot 0 goes back to height 0, and the ends are slots 0 and 3 again.
void mainCam::ringStepDown() {
  const float y = LETSUP[0][bottomGroundIndex]->position().y - intiLETSUPheight;
  for (int side = 0; side < kSides; ++side) {
    GameObject& piece = *LETSUP[side][topGroundIndex];
    piece.setPosition({piece.position().x, y});
  }
  intRunningIndex[topGroundIndex] = intRunningIndex[bottomGroundIndex] - 1;
  bottomGroundIndex = previousSlot(bottomGroundIndex);
  topGroundIndex = previousSlot(topGroundIndex);
}

}  // namespace quibo
