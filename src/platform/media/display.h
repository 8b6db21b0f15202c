#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/media/image.h"
#include "platform/media/internal/sdl_objects.h"

namespace quibo {

class RendererImageCache;

/// A window's place on the desktop, in window coordinates (its size without the frame).
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct DisplayConfig {
  bool headless = false;
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Quibo";
  /// Where the window stood last time; used when it still lies on a screen, else the window is
  /// centred at width × height.
  std::optional<WindowPlacement> placement;
};

/// Where frames are drawn: a resizable, high-DPI aware window with the accelerated renderer (the
/// software renderer when that fails), or, headless, the software renderer into an offscreen surface
/// of the configured size, so that captures work without any display. It owns what its renderer made
/// from pictures (images()), which goes before the renderer.
class Display {
 public:
  /// Opens the display; nullptr with `error` set when no renderer could be made.
  static std::unique_ptr<Display> open(const DisplayConfig& config, std::string& error);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  SDL_Renderer* renderer() const { return renderer_.get(); }
  /// The textures and prepared sizes of the pictures this renderer draws; it knows whether the
  /// renderer draws in software (headless, or a window without an accelerated renderer).
  RendererImageCache& images() { return *images_; }
  bool isHeadless() const { return window_ == nullptr; }
  bool hasVsync() const { return vsync_; }
  /// Drawable size in pixels; refreshed by refreshSize() (and published to Screen).
  int width() const { return width_; }
  int height() const { return height_; }
  void refreshSize();
  /// Drawable pixels per window coordinate (2 on a high-DPI screen), to map mouse positions.
  float pixelRatio() const;
  /// SDL's desktop full screen on or off; off gives the window back the size and place it had (also
  /// on an X display without a window manager, where the window is moved and sized here).
  void toggleFullscreen();
  /// The window has shown (its first SDL_WINDOWEVENT_SHOWN places a window that starts full screen).
  void windowShown();
  /// The window's place now; nothing when headless or full screen (a full screen has no place to keep).
  std::optional<WindowPlacement> windowPlacement() const;

  /// The frame drawn so far, as an image (call before present()).
  std::shared_ptr<Image> readPixels(const std::string& name = "screen") const;
  void present();

 private:
  Display();
  // Members go in reverse order: the cache before the renderer, the renderer before its target.
  WindowPtr window_;
  SurfacePtr target_;
  RendererPtr renderer_;
  std::unique_ptr<RendererImageCache> images_;
  bool vsync_ = false;
  std::optional<WindowPlacement> windowed_;  // before full screen; none when it started full screen
  int windowedWidth_ = 0;                    // the size asked for at the start
  int windowedHeight_ = 0;
  bool fillScreenWhenShown_ = false;         // started full screen, not yet shown
  int width_ = 0;
  int height_ = 0;
};

}  // namespace quibo
