#include "gameplay/hub_view.h"

#include "services/sound_manager.h"

namespace quibo {

HubDefaults& hubDefaults() {
  static HubDefaults defaults;
  return defaults;
}

const std::array<Color, 10>& hubColorScreen() {
  if (const SoundManager* hub = SoundManager::Instance()) return hub->colorScreen;
  return hubDefaults().colorScreen;
}

const std::array<Color, 8>& hubColorArray() {
  if (const SoundManager* hub = SoundManager::Instance()) return hub->colorArray;
  return hubDefaults().colorArray;
}

const std::vector<Sprite>& hubSkinList(SkinList list) {
  static const std::vector<Sprite> none;
  const SoundManager* hub = SoundManager::Instance();
  if (!hub) return none;
  switch (list) {
    case SkinList::Body: return hub->ListBodySprite;
    case SkinList::Eye: return hub->ListEyeSprite;
    case SkinList::Mouth: return hub->ListMouthSprite;
    case SkinList::Brick0: return hub->ListBrick0Sprite;
    case SkinList::Brick1: return hub->ListBrick1Sprite;
  }
  return none;
}

}  // namespace quibo
