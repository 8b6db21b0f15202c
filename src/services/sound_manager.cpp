#include "services/sound_manager.h"

#include <chrono>
#include <string>

#include "localisation/json_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/wall_clock.h"
#include "platform/io/app_paths.h"
#include "platform/io/device.h"
#include "platform/io/files.h"
#include "platform/io/preference_store.h"
#include "platform/media/skin_file.h"
#include "platform/media/texture_cache.h"
#include "platform/platform_context.h"
#include "platform/services/platform_services.h"
#include "state/playing.h"
#include "state/preference_keys.h"

namespace quibo {

namespace {

constexpr int kDayCounterCap = 68;  // both counters stop here
constexpr int kRewardedVideo = 6;   // intAd's value when the rewarded video is the one to offer
constexpr const char* kChannelId = "Android_quibo_1";
constexpr float kPollSeconds = 0.01f;

/// The sprite of the cached file `name`.png: the whole image, pivot at its centre, 100 pixels per
/// unit. A name that is not a plain file name opens nothing; it, a vanished file, one that is not a
/// skin-sized PNG or does not decode, and one past the decode budget all give a placeholder, so the
/// list keeps one entry per counted name. A file that is there but fails the header check or the
/// decode is removed: the next start fetches it again.
Sprite cachedSprite(const std::string& name, SkinDecodeBudget& budget) {
  const std::string fileName = name + ".png";
  if (!isPlainFileName(fileName) || name.empty()) return Sprite(Image::placeholder(name));
  const std::filesystem::path path = platform().paths().dataDir / fileName;
  const std::optional<PngHeader> header = readSkinHeader(path);
  if (!header || !header->ok()) {
    if (header) deleteFile(path);
    return Sprite(Image::placeholder(name));
  }
  if (!budget.reserve(*header)) return Sprite(Image::placeholder(name));  // a sound file, kept
  Sprite sprite(platform().textures().load(path));
  if (sprite.isPlaceholder()) deleteFile(path);
  return sprite;
}

}  // namespace

void SoundManager::enabled() {
  advanceDayCounters();
  platform().device().setScreenSleepAllowed(false);
  GamesService& games = platform().games();
  if (!games.isSignedIn()) games.activate(true);
  localUserAuthenticate();
  RequestAuthorization();
  startTask(localUserReview());
}

void SoundManager::started() {
  ListBodySprite.clear();
  ListEyeSprite.clear();
  ListMouthSprite.clear();
  ListBrick0Sprite.clear();
  ListBrick1Sprite.clear();
  LoadSKIN();
  setUpAdvertising();
}

void SoundManager::disabled() { platform().device().setScreenSleepAllowed(true); }

void SoundManager::advanceDayCounters() {
  PreferenceStore& prefs = platform().preferences();
  intDays = prefs.getInt(prefkeys::kDays, 0);
  intPlays = prefs.getInt(prefkeys::kPlays, 0);
  const std::string today = WallClock::localDate(platform().clock().now());
  if (prefs.getString(prefkeys::kNow, "-") == today) return;
  prefs.setString(prefkeys::kNow, today);
  if (intPlays <= kDayCounterCap - 1) ++intPlays;
  prefs.setInt(prefkeys::kPlays, intPlays);
  if (intDays <= kDayCounterCap - 1) ++intDays;
  prefs.setInt(prefkeys::kDays, intDays);
  prefs.flush();
}

void SoundManager::localUserAuthenticate() {
  GamesService& games = platform().games();
  if (games.isSignedIn()) return;
  games.signIn();  // the outcome is not acted upon: every leaderboard use checks the sign-in first
}

void SoundManager::RequestAuthorization() {
  NotificationService& service = platform().notifications();
  service.cancelAll();
  NotificationChannel channel;
  channel.id = kChannelId;
  channel.name = "Default Channel";
  channel.description = "Generic notifications";
  channel.importance = NotificationImportance::High;
  channel.showBadge = false;
  channel.vibrate = true;
  channel.lights = true;
  service.registerChannel(channel);
  const auto now = platform().clock().now();
  for (int days : {1, 7, 30}) {
    Notification reminder;
    reminder.title = JsonData::getChipByID("Hello");  // a greeting drawn anew for each reminder
    reminder.text = "\U0001F496";
    reminder.fireTime = WallClock::addLocalDays(now, days);  // the same local time, across a clock change
    service.schedule(reminder, kChannelId);
  }
}

Task SoundManager::localUserReview() {
  _reviewManager = &platform().review();
  const auto request = _reviewManager->requestReviewInfo();
  while (!request->isDone()) co_await seconds(kPollSeconds);
  if (request->succeeded() && request->value()) {
    _playReviewInfo = *request->value();
    isAndroidUserReview = true;
  }
}

Task SoundManager::userReview() {
  if (!_playReviewInfo || !_reviewManager) co_return;
  const auto launch = _reviewManager->launchReviewFlow(*_playReviewInfo);
  while (!launch->isDone()) co_await seconds(kPollSeconds);
  _playReviewInfo.reset();  // one launch per piece of review information; the outcome is not read
}

void SoundManager::OnApplicationReview() {
  if (intDays != 3 && intDays != 11 && intDays != 26) return;
  ++intDays;
  platform().preferences().setInt(prefkeys::kDays, intDays);  // flushed by the menu later
  if (isAndroidUserReview) startTask(userReview());
}

void SoundManager::LoadSKIN() {
  struct Kind {
    std::vector<Sprite>& list;
    const NameList& names;
    int count;
  };
  const Kind kinds[] = {
      {ListBodySprite, Playing::spriteBodyName(), Playing::spriteBodyCount()},
      {ListEyeSprite, Playing::spriteEyeName(), Playing::spriteEyeCount()},
      {ListMouthSprite, Playing::spriteMouthName(), Playing::spriteMouthCount()},
      {ListBrick0Sprite, Playing::spriteBrick0Name(), Playing::spriteBrick0Count()},
      {ListBrick1Sprite, Playing::spriteBrick1Name(), Playing::spriteBrick1Count()},
  };
  SkinDecodeBudget budget;
  for (const Kind& kind : kinds) {
    for (int i = 0; i < kind.count; ++i) {
      const std::size_t at = static_cast<std::size_t>(i);
      // A count beyond its name array still gets one entry per counted name.
      kind.list.push_back(cachedSprite(at < kind.names.size() ? kind.names[at] : std::string(), budget));
    }
  }
}

int SoundManager::skinPlaceholderCount() const {
  int count = 0;
  for (const auto* list : {&ListBodySprite, &ListEyeSprite, &ListMouthSprite, &ListBrick0Sprite, &ListBrick1Sprite})
    for (const Sprite& sprite : *list) count += sprite.isPlaceholder() ? 1 : 0;
  return count;
}

void SoundManager::setUpAdvertising() {
  AdvertisingService& service = platform().advertising();
  service.recordConsent({"pas", false, WallClock::unixMilliseconds(platform().clock().now())});

  // The handlers may run on the service's own thread: they only set atomics or ask for the next load.
  adVideo = service.createAd();
  videoLoads = std::make_unique<AdReloader>(*adVideo, AdType::RewardedVideo);
  AdReloader* video = videoLoads.get();
  AdHandlers videoHandlers;
  videoHandlers.loaded = [video] { video->loaded(); };
  videoHandlers.loadFailed = [video] { video->failed(); };
  videoHandlers.videoCompleted = [this] { get2Health = true; };
  videoHandlers.closed = [video] { video->load(); };
  adVideo->subscribe(std::move(videoHandlers));
  video->load();

  adInitial = service.createAd();
  interstitialLoads = std::make_unique<AdReloader>(*adInitial, AdType::Automatic);
  AdReloader* interstitial = interstitialLoads.get();
  AdHandlers interstitialHandlers;
  interstitialHandlers.loaded = [this, interstitial] {
    interstitial->loaded();
    booladInitial = true;
  };
  interstitialHandlers.loadFailed = [interstitial] { interstitial->failed(); };
  interstitialHandlers.shown = [this] {
    if (!boolforceAd) get1Health = true;
  };
  interstitialHandlers.closed = [this, interstitial] {
    booladInitial = false;
    interstitial->load();
  };
  adInitial->subscribe(std::move(interstitialHandlers));
  interstitial->load();
}

void SoundManager::frameTick() {
  const double seconds = engine().time().runningDeltaTime();
  if (videoLoads) videoLoads->tick(seconds);
  if (interstitialLoads) interstitialLoads->tick(seconds);
}

bool SoundManager::HandleRewardedAdisOK() {
  if (adVideo && adVideo->isReady()) {
    intAd = kRewardedVideo;
    return true;
  }
  intAd = -1;
  return booladInitial;
}

void SoundManager::UserChoseToWatchAd() {
  Playing::intGamePlays(0);
  if (intAd == kRewardedVideo) {
    if (adVideo && adVideo->isReady()) adVideo->show();  // no fall-back to the interstitial
  } else if (booladInitial && adInitial) {
    boolforceAd = false;
    adInitial->show();
  }
}

void SoundManager::forceUserWatchAd() {
  if (!booladInitial || !adInitial) return;
  boolforceAd = true;
  adInitial->show();
  Playing::intGamePlays(0);
}

}  // namespace quibo
