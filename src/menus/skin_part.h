#pragma once

#include <string>
#include <vector>

#include "platform/media/sprite.h"

namespace quibo {

class SoundManager;

/// One editable part of the hero, by the number of the customisation's part selector
/// (Playing::intWallSelect): 0 the body, 1 to 10 bricks 0 to 9, 11 the left eye, 12 the right eye,
/// 13 the mouth. It reads and writes the part's values in Playing and names their preference keys.
/// Bricks 2, 4, 7 and 9 take their sprites from the second brick kind, the others from the first.
class SkinPart {
 public:
  enum class Kind { Body, Brick, EyeLeft, EyeRight, Mouth };

  /// The part with selector number `wallSelect`; a number outside 0..13 gives the body.
  static SkinPart selected(int wallSelect);
  static SkinPart brick(int brickNumber);

  Kind kind() const { return kind_; }
  int brickNumber() const { return brick_; }
  bool usesSecondBrickKind() const;

  int spriteIndex() const;
  void setSpriteIndex(int index) const;
  int colorIndex() const;
  void setColorIndex(int index) const;
  /// The number of sprites of the part's kind, as counted by the boot scene.
  int spriteCount() const;
  /// The part's list in the hub's sprite library.
  const std::vector<Sprite>& spriteList(const SoundManager& hub) const;
  /// The part's sprite for `index`, or nullptr when `index` lies outside the count or the list.
  const Sprite* spriteAt(const SoundManager& hub, int index) const;

  std::string spriteKey() const;
  std::string colorKey() const;

 private:
  SkinPart(Kind kind, int brick) : kind_(kind), brick_(brick) {}
  Kind kind_;
  int brick_;  // 0 to 9 for a brick, else 0
};

}  // namespace quibo
