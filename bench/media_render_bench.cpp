// Frame cost of N sprites drawn by the engine's renderer (a whole frame: the walk over the scene, the
// sort by order, transforms, tints) against a bare SDL loop that draws the identical list of textures
// and rectangles, both with the software renderer into a 1080 × 1920 surface. Prints the ratios.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/media/camera.h"
#include "platform/media/image.h"
#include "platform/media/media.h"
#include "platform/media/sprite_renderer.h"

namespace {

using namespace quibo;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr float kOrthographicSize = 9.6f;  // 100 screen pixels per world unit

struct Item {
  int image;
  Vec2 position;
  Color tint;
  int order;
};

std::vector<std::shared_ptr<Image>> pictures() {
  std::vector<std::shared_ptr<Image>> images;
  for (int k = 0; k < 8; ++k) {
    const int size = 32 + 8 * k;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size * 4), 255);
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = static_cast<std::uint8_t>(128 + (i / 4) % 128);
    images.push_back(Image::fromRgba("bench" + std::to_string(k), size, size, px));
  }
  return images;
}

std::vector<Item> items(int count) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(-5.0f, 5.0f), y(-9.0f, 9.0f), c(0.3f, 1.0f);
  std::vector<Item> out;
  for (int i = 0; i < count; ++i)
    out.push_back({i % 8, {x(random), y(random)}, {c(random), c(random), c(random), 1.0f}, static_cast<int>(random() % 5)});
  return out;
}

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void engineFrames(benchmark::State& state) {
  const auto images = pictures();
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
  for (const Item& item : items(static_cast<int>(state.range(0)))) {
    GameObject& o = engine.createObject("Sprite");
    o.setPosition(item.position);
    o.addComponent<SpriteRenderer>(Sprite(images[static_cast<std::size_t>(item.image)]), item.tint, item.order);
  }
  engine.runFrame(1.0f / 60.0f);  // textures made
  for (auto _ : state) engine.runFrame(1.0f / 60.0f);
  media.reset();
}

void bareFrames(benchmark::State& state) {
  const auto images = pictures();
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  std::vector<SDL_Texture*> textures;
  for (const auto& image : images) {
    textures.push_back(SDL_CreateTextureFromSurface(renderer, image->surface()));
    SDL_SetTextureBlendMode(textures.back(), SDL_BLENDMODE_BLEND);
  }
  // The same list the engine draws: sorted by order, the same rectangles.
  struct Draw {
    SDL_Texture* texture;
    SDL_Rect source;
    SDL_FRect target;
    Color tint;
  };
  auto list = items(static_cast<int>(state.range(0)));
  std::stable_sort(list.begin(), list.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
  const float k = static_cast<float>(kHeight) / (2.0f * kOrthographicSize);
  std::vector<Draw> draws;
  for (const Item& item : list) {
    const auto& image = images[static_cast<std::size_t>(item.image)];
    const float w = static_cast<float>(image->width()) / 100.0f * k;
    const float h = static_cast<float>(image->height()) / 100.0f * k;
    const float px = item.position.x * k + kWidth * 0.5f;
    const float py = kHeight * 0.5f - item.position.y * k;
    draws.push_back({textures[static_cast<std::size_t>(item.image)], {0, 0, image->width(), image->height()},
                     {px - w * 0.5f, py - h * 0.5f, w, h}, item.tint});
  }
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 48, 77, 120, 255);
    SDL_RenderClear(renderer);
    for (const Draw& d : draws) {
      SDL_SetTextureColorMod(d.texture, channel(d.tint.r), channel(d.tint.g), channel(d.tint.b));
      SDL_SetTextureAlphaMod(d.texture, channel(d.tint.a));
      SDL_RenderCopyF(renderer, d.texture, &d.source, &d.target);
    }
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

BENCHMARK(engineFrames)->Name("engine")->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(bareFrames)->Name("bare_sdl")->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(0.5);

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
  std::printf("\nengine frame / bare SDL loop (aim: at most 1.10)\n");
  for (const char* n : {"100", "1000", "5000"}) {
    const auto ours = reporter.seconds.find(std::string("engine/") + n);
    const auto bare = reporter.seconds.find(std::string("bare_sdl/") + n);
    if (ours == reporter.seconds.end() || bare == reporter.seconds.end() || bare->second <= 0.0) continue;
    std::printf("  %5s sprites: %.3f ms vs %.3f ms  ratio %.3f\n", n, ours->second * 1e3, bare->second * 1e3, ours->second / bare->second);
  }
  benchmark::Shutdown();
  return 0;
}
