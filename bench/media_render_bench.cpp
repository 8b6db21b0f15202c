// Frame cost of N sprites drawn by the engine's renderer (a whole frame: the walk over the scene, the
// sort by order, transforms, tints) against a bare SDL loop that draws the identical list of textures
// and rectangles with SDL_RenderCopyF, both with the software renderer into a 1080 × 1920 surface.
// The "layers" runs put the game's kind of backdrop under the sprites: a translucent picture over the
// whole screen and wide, mostly transparent ranges reaching past its edges. Prints the ratios, and how
// far the two last frames differ, so that a faster frame is known to show the same picture.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/recording_platform.h"
#include "bare_sdl_draws.h"
#include "platform/engine/engine.h"
#include "platform/media/camera.h"
#include "platform/media/display.h"
#include "platform/media/image.h"
#include "platform/media/internal/image_surface.h"
#include "platform/media/media.h"
#include "platform/media/sprite_renderer.h"
#include "render_scene.h"

namespace {

using namespace quibo;

// The last frame each run drew, by run name, to compare the engine's picture with the bare loop's.
std::map<std::string, std::shared_ptr<Image>>& lastFrames() {
  static std::map<std::string, std::shared_ptr<Image>> frames;
  return frames;
}

std::string runName(const benchmark::State& state) {
  return std::to_string(state.range(0)) + (state.range(1) ? " sprites + layers" : " sprites");
}

void engineFrames(benchmark::State& state) {
  const auto images = pictures();
  RecordingPlatform recording = makeRecordingPlatform();  // the renderer's textures and fonts live there
  Engine engine;
  MediaConfig config;
  config.headless = true;
  config.width = kWidth;
  config.height = kHeight;
  std::string error;
  auto media = Media::create(engine, config, error);
  if (!media) {
    state.SkipWithError(error.c_str());
    return;
  }
  GameObject& cameraObject = engine.createObject("Camera");
  cameraObject.addComponent<Camera>().orthographicSize = kOrthographicSize;
  for (const Item& item : items(static_cast<int>(state.range(0)), state.range(1) != 0)) {
    GameObject& o = engine.createObject("Sprite");
    o.setPosition(item.position);
    o.addComponent<SpriteRenderer>(Sprite(images[static_cast<std::size_t>(item.image)]), item.tint, item.order);
  }
  engine.runFrame(1.0f / 60.0f);  // textures made
  for (auto _ : state) engine.runFrame(1.0f / 60.0f);
  lastFrames()["engine " + runName(state)] = media->display().readPixels();
  media.reset();
}

void bareFrames(benchmark::State& state) {
  const auto images = pictures();
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  std::vector<SDL_Texture*> textures;
  for (const auto& image : images) {
    textures.push_back(SDL_CreateTextureFromSurface(renderer, surfaceOf(*image).get()));
    SDL_SetTextureBlendMode(textures.back(), SDL_BLENDMODE_BLEND);
  }
  // The same list the engine draws: sorted by order, the same rectangles.
  const std::vector<BareDraw> draws = bareDraws(items(static_cast<int>(state.range(0)), state.range(1) != 0), images, textures);
  for (auto _ : state) drawBareFrame(renderer, draws);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kWidth * 4);
  lastFrames()["bare " + runName(state)] = Image::fromRgba("bare", kWidth, kHeight, std::move(pixels));
  for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

// Arguments: sprites, and whether the backdrop layers are under them.
BENCHMARK(engineFrames)->Name("engine")->ArgsProduct({{100, 1000, 5000}, {0, 1}})->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(bareFrames)->Name("bare_sdl")->ArgsProduct({{100, 1000, 5000}, {0, 1}})->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The largest difference of any channel of any pixel between two pictures of the same size.
int largestDifference(const Image& a, const Image& b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      for (int shift = 0; shift < 32; shift += 8)
        largest = std::max(largest, std::abs(static_cast<int>((a.pixelRgba(x, y) >> shift) & 0xffu) -
                                             static_cast<int>((b.pixelRgba(x, y) >> shift) & 0xffu)));
  return largest;
}

// Keeps each run's time per iteration so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        seconds[run.benchmark_name().substr(0, run.benchmark_name().find("/min_time"))] =
            run.real_accumulated_time / static_cast<double>(run.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nengine frame / bare SDL loop (aim: at most 1.10); largest channel difference of their last frames\n");
  for (const char* n : {"100", "1000", "5000"})
    for (const char* layers : {"0", "1"}) {
      const std::string args = std::string(n) + "/" + layers;
      const auto ours = reporter.seconds.find("engine/" + args);
      const auto bare = reporter.seconds.find("bare_sdl/" + args);
      if (ours == reporter.seconds.end() || bare == reporter.seconds.end() || bare->second <= 0.0) continue;
      const std::string name = std::string(n) + (layers[0] == '1' ? " sprites + layers" : " sprites");
      const auto& ourFrame = lastFrames()["engine " + name];
      const auto& bareFrame = lastFrames()["bare " + name];
      const int difference = ourFrame && bareFrame ? largestDifference(*ourFrame, *bareFrame) : -1;
      std::printf("  %-22s %.3f ms vs %.3f ms  ratio %.3f  difference %d\n", name.c_str(), ours->second * 1e3, bare->second * 1e3,
                  ours->second / bare->second, difference);
    }
  benchmark::Shutdown();
  return 0;
}
