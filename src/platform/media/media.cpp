#include "platform/media/media.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/media/display.h"
#include "platform/media/physics.h"
#include "platform/media/render_system.h"
#include "platform/media/sdl_runtime.h"
#include "platform/media/ui_input.h"
#include "platform/media/window_events.h"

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
  media->display_ = Display::open(displayConfig, error);
  if (!media->display_) return nullptr;
  sdl::startAudio(config.headless);  // without a device the game runs silent
  media->events_ = std::make_unique<WindowEvents>(*media->display_);
  media->ui_ = std::make_unique<UiInputSystem>();
  media->physics_ = std::make_unique<PhysicsSystem>();
  media->render_ = std::make_unique<RenderSystem>(*media->display_);
  engine.addSystem(*media->events_);
  engine.addSystem(*media->ui_);
  engine.addSystem(*media->physics_);
  engine.addSystem(*media->render_);
  return media;
}

Media::Media(Engine& engine) : engine_(engine) {}

Media::~Media() {
  if (render_) engine_.removeSystem(*render_);
  if (physics_) engine_.removeSystem(*physics_);
  if (ui_) engine_.removeSystem(*ui_);
  if (events_) engine_.removeSystem(*events_);
}

void Media::requestScreenshot(const std::filesystem::path& path) { render_->requestCapture(path); }

void Media::scheduleScreenshot(std::uint64_t frame, const std::filesystem::path& path) { render_->scheduleCapture(frame, path); }

bool Media::isPaused() const { return events_->isPaused(); }

float Media::nextFrameTime(float headlessFrameTime) {
  if (config_.headless) return headlessFrameTime;
  if (isPaused()) {
    SDL_Delay(33);
    lastTicks_ = SDL_GetTicks64();
    return 0.0f;
  }
  constexpr std::uint64_t kFrameMs = 16;
  std::uint64_t now = SDL_GetTicks64();
  if (lastTicks_ == 0) lastTicks_ = now - kFrameMs;
  if (!display_->hasVsync() && now - lastTicks_ < kFrameMs) {
    SDL_Delay(static_cast<Uint32>(kFrameMs - (now - lastTicks_)));
    now = SDL_GetTicks64();
  }
  const float elapsed = static_cast<float>(now - lastTicks_) / 1000.0f;
  lastTicks_ = now;
  return std::min(elapsed, 0.1f);
}

}  // namespace quibo
