#pragma once

#include <SDL.h>

namespace quibo {

/// Whether a window manager looks after `window`'s place and size. Only an X11 display can go
/// without one (a bare X server, such as Xvfb): there SDL's desktop full screen flags the window and
/// draws at the screen's size, but nothing moves or sizes the window itself.
bool hasWindowManager(SDL_Window* window);

/// Moves and sizes `window` directly on its X display; SDL sees the change as the X server reports it.
/// For a display without a window manager, where SDL's own requests to move or size a window flagged
/// full screen are ignored. Does nothing on other video drivers.
void placeWindow(SDL_Window* window, const SDL_Rect& place);

}  // namespace quibo
