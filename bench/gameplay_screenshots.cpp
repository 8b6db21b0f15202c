// Writes screenshots of a run played by the bot, at heights 0, 3 and 6, into a directory:
//   build/gameplay_screenshots docs/screenshots
// Headless, with the software renderer at 540 × 960 and a fixed seed, so the pictures are repeatable.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/recording_platform.h"
#include "gameplay/main_cam.h"
#include "gameplay/run_bot.h"
#include "gameplay/run_start.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/io/app_paths.h"
#include "platform/media/media.h"
#include "scenes/main_scene.h"
#include "state/playing.h"
#include "replay/run_seeds.h"

int main(int argc, char** argv) {
  using namespace quibo;
  const std::filesystem::path out = argc > 1 ? argv[1] : "docs/screenshots";
  std::filesystem::create_directories(out);
  const RecordingPlatform recording = makeRecordingPlatform();
  giveNextRunSeed(3);

  Engine engine;
  RunBot bot;
  engine.addSystem(bot);
  MediaConfig config;
  config.headless = true;
  std::string error;
  auto media = Media::create(engine, config, error);
  if (!media) {
    std::fprintf(stderr, "gameplay_screenshots: %s\n", error.c_str());
    return 2;
  }
  registerMainScene(engine, {.serviceHub = false, .run = true, .menus = false});
  Playing::runningLevelPLAY(1);
  startRunDirectly(engine, true);

  // The bot climbs; at each wanted height it is held back until the camera has settled and the
  // hero has stood a moment, then the picture is taken.
  int wanted = 0;  // the next height to capture: 0, 3, then 6
  int settled = 0;
  bool playing = true;
  for (int frame = 0; frame < 60 * 600 && wanted <= 6; ++frame) {
    engine.runFrame(1.0f / 60.0f);
    const mainCam* cam = engine.findComponent<mainCam>();
    const bool standing = cam && cam->heroHeight() == wanted && Playing::mainState() == GAME_STATE::GAME_PLAY;
    if (standing == playing) {
      if (playing) engine.removeSystem(bot); else engine.addSystem(bot);
      playing = !playing;
    }
    settled = standing && cam->cameraMove() == GAME_STATE::GAME_PLAY ? settled + 1 : 0;
    if (settled == 20) {
      const auto path = out / ("run_height_" + std::to_string(wanted) + ".png");
      media->requestScreenshot(path);
      engine.runFrame(1.0f / 60.0f);
      std::printf("%s\n", path.string().c_str());
      wanted += 3;
      settled = 0;
    }
  }
  if (!playing) engine.addSystem(bot);
  media.reset();
  return wanted > 6 ? 0 : 1;
}
