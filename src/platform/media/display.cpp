/*
 * Opens the window or offscreen surface that frames are drawn to, and keeps its size and full
 * screen state. open() sets up the target, then the renderer, then the image cache that depends on
 * it, and last publishes the size through refreshSize(). Screen and the pixel ratio rest on the
 * size stored there, so it has to be called again when the drawable size changes.
 * toggleFullscreen() and windowShown() place the window themselves when no window manager does.
 */
#include "platform/media/display.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/media/internal/renderer_image_cache.h"
#include "platform/media/internal/sdl_runtime.h"
#include "platform/media/internal/window_manager.h"
#include "platform/media/screen.h"
#include "platform/media/texture_cache.h"
#include "platform/platform_context.h"

namespace quibo {

namespace {
constexpr int kSmallestWindowSide = 200;

/// Whether a window of that place is usable: big enough, and with its top left corner on one of
/// the screens that are connected now (a screen unplugged since must not hide the game).
bool isOnAScreen(const WindowPlacement& p) {
  if (p.width < kSmallestWindowSide || p.height < kSmallestWindowSide) return false;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    const SDL_Point corner{p.x, p.y};
    // The right and bottom edges do not count: on a 1920 wide screen starting at 0, a corner at x
    // = 1920 belongs to the next screen.
    if (SDL_PointInRect(&corner, &bounds)) return true;
  }
  return false;
}

/// The bounds of the screen that `window` is on.
bool screenOf(SDL_Window* window, SDL_Rect& bounds) {
  // SDL gives a negative index when it cannot tell the screen; the first one is used then.
  return SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &bounds) == 0;
}
}  // namespace

std::unique_ptr<Display> Display::open(const DisplayConfig& config, std::string& error) {
  std::unique_ptr<Display> display(new Display());
  const int w = config.width > 0 ? config.width : Screen::kDefaultWidth;
  const int h = config.height > 0 ? config.height : Screen::kDefaultHeight;
  sdl::startImages();
  if (config.headless) {
    // If the surface cannot be made, the renderer stays null and the check shared with the window
    // path reports it.
    display->target_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (display->target_) display->renderer_.reset(SDL_CreateSoftwareRenderer(display->target_.get()));
  } else {
    if (!sdl::startVideo()) {
      error = std::string("cannot start the video system: ") + SDL_GetError();
      return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    WindowPlacement place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h};
    if (config.placement && isOnAScreen(*config.placement)) place = *config.placement;
    // Kept for leaving full screen when the window started in it and so has no earlier place to
    // return to.
    display->windowedWidth_ = place.width;
    display->windowedHeight_ = place.height;
    display->window_.reset(SDL_CreateWindow(config.title.c_str(), place.x, place.y, place.width, place.height, flags));
    if (!display->window_) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return nullptr;
    }
    display->fillScreenWhenShown_ = config.fullscreen;
    const Uint32 vsync = config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    display->renderer_.reset(SDL_CreateRenderer(display->window_.get(), -1, SDL_RENDERER_ACCELERATED | vsync));
    // Vsync is not asked for here; vsync_ is read below from what the renderer reports, not from
    // the config.
    if (!display->renderer_) display->renderer_.reset(SDL_CreateRenderer(display->window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!display->renderer_) {
    error = std::string("cannot make a renderer: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(display->renderer_.get(), SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  bool software = false;
  if (SDL_GetRendererInfo(display->renderer_.get(), &info) == 0) {
    display->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The smaller side counts, so that a square texture of the limit fits; 0 means the renderer
    // states no limit.
    const int maxSide = std::min(info.max_texture_width, info.max_texture_height);
    // The shared limit is only ever lowered: with 8192 set, a renderer that handles 4096 brings it
    // to 4096, while one that handles 16384 changes nothing.
    if (maxSide > 0 && static_cast<std::uint32_t>(maxSide) < platform().textures().maxSide())
      platform().textures().setMaxSide(static_cast<std::uint32_t>(maxSide));
  }
  display->images_ =
      std::make_unique<RendererImageCache>(display->renderer_.get(), software, platform().capabilities().bandWorkers);
  display->refreshSize();
  return display;
}

Display::Display() = default;
// Defined here, where RendererImageCache is a complete type: the header only declares it, and
// unique_ptr needs the whole type to delete it.
Display::~Display() = default;

void Display::refreshSize() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0 || w <= 0 || h <= 0) {
    // Without a usable answer from the renderer, the offscreen surface's size or the default keeps
    // both sides above zero.
    w = target_ ? target_->w : Screen::kDefaultWidth;
    h = target_ ? target_->h : Screen::kDefaultHeight;
  }
  width_ = w;
  height_ = h;
  Screen::setSize(w, h);
  // Must follow the assignment of width_, which pixelRatio() divides by the window's width: 1080
  // pixels over 540 window units gives 2.
  Screen::setPixelRatio(pixelRatio());
}

float Display::pixelRatio() const {
  if (!window_) return 1.0f;
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window_.get(), &windowWidth, &windowHeight);
  return windowWidth > 0 ? static_cast<float>(width_) / static_cast<float>(windowWidth) : 1.0f;
}

std::optional<WindowPlacement> Display::windowPlacement() const {
  // The desktop flag includes the bit of ordinary full screen, so a non-zero result covers both
  // kinds.
  if (!window_ || (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return std::nullopt;
  WindowPlacement placement;
  SDL_GetWindowPosition(window_.get(), &placement.x, &placement.y);
  SDL_GetWindowSize(window_.get(), &placement.width, &placement.height);
  return placement;
}

void Display::toggleFullscreen() {
  if (!window_) return;
  SDL_Window* window = window_.get();
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  // Taken before the switch, since windowPlacement() returns nothing once the window is full
  // screen.
  if (!full) windowed_ = windowPlacement();
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // A window manager sizes the window for SDL's request and gives its place back afterwards; without
  // one the window would keep its size while frames of the screen's size are drawn into it.
  if (hasWindowManager(window)) return;
  SDL_Rect screen;
  if (!screenOf(window, screen)) return;
  // `full` is the state before the switch, so this branch is the one entering full screen.
  if (!full) {
    placeWindow(window, screen);
  } else if (windowed_) {
    placeWindow(window, {windowed_->x, windowed_->y, windowed_->width, windowed_->height});
  } else {  // started full screen: the window's configured size, centred
    // On a 1920 × 1080 screen at (0, 0), a 540 × 960 window goes to (690, 60). Adding the screen's
    // own origin keeps it on that screen when there are several.
    placeWindow(window, {screen.x + (screen.w - windowedWidth_) / 2, screen.y + (screen.h - windowedHeight_) / 2,
                         windowedWidth_, windowedHeight_});
  }
}

void Display::windowShown() {
  if (!fillScreenWhenShown_ || !window_) return;
  // Cleared first, so that only the first showing places the window; one shown again later is left
  // where it is.
  fillScreenWhenShown_ = false;
  // Without a window manager nothing sizes a window that starts full screen (see toggleFullscreen);
  // before it shows, SDL would give it back its own size.
  SDL_Rect screen;
  // The window may have left full screen before it was shown; it is then not stretched over the
  // screen.
  if ((SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0 && !hasWindowManager(window_.get()) &&
      screenOf(window_.get(), screen))
    placeWindow(window_.get(), screen);
}

std::shared_ptr<Image> Display::readPixels(const std::string& name) const {
  if (width_ <= 0 || height_ <= 0) return nullptr;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  // RGBA32 means the bytes R, G, B, A in memory on any byte order. Rows are packed without
  // padding, width × 4 bytes each, so 540 × 960 takes 2,073,600 bytes.
  if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width_ * 4) != 0) return nullptr;
  return Image::fromRgba(name, width_, height_, std::move(pixels));
}

void Display::present() { SDL_RenderPresent(renderer_.get()); }

}  // namespace quibo
