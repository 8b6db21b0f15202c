#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/monotonic_clock.h"
#include "platform/engine/random.h"
#include "platform/engine/wall_clock.h"
#include "platform/io/app_paths.h"
#include "platform/io/io_worker.h"
#include "platform/platform_capabilities.h"
#include "platform/services/platform_services.h"

namespace quibo {

class Device;
class FontLibrary;
class HttpClient;
class PreferenceStore;
class SoundLibrary;
class TextureCache;

/// Every process-wide piece of the platform the game runs on: its paths and content repository, the
/// calendar clock and the clock of work spread over frames, the random generator, the preference
/// store, HTTP, the device, the services and the resource caches (decoded pictures, fonts, sound
/// clips). A platform builder in src/app/ makes the
/// parts for its platform (desktop, headless, browser, recording doubles for tests); the context owns
/// them for the session. Members are built in the order they are declared, each from those before it,
/// and torn down in reverse: the caches go first, the preference store last.
///
/// While a context lives it is the current one of the thread that made it, reached there through
/// platform(). The one made last among those alive on a thread is current: a context made while
/// another lives is current until it goes, and then the other one is current again. Contexts of
/// different threads share nothing, so several sessions (a verifier's replays) can run at once, one
/// per thread. Use a context from the thread that made it.
class PlatformContext {
 public:
  /// What a platform supplies.
  struct Parts {
    AppPaths paths;
    /// Base address of the content repository; a trailing "/" is added when missing.
    std::string contentBase;
    std::unique_ptr<PreferenceStore> preferences;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<Device> device;
    PlatformServices services;
    /// How the context's worker runs its jobs: on a thread of its own, or at once on the caller's
    /// (a platform without threads).
    IoWorker::Mode ioMode = IoWorker::Mode::Thread;
    /// Where the platform's code must act differently (threads, audio opening, frame pacing).
    PlatformCapabilities capabilities;
    /// Decoded pictures to share with the other contexts of the same thread, one after the other (a
    /// verifier's replays decode each picture once); empty: a cache of the context's own.
    std::shared_ptr<TextureCache> textures;
  };

  /// Takes the parts (every one must be present, and the services complete) and becomes current.
  explicit PlatformContext(Parts parts);
  ~PlatformContext();
  PlatformContext(const PlatformContext&) = delete;
  PlatformContext& operator=(const PlatformContext&) = delete;

  const AppPaths& paths() const { return paths_; }
  const PlatformCapabilities& capabilities() const { return capabilities_; }
  /// Always ends in "/": sprite images and the update manifest are fetched as base + name.
  const std::string& contentBase() const { return contentBase_; }
  WallClock& clock() { return clock_; }
  /// The clock of slices and budgets of work spread over frames: real time, or a headless session's
  /// game time.
  MonotonicClock& monotonicClock() { return monotonicClock_; }
  /// The session's generator: menus, the service hub and everything else but a run draw from it.
  Random& random() { return random_; }
  /// Seeds the session's generator and keeps the seed, from which the runs' seeds are derived.
  void seedSession(std::uint64_t seed) {
    sessionSeed_ = seed;
    random_.seed(seed);
  }
  std::uint64_t sessionSeed() const { return sessionSeed_; }
  /// The run's generator: everything a run draws, seeded with the run's seed as each run begins.
  Random& runRandom() { return runRandom_; }
  PreferenceStore& preferences() { return *preferences_; }
  HttpClient& http() { return *http_; }
  Device& device() { return *device_; }

  AdvertisingService& advertising() { return *services_.advertising; }
  GamesService& games() { return *services_.games; }
  NotificationService& notifications() { return *services_.notifications; }
  ReviewService& review() { return *services_.review; }
  ShareSheet& shareSheet() { return *services_.shareSheet; }
  SystemSettings& systemSettings() { return *services_.systemSettings; }

  TextureCache& textures() { return *textures_; }
  FontLibrary& fonts() { return *fonts_; }
  SoundLibrary& sounds() { return *sounds_; }

  /// The worker of the slow file work: the preference store's and the services' writes, cached
  /// sprites, PNG encodes. Built first and gone last, so every piece may post to it for its whole life.
  IoWorker& io() { return *io_; }

  /// Advances the downloads and the services by the real seconds of a frame and delivers the
  /// worker's completions; the frame loop calls it once per frame in the event step, so every
  /// completion is seen on the main thread.
  void update(double realSeconds);

  /// State that the layers above keep for one session (the game state store, the chosen language,
  /// the single-instance slots): a T made on its first use in this context, gone with the context.
  template <typename T>
  T& sessionState() {
    const std::size_t slot = sessionSlotOf<T>();
    if (slot >= sessionSlots_.size() || !sessionSlots_[slot]) {
      auto made = std::make_unique<Held<T>>();  // may itself make other state: the list may grow
      if (slot >= sessionSlots_.size()) sessionSlots_.resize(slot + 1);
      sessionSlots_[slot] = std::move(made);
    }
    return static_cast<Held<T>&>(*sessionSlots_[slot]).value;
  }

 private:
  struct HeldBase {
    virtual ~HeldBase() = default;
  };
  template <typename T>
  struct Held final : HeldBase {
    T value{};
  };
  static std::size_t nextSessionSlot();
  template <typename T>
  static std::size_t sessionSlotOf() {
    static const std::size_t slot = nextSessionSlot();
    return slot;
  }

  std::unique_ptr<IoWorker> io_;
  AppPaths paths_;
  PlatformCapabilities capabilities_;
  std::string contentBase_;
  WallClock clock_;
  MonotonicClock monotonicClock_;
  Random random_;
  Random runRandom_;
  std::uint64_t sessionSeed_ = 0;
  std::unique_ptr<PreferenceStore> preferences_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<Device> device_;
  PlatformServices services_;
  std::shared_ptr<TextureCache> textures_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<SoundLibrary> sounds_;
  // Last: the session's state goes first, while everything it may refer to still lives.
  std::vector<std::unique_ptr<HeldBase>> sessionSlots_;
};

/// The current context. There must be one: calling this with none alive is a programming error, and
/// ends the process with a message.
PlatformContext& platform();
bool hasPlatform();

}  // namespace quibo
