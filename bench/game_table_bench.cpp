// One table of the game's cost figures, each measured in the same run beside its reference:
//   1. a run's frame (frame tick, physics, drawing with the software renderer at 1080 × 1920) against a
//      bare SDL loop replaying, on a software renderer of the same kind, exactly the SDL drawing calls
//      that the game's renderer made in those very frames: the same textures (its prepared pieces and
//      still layer included), rectangles, tints and blend modes;
//   2. the main scene's first load in a fresh process, at the end of a boot paced at 60 Hz on cached
//      skins, and the frame after it (drawn at 540 × 960), then the slowest of its warm reloads, each
//      against a 60 Hz frame;
//   3. the service hub's start-up, which builds the skin library from the whole bundled catalogue, against
//      decoding the same files with IMG_Load in a bare loop (each sample in a fresh process, since the
//      texture cache decodes a file once per process);
//   4. the headless simulation: the engine's own physics (an engine with nothing but its physics system)
//      replaying the motions of a run's colliders (made, moved and removed as in the game's frames)
//      against a bare replay of the same motions doing the same work by the plainest means: the
//      dynamic bodies in a bare Box2D world stepped as the game steps it, every other collider a plain
//      box, their touches found each step by testing every dynamic body's bounds against every box's
//      and then the two shapes (bench/bare_box2d.h, bench/game_physics_replay.h); the run's whole
//      frame without drawing is printed beside it;
//   5. the peak resident memory (VmHWM) of a run, in a fresh process, against what such a run must hold:
//      the textures it decoded, the font files it opened and its decoded sounds, one screen of pixels,
//      and its mapped files (the program and its libraries) as resident at the end;
//   6. the peak memory of the first menu in Japanese against the same menu in English, fresh processes.
// Prints one markdown table. Options: --frames N (frames timed per round, default 300), --rounds N
// (default 3), --skin-samples N (default 7). Every figure is the median over rounds or samples.
//
// The draws of item 1 are taken at the SDL boundary: this program defines the SDL drawing entry points
// it needs, records each call while a capture is on and forwards it to SDL (found with RTLD_NEXT). The
// game's own code calls them through these definitions; SDL and the other libraries keep calling their
// own. Textures the capturing game frees stay alive until the replay is over. The figure is marked when
// the two games' frames differ or when the replay leaves other pixels than the game's own drawing did.
#include <SDL.h>
#include <SDL_image.h>
#include <box2d/box2d.h>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/recording_platform.h"
#include "bare_box2d.h"
#include "game_physics_replay.h"
#include "boot/sprite_catalogue.h"
#include "gameplay/run_bot.h"
#include "gameplay/run_start.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/io/app_paths.h"
#include "platform/io/files.h"
#include "platform/io/json.h"
#include "platform/io/preference_store.h"
#include "platform/media/audio.h"
#include "platform/media/display.h"
#include "platform/media/internal/font_library.h"
#include "platform/media/internal/label_cache.h"
#include "platform/media/internal/renderer_image_cache.h"
#include "platform/media/media.h"
#include "platform/media/physics.h"
#include "platform/media/render_system.h"
#include "platform/media/text_layout.h"
#include "platform/media/texture_cache.h"
#include "platform/platform_context.h"
#include "scenes/game_scenes.h"
#include "services/sound_manager.h"
#include "state/playing.h"

extern char** environ;

namespace {

using namespace quibo;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 120;  // from the scene's first frame into the run
constexpr double kFrameMs = 1000.0 / 60.0;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}

// ---- The SDL boundary: recorded draws, and the real entry points ----

struct Draw {
  enum class Kind { Copy, CopyEx, Fill } kind = Kind::Copy;
  SDL_Texture* texture = nullptr;
  std::optional<SDL_Rect> source;
  std::optional<SDL_FRect> target;
  double angle = 0.0;
  std::optional<SDL_FPoint> centre;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  SDL_Color colour{255, 255, 255, 255};  // texture colour and alpha mod, or the fill's draw colour
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

struct FrameDraws {
  std::optional<SDL_Color> clear;  // a frame whose still layer covers the screen is not cleared
  std::vector<Draw> draws;
};

struct Capture {
  bool recording = false;        // draws go into `frames.back()`
  bool keepTextures = false;     // SDL_DestroyTexture is deferred to releaseTextures()
  std::vector<FrameDraws> frames;
  std::vector<SDL_Texture*> deferred;
};

Capture& capture() {
  static Capture c;
  return c;
}

template <typename F>
F realSdl(const char* name) {
  void* symbol = dlsym(RTLD_NEXT, name);
  if (!symbol) {
    std::fprintf(stderr, "SDL entry point %s not found\n", name);
    std::abort();
  }
  return reinterpret_cast<F>(symbol);
}

struct RealSdl {
  decltype(&SDL_RenderClear) renderClear = realSdl<decltype(&SDL_RenderClear)>("SDL_RenderClear");
  decltype(&SDL_RenderCopy) renderCopy = realSdl<decltype(&SDL_RenderCopy)>("SDL_RenderCopy");
  decltype(&SDL_RenderCopyF) renderCopyF = realSdl<decltype(&SDL_RenderCopyF)>("SDL_RenderCopyF");
  decltype(&SDL_RenderCopyExF) renderCopyExF = realSdl<decltype(&SDL_RenderCopyExF)>("SDL_RenderCopyExF");
  decltype(&SDL_RenderFillRectF) renderFillRectF = realSdl<decltype(&SDL_RenderFillRectF)>("SDL_RenderFillRectF");
  decltype(&SDL_DestroyTexture) destroyTexture = realSdl<decltype(&SDL_DestroyTexture)>("SDL_DestroyTexture");
};

const RealSdl& real() {
  static const RealSdl functions;
  return functions;
}

void recordTextureDraw(Draw draw) {
  SDL_GetTextureColorMod(draw.texture, &draw.colour.r, &draw.colour.g, &draw.colour.b);
  SDL_GetTextureAlphaMod(draw.texture, &draw.colour.a);
  SDL_GetTextureBlendMode(draw.texture, &draw.blend);
  capture().frames.back().draws.push_back(draw);
}

template <typename T>
std::optional<T> optionalOf(const T* value) {
  return value ? std::optional<T>(*value) : std::nullopt;
}

void releaseTextures() {
  for (SDL_Texture* texture : capture().deferred) real().destroyTexture(texture);
  capture().deferred.clear();
}

/// Draws one recorded frame through the real SDL calls alone.
void replay(SDL_Renderer* renderer, const FrameDraws& frame) {
  const RealSdl& sdl = real();
  if (frame.clear) {
    SDL_SetRenderDrawColor(renderer, frame.clear->r, frame.clear->g, frame.clear->b, frame.clear->a);
    sdl.renderClear(renderer);
  }
  for (const Draw& d : frame.draws) {
    const SDL_Rect* source = d.source ? &*d.source : nullptr;
    const SDL_FRect* target = d.target ? &*d.target : nullptr;
    if (d.kind == Draw::Kind::Fill) {
      SDL_SetRenderDrawColor(renderer, d.colour.r, d.colour.g, d.colour.b, d.colour.a);
      SDL_SetRenderDrawBlendMode(renderer, d.blend);
      sdl.renderFillRectF(renderer, target);
      continue;
    }
    SDL_SetTextureColorMod(d.texture, d.colour.r, d.colour.g, d.colour.b);
    SDL_SetTextureAlphaMod(d.texture, d.colour.a);
    SDL_SetTextureBlendMode(d.texture, d.blend);
    if (d.kind == Draw::Kind::Copy) sdl.renderCopyF(renderer, d.texture, source, target);
    else sdl.renderCopyExF(renderer, d.texture, source, target, d.angle, d.centre ? &*d.centre : nullptr, d.flip);
  }
  SDL_RenderPresent(renderer);
}

}  // namespace

// The game's calls of these SDL functions land here (see the top of the file).
int SDL_RenderClear(SDL_Renderer* renderer) {
  if (capture().recording) {
    FrameDraws& frame = capture().frames.back();
    frame.clear.emplace();
    SDL_GetRenderDrawColor(renderer, &frame.clear->r, &frame.clear->g, &frame.clear->b, &frame.clear->a);
    frame.draws.clear();  // a frame clears once, before its first draw
  }
  return real().renderClear(renderer);
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect* target) {
  if (capture().recording) {
    std::optional<SDL_FRect> to;
    if (target) to = SDL_FRect{static_cast<float>(target->x), static_cast<float>(target->y), static_cast<float>(target->w),
                               static_cast<float>(target->h)};
    recordTextureDraw({Draw::Kind::Copy, texture, optionalOf(source), to, 0.0, std::nullopt, SDL_FLIP_NONE, {}, {}});
  }
  return real().renderCopy(renderer, texture, source, target);
}

int SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect* target) {
  if (capture().recording)
    recordTextureDraw({Draw::Kind::Copy, texture, optionalOf(source), optionalOf(target), 0.0, std::nullopt, SDL_FLIP_NONE, {}, {}});
  return real().renderCopyF(renderer, texture, source, target);
}

int SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect* target, const double angle,
                      const SDL_FPoint* centre, const SDL_RendererFlip flip) {
  if (capture().recording)
    recordTextureDraw({Draw::Kind::CopyEx, texture, optionalOf(source), optionalOf(target), angle, optionalOf(centre), flip, {}, {}});
  return real().renderCopyExF(renderer, texture, source, target, angle, centre, flip);
}

int SDL_RenderFillRectF(SDL_Renderer* renderer, const SDL_FRect* rect) {
  if (capture().recording) {
    Draw draw{Draw::Kind::Fill, nullptr, std::nullopt, optionalOf(rect), 0.0, std::nullopt, SDL_FLIP_NONE, {}, {}};
    SDL_GetRenderDrawColor(renderer, &draw.colour.r, &draw.colour.g, &draw.colour.b, &draw.colour.a);
    SDL_GetRenderDrawBlendMode(renderer, &draw.blend);
    capture().frames.back().draws.push_back(draw);
  }
  return real().renderFillRectF(renderer, rect);
}

void SDL_DestroyTexture(SDL_Texture* texture) {
  if (capture().keepTextures && texture) capture().deferred.push_back(texture);
  else real().destroyTexture(texture);
}

namespace {

// ---- The game as a run leaves it: skins cached and listed, a run at level 2 played by the bot ----

std::filesystem::path contentDir() { return std::filesystem::path(QUIBO_SOURCE_DIR) / "content"; }

/// A data directory holding every bundled skin sprite, as the boot leaves the sprite cache.
std::filesystem::path makeDataDir(const std::filesystem::path& root, const std::string& name) {
  const std::filesystem::path dir = root / name;
  std::filesystem::create_directories(dir);
  for (const auto& entry : std::filesystem::directory_iterator(contentDir()))
    if (entry.path().extension() == ".png") std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
  return dir;
}

/// Lists the cached sprites of the packaged catalogue into Playing by kind, in catalogue order, as the
/// boot's counting step does.
void listCachedSkins() {
  const std::optional<JsonDocument> catalogue =
      JsonDocument::parse(readTextFile(platform().paths().assetsDir / kCatalogueAsset).value_or(""));
  int counts[5] = {};
  NameList* lists[5] = {&Playing::spriteBodyName(), &Playing::spriteEyeName(), &Playing::spriteMouthName(),
                        &Playing::spriteBrick0Name(), &Playing::spriteBrick1Name()};
  if (catalogue && catalogue->root().isObject()) {
    for (const JsonMember& entry : catalogue->root().members()) {
      const std::optional<std::string> fileName = spriteFileName(entry.key);
      const std::optional<SpriteKind> kind = spriteKindOf(entry.value.member("TYP").text());
      if (!fileName || !kind || !std::filesystem::exists(platform().paths().dataDir / *fileName)) continue;
      const auto k = static_cast<std::size_t>(*kind);
      if (static_cast<std::size_t>(counts[k]) >= lists[k]->size()) continue;
      (*lists[k])[static_cast<std::size_t>(counts[k]++)] = std::string(entry.key);
    }
  }
  Playing::spriteBodyCount(counts[0]);
  Playing::spriteEyeCount(counts[1]);
  Playing::spriteMouthCount(counts[2]);
  Playing::spriteBrick0Count(counts[3]);
  Playing::spriteBrick1Count(counts[4]);
}

std::uint64_t statusBytes(const std::string& field);
std::uint64_t peakResidentBytes() { return statusBytes("VmHWM:"); }
/// The same starting state for every game of the process: a fresh platform with an empty in-memory
/// store and its worker on a thread of its own, the skins of `dataDir` listed, the generator seeded.
// A headless renderer of width x height for `engine`; a machine that cannot make one ends the benchmark.
std::unique_ptr<Media> headlessMedia(Engine& engine, int width, int height) {
  MediaConfig config;
  config.headless = true;
  config.width = width;
  config.height = height;
  std::string error;
  std::unique_ptr<Media> media = Media::create(engine, config, error);
  if (!media) {
    std::fprintf(stderr, "no renderer: %s\n", error.c_str());
    std::exit(1);
  }
  return media;
}

RecordingPlatform freshPlatform(const std::filesystem::path& dataDir, SystemLanguage language = SystemLanguage::English) {
  RecordingPlatform made = makeRecordingPlatform({.dataDir = dataDir, .assetsDir = defaultAssetsDir(), .contentBase = {}, .language = language, .preferencesInMemory = true, .services = {},
                                                  .ioMode = IoWorker::Mode::Thread});  // as the game's own platform
  listCachedSkins();
  platform().random().seed(7);
  return made;
}

/// A headless game at phone resolution, kWarmUpFrames into a run played by the bot. Two games built
/// from the same data directory play the same frames.
struct Game {
  RecordingPlatform recording;
  Engine engine;
  RunBot bot;
  std::unique_ptr<Media> media;

  Game(const std::filesystem::path& dataDir, bool drawing) : recording(freshPlatform(dataDir)) {
    engine.addSystem(bot);
    media = headlessMedia(engine, 1080, 1920);
    if (!drawing) engine.removeSystem(media->renderer());
    registerGameScenes(engine);
    Playing::runningLevelPLAY(2);
    startRunDirectly(engine, true);
    for (int i = 0; i < kWarmUpFrames; ++i) engine.runFrame(kFrame);
  }
  ~Game() { media.reset(); }
};

struct Options {
  int frames = 300;
  int rounds = 3;
  int skinSamples = 7;
};

void writeResult(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

/// A field of /proc/self/status given in kB ("VmHWM:", "RssFile:", ...), in bytes; 0 when missing.
std::uint64_t statusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::strtoull(line.c_str() + field.size(), nullptr, 10) * 1024u;
  return 0;
}



// ---- 1. A run's frame against the bare draw of the same sprites ----

bool samePixels(const Image* a, const Image* b) {
  if (!a || !b || a->width() != b->width() || a->height() != b->height()) return false;
  return std::ranges::equal(a->rgba(), b->rgba());
}

struct FramePair {
  double oursMs = 0.0;
  double bareMs = 0.0;
  bool sameFrames = true;  // both games drew the same number of sprites in every frame
  bool samePicture = true;  // the replay of the last frame left the pixels the game's drawing did
  std::size_t drawsPerFrame = 0;
};

FramePair measureFrames(const std::filesystem::path& dataDir, const Options& options) {
  FramePair result;
  std::vector<double> ours, bare;
  std::vector<std::size_t> spritesOurs, spritesCaptured;
  for (int round = 0; round < options.rounds; ++round) {
    {
      Game game(dataDir, true);
      spritesOurs.clear();
      double total = 0.0;
      for (int i = 0; i < options.frames; ++i) {
        const auto start = Clock::now();
        game.engine.runFrame(kFrame);
        total += millisecondsSince(start);
        spritesOurs.push_back(game.media->renderer().spritesDrawn());
      }
      ours.push_back(total / options.frames);
    }
    {
      Game game(dataDir, true);
      capture().keepTextures = true;
      capture().frames.clear();
      spritesCaptured.clear();
      for (int i = 0; i < options.frames; ++i) {
        capture().frames.emplace_back();
        capture().recording = true;
        game.engine.runFrame(kFrame);
        capture().recording = false;
        spritesCaptured.push_back(game.media->renderer().spritesDrawn());
      }
      const auto drawn = game.media->display().readPixels();
      SDL_Renderer* renderer = game.media->display().renderer();
      const auto start = Clock::now();
      for (const FrameDraws& frame : capture().frames) replay(renderer, frame);
      bare.push_back(millisecondsSince(start) / options.frames);
      result.samePicture = result.samePicture && samePixels(drawn.get(), game.media->display().readPixels().get());
      std::size_t draws = 0;
      for (const FrameDraws& frame : capture().frames) draws += frame.draws.size();
      result.drawsPerFrame = draws / static_cast<std::size_t>(options.frames);
      capture().frames.clear();
      capture().keepTextures = false;
      releaseTextures();
    }
    result.sameFrames = result.sameFrames && spritesOurs == spritesCaptured;
  }
  result.oursMs = median(ours);
  result.bareMs = median(bare);
  return result;
}

// ---- 2. Loads of the main scene ----

/// The slowest warm reload for a run: the old scene goes, the new one is built, and its first frame
/// runs the controller's start-up and draws.
double measureReload(const std::filesystem::path& dataDir, const Options& options) {
  Game game(dataDir, true);
  double slowest = 0.0;
  for (int i = 0; i < 20 * options.rounds; ++i) {
    const auto start = Clock::now();
    Playing::mainState(GAME_STATE::GAME_PLAY);
    Playing::boolStart(false);
    game.engine.loadSceneNow("Main");
    game.engine.runFrame(kFrame);
    slowest = std::max(slowest, millisecondsSince(start));
  }
  return slowest;
}

/// A headless game with drawing at the game's own headless size, nothing loaded yet.
struct BareStart {
  RecordingPlatform recording;
  Engine engine;
  std::unique_ptr<Media> media;
  BareStart(const std::filesystem::path& dataDir, SystemLanguage language) : recording(freshPlatform(dataDir, language)) {
    media = headlessMedia(engine, 540, 960);
    registerGameScenes(engine);
  }
  ~BareStart() { media.reset(); }
};

/// Advances the platform (downloads, the worker's completions) once a frame, as the session does.
struct PlatformPump : EngineSystem {
  void pumpEvents(Engine& engine) override { platform().update(engine.time().unscaledDeltaTime()); }
};

/// Child: the boot scene on the cached skins, paced at 60 Hz as a window is, up to the main scene:
/// the frame that ends with the main scene's first load, and the main scene's first frame; writes
/// "loadMs nextMs" (0 0 when the main scene never came).
int firstLoadSample(const std::filesystem::path& dataDir, const std::string& out) {
  BareStart game(dataDir, SystemLanguage::English);
  PlatformPump pump;
  game.engine.addSystem(pump);
  game.engine.loadSceneNow("Boot");
  double loadMs = 0.0, nextMs = 0.0;
  for (int frame = 0; frame < 60 * 10; ++frame) {
    const auto start = Clock::now();
    game.engine.runFrame(kFrame);
    if (game.engine.sceneName() == "Main") {
      loadMs = millisecondsSince(start);
      const auto next = Clock::now();
      game.engine.runFrame(kFrame);
      nextMs = millisecondsSince(next);
      break;
    }
    std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
  }
  game.engine.removeSystem(pump);
  std::ostringstream text;
  text << loadMs << ' ' << nextMs;
  writeResult(out, text.str());
  return 0;
}

/// Child: labels in `language` in a fresh process whose fonts are open (one label drawn): 60 texts not
/// drawn before at that size, then the first text at each of 20 sizes not used before; writes
/// "newTextMedian newTextMax newSizeMedian newSizeMax" in ms.
int labelSample(const std::filesystem::path& dataDir, SystemLanguage language, const std::string& out) {
  BareStart game(dataDir, language);
  const std::string words = language == SystemLanguage::Japanese ? "レベル スコア" : "Level Score";
  constexpr int kSize = 40;
  renderText(words, "", kSize, false, LineAlign::Center);
  const auto timed = [&](const std::string& text, int size) {
    const auto start = Clock::now();
    renderText(text, "", size, false, LineAlign::Center);
    return millisecondsSince(start);
  };
  std::vector<double> newText, newSize;
  for (int i = 0; i < 60; ++i) newText.push_back(timed(words + " " + std::to_string(1000 + i), kSize));
  for (int size = kSize + 1; size <= kSize + 20; ++size) newSize.push_back(timed(words + " " + std::to_string(size), size));
  std::ostringstream text;
  text << median(newText) << ' ' << *std::max_element(newText.begin(), newText.end()) << ' ' << median(newSize) << ' '
       << *std::max_element(newSize.begin(), newSize.end());
  writeResult(out, text.str());
  return 0;
}

// ---- 4. The simulation against a bare replay of the same colliders ----

struct SimulationPair {
  double frameMs = 0.0;    // the game's whole frame without drawing
  double physicsMs = 0.0;  // the engine's physics replaying the frames' colliders
  double bareMs = 0.0;     // the bare replay of the same colliders
  std::size_t bodies = 0;
};

SimulationPair measureSimulation(const std::filesystem::path& dataDir, const Options& options) {
  SimulationPair result;
  std::vector<double> frame, physics, bare;
  for (int round = 0; round < options.rounds; ++round) {
    Game game(dataDir, false);
    // The game's frames, keeping every collider's place after each (outside the timing) for the two
    // replays: the same bodies, made, moved and removed as in the game.
    std::vector<std::vector<bench::ColliderPlace>> frames;
    frames.push_back(bench::colliderPlaces(game.engine));
    double total = 0.0;
    for (int i = 0; i < options.frames; ++i) {
      const auto start = Clock::now();
      game.engine.runFrame(kFrame);
      total += millisecondsSince(start);
      frames.push_back(bench::colliderPlaces(game.engine));
    }
    frame.push_back(total / options.frames);

    bench::GamePhysicsReplay ours;
    ours.frame(frames.front(), 0.0f);
    auto start = Clock::now();
    for (std::size_t f = 1; f < frames.size(); ++f) ours.frame(frames[f], kFrame);
    physics.push_back(millisecondsSince(start) / options.frames);

    // The same fixed steps per frame as the engine takes: 0.02 s of a 1/60 s frame.
    bench::BodyReplay reference;
    reference.frame(frames.front(), 0, 0.02f);
    std::size_t bodies = 0;
    start = Clock::now();
    double accumulator = 0.0;
    for (std::size_t f = 1; f < frames.size(); ++f) {
      accumulator += kFrame;
      int steps = 0;
      while (accumulator >= 0.02) {
        accumulator -= 0.02;
        ++steps;
      }
      reference.frame(frames[f], steps, 0.02f);
      bodies += frames[f].size();
    }
    bare.push_back(millisecondsSince(start) / options.frames);
    result.bodies = bodies / static_cast<std::size_t>(options.frames);
  }
  result.frameMs = median(frame);
  result.physicsMs = median(physics);
  result.bareMs = median(bare);
  return result;
}

// ---- Samples in fresh processes (3 and 5) ----

/// Runs this program again with `arguments` and returns what it wrote to the file named last.
std::optional<std::string> runChild(const std::filesystem::path& out, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "/proc/self/exe");
  arguments.push_back(out.string());
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return std::nullopt;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return readTextFile(out);
}


std::vector<std::filesystem::path> skinFiles(const std::filesystem::path& dataDir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir))
    if (entry.path().extension() == ".png") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

/// Child: the skin library's build by the hub's start-up, and IMG_Load of the same files in a bare
/// loop, in the order given; writes "hubMs bareMs sprites".
int skinSample(const std::filesystem::path& dataDir, bool bareFirst, const std::string& out) {
  const RecordingPlatform recording = freshPlatform(dataDir);
  IMG_Init(IMG_INIT_PNG);
  // Both sides find libpng ready: one packaged picture decoded, which neither side loads.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(platform().paths().assetsDir)) {
    if (entry.path().extension() != ".png") continue;
    if (SDL_Surface* warm = IMG_Load(entry.path().string().c_str())) SDL_FreeSurface(warm);
    break;
  }
  const std::vector<std::filesystem::path> files = skinFiles(dataDir);
  double hubMs = 0.0, bareMs = 0.0;
  std::size_t sprites = 0;
  const auto bareLoop = [&] {
    const auto start = Clock::now();
    for (const auto& file : files)
      if (SDL_Surface* surface = IMG_Load(file.string().c_str())) SDL_FreeSurface(surface);
    bareMs = millisecondsSince(start);
  };
  const auto hubStart = [&] {
    Engine engine;
    SoundManager& hub = engine.createObject("SoundManager").addComponent<SoundManager>();
    const auto start = Clock::now();
    hub.started();
    hubMs = millisecondsSince(start);
    sprites = hub.ListBodySprite.size() + hub.ListEyeSprite.size() + hub.ListMouthSprite.size() + hub.ListBrick0Sprite.size() +
              hub.ListBrick1Sprite.size();
  };
  if (bareFirst) bareLoop();
  hubStart();
  if (!bareFirst) bareLoop();
  std::ostringstream text;
  text << hubMs << ' ' << bareMs << ' ' << sprites << ' ' << files.size();
  writeResult(out, text.str());
  return 0;
}

struct Decoded {
  std::uint64_t bytes = 0;
  std::int64_t files = 0;
};

/// The decoded pictures held by the texture cache: every PNG under the assets and data directories
/// that the cache holds, at 4 bytes a pixel.
Decoded decodedTextures() {
  Decoded decoded;
  for (const std::filesystem::path& root : {platform().paths().assetsDir, platform().paths().dataDir}) {
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error); !error && it != std::filesystem::end(it); it.increment(error)) {
      if (it->path().extension() != ".png" || !platform().textures().contains(it->path())) continue;
      const auto image = platform().textures().load(it->path());
      decoded.bytes += static_cast<std::uint64_t>(image->width()) * static_cast<std::uint64_t>(image->height()) * 4u;
      ++decoded.files;
    }
  }
  return decoded;
}

/// Child: the first menu in `language` for 120 frames; writes its peak resident bytes.
int menuMemorySample(const std::filesystem::path& dataDir, SystemLanguage language, const std::string& out) {
  BareStart game(dataDir, language);
  game.engine.loadSceneNow("Main");
  for (int i = 0; i < 120; ++i) game.engine.runFrame(kFrame);
  writeResult(out, std::to_string(peakResidentBytes()));
  return 0;
}

/// Child: a run of `frames` frames with drawing; writes "peakBytes decodedBytes filesCounted
/// filesDecoded fontBytes soundBytes mappedBytes anonymousBytes preparedBytes screenBytes
/// stillLayerBytes labelBytes" (filesCounted and filesDecoded differ when the cache holds a file
/// from elsewhere).
int memorySample(const std::filesystem::path& dataDir, int frames, const std::string& out) {
  Game game(dataDir, true);
  for (int i = 0; i < frames; ++i) game.engine.runFrame(kFrame);
  const std::uint64_t peak = peakResidentBytes();
  // Where the resident memory is at the end, before decodedTextures() decodes anything more.
  const std::uint64_t mapped = statusBytes("RssFile:"), anonymous = statusBytes("RssAnon:");
  const std::uint64_t prepared = game.media->display().images().preparedBytes();
  const std::uint64_t screen = std::uint64_t{1080} * 1920 * 4;
  const std::uint64_t still = game.media->renderer().stillLayerBytes();
  const std::uint64_t labels = platform().fonts().labels().bytes();
  const Decoded decoded = decodedTextures();
  std::ostringstream text;
  text << peak << ' ' << decoded.bytes << ' ' << decoded.files << ' ' << platform().textures().decodeCount() << ' '
       << platform().fonts().openFileBytes() << ' ' << platform().sounds().decodedBytes() << ' ' << mapped << ' ' << anonymous << ' '
       << prepared << ' ' << screen << ' ' << still << ' ' << labels;
  writeResult(out, text.str());
  return 0;
}

struct SkinPair {
  double hubMs = 0.0;
  double bareMs = 0.0;
  int sprites = 0;
  int files = 0;
};

std::optional<SkinPair> measureSkins(const std::filesystem::path& root, const std::filesystem::path& dataDir, const Options& options) {
  std::vector<double> hub, bare;
  SkinPair result;
  for (int i = 0; i < options.skinSamples; ++i) {
    const auto text = runChild(root / "skin.txt", {"--skin-sample", dataDir.string(), i % 2 ? "bare-first" : "hub-first"});
    if (!text) return std::nullopt;
    std::istringstream in(*text);
    double h = 0.0, b = 0.0;
    in >> h >> b >> result.sprites >> result.files;
    hub.push_back(h);
    bare.push_back(b);
  }
  result.hubMs = median(hub);
  result.bareMs = median(bare);
  return result;
}

// ---- The table ----

struct Row {
  std::string figure, ours, reference, ratio, aim, met;
};

std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

std::string ratioOf(double ours, double reference) { return reference > 0.0 ? format("%.2f", ours / reference) : "n/a"; }

void printTable(const std::vector<Row>& rows) {
  std::printf("| figure | ours | reference | ratio | aim | met? |\n|---|---|---|---|---|---|\n");
  for (const Row& r : rows)
    std::printf("| %s | %s | %s | %s | %s | %s |\n", r.figure.c_str(), r.ours.c_str(), r.reference.c_str(), r.ratio.c_str(), r.aim.c_str(),
                r.met.c_str());
}

std::optional<int> intOption(int argc, char** argv, const std::string& name) {
  for (int i = 1; i + 1 < argc; ++i)
    if (argv[i] == name) return std::atoi(argv[i + 1]);
  return std::nullopt;
}

int table(const Options& options) {
  char pattern[] = "/tmp/quibo-bench-XXXXXX";
  if (!mkdtemp(pattern)) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path root = pattern;
  const std::filesystem::path dataDir = makeDataDir(root, "data");
  std::vector<Row> rows;

  std::fprintf(stderr, "frames...\n");
  const FramePair frames = measureFrames(dataDir, options);
  rows.push_back({"run frame with drawing, 1080×1920 software (ms)" + std::string(frames.sameFrames ? "" : " [the games' frames differed]") +
                      std::string(frames.samePicture ? "" : " [the replay drew other pixels]"),
                  format("%.3f", frames.oursMs),
                  format("%.3f", frames.bareMs) + " bare SDL replaying the renderer's " + std::to_string(frames.drawsPerFrame) + " calls/frame",
                  ratioOf(frames.oursMs, frames.bareMs), "≤ 1.10",
                  !frames.sameFrames || !frames.samePicture ? "not comparable" : frames.oursMs <= 1.10 * frames.bareMs ? "yes" : "no"});

  std::fprintf(stderr, "main scene loads...\n");
  if (const auto first = runChild(root / "first.txt", {"--first-load-sample", dataDir.string()})) {
    std::istringstream in(*first);
    double loadMs = 0.0, nextMs = 0.0;
    in >> loadMs >> nextMs;
    rows.push_back({"boot at 60 Hz, cached skins: the frame that loads the main scene, 540×960 (ms)", format("%.1f", loadMs),
                    format("%.1f", kFrameMs) + " a 60 Hz frame", ratioOf(loadMs, kFrameMs), "≤ 1.00", loadMs > 0.0 && loadMs <= kFrameMs ? "yes" : "no"});
    rows.push_back({"the main scene's first frame after it (ms)", format("%.1f", nextMs), format("%.1f", kFrameMs) + " a 60 Hz frame",
                    ratioOf(nextMs, kFrameMs), "≤ 1.00", nextMs > 0.0 && nextMs <= kFrameMs ? "yes" : "no"});
  } else {
    rows.push_back({"main scene, first load with its first frame (ms)", "sample failed", "", "", "—", "—"});
  }
  const double reload = measureReload(dataDir, options);
  rows.push_back({"main scene, slowest warm reload with its first frame, 1080×1920 (ms)", format("%.2f", reload),
                  format("%.1f", kFrameMs) + " a 60 Hz frame", ratioOf(reload, kFrameMs), "≤ 1.00", reload <= kFrameMs ? "yes" : "no"});

  std::fprintf(stderr, "skin library...\n");
  if (const auto skins = measureSkins(root, dataDir, options)) {
    rows.push_back({"skin library, whole catalogue, cold (ms, " + std::to_string(skins->sprites) + " sprites)",
                    format("%.2f", skins->hubMs), format("%.2f", skins->bareMs) + " IMG_Load of " + std::to_string(skins->files) + " files",
                    ratioOf(skins->hubMs, skins->bareMs), "—", "—"});
  } else {
    rows.push_back({"skin library, whole catalogue, cold (ms)", "sample failed", "", "", "—", "—"});
  }

  std::fprintf(stderr, "simulation...\n");
  const SimulationPair simulation = measureSimulation(dataDir, options);
  rows.push_back({"headless simulation per frame: the engine's physics replaying a run's colliders (ms)",
                  format("%.4f", simulation.physicsMs),
                  format("%.4f", simulation.bareMs) + " bare Box2D (dynamic bodies) and plain boxes replaying the same " +
                      std::to_string(simulation.bodies) + " colliders' motions",
                  ratioOf(simulation.physicsMs, simulation.bareMs), "≤ 1.30",
                  simulation.physicsMs <= 1.3 * simulation.bareMs ? "yes" : "no"});
  rows.push_back({"the run's whole frame without drawing, whose colliders those are (ms)", format("%.4f", simulation.frameMs),
                  "—", "—", "—", "—"});

  std::fprintf(stderr, "memory...\n");
  std::string memoryNote;
  const auto memory = runChild(root / "memory.txt", {"--memory-sample", dataDir.string(), std::to_string(options.frames)});
  if (memory) {
    std::istringstream in(*memory);
    double peak = 0.0, decoded = 0.0, fonts = 0.0, sounds = 0.0, mapped = 0.0, anonymous = 0.0, prepared = 0.0, screen = 0.0, still = 0.0,
           labels = 0.0;
    long counted = 0, decodes = 0;
    in >> peak >> decoded >> counted >> decodes >> fonts >> sounds >> mapped >> anonymous >> prepared >> screen >> still >> labels;
    const auto mib = [](double bytes) { return format("%.1f", bytes / 1048576.0); };
    const double held = decoded + fonts + sounds + screen + mapped;
    memoryNote = "where a run's memory is at its end (MiB): mapped files (the program, its libraries) " + mib(mapped) + "; anonymous " +
                 mib(anonymous) + ": decoded pictures " + mib(decoded) + ", sounds " + mib(sounds) + ", the 1080×1920 screen " +
                 mib(screen) + ", its still layer " + mib(still) + ", prepared copies " + mib(prepared) + ", labels " + mib(labels) +
                 ", the rest (stacks, libraries' own, the allocator's free space) " +
                 mib(anonymous - decoded - sounds - screen - still - prepared - labels) + "; the peak's extras over the reference " +
                 mib(peak - held) + " (aim: at most half the reference, " + mib(0.5 * held) + ").";
    std::string reference = mib(held) + " = textures " + mib(decoded) + " (" + std::to_string(counted) + " files";
    if (counted != decodes) reference += " of " + std::to_string(decodes) + " decoded";
    reference += ") + fonts " + mib(fonts) + " + sounds " + mib(sounds) + " + screen " + mib(screen) + " + mapped " + mib(mapped);
    rows.push_back({"peak memory of a run, VmHWM (MiB)", mib(peak), reference, ratioOf(peak, held), "≤ 1.50", peak <= 1.5 * held ? "yes" : "no"});
  } else {
    rows.push_back({"peak memory of a run, VmHWM (MiB)", "sample failed", "", "", "—", "—"});
  }

  std::fprintf(stderr, "menu memory...\n");
  const auto japanese = runChild(root / "ja.txt", {"--menu-memory-sample", dataDir.string(), "Japanese"});
  const auto english = runChild(root / "en.txt", {"--menu-memory-sample", dataDir.string(), "English"});
  if (japanese && english) {
    const double ja = std::atof(japanese->c_str()) / 1048576.0, en = std::atof(english->c_str()) / 1048576.0;
    rows.push_back({"peak memory of the first menu in Japanese, VmHWM (MiB)", format("%.1f", ja), format("%.1f", en) + " in English",
                    ratioOf(ja, en), "≤ English + 10 MiB", ja <= en + 10.0 ? "yes" : "no"});
  } else {
    rows.push_back({"peak memory of the first menu in Japanese (MiB)", "sample failed", "", "", "—", "—"});
  }

  std::fprintf(stderr, "labels...\n");
  for (const SystemLanguage language : {SystemLanguage::English, SystemLanguage::Japanese}) {
    const std::string name = language == SystemLanguage::Japanese ? "Japanese" : "English";
    const auto text = runChild(root / "labels.txt", {"--label-sample", dataDir.string(), name});
    if (!text) {
      rows.push_back({"a new label in " + name + " (ms)", "sample failed", "", "", "—", "—"});
      continue;
    }
    std::istringstream in(*text);
    double textMedian = 0.0, textMax = 0.0, sizeMedian = 0.0, sizeMax = 0.0;
    in >> textMedian >> textMax >> sizeMedian >> sizeMax;
    rows.push_back({"a new label in " + name + ", size in use: median / max of 60 (ms)", format("%.2f", textMedian) + " / " + format("%.2f", textMax),
                    "1.0 the aim", ratioOf(textMax, 1.0), "≤ 1.00", textMax <= 1.0 ? "yes" : "no"});
    rows.push_back({"the first label in " + name + " at a new size: median / max of 20 (ms)", format("%.2f", sizeMedian) + " / " + format("%.2f", sizeMax),
                    "1.0 the aim", ratioOf(sizeMax, 1.0), "≤ 1.00", sizeMax <= 1.0 ? "yes" : "no"});
  }

  printTable(rows);
  if (!memoryNote.empty()) std::printf("\n%s\n", memoryNote.c_str());
  std::printf("\n%d frames × %d rounds per figure, medians; skin library: %d fresh processes.\n", options.frames, options.rounds,
              options.skinSamples);
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--skin-sample") return skinSample(argv[2], std::string(argv[3]) == "bare-first", argv[4]);
  if (argc == 4 && std::string(argv[1]) == "--first-load-sample") return firstLoadSample(argv[2], argv[3]);
  if (argc == 5 && std::string(argv[1]) == "--menu-memory-sample")
    return menuMemorySample(argv[2], std::string(argv[3]) == "Japanese" ? SystemLanguage::Japanese : SystemLanguage::English, argv[4]);
  if (argc == 5 && std::string(argv[1]) == "--label-sample")
    return labelSample(argv[2], std::string(argv[3]) == "Japanese" ? SystemLanguage::Japanese : SystemLanguage::English, argv[4]);
  if (argc == 5 && std::string(argv[1]) == "--memory-sample") return memorySample(argv[2], std::max(1, std::atoi(argv[3])), argv[4]);
  Options options;
  options.frames = std::max(1, intOption(argc, argv, "--frames").value_or(options.frames));
  options.rounds = std::max(1, intOption(argc, argv, "--rounds").value_or(options.rounds));
  options.skinSamples = std::max(1, intOption(argc, argv, "--skin-samples").value_or(options.skinSamples));
  return table(options);
}
