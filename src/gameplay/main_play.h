#pragma once

#include <array>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/media/audio.h"

namespace quibo {

class mainCam;

/// The hero: dresses itself in the player's skin when a run starts, and handles its contacts (fruit
/// scores, a bomb explodes, a wall pushes back, the water ends the run, a jumping hero knocks out the
/// brick above it). It never moves itself: the controller moves it and writes its `runningLevel`.
/// Effects reach the run through Playing and through the controller's dropBrick / dropBOOM.
class mainPlay : public Component {
 public:
  // Scene references.
  mainCam* mainCamScript = nullptr;
  std::array<GameObject*, 2> QuiboEye{};
  std::array<GameObject*, 10> QuiboBrick{};
  GameObject* QuiboBody = nullptr;
  GameObject* QuiboMouth = nullptr;
  AudioClip scoreAudioClip;

  float width = 0.0f;
  Color transColor{};
  int runningLevel = 0;
  int intDropBoomXX = 0;

  void started() override;
  void physicsTick() override;
  void contact(GameObject& other) override;

  /// Dresses the hero from the store and the hub's sprite lists; an index outside its list leaves
  /// that element's picture, a negative (or out of palette) tint index its tint.
  void LoadSKIN();
  float getHeight() const { return width; }
  void setLevel(int level) { runningLevel = level; }
  /// Switches the hero's collider in or out of the physics world: off while it falls.
  void setContactDetection(bool on);
  bool contactDetection() const;

 private:
  /// Whether the top edge of the hero's box has risen to the underside of `brick`'s box since the
  /// previous fixed step: a jump meets a brick from below only there. While the hero stays inside
  /// the row's floor, the row carries further bricks into its box; those it does not knock out.
  bool topEdgeRoseTo(const GameObject& brick) const;
  float topEdge() const;

  // The top edge of the hero's box at the previous fixed step and at this one.
  float topAtPreviousStep_ = 0.0f;
  float topAtStep_ = 0.0f;
};

}  // namespace quibo
