// The level chooser of UI: three slots showing a window of the seven levels, the arrow that moves
// the window, and the choice of a slot's level.
#include <algorithm>
#include <cstddef>
#include <string>

#include "menus/level_table.h"
#include "menus/replace_all.h"
#include "menus/ui.h"
#include "platform/engine/game_object.h"
#include "platform/io/preference_store.h"
#include "platform/media/ui_image.h"
#include "platform/media/ui_text.h"
#include "platform/platform_context.h"
#include "state/playing.h"
#include "state/preference_keys.h"

namespace quibo {

namespace {

constexpr Color kSlotColour{0.0f, 1.0f, 0.0f, 1.0f};

std::size_t at(int index) { return static_cast<std::size_t>(index); }

}  // namespace

void UI::SetLEVEL(int inlevel, int index) {
  // Callers pass a window within 0..4 (started and SelectLEVEL keep it there), so inlevel is a level.
  txtoptionHARD[at(index)]->text = LEVELTXT[at(inlevel)];
  txtoptionHEALTH[at(index)]->text = livesText(inlevel);
  imgOptionHARD[at(index)]->sprite = spriteOptionHARDON;
  imgOptionHARD[at(index)]->color = kSlotColour;
}

std::string UI::livesText(int level) const {
  // The level table's number: lives earned in this menu show as their own pop, not in these texts.
  return replaceAll(txtHealth, "+1", std::to_string(kLivesShown[at(level)]));
}

void UI::showChosenLevel() {
  const int level = std::clamp(Playing::runningLevelPLAY(), 0, kLevelCount - 1);
  txtChosenLevel->text = LEVELTXT[at(level)];
  txtChosenLives->text = livesText(level);
}

void UI::showEarnedLives(int added) {
  if (added <= 0) return;
  txtLivesPop->text = std::string("+").append(std::to_string(added));  // GCC 12 warns wrongly (-Wrestrict) on "+" + string
  // Re-activating restarts the pop.
  txtLivesPop->gameObject().setActive(false);
  txtLivesPop->gameObject().setActive(true);
}

void UI::SettingLEVELS() {
  if (boolWaitPress || !Playing::boolStart()) return;
  playClip(tapAudioClip);
  GameOverPanel->setActive(false);
  SettingPanel->setActive(false);
  boolSetting = true;
  OptionPanel->setActive(true);
}

void UI::fillLevelSlots() {
  const int first = Playing::levelPLAY();
  SetLEVEL(first, 0);
  SetLEVEL(first + 1, 1);
  SetLEVEL(first + 2, 2);
}

void UI::SelectLEVEL() {
  // No sound and no test of boolWaitPress: the arrow works even after play was pressed.
  if (boolLevel) {
    Playing::levelPLAY(Playing::levelPLAY() + 1);
    if (Playing::levelPLAY() >= kLastWindow) {
      boolLevel = false;
      LEVEL->setLocalScale({-1.0f, 1.0f});
    }
  } else {
    Playing::levelPLAY(Playing::levelPLAY() - 1);
    if (Playing::levelPLAY() <= 0) {
      boolLevel = true;
      LEVEL->setLocalScale({1.0f, 1.0f});
    }
  }
  platform().preferences().setInt(prefkeys::kLevel, Playing::levelPLAY());
  platform().preferences().flush();
  fillLevelSlots();
}

void UI::SettingBUY(int option) {
  if (boolWaitPress) return;
  indexTMP = Playing::levelPLAY() + option;
  playClip(tapAudioClip);
  chooseLevel(indexTMP);
}

void UI::SelectBUY(int option) {
  indexTMP = Playing::levelPLAY() + option;
  chooseLevel(indexTMP);
}

void UI::chooseLevel(int level) {
  GameOverPanel->setActive(true);
  OptionPanel->setActive(false);
  LIVE->setActive(false);
  Playing::runningLevelPLAY(level);
  // Not flushed here: disabled() flushes it with the end of the scene.
  platform().preferences().setInt(prefkeys::kRunningLevel, level);
  showChosenLevel();
}

}  // namespace quibo
