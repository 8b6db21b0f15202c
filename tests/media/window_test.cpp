#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/recording_platform.h"
#include "media_fixture.h"
#include "platform/media/camera.h"
#include "platform/media/display.h"
#include "platform/media/internal/window_events.h"
#include "platform/media/screen.h"
#include "platform/media/sprite_renderer.h"
#include "support/temp_dir.h"

namespace quibo {
namespace {

// A real window needs a display: run under `xvfb-run -a` where there is none.
bool haveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

TEST(Window, OpensDrawsCapturesAndPausesWithFocus) {
  const RecordingPlatform recording = makeRecordingPlatform();
  if (!haveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
  Engine engine;
  MediaConfig config;
  config.width = 270;
  config.height = 480;
  std::string error;
  auto media = Media::create(engine, config, error);
  ASSERT_TRUE(media) << error;
  EXPECT_FALSE(media->display().isHeadless());

  GameObject& cameraObject = engine.createObject("Camera");
  Camera& camera = cameraObject.addComponent<Camera>();
  camera.backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
  engine.createObject("Red").addComponent<SpriteRenderer>(Sprite(testing::solidImage(50, 50, 255, 0, 0)));
  testing::TempDir dir;
  media->requestScreenshot(dir / "window.png");
  engine.runFrame(media->nextFrameTime(0.0f));
  ASSERT_TRUE(std::filesystem::exists(dir / "window.png"));
  const Sprite shot = Sprite::fromFile(dir / "window.png");
  const int w = shot.rect().width, h = shot.rect().height;
  EXPECT_EQ(w, Screen::width());
  EXPECT_EQ(testing::pixel(*shot.image(), w / 2, h / 2).r, 255);
  EXPECT_EQ(testing::pixel(*shot.image(), 2, 2).b, 255);

  // Real time passes in the window; out of focus the game idles a 30th of a second a frame, and its
  // ticks (which still take the input that resumes it) run at scale 0. Other tests' windows on the
  // same display may have taken the focus meanwhile, so the focus is set here first.
  media->windowEvents().setPaused(false);
  media->nextFrameTime(0.0f);
  EXPECT_GT(media->nextFrameTime(0.0f), 0.0f);
  media->windowEvents().setPaused(true);
  EXPECT_GT(media->nextFrameTime(0.0f), 0.02f);  // it idled a 30th of a second first
  media->windowEvents().setPaused(false);
  media.reset();
}

// Pushes `event` into SDL's queue and runs a frame; the window's events reach the engine's input.
void frameWith(Engine& engine, SDL_Event event) {
  SDL_PushEvent(&event);
  engine.runFrame(1.0f / 60.0f);
}

TEST(Window, EventsBecomeInputFocusPausesAndClosingQuits) {
  const RecordingPlatform recording = makeRecordingPlatform();
  if (!haveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
  Engine engine;
  std::string error;
  auto media = Media::create(engine, MediaConfig{}, error);
  ASSERT_TRUE(media) << error;
  engine.runFrame(1.0f / 60.0f);
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  frameWith(engine, key);
  EXPECT_TRUE(engine.input().getKeyDown("Space"));
  key.type = SDL_KEYUP;
  frameWith(engine, key);
  EXPECT_TRUE(engine.input().tapped());  // "Jump" released

  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 10;
  press.button.y = 20;
  frameWith(engine, press);
  ASSERT_EQ(engine.input().pressPositions().size(), 1u);
  press.button.which = SDL_TOUCH_MOUSEID;  // a touch's echo counts once, as the touch
  frameWith(engine, press);
  EXPECT_TRUE(engine.input().pressPositions().empty());

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  frameWith(engine, focus);
  EXPECT_TRUE(media->isPaused());
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  frameWith(engine, focus);
  EXPECT_FALSE(media->isPaused());

  bool flushed = false;
  engine.onQuit([&] { flushed = true; });
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  frameWith(engine, quit);
  EXPECT_TRUE(engine.isQuitRequested());
  EXPECT_TRUE(flushed);
  media.reset();
}

}  // namespace
}  // namespace quibo
