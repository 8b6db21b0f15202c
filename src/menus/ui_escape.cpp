#include "menus/ui.h"

#include "platform/engine/engine.h"
#include "state/playing.h"

namespace quibo {

// Desktop and phone habit: the back key goes one screen back. The customisation panel goes back to
// the play panel, the play panel to the level chooser, and the level chooser, the menu's top, ends
// the game. During a run, and once play has been pressed, the key does nothing.
void UI::frameTick() {
  const Input& input = engine().input();
  if (!input.getKeyDown("Escape") && !input.getKeyDown("AC Back")) return;
  if (!Playing::boolStart() || boolWaitPress) return;
  if (SettingPanel->activeSelf()) {
    SettingGame();
  } else if (GameOverPanel->activeSelf()) {
    playClip(tapAudioClip);
    GameOverPanel->setActive(false);
    OptionPanel->setActive(true);
  } else if (OptionPanel->activeSelf()) {
    engine().requestQuit();
  }
}

}  // namespace quibo
