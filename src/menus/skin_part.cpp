/*
 * Maps a selector number to a kind and a brick number, then uses that pair to pick the matching
 * value in Playing, sprite list in the hub or preference key. The part holds no sprite or colour
 * itself, so copies of it see the same values. In the accessors that switch on the kind, the brick
 * case breaks out to the code after the switch, where the brick number or brick kind decides.
 */
#include "menus/skin_part.h"

#include <cstddef>

#include "services/sound_manager.h"
#include "state/playing.h"
#include "state/preference_keys.h"

namespace quibo {

namespace {
std::size_t at(int index) { return static_cast<std::size_t>(index); }
}  // namespace

SkinPart SkinPart::selected(int wallSelect) {
  // Selector numbers run one ahead of brick numbers: 1 gives brick 0 and 10 gives brick 9.
  if (wallSelect >= 1 && wallSelect <= 10) return brick(wallSelect - 1);
  switch (wallSelect) {
    case 11: return SkinPart(Kind::EyeLeft, 0);
    case 12: return SkinPart(Kind::EyeRight, 0);
    case 13: return SkinPart(Kind::Mouth, 0);
    default: return SkinPart(Kind::Body, 0);
  }
}

// The number is not checked here, and it later indexes the brick arrays directly, so callers must
// pass 0 to 9.
SkinPart SkinPart::brick(int brickNumber) { return SkinPart(Kind::Brick, brickNumber); }

bool SkinPart::usesSecondBrickKind() const {
  return kind_ == Kind::Brick && isHalfBrick(brick_);
}

int SkinPart::spriteIndex() const {
  switch (kind_) {
    case Kind::Body: return Playing::spriteBodyIndex();
    case Kind::EyeLeft: return Playing::spriteEyeLIndex();
    case Kind::EyeRight: return Playing::spriteEyeRIndex();
    case Kind::Mouth: return Playing::spriteMouthIndex();
    case Kind::Brick: break;
  }
  // Both arrays are indexed by the brick's own number, not by its place among bricks of its kind:
  // brick 4 uses entry 4 of the second array.
  return (usesSecondBrickKind() ? Playing::spriteBrick1Index() : Playing::spriteBrick0Index())[at(brick_)];
}

// Const because only Playing changes. Nothing is stored, so a caller that wants the choice kept
// writes it under spriteKey(), as UI::SettingNextPage does.
void SkinPart::setSpriteIndex(int index) const {
  switch (kind_) {
    case Kind::Body: Playing::spriteBodyIndex(index); return;
    case Kind::EyeLeft: Playing::spriteEyeLIndex(index); return;
    case Kind::EyeRight: Playing::spriteEyeRIndex(index); return;
    case Kind::Mouth: Playing::spriteMouthIndex(index); return;
    case Kind::Brick: break;
  }
  (usesSecondBrickKind() ? Playing::spriteBrick1Index() : Playing::spriteBrick0Index())[at(brick_)] = index;
}

int SkinPart::colorIndex() const {
  switch (kind_) {
    case Kind::Body: return Playing::spriteBodyColorIndex();
    case Kind::EyeLeft: return Playing::spriteEyeLColorIndex();
    case Kind::EyeRight: return Playing::spriteEyeRColorIndex();
    case Kind::Mouth: return Playing::spriteMouthColorIndex();
    case Kind::Brick: break;
  }
  // Unlike the sprite indices, the tints of both brick kinds share one array.
  return Playing::spriteBrickColorIndex()[at(brick_)];
}

void SkinPart::setColorIndex(int index) const {
  switch (kind_) {
    case Kind::Body: Playing::spriteBodyColorIndex(index); return;
    case Kind::EyeLeft: Playing::spriteEyeLColorIndex(index); return;
    case Kind::EyeRight: Playing::spriteEyeRColorIndex(index); return;
    case Kind::Mouth: Playing::spriteMouthColorIndex(index); return;
    case Kind::Brick: break;
  }
  Playing::spriteBrickColorIndex()[at(brick_)] = index;
}

int SkinPart::spriteCount() const {
  switch (kind_) {
    case Kind::Body: return Playing::spriteBodyCount();
    case Kind::EyeLeft:
    case Kind::EyeRight: return Playing::spriteEyeCount();
    case Kind::Mouth: return Playing::spriteMouthCount();
    case Kind::Brick: break;
  }
  return usesSecondBrickKind() ? Playing::spriteBrick1Count() : Playing::spriteBrick0Count();
}

const std::vector<Sprite>& SkinPart::spriteList(const SoundManager& hub) const {
  switch (kind_) {
    case Kind::Body: return hub.ListBodySprite;
    case Kind::EyeLeft:
    case Kind::EyeRight: return hub.ListEyeSprite;
    case Kind::Mouth: return hub.ListMouthSprite;
    case Kind::Brick: break;
  }
  return usesSecondBrickKind() ? hub.ListBrick1Sprite : hub.ListBrick0Sprite;
}

const Sprite* SkinPart::spriteAt(const SoundManager& hub, int index) const {
  const std::vector<Sprite>& list = spriteList(hub);
  // The count comes from Playing and the list from the hub, so both limits are tested: with a
  // count of 5 and a list of 3, index 4 gives nullptr.
  if (index < 0 || index >= spriteCount() || at(index) >= list.size()) return nullptr;
  // Points into the hub's own vector, so it must not be kept across a change to that list.
  return &list[at(index)];
}

std::string SkinPart::spriteKey() const {
  switch (kind_) {
    case Kind::Body: return prefkeys::kBodySprite;
    case Kind::EyeLeft: return prefkeys::kEyeLeftSprite;
    case Kind::EyeRight: return prefkeys::kEyeRightSprite;
    case Kind::Mouth: return prefkeys::kMouthSprite;
    case Kind::Brick: break;
  }
  return prefkeys::brickSprite(brick_);
}

std::string SkinPart::colorKey() const {
  switch (kind_) {
    case Kind::Body: return prefkeys::kBodyColor;
    case Kind::EyeLeft: return prefkeys::kEyeLeftColor;
    case Kind::EyeRight: return prefkeys::kEyeRightColor;
    case Kind::Mouth: return prefkeys::kMouthColor;
    case Kind::Brick: break;
  }
  return prefkeys::brickColor(brick_);
}

}  // namespace quibo
