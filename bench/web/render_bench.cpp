// Frame work in the browser: the sprites of bench/render_scene.h drawn by the engine's renderer
// through WebGL, against a bare SDL loop that draws the identical list with SDL_RenderCopyF on an
// SDL renderer of its own, in the same page, at 1080 × 1920. The work of a frame is the time from
// its start to the return of SDL_RenderPresent (the GPU's own work follows asynchronously in both).
// One page load measures one of the two (?loop=engine or bare), so that a caller can interleave them
// over rounds of fresh pages (bench/web/web_figures.mjs): kWarmFrames, then kFrames measured
// animation frames; the mean (a page's clock counts in 0.1 ms steps, so one frame's time is coarse but
// the mean of many is not) and the 90th percentile go to the page's <pre id="result"> as JSON (and
// the console).
// Query: ?loop=engine|bare&sprites=N&layers=0|1 (default the engine, 177 sprites with the layers, the
// count the desktop's frame of a run draws).
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/web_platform.h"
#include "bare_sdl_draws.h"
#include "platform/engine/engine.h"
#include "platform/media/camera.h"
#include "platform/media/internal/image_surface.h"
#include "platform/media/media.h"
#include "platform/media/sprite_renderer.h"
#include "render_scene.h"

namespace {

using namespace quibo;

constexpr int kWarmFrames = 30;
constexpr int kFrames = 600;

double mean(const std::vector<double>& values) {
  double sum = 0.0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

struct Bench {
  bool bare = false;
  int sprites = 177;
  bool layers = true;
  std::vector<std::shared_ptr<Image>> images = pictures();
  std::unique_ptr<PlatformContext> platform;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Media> media;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::vector<SDL_Texture*> textures;
  std::vector<BareDraw> draws;
  int frame = 0;
  std::vector<double> frameMs;

  void startEngine() {
    platform = makeWebPlatform(CommandLine{});
    engine = std::make_unique<Engine>();
    MediaConfig config;
    config.width = kWidth;
    config.height = kHeight;
    std::string error;
    media = Media::create(*engine, config, error);
    GameObject& cameraObject = engine->createObject("Camera");
    cameraObject.addComponent<Camera>().orthographicSize = kOrthographicSize;
    for (const Item& item : items(sprites, layers)) {
      GameObject& o = engine->createObject("Sprite");
      o.setPosition(item.position);
      o.addComponent<SpriteRenderer>(Sprite(images[static_cast<std::size_t>(item.image)]), item.tint, item.order);
    }
  }

  void startBare() {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (const auto& image : images) {
      textures.push_back(SDL_CreateTextureFromSurface(renderer, surfaceOf(*image).get()));
      SDL_SetTextureBlendMode(textures.back(), SDL_BLENDMODE_BLEND);
    }
    draws = bareDraws(items(sprites, layers), images, textures);
  }

  void bareFrame() { drawBareFrame(renderer, draws); }

  /// One animation frame; false when the loop is measured.
  bool step() {
    const double begin = emscripten_get_now();
    if (bare)
      bareFrame();
    else
      engine->runFrame(1.0f / 60.0f);
    if (frame >= kWarmFrames) frameMs.push_back(emscripten_get_now() - begin);
    return ++frame < kWarmFrames + kFrames;
  }

  void publish() const {
    char text[512];
    std::snprintf(text, sizeof text,
                  "{\"loop\": \"%s\", \"sprites\": %d, \"layers\": %s, \"frames\": %d, \"ms\": {\"mean\": %.3f, \"p90\": %.3f}}",
                  bare ? "bare" : "engine", sprites, layers ? "true" : "false", kFrames, mean(frameMs),
                  percentile(frameMs, 0.9));
    std::puts(text);
    EM_ASM({ document.getElementById('result').textContent = UTF8ToString($0); }, text);
  }
};

Bench bench;

void frame() {
  if (bench.step()) return;
  emscripten_cancel_main_loop();
  bench.publish();
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i], value = argv[i + 1];
    if (name == "--sprites") bench.sprites = std::max(1, std::atoi(value.c_str()));
    if (name == "--layers") bench.layers = value != "0";
    if (name == "--loop") bench.bare = value == "bare";
  }
  if (bench.bare)
    bench.startBare();
  else
    bench.startEngine();
  emscripten_set_main_loop(&frame, 0, 0);
  return 0;
}
