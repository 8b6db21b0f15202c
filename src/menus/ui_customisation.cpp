// The customisation panel of UI: the preview of the hero, the part selector, the sprite arrows, the
// colour control and the blink of the selected part. Stored indices are never trusted to lie inside
// a sprite list or the palette: a part whose index fails keeps the sprite or tint its image has.
#include <cstddef>

#include "menus/skin_part.h"
#include "menus/ui.h"
#include "platform/engine/game_object.h"
#include "platform/io/preference_store.h"
#include "platform/media/ui_image.h"
#include "platform/platform_context.h"
#include "services/sound_manager.h"
#include "state/playing.h"
#include "state/preference_keys.h"

namespace quibo {

namespace {

constexpr int kLastPart = 13;
constexpr int kLastColour = 7;
// The selected part blinks in a period of 12 physics ticks: hidden for 3, shown for 9.
constexpr int kBlinkPeriodTicks = 11;  // the countdown restarts at 11: 12 ticks a period
constexpr int kBlinkShowAt = 8;        // hidden from the restart until the countdown reaches 8
constexpr float kMarkerMargin = 1.2f;  // the marker behind the selected part, larger than the part

/// The palette colour `index`, or nullptr for an index outside the eight colours.
const Color* paletteColour(const SoundManager& hub, int index) {
  if (index < 0 || index > kLastColour) return nullptr;
  return &hub.colorArray[static_cast<std::size_t>(index)];
}

}  // namespace

int UI::NextColor(int intColor) {
  int n = intColor + 1;
  if (n > kLastColour || n < 0) n = 0;  // a stored index outside the palette starts it again
  if (SoundManager* h = hub()) transColor = h->colorArray[static_cast<std::size_t>(n)];
  return n;
}

UiImage* UI::previewImageOf(int wallSelect) const {
  const SkinPart part = SkinPart::selected(wallSelect);
  switch (part.kind()) {
    case SkinPart::Kind::Body: return QuiboBody;
    case SkinPart::Kind::Brick: return QuiboBrick[static_cast<std::size_t>(part.brickNumber())];
    case SkinPart::Kind::EyeLeft: return QuiboEye[0];
    case SkinPart::Kind::EyeRight: return QuiboEye[1];
    case SkinPart::Kind::Mouth: return QuiboMouth;
  }
  return QuiboBody;
}

GameObject* UI::selectedPartObject() const {
  const int select = Playing::intWallSelect();
  if (select < 0 || select > kLastPart) return nullptr;
  const SkinPart part = SkinPart::selected(select);
  switch (part.kind()) {
    case SkinPart::Kind::Body: return QuiboBODY;
    case SkinPart::Kind::Brick: return QuiboARRAY[static_cast<std::size_t>(part.brickNumber())];
    case SkinPart::Kind::EyeLeft: return QuiboEYE[0];
    case SkinPart::Kind::EyeRight: return QuiboEYE[1];
    case SkinPart::Kind::Mouth: return QuiboMOUTH;
  }
  return nullptr;
}

void UI::showBricks(bool shown) {
  for (GameObject* brick : QuiboARRAY) brick->setActive(shown);
}

void UI::LoadSKIN() {
  SoundManager* h = hub();
  if (!h) return;
  const auto draw = [&](const SkinPart& part, UiImage* image) {
    if (const Sprite* sprite = part.spriteAt(*h, part.spriteIndex())) image->sprite = *sprite;
    if (const Color* tint = paletteColour(*h, part.colorIndex())) image->color = *tint;
  };
  draw(SkinPart::selected(11), QuiboEye[0]);
  draw(SkinPart::selected(12), QuiboEye[1]);
  draw(SkinPart::selected(13), QuiboMouth);
  draw(SkinPart::selected(0), QuiboBody);
  for (int brick = 0; brick < 10; ++brick) draw(SkinPart::brick(brick), QuiboBrick[static_cast<std::size_t>(brick)]);
  if (Playing::intWallSelect() != 0) {
    transColor.a = 0.0f;
    QuiboBody->color = transColor;  // the wall stands in for the body
    showBricks(true);
  } else {
    showBricks(false);
  }
}

void UI::SettingNextWallOption() {
  if (boolWaitPress) return;
  playClip(selectAudioClip);
  int select = Playing::intWallSelect() + 1;
  if (select > kLastPart || select < 0) select = 0;
  Playing::intWallSelect(select);
  // No part may stay hidden by the blink once another one is selected.
  for (GameObject* object : {QuiboBODY, QuiboEYE[0], QuiboEYE[1], QuiboMOUTH}) object->setActive(true);
  if (select != 0) {
    transColor.a = 0.0f;
    QuiboBody->color = transColor;
    Playing::boolWALL(true);
    showBricks(true);
  } else {
    // Back to the body: its own tint, fully opaque; with a tint outside the palette, the colour it
    // had before the wall hid it.
    const Color* tint = hub() ? paletteColour(*hub(), Playing::spriteBodyColorIndex()) : nullptr;
    transColor = tint ? *tint : QuiboBody->color;
    transColor.a = 1.0f;
    QuiboBody->color = transColor;
    Playing::boolWALL(false);
    showBricks(false);
  }
}

void UI::SettingNextPage(bool boolNext) {
  if (boolWaitPress) return;
  playClip(selectAudioClip);
  indexTMP = Playing::intWallSelect();
  const SkinPart part = SkinPart::selected(indexTMP);
  const int count = part.spriteCount();
  if (count <= 0) return;
  // Stepping from a stored index outside the list lands inside it: forward on the first sprite,
  // back on the last.
  int index = part.spriteIndex() + (boolNext ? 1 : -1);
  if (boolNext && (index >= count || index < 0)) index = 0;
  if (!boolNext && (index < 0 || index >= count)) index = count - 1;
  part.setSpriteIndex(index);
  if (SoundManager* h = hub()) {
    if (const Sprite* sprite = part.spriteAt(*h, index)) previewImageOf(indexTMP)->sprite = *sprite;
  }
  platform().preferences().setInt(part.spriteKey(), index);
  platform().preferences().flush();
}

void UI::SettingNextColor() {
  if (boolWaitPress) return;
  playClip(tapAudioClip);
  if (Playing::boolWALL()) {
    indexTMP = Playing::intWallSelect();
    if (indexTMP == 0) return;
    const SkinPart part = SkinPart::selected(indexTMP);
    part.setColorIndex(NextColor(part.colorIndex()));
    platform().preferences().setInt(part.colorKey(), part.colorIndex());
    platform().preferences().flush();
    previewImageOf(indexTMP)->color = transColor;
  } else {
    Playing::spriteBodyColorIndex(NextColor(Playing::spriteBodyColorIndex()));
    QuiboBody->color = transColor;
    platform().preferences().setInt(prefkeys::kBodyColor, Playing::spriteBodyColorIndex());
    platform().preferences().flush();
  }
}

void UI::markSelectedPart() {
  const UiImage* part = previewImageOf(Playing::intWallSelect());
  if (!imgPartMarker || !part) return;
  imgPartMarker->gameObject().setLocalPosition(part->gameObject().localPosition());
  imgPartMarker->size = part->size * kMarkerMargin;
}

void UI::blinkSelectedPart() {
  markSelectedPart();
  GameObject* selected = selectedPartObject();
  // The countdown runs on while the panel is closed; only the hiding and showing wait for it.
  if (countSettingSelect <= 0) {
    countSettingSelect = kBlinkPeriodTicks;
    if (!boolSetting && selected) selected->setActive(false);
  } else {
    countSettingSelect = countSettingSelect - 1;
    if (countSettingSelect == kBlinkShowAt && !boolSetting && selected) selected->setActive(true);
  }
}

}  // namespace quibo
