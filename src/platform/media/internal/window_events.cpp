#include "platform/media/internal/window_events.h"

#include <SDL.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/io/preference_store.h"
#include "platform/media/audio.h"
#include "platform/media/display.h"
#include "platform/platform_context.h"

namespace quibo {

namespace {
std::string keyName(SDL_Keycode key) {
  const char* name = SDL_GetKeyName(key);
  return name ? name : "";
}

// A controller's buttons as the game names its keys: A taps and presses, B goes back, the pad moves
// the menu's focus.
const char* controllerButtonName(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "GamepadA";
    case SDL_CONTROLLER_BUTTON_B: return "GamepadB";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "GamepadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "GamepadDown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "GamepadLeft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "GamepadRight";
    default: return nullptr;
  }
}

// The left stick as the pad: pushed past the threshold it holds the pad's key of that side, back
// towards the centre it lets go (a gap between the two keeps a shaky stick from repeating).
void stickMoved(Input& input, Uint8 axis, Sint16 value) {
  constexpr int kPushed = 16000;
  constexpr int kCentred = 8000;
  const bool across = axis == SDL_CONTROLLER_AXIS_LEFTX;
  if (!across && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  const char* lower = across ? "GamepadLeft" : "GamepadUp";    // SDL's y grows downwards
  const char* upper = across ? "GamepadRight" : "GamepadDown";
  if (value <= -kPushed) {
    input.keyDown(lower);
  } else if (value >= kPushed) {
    input.keyDown(upper);
  } else if (value > -kCentred && value < kCentred) {
    if (input.getKey(lower)) input.keyUp(lower);
    if (input.getKey(upper)) input.keyUp(upper);
  }
}

Touch touchOf(const SDL_TouchFingerEvent& e, TouchPhase phase, const Display& display) {
  return Touch{static_cast<int>(e.fingerId), phase,
               Vec2{e.x * static_cast<float>(display.width()), e.y * static_cast<float>(display.height())}};
}
}  // namespace

WindowEvents::~WindowEvents() {
  if (paused_) audio::resumeAll();
}

void WindowEvents::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) audio::pauseAll();
  else audio::resumeAll();
}

void WindowEvents::followTextEntry(const Input& input) {
  // SDL starts with text input on, on the desktop; it is on here only while a field wants text, so the
  // system's input method shows only then.
  if (input.textEntry() && input.textEntryArea() != textInputArea_) {
    textInputArea_ = input.textEntryArea();
    // The input method places its candidates by the field, in window points.
    const float ratio = display_.pixelRatio();
    SDL_Rect area{static_cast<int>(textInputArea_.topLeft.x / ratio), static_cast<int>(textInputArea_.topLeft.y / ratio),
                  static_cast<int>(textInputArea_.size.x / ratio), static_cast<int>(textInputArea_.size.y / ratio)};
    SDL_SetTextInputRect(textInputArea_.empty() ? nullptr : &area);
  }
  if (textInputOn_ && *textInputOn_ == input.textEntry()) return;
  textInputOn_ = input.textEntry();
  if (*textInputOn_) SDL_StartTextInput();
  else SDL_StopTextInput();
}

void WindowEvents::pumpEvents(Engine& engine) {
  if (display_.isHeadless()) return;  // a headless run's input comes from its script
  Input& input = engine.input();
  const float ratio = display_.pixelRatio();
  followTextEntry(input);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        engine.requestQuit();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        setPaused(true);
        // The system may end a backgrounded app without another word: everything reaches the disk now,
        // the game is paused and no frame waits.
        platform().preferences().flush();
        platform().preferences().waitForWrites();
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        setPaused(false);
        input.setFocused(true);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            setPaused(true);
            input.setFocused(false);
            break;
          case SDL_WINDOWEVENT_SHOWN:
            display_.windowShown();
            [[fallthrough]];
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            setPaused(false);
            input.setFocused(true);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: display_.refreshSize(); break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat && !input.textEntry()) break;  // a text field takes repeats (a held Backspace)
        if (e.key.keysym.sym == SDLK_F11) display_.toggleFullscreen();
        input.keyDown(keyName(e.key.keysym.sym));
        break;
      case SDL_KEYUP:
        input.keyUp(keyName(e.key.keysym.sym));
        break;
      case SDL_TEXTINPUT: input.textTyped(e.text.text); break;
      case SDL_TEXTEDITING: input.textComposed(e.edit.text); break;
      case SDL_CONTROLLERDEVICEADDED:
        SDL_GameControllerOpen(e.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        if (const char* name = controllerButtonName(e.cbutton.button)) input.keyDown(name);
        break;
      case SDL_CONTROLLERBUTTONUP:
        if (const char* name = controllerButtonName(e.cbutton.button)) input.keyUp(name);
        break;
      case SDL_CONTROLLERAXISMOTION:
        stickMoved(input, e.caxis.axis, e.caxis.value);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          input.mouseMoved({static_cast<float>(e.motion.x) * ratio, static_cast<float>(e.motion.y) * ratio});
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Touches also arrive as mouse events; they count once, as touches.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          input.mouseButtonDown({static_cast<float>(e.button.x) * ratio, static_cast<float>(e.button.y) * ratio});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          input.mouseButtonUp({static_cast<float>(e.button.x) * ratio, static_cast<float>(e.button.y) * ratio});
        break;
      case SDL_FINGERDOWN: input.touch(touchOf(e.tfinger, TouchPhase::Began, display_)); break;
      case SDL_FINGERMOTION: input.touch(touchOf(e.tfinger, TouchPhase::Moved, display_)); break;
      case SDL_FINGERUP: input.touch(touchOf(e.tfinger, TouchPhase::Ended, display_)); break;
      default: break;
    }
  }
  // The background, a minimised window or a lost focus stands the game still, menus and all.
  engine.time().setSuspended(paused_);
}

}  // namespace quibo
