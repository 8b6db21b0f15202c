#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/media/display.h"

namespace quibo {

class Engine;
class WindowEvents;
class UiInputSystem;
class PhysicsSystem;
class RenderSystem;

struct MediaConfig {
  /// No window and no audio output: the software renderer draws into an offscreen surface of
  /// width × height, and sounds go to SDL's dummy audio driver (plays are still counted).
  bool headless = false;
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  /// Packaged read-only assets (sprites/, sounds/); used by scenes that look for files.
  std::filesystem::path assetsDir;
  bool vsync = true;
  /// The window's place from the last session (see DisplayConfig::placement).
  std::optional<WindowPlacement> placement;
  /// Each frame judges the contrast of its texts against what is drawn behind them, for the layout
  /// figures (Stats::lowestTextContrast); it waits for the drawing each time, so only for checks.
  bool measureContrast = false;
};

/// Everything the game shows, plays and touches: the display, its window events, the UI's press
/// handling, physics and drawing, added to the engine as systems in that order, and removed again when
/// the Media is destroyed (which must happen before the engine goes).
///
/// Add the system that feeds scripted input to the engine before calling create(), so that a
/// scripted click reaches a button in the frame it is scripted for.
class Media {
 public:
  /// nullptr with `error` set when no renderer could be made (no display and no software fallback).
  static std::unique_ptr<Media> create(Engine& engine, const MediaConfig& config, std::string& error);
  ~Media();
  Media(const Media&) = delete;
  Media& operator=(const Media&) = delete;

  /// A PNG of the screen after the current frame (or, between frames, after the next one).
  void requestScreenshot(const std::filesystem::path& path);
  /// A PNG of frame `frame` (counting from 1, as Time::frameCount): for `--screenshot FRAME:PATH`.
  void scheduleScreenshot(std::uint64_t frame, const std::filesystem::path& path);

  /// The duration to pass to Engine::runFrame for the next frame. Headless: `headlessFrameTime`. In the
  /// window: the real time since the previous call (at most 0.1 s, so a stall does not become a leap),
  /// waiting out the rest of 1/60 s when the renderer has no vsync; while the game is paused (focus
  /// lost or in the background) after waiting 1/30 s first, so that a paused game idles (not in a
  /// browser, which paces the frames itself) while its ticks still take the input that resumes it.
  float nextFrameTime(float headlessFrameTime);
  bool isPaused() const;
  const MediaConfig& config() const { return config_; }

  Display& display() { return *display_; }
  RenderSystem& renderer() { return *render_; }
  PhysicsSystem& physics() { return *physics_; }
  WindowEvents& windowEvents() { return *events_; }

 private:
  explicit Media(Engine& engine);
  Engine& engine_;
  MediaConfig config_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<WindowEvents> events_;
  std::unique_ptr<UiInputSystem> ui_;
  std::unique_ptr<PhysicsSystem> physics_;
  std::unique_ptr<RenderSystem> render_;
  std::uint64_t lastTicks_ = 0;
};

}  // namespace quibo
