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
#include "app/replay_command.h"
#include "platform/io/files.h"
#include "app/session.h"
#include "app/web_platform.h"
#include "menus/ui.h"
#include "platform/engine/game_object.h"
#include "platform/io/preference_store.h"
#include "platform/media/screen.h"
#include "platform/media/ui_button.h"
#include "platform/media/ui_input.h"
#include "platform/platform_context.h"

namespace {

// The program's one session; it lives as long as the page.
std::unique_ptr<quibo::Session> session;
std::string lastReport;
std::string replayResult;  // the report of a replay checked instead of a session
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
  lastReport = session ? session->reportText() : replayResult.empty() ? std::string("{}") : replayResult;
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

/// How many steps the back key goes before it would leave the game (UI::backDepth); 0 outside the
/// main scene's menus. The page keeps as many entries of its history, so that the browser's back
/// goes back in the game.
EMSCRIPTEN_KEEPALIVE int quibo_web_back_depth() {
  const quibo::UI* ui = session ? quibo::UI::Instance() : nullptr;
  return ui ? ui->backDepth() : 0;
}

/// The browser's back: the game's back key, pressed and let go (seen in the next frame).
EMSCRIPTEN_KEEPALIVE void quibo_web_back() {
  if (!session) return;
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = SDLK_ESCAPE;
    event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&event);
  }
}

/// The page's safe area (env(safe-area-inset-*)), in CSS pixels: the top bar and the hearts keep
/// clear of a notch, rounded corners or the system's bars. Given at the start and at every change.
EMSCRIPTEN_KEEPALIVE void quibo_web_set_safe_area(float left, float top, float right, float bottom) {
  quibo::Screen::setSafeArea({left, top, right, bottom});
}

/// How many runs have ended in this session: the page asks for leave to notify only after one.
EMSCRIPTEN_KEEPALIVE int quibo_web_runs_ended() {
  return session ? static_cast<int>(session->engine().stats().counter("runsEnded")) : 0;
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
  if (!commandLine->replayFile.empty()) {
    // Checks the replay at once, with no session, and hands the page its report.
    int exitCode = 0;
    std::string replayError;
    const auto text = quibo::readTextFile(commandLine->replayFile);
    std::string report = text ? quibo::replayReport(*text, exitCode, replayError) : std::string();
    if (!text) replayError = "the replay could not be read";
    if (!replayError.empty()) report = "{\"replay\": null, \"error\": \"" + replayError + "\"}";
    replayResult = report;
    tellPage("onSessionEnd", report);
    return 0;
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
