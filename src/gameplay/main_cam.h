#pragma once

#include <array>
#include <cstdint>

#include "gameplay/letsup.h"
#include "gameplay/speed_tables.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/tracked.h"
#include "platform/media/audio.h"
#include "platform/media/camera.h"
#include "platform/media/sprite.h"
#include "state/game_state.h"

namespace quibo {

class mainPlay;
class HeroAnimation;
namespace testing {
struct MainCamProbe;
}

/// The debris that mainCam::dropBrick shows; the values are its type codes.
enum class Debris : int { WallBrick = 1, Explosion = 6 };

/// The game controller on the main scene's camera. At start it builds the ring of four rows (two row
/// pieces each), the pool of 25 explosion pieces and the speed tables, places the hero and starts the
/// music; every frame tick of a run it reads the tap, moves the hero and the camera between rows,
/// scrolls and refills the rows, tests the row under the hero, runs the slow motion after an
/// explosion, and, when the run is lost, shows the ending, reports the score and reloads "Main" in
/// menu mode. All state the menus see goes through Playing.
class mainCam : public Component {
 public:
  static constexpr int kSides = 2;
  static constexpr int kSlots = 4;
  static constexpr int kMarkers = 25;
  static constexpr int kPool = 25;

  // Scene references, set by the main scene.
  std::array<GameObject*, kMarkers> BOOM{};
  GameObject* mainPlay = nullptr;
  GameObject* Cloud1 = nullptr;
  GameObject* Cloud2 = nullptr;
  GameObject* Sky = nullptr;
  GameObject* Mountan1 = nullptr;
  GameObject* Mountan2 = nullptr;
  GameObject* Mountan3 = nullptr;
  GameObject* upWater = nullptr;
  Prefab preLETSUP;
  GameObject* world = nullptr;
  GameObject* animateHide = nullptr;
  HeroAnimation* animatePlay = nullptr;
  AudioClip scoreAudioClip;
  AudioClip groundAudioClip;
  AudioClip waterAudioClip;
  AudioClip boomAudioClip;
  AudioClip wallAudioClip;
  std::array<Sprite, 4> spriteMountan{};
  /// The camera for screen conversions; when the scene sets none, the scene's main camera.
  Camera* cam = nullptr;
  Prefab wallDropLETSUP;
  Prefab boomLETSUP;

  void started() override;
  void frameTick() override;

  /// Debris at `pos`: a falling wall brick, or an explosion (sound, pool piece, slow motion).
  void dropBrick(Debris type, Vec2 pos);
  /// Hides life marker `index`; an index outside the 25 markers hides nothing, so that a run with
  /// more spare lives than markers keeps every marker until its lives fall within them.
  void dropBOOM(int index);
  /// Scrolls the two pieces of ring slot `intGround` and leapfrogs and refills the one that has left.
  void runBackGround(int intGround);
  /// Carries the explosion pieces with the hero's row and moves the clouds.
  void RunCloudy();

  /// The controller's audio source (music and effects).
  AudioSource* audio() const;
  /// Scroll speed of the row in ring slot `slot`, in units per second (lowered while the run is lost).
  float rowSpeed(int slot) const;

  // The state of the run, read by the bot, the benchmarks and tests (the field in brackets).
  /// The row piece at [side, slot] of the ring, its object (LETSUP) and its component (letsup); null
  /// until the controller has started.
  GameObject* rowObject(int side, int slot) const { return LETSUP[side][slot]; }
  Letsup* rowPiece(int side, int slot) const { return letsup[side][slot]; }
  /// Height of the row the hero stands on or is heading to (runningLevel), and its ring slot
  /// (intGroundIndex).
  int heroHeight() const { return runningLevel; }
  int heroSlot() const { return intGroundIndex; }
  /// Height of the row in each ring slot (intRunningIndex); the slots of the lowest and the highest
  /// row (bottomGroundIndex, topGroundIndex).
  const std::array<int, kSlots>& slotHeights() const { return intRunningIndex; }
  int bottomSlot() const { return bottomGroundIndex; }
  int topSlot() const { return topGroundIndex; }
  /// The camera's move: GAME_UP, GAME_DOWN or GAME_PLAY when still (thisState).
  GAME_STATE cameraMove() const { return thisState; }
  /// The hero's size (floatMainPlayHeight); a standing hero's height above its row (initMainPlayHeight).
  float heroSize() const { return floatMainPlayHeight; }
  float standingHeight() const { return initMainPlayHeight; }
  /// Width of a row piece (initLETSUPwidth) and height of a row (intiLETSUPheight).
  float pieceWidth() const { return initLETSUPwidth; }
  float rowHeight() const { return intiLETSUPheight; }
  /// Where the hero is heading (currentMainPlayPos), and where the current push-back ends (initBackX).
  Vec2 heroTarget() const { return currentMainPlayPos; }
  float pushBackEnd() const { return initBackX; }
  /// Lower-left limit past which the hero has left the screen (screenOffPos); the left limit of
  /// Cloud1 (Cloudy1_OffPos).
  Vec2 screenLimit() const { return screenOffPos; }
  Vec2 cloud1Limit() const { return Cloudy1_OffPos; }
  /// Slow motion in progress (boolCheckBOOM) and its time scale (timerBoom).
  bool slowMotion() const { return boolCheckBOOM; }
  float slowMotionScale() const { return timerBoom; }
  /// Difficulty factor of the hero's animation speed (multiSpeed).
  float animationFactor() const { return multiSpeed; }
  /// Explosions of this run so far (idxBoom); pool piece `i` (dropBoom, null once destroyed) and
  /// whether it is carried with the rows (boolBoom).
  int explosionCount() const { return idxBoom; }
  GameObject* explosionPiece(int i) const { return dropBoom[i].get(); }
  bool explosionMoving(int i) const { return boolBoom[i]; }

 private:
  friend struct testing::MainCamProbe;  // tests put the run at a height without climbing there

  enum class Ending { A, B, C, Reloaded };

  Ending stepPlay(float dt);
  Ending stepOver();
  Ending stepUp(float dt);
  Ending stepDown(float dt);
  Ending stepBack(float dt);
  Ending stepWater(float dt);
  Ending stepRestart(float dt);
  /// A wall met while jumping or falling: the hero lands on its target row at once, touchable again
  /// and no longer falling, and is pushed back.
  Ending wallStop(float dt);
  void finishEnding(Ending ending, float dt);
  void rowTest(float dt);
  /// A bomb in the row test ended the run: its explosion destroys bricks of `piece` by its size
  /// class and drops one wall brick, or two when it destroyed two or more.
  void bombEnding(Letsup& piece);
  void cameraStep(float dt);
  void skyStep();

  /// A tap: the jump to the row above, with its first step.
  void startJump(float dt);
  /// The start of a fall to the row below (not into the water), with its first step; the caller
  /// moves the ring.
  void startFall(float dt);
  /// The start of a push-back by a wall, with its first step; true when that step carried the hero
  /// past the left limit.
  bool pushBack(float dt);
  /// Turns the bricks knocked out of the hero's row into holes (setBrickON on both of its pieces).
  void reopenRow();
  /// One row up (`step` 1) or down (-1): the height, the hero's copy of it and the ring slot.
  void changeRow(int step);
  /// The end of a camera move, on arrival or when a new move starts first: the camera placed on the
  /// hero's row and the animation sped up for its height; a rise also moves the ring up.
  void Moving_UP_STOP();
  void Moving_DOWN_STOP();
  void finishCameraMove();
  void ringStepUp();
  void ringStepDown();
  void stopCamera();
  void setAnimateSpeed(float speed);
  /// Scroll speed of a row at `height`, or of the debris (`herosRow` for the hero's row and the debris).
  float scrollSpeed(int height, bool herosRow) const;

  // The state of one scene load.
  std::array<std::array<GameObject*, kSlots>, kSides> LETSUP{};
  std::array<std::array<Letsup*, kSlots>, kSides> letsup{};
  class mainPlay* mainplay = nullptr;
  std::array<WeakRef<GameObject>, kPool> dropBoom{};
  std::array<bool, kPool> boolBoom{};
  float timerBoom = 1.0f;
  std::array<float, 10> TimeScaleBOOM{};
  std::array<float, 10> floatAnimatePlay{};
  std::array<float, 10> speedLevel{};
  std::array<float, 10> floatAnimateLevel{};
  GAME_STATE thisState = GAME_STATE::GAME_PLAY;
  std::array<int, kSlots> intRunningIndex{};
  float initMainWidth = 0.0f;
  float initMainHeight = 0.0f;
  float floatMainPlayHeight = 0.0f;
  float initMainPlayHeight = 0.0f;
  float initLETSUPwidth = 0.0f;
  float intiLETSUPheight = 0.0f;
  float initBackX = 0.0f;
  float mainSpeed = tables::kMainSpeed;
  float mainSpeedX = 0.0f;
  float tmpTimer = 0.0f;
  float runSpeed = 0.0f;
  float multiSpeed = 1.0f;
  Vec2 screenPos1{};
  Vec2 screenPos{};
  Vec2 currentLetsupPos{};
  Vec2 currentMainPlayPos{};
  Vec2 screenOffPos{};
  Vec2 Cloudy1_OffPos{};
  Vec2 Cloudy2_OffPos{};
  Vec2 currentMainPlayPos3{};
  Vec2 currentMainCamera{};
  Vec2 currentSkyPos{};
  int intDropBoomXX = 0;
  int idxBoom = 0;
  int runningLevel = 0;
  int intGroundIndex = 0;
  int bottomGroundIndex = 0;
  int topGroundIndex = 3;
  RowResult intTMP = RowResult::Nothing;
  bool boolCheckBOOM = false;
  bool boolGameDown = false;
  bool boolBack = false;
  bool boolWater = false;
  bool boolInit = true;
  bool boolCloudy1 = false;
  bool boolCloudy2 = false;
  std::int64_t valueReport = 0;
};

/// The number of a ring slot after `slot`, and before it.
inline int nextSlot(int slot) { return slot + 1 >= mainCam::kSlots ? 0 : slot + 1; }
inline int previousSlot(int slot) { return slot - 1 < 0 ? mainCam::kSlots - 1 : slot - 1; }

}  // namespace quibo
