#include "menus/run_pause.h"

#include "menus/service_card_stack.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/audio.h"
#include "state/playing.h"

namespace quibo {

namespace {

bool runIsOn() { return !Playing::boolStart() && Playing::mainState() != GAME_STATE::GAME_INIT; }

}  // namespace

void RunPause::frameTick() {
  const Input& input = engine().input();
  const bool running = runIsOn();
  if (running && !input.focused()) awaitingTap_ = true;
  const bool card = service_cards::anyShown();
  // The tap that ends the wait is seen while the time still stands, so the run does not also jump.
  if (awaitingTap_ && input.focused() && !card && input.tapped()) awaitingTap_ = false;
  if (!running) awaitingTap_ = false;
  if (cover) cover->setActive(awaitingTap_ && !card);
  hold(running && (card || awaitingTap_));
}

void RunPause::resume() {
  if (engine().input().focused()) awaitingTap_ = false;
}

void RunPause::disabled() {
  awaitingTap_ = false;
  hold(false);
}

void RunPause::hold(bool held) {
  engine().time().setPaused(held);
  // The window's own pause may have let the sound go on again meanwhile: held, it is paused again.
  if (held && !audio::isPaused()) audio::pauseAll();
  if (!held && holding_ && engine().input().focused()) audio::resumeAll();
  holding_ = held;
}

}  // namespace quibo
