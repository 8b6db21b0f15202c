#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/task.h"
#include "platform/media/sprite.h"
#include "platform/services/advertising.h"
#include "platform/services/review.h"
#include "services/ad_reloader.h"
#include "state/singleton.h"

namespace quibo {

/// The service hub of the main scene: the skin sprite library, the tint palette and the level
/// colours, and the game's connections to advertising, the games service, review and reminders.
/// It plays no sound. Reached through SoundManager::Instance().
///
/// Lifecycle: `created` registers the instance; `enabled` advances the day counters, keeps the screen
/// awake, signs in, schedules the reminders and requests review information; `started` builds the
/// sprite library from the sprite cache and sets up advertising; `disabled` gives the screen sleep
/// setting back to the system. Each ad object has at most one load in flight; a failed load is tried
/// again after a pause (AdReloader), as the hub lives for the whole process.
class SoundManager : public Singleton<SoundManager> {
 public:
  // Written by the advertising service's events, possibly from its own thread: atomics.
  std::atomic<bool> get1Health{false};  // a chosen interstitial was shown: one life is owed
  std::atomic<bool> get2Health{false};  // a rewarded video was watched to its end: two lives are owed
  std::atomic<bool> boolforceAd{true};  // the interstitial on screen was forced and earns nothing
  bool isAndroidUserReview = false;     // review information is held: the in-app review can launch

  std::array<Color, 8> colorArray{};    // tints of the hero's parts; set in the scene
  std::array<Color, 10> colorScreen{};  // background colour per difficulty level; set in the scene

  std::vector<Sprite> ListBodySprite;
  std::vector<Sprite> ListEyeSprite;
  std::vector<Sprite> ListMouthSprite;
  std::vector<Sprite> ListBrick0Sprite;
  std::vector<Sprite> ListBrick1Sprite;

  /// Whether an advertisement can be offered now; decides which kind the next press shows.
  bool HandleRewardedAdisOK();
  /// The player pressed the ads button: shows the kind the last HandleRewardedAdisOK decided on.
  void UserChoseToWatchAd();
  /// Shows a loaded interstitial that earns nothing.
  void forceUserWatchAd();
  /// On the review days, moves the day counter on and offers the in-app review.
  void OnApplicationReview();
  /// The review launch, as a resumable task.
  Task userReview();
  bool isReviewOK() const { return isAndroidUserReview; }

  // What the hub holds now, for reports and tests.
  int dayCounter() const { return intDays; }
  int daysPlayed() const { return intPlays; }
  bool isRewardedVideoReady() const { return adVideo && adVideo->isReady(); }
  bool isInterstitialLoaded() const { return booladInitial; }
  /// Entries of the five sprite lists that stand in for a file that could not be used.
  int skinPlaceholderCount() const;

  void enabled() override;
  void started() override;
  /// Starts the ad load that is due after a failed one.
  void frameTick() override;
  void disabled() override;

 private:
  void advanceDayCounters();
  void localUserAuthenticate();
  void RequestAuthorization();
  Task localUserReview();
  void LoadSKIN();
  void setUpAdvertising();

  int intDays = 0;   // day counter of the review prompts, mirrors "QuiboDays"
  int intPlays = 0;  // calendar days on which the game was started, mirrors "QuiboPlays"
  ReviewService* _reviewManager = nullptr;
  std::optional<ReviewInfo> _playReviewInfo;
  int intAd = -1;  // 6 when the rewarded video is the one to show
  std::atomic<bool> booladInitial{false};  // an interstitial is loaded and not yet closed
  // Each ad's loads, retried after a failure; they outlive their ads, whose handlers use them.
  std::unique_ptr<AdReloader> videoLoads;
  std::unique_ptr<AdReloader> interstitialLoads;
  // Last: the ads go first, and once an Ad is destroyed none of its handlers (which use the flags
  // and loads above) runs any more.
  std::unique_ptr<Ad> adVideo;
  std::unique_ptr<Ad> adInitial;
};

}  // namespace quibo
