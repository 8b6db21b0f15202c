#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "media_fixture.h"
#include "platform/media/camera.h"
#include "platform/media/display.h"
#include "platform/media/screen.h"
#include "platform/media/sprite_renderer.h"
#include "platform/media/window_events.h"
#include "support/temp_dir.h"

namespace quibo {
namespace {

// A real window needs a display: run under `xvfb-run -a` where there is none.
bool haveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

TEST(Window, OpensDrawsCapturesAndPausesWithFocus) {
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

  // Real time passes in the window, none while the game is out of focus.
  EXPECT_GT(media->nextFrameTime(0.0f), 0.0f);
  media->windowEvents().setPaused(true);
  EXPECT_EQ(media->nextFrameTime(0.0f), 0.0f);
  media->windowEvents().setPaused(false);
  media.reset();
}

}  // namespace
}  // namespace quibo
