// Frame work in the browser: the sprites of bench/render_scene.h drawn by the engine's renderer
// through WebGL, against a bare SDL loop that draws the identical list with SDL_RenderCopyF on an
// SDL renderer of its own, in the same page, at 1080 × 1920. The work of a frame is the time from
// its start to the return of SDL_RenderPresent (the GPU's own work follows asynchronously in both).
// The bare loop does the rest of what the game's frame must do too: it starts the same SDL
// subsystems (game controllers included) and window flags, keeps the same audio device mixing (its
// callbacks run on the page's thread between frames, as the game's do) and takes the events every
// frame; its rectangles and order are worked out once, the engine's every frame (its objects may
// move), which is the engine's own work that the figure counts.
// A page measures one of the two (?loop=engine or bare) or both taking turns frame by frame on the
// engine's renderer (?loop=both: the machine's load, which changes from second to second on a shared
// machine, falls on both alike), so that a caller can run rounds of fresh pages
// (bench/web/render_rounds.mjs): kWarmFrames, then `frames` measured animation frames of each loop;
// each loop's mean and 90th percentile go to the page's <pre id="result"> as JSON (and the console).
// A page that is cross-origin isolated (the rounds serve it so) has a clock of 5 µs steps; otherwise
// it counts in 0.1 ms steps, and only the mean of many frames is fine.
// Query: ?loop=engine|bare|both&sprites=N&layers=0|1&frames=N (default the engine, 177 sprites with
// the layers, the count the desktop's frame of a run draws, and 600 frames).
#include <SDL.h>
#include <SDL_mixer.h>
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
#include "platform/media/internal/renderer_image_cache.h"
#include "platform/media/media.h"
#include "platform/media/sprite_renderer.h"
#include "render_scene.h"

namespace {

using namespace quibo;

constexpr int kWarmFrames = 30;

double mean(const std::vector<double>& values) {
  double sum = 0.0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

enum class Loop { Engine, Bare, Both };

struct Measured {
  std::vector<double> frameMs;
  void add(double ms) { frameMs.push_back(ms); }
  std::string json() const {
    char text[96];
    std::snprintf(text, sizeof text, "{\"mean\": %.4f, \"p90\": %.4f}", mean(frameMs), percentile(frameMs, 0.9));
    return text;
  }
};

struct Bench {
  Loop loop = Loop::Engine;
  int sprites = 177;
  bool layers = true;
  int frames = 600;  // measured after kWarmFrames, of each loop
  std::vector<std::shared_ptr<Image>> images = pictures();
  std::unique_ptr<PlatformContext> platform;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Media> media;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::vector<SDL_Texture*> textures;
  std::vector<BareDraw> draws;
  int frame = 0;
  Measured engineMs, bareMs;

  void start() {
    if (loop != Loop::Bare) startEngine();
    if (loop != Loop::Engine) startBare();
  }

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

  // What the game's media start up to its first frame: the subsystems, the window, the renderer and
  // the audio device with the game's channels (sdl_runtime, display); beside the engine, its renderer
  // and the very textures it draws.
  void startBare() {
    if (media) {
      renderer = media->display().renderer();
      for (const auto& image : images) textures.push_back(media->display().images().texture(*image));
    } else {
      SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
      SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER);
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) Mix_AllocateChannels(16);
      window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      for (const auto& image : images) {
        textures.push_back(SDL_CreateTextureFromSurface(renderer, surfaceOf(*image).get()));
        SDL_SetTextureBlendMode(textures.back(), SDL_BLENDMODE_BLEND);
      }
    }
    draws = bareDraws(items(sprites, layers), images, textures);
  }

  // A frame of a bare SDL game: its events, then its draws.
  void bareFrame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    drawBareFrame(renderer, draws);
  }

  /// One animation frame (with both loops, the two take turns); false once the loops are measured.
  bool step() {
    const bool bare = loop == Loop::Bare || (loop == Loop::Both && frame % 2 == 1);
    const double begin = emscripten_get_now();
    if (bare)
      bareFrame();
    else
      engine->runFrame(1.0f / 60.0f);
    if (frame >= kWarmFrames) (bare ? bareMs : engineMs).add(emscripten_get_now() - begin);
    return ++frame < kWarmFrames + frames * (loop == Loop::Both ? 2 : 1);
  }

  void publish() const {
    const char* name = loop == Loop::Engine ? "engine" : loop == Loop::Bare ? "bare" : "both";
    std::string text = "{\"loop\": \"" + std::string(name) + "\", \"sprites\": " + std::to_string(sprites) +
                       ", \"layers\": " + (layers ? "true" : "false") + ", \"frames\": " + std::to_string(frames);
    if (loop != Loop::Bare) text += ", \"engine\": " + engineMs.json();
    if (loop != Loop::Engine) text += ", \"bare\": " + bareMs.json();
    text += "}";
    std::puts(text.c_str());
    EM_ASM({ document.getElementById('result').textContent = UTF8ToString($0); }, text.c_str());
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
    if (name == "--frames") bench.frames = std::max(1, std::atoi(value.c_str()));
    if (name == "--loop") bench.loop = value == "bare" ? Loop::Bare : value == "both" ? Loop::Both : Loop::Engine;
  }
  bench.start();
  emscripten_set_main_loop(&frame, 0, 0);
  return 0;
}
