// The browser edition's program. The page's loader turns the page's address into the command line
// (the same options as the desktop's, with the browser's paths and content address) and starts
// main(), which sets the session up and hands the frames to the browser's animation frames. The
// page reads the report through quibo_web_report() (window.quibo.report()), and is told when the
// frame limit ends the session.
#include <SDL.h>
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/session.h"
#include "app/web_platform.h"
#include "platform/engine/game_object.h"
#include "platform/io/preference_store.h"
#include "platform/media/ui_button.h"
#include "platform/media/ui_input.h"
#include "platform/platform_context.h"

namespace {

// The program's one session; it lives as long as the page.
std::unique_ptr<quibo::Session> session;
std::string lastReport;
std::string lastControl;
bool drewFirstFrame = false;

// A page can be closed at any moment without a word, and the game leaves some values (the best
// score, the chosen level) pending until its next menu change: on the web the store is flushed at
// least this often while values are pending, and the data directory is synced to IndexedDB after
// each flush.
constexpr double kFlushEveryMs = 250.0;
double lastFlushMs = 0.0;

void flushTheStoreNowAndThen() {
  const double now = emscripten_get_now();
  if (now - lastFlushMs < kFlushEveryMs || !quibo::hasPlatform()) return;
  lastFlushMs = now;
  quibo::platform().preferences().flush();  // nothing pending: nothing written
}

void tellPage(const char* what, const std::string& text) {
  EM_ASM({ if (Module[UTF8ToString($0)]) Module[UTF8ToString($0)](UTF8ToString($1)); }, what, text.c_str());
}

void runFrame() {
  if (session->runFrame()) {
    flushTheStoreNowAndThen();
    if (!drewFirstFrame) tellPage("onFirstFrame", "");
    drewFirstFrame = true;
    return;
  }
  emscripten_cancel_main_loop();
  session->finish();
  tellPage("onSessionEnd", session->reportText());
}

}  // namespace

extern "C" {

/// The report as it stands (JSON text, valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* quibo_web_report() {
  lastReport = session ? session->reportText() : std::string("{}");
  return lastReport.c_str();
}

/// The name of the control a press at (x, y) of the canvas (drawable pixels, origin top left) goes
/// to, or "" (valid until the next call). The browser test finds a control's place with it, to touch
/// it where the page shows it.
EMSCRIPTEN_KEEPALIVE const char* quibo_web_control_at(float x, float y) {
  const quibo::UiButton* button = session ? quibo::UiInputSystem::buttonAt(session->engine(), {x, y}) : nullptr;
  lastControl = button ? button->gameObject().name() : std::string();
  return lastControl.c_str();
}

/// The page was hidden (0) or shown again (1). Hidden: the store is flushed at once (a hidden page
/// may be ended without another word, and no frame runs while it is hidden) and the game is told it
/// went to the background, which pauses it and its sound when its next frame runs.
EMSCRIPTEN_KEEPALIVE void quibo_web_lifecycle(int visible) {
  if (!session) return;
  if (!visible && quibo::hasPlatform()) quibo::platform().preferences().flush();
  SDL_Event event{};
  event.type = visible ? SDL_APP_DIDENTERFOREGROUND : SDL_APP_WILLENTERBACKGROUND;
  SDL_PushEvent(&event);
}
}

int main(int argc, char** argv) {
  std::string error;
  const auto commandLine = quibo::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!commandLine) {
    tellPage("onFatal", "The address asks for something the game does not know: " + error);
    return 2;
  }
  session = std::make_unique<quibo::Session>(*commandLine, &quibo::makeWebPlatform);
  if (!session->setUp()) {
    session.reset();
    tellPage("onFatal", "The game could not start (see the console).");
    return 2;
  }
  tellPage("onStarted", "");
  // The frames run at the browser's display rate (requestAnimationFrame), which stops while the page
  // is hidden. A session with a frame limit (a test's) runs on 60 Hz timers instead, which a headless
  // browser's virtual time also drives. main() returns and the page keeps running.
  emscripten_set_main_loop(&runFrame, commandLine->frames ? 60 : 0, 0);
  return 0;
}
