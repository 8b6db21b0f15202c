/*
 * Picks between the live hub's tables and built-in fallbacks on each call, handing out references
 * rather than copies. A reference taken from the hub is therefore valid only while that hub lives,
 * so callers should ask again instead of keeping it.
 */
#include "gameplay/hub_view.h"

#include "services/sound_manager.h"

namespace quibo {

namespace {

// Splits 0xRRGGBB into channels from 0 to 1 with full alpha: 0xff8f7a gives 255/255 = 1, 143/255 =
// 0.56 and 122/255 = 0.48.
constexpr Color rgb(unsigned hex) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, 1.0f};
}

// The level backgrounds and the tint palette of the run's art, for a run without a hub.
constexpr std::array<Color, 10> kArtScreens = {rgb(0x8fd6ff), rgb(0x7cc7f2), rgb(0x9fb8f5), rgb(0xb9a2ef), rgb(0xf3a88a),
                                               rgb(0xe0798a), rgb(0x5a5fa8), rgb(0x8fd6ff), rgb(0x8fd6ff), rgb(0x8fd6ff)};
constexpr std::array<Color, 8> kArtTints = {rgb(0xffffff), rgb(0xff8f7a), rgb(0xffd35c), rgb(0x8fe07a),
                                            rgb(0x7fd0ff), rgb(0x7a93ff), rgb(0xc49bff), rgb(0xff9ccc)};

// Has static lifetime because hubSkinList returns it by reference; a local vector would dangle.
const std::vector<Sprite> kNoSprites;

}  // namespace

const std::array<Color, 10>& hubColorScreen() {
  if (const SoundManager* hub = SoundManager::Instance()) return hub->colorScreen;
  return kArtScreens;
}

const std::array<Color, 8>& hubColorArray() {
  if (const SoundManager* hub = SoundManager::Instance()) return hub->colorArray;
  return kArtTints;
}

const std::vector<Sprite>& hubSkinList(SkinList list) {
  const SoundManager* hub = SoundManager::Instance();
  if (!hub) return kNoSprites;
  switch (list) {
    case SkinList::Body: return hub->ListBodySprite;
    case SkinList::Eye: return hub->ListEyeSprite;
    case SkinList::Mouth: return hub->ListMouthSprite;
    case SkinList::Brick0: return hub->ListBrick0Sprite;
    case SkinList::Brick1: return hub->ListBrick1Sprite;
  }
  return kNoSprites;
}

}  // namespace quibo
