#include "menus/service_card_stack.h"
#include "menus/ui.h"
#include "platform/engine/engine.h"
#include "state/playing.h"

namespace quibo {

namespace {

// The back key: Escape on a keyboard, a phone's back key, a controller's B.
bool backPressed(const Input& input) {
  return input.getKeyDown("Escape") || input.getKeyDown("AC Back") || input.getKeyDown("GamepadB");
}

}  // namespace

// Desktop and phone habit: the back key goes one screen back. A service card over the game (an ad,
// the rating card, the leaderboard) is closed first, in a run too; then the customisation panel goes
// back to the play panel, the play panel to the level chooser, and only the bare level chooser, the
// menu's top, ends the game. During a run, and once play has been pressed, it does nothing else.
void UI::frameTick() {
  const Input& input = engine().input();
  if (!backPressed(input)) return;
  if (service_cards::closeTop()) return;
  if (!Playing::boolStart() || boolWaitPress) return;
  if (SettingPanel->activeSelf()) {
    SettingGame();
  } else if (GameOverPanel->activeSelf()) {
    SettingLEVELS();
  } else if (OptionPanel->activeSelf()) {
    engine().requestQuit();
  }
}

int UI::backDepth() const {
  const int card = service_cards::anyShown() ? 1 : 0;
  if (!Playing::boolStart() || boolWaitPress) return card;
  if (SettingPanel && SettingPanel->activeSelf()) return card + 2;
  if (GameOverPanel && GameOverPanel->activeSelf()) return card + 1;
  return card;
}

}  // namespace quibo
