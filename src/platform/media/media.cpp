/*
 * Builds the display and the systems that work on it, registers them with the engine, and paces
 * the frames. The engine is handed references to systems that Media owns, so the destructor takes
 * them out before the members are freed. Screenshot and pause calls pass straight to the render
 * and event systems, which exist once create() has succeeded.
 */
#include "platform/media/media.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/media/display.h"
#include "platform/media/internal/sdl_runtime.h"
#include "platform/media/internal/window_events.h"
#include "platform/media/physics.h"
#include "platform/media/render_system.h"
#include "platform/media/ui_input.h"
#include "platform/platform_context.h"

namespace quibo {

std::unique_ptr<Media> Media::create(Engine& engine, const MediaConfig& config, std::string& error) {
  std::unique_ptr<Media> media(new Media(engine));
  media->config_ = config;
  DisplayConfig displayConfig;
  displayConfig.headless = config.headless;
  displayConfig.width = config.width;
  displayConfig.height = config.height;
  displayConfig.fullscreen = config.fullscreen;
  displayConfig.vsync = config.vsync;
  displayConfig.placement = config.placement;
  media->display_ = Display::open(displayConfig, error);
  // The half-built Media is destroyed on this return, with its system pointers still null; the
  // destructor's checks allow for that.
  if (!media->display_) return nullptr;
  sdl::startAudio(config.headless, platform().capabilities().audioOpening);  // without a device the game runs silent
  media->events_ = std::make_unique<WindowEvents>(*media->display_);
  media->ui_ = std::make_unique<UiInputSystem>();
  media->physics_ = std::make_unique<PhysicsSystem>();
  media->render_ = std::make_unique<RenderSystem>(*media->display_);
  media->render_->measureContrast(config.measureContrast);
  engine.addSystem(*media->events_);
  engine.addSystem(*media->ui_);
  engine.addSystem(*media->physics_);
  engine.addSystem(*media->render_);
  return media;
}

Media::Media(Engine& engine) : engine_(engine) {}

Media::~Media() {
  // Systems leave in the reverse of the order they were added.
  if (render_) engine_.removeSystem(*render_);
  if (physics_) engine_.removeSystem(*physics_);
  if (ui_) engine_.removeSystem(*ui_);
  if (events_) engine_.removeSystem(*events_);
}

void Media::requestScreenshot(const std::filesystem::path& path) { render_->requestCapture(path); }

void Media::scheduleScreenshot(std::uint64_t frame, const std::filesystem::path& path) { render_->scheduleCapture(frame, path); }

bool Media::isPaused() const { return events_->isPaused(); }

float Media::nextFrameTime(float headlessFrameTime) {
  // Headless runs never read the clock, so their frame times depend on the caller alone.
  if (config_.headless) return headlessFrameTime;
  const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  auto seconds = [&](std::uint64_t from, std::uint64_t to) { return static_cast<double>(to - from) / frequency; };
  constexpr double kFrame = 1.0 / 60.0;
  // A paused game idles here, unless the host paces the frames (a wait would block it).
  if (isPaused() && !platform().capabilities().hostPacesFrames) SDL_Delay(33);
  std::uint64_t now = SDL_GetPerformanceCounter();
  // The first call has no earlier reading, so it pretends one was taken 1/60 s ago.
  if (lastTicks_ == 0) lastTicks_ = now - static_cast<std::uint64_t>(kFrame * frequency);
  // Without vsync the loop would spin: wait out the rest of the frame.
  if (!display_->hasVsync() && seconds(lastTicks_, now) < kFrame) {
    // The cast drops the fraction: 5 ms into a frame, 11.67 ms remain and the delay asked for is
    // 11 ms.
    SDL_Delay(static_cast<Uint32>((kFrame - seconds(lastTicks_, now)) * 1000.0));
    // Read again so that the wait counts in this frame's time and not in the next one's.
    now = SDL_GetPerformanceCounter();
  }
  const double elapsed = seconds(lastTicks_, now);
  // The full reading is stored, not the capped one: after a 0.5 s stall the game gets 0.1 s and
  // the other 0.4 s are dropped, not carried over.
  lastTicks_ = now;
  return static_cast<float>(std::min(elapsed, 0.1));
}

}  // namespace quibo
