/*
 * Reaches past SDL to Xlib to learn whether a window manager runs and to move a window directly.
 * Both functions start from x11Info, which yields the display and window handles; builds without
 * SDL's X11 driver get stubs that report a manager and move nothing.
 */
#include "platform/media/internal/window_manager.h"

#include <SDL_syswm.h>

namespace quibo {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {
bool x11Info(SDL_Window* window, SDL_SysWMinfo& info) {
  // SDL reads the version the caller fills in here, so it must be set before the query.
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}
}  // namespace

bool hasWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  // Another driver or a failed query counts as managed.
  if (!x11Info(window, info)) return true;
  // An EWMH window manager names its check window on the root window; none means no manager.
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* value = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &value);
  const bool found = status == Success && type == XA_WINDOW && count == 1;
  if (value) XFree(value);
  return found;
}

void placeWindow(SDL_Window* window, const SDL_Rect& place) {
  SDL_SysWMinfo info;
  // X rejects a zero size, and a negative one would turn huge in the unsigned casts.
  if (!x11Info(window, info) || place.w <= 0 || place.h <= 0) return;
  XMoveResizeWindow(info.info.x11.display, info.info.x11.window, place.x, place.y, static_cast<unsigned>(place.w),
                    static_cast<unsigned>(place.h));
  XFlush(info.info.x11.display);
}
#else
bool hasWindowManager(SDL_Window*) { return true; }
void placeWindow(SDL_Window*, const SDL_Rect&) {}
#endif

}  // namespace quibo
