#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/advertising.h"
#include "platform/services/games_service.h"
#include "platform/services/notifications.h"
#include "platform/services/platform_services.h"
#include "platform/services/review.h"
#include "platform/services/share_sheet.h"
#include "platform/services/system_settings.h"

// Recording doubles of the platform services, for tests: each records every call and lets the test
// complete calls and fire events itself, on the thread it chooses. They complete nothing on their own.

namespace quibo {

/// One ad object of RecordingAdvertising, as the test sees it. Outlives the Ad handle.
struct RecordedAd {
  AdHandlers handlers;
  std::vector<AdType> loads;  // every load() call
  int showCalls = 0;          // every show() call, ready or not
  bool ready = false;         // set by a fired Loaded, cleared by a show; tests may set it
  bool destroyed = false;     // the Ad handle is gone
};

class RecordingAdvertising : public AdvertisingService {
 public:
  std::unique_ptr<Ad> createAd() override;
  /// The ad objects, in creation order.
  const std::vector<std::shared_ptr<RecordedAd>>& ads() const { return ads_; }
  RecordedAd& ad(std::size_t index) { return *ads_.at(index); }
  /// Runs the ad's handler for `event` now, on the calling thread; Loaded first makes it ready.
  /// Nothing happens for a destroyed ad.
  void fire(std::size_t index, AdEvent event);

 private:
  std::vector<std::shared_ptr<RecordedAd>> ads_;
};

class RecordingGamesService : public GamesService {
 public:
  bool signedIn = false;
  std::vector<bool> activations;  // the debug-logging flag of each activate()
  std::vector<std::shared_ptr<ServiceCall>> signInCalls;
  std::vector<std::shared_ptr<ServiceCall>> scoreCalls;
  std::vector<std::string> leaderboardShows;

  bool isSignedIn() const override { return signedIn; }
  void activate(bool debugLogging) override { activations.push_back(debugLogging); }
  std::shared_ptr<const ServiceCall> signIn() override;
  void showLeaderboard(const std::string& leaderboard) override { leaderboardShows.push_back(leaderboard); }

 protected:
  std::shared_ptr<const ServiceCall> submitScore(std::int64_t score, const std::string& leaderboard) override;
};

class RecordingNotifications : public NotificationService {
 public:
  int cancelAllCalls = 0;
  std::vector<NotificationChannel> channels;  // every registerChannel(), in order

  void registerChannel(const NotificationChannel& channel) override { channels.push_back(channel); }

 protected:
  void removeAll() override { ++cancelAllCalls; }
  void add(const Notification&, const std::string&) override {}
};

class RecordingReview : public ReviewService {
 public:
  struct Launch {
    ReviewInfo info;
    std::shared_ptr<ServiceCall> call;
  };
  std::vector<std::shared_ptr<ValueCall<ReviewInfo>>> infoRequests;
  std::vector<Launch> launchCalls;

  std::shared_ptr<const ValueCall<ReviewInfo>> requestReviewInfo() override;

 protected:
  std::shared_ptr<const ServiceCall> launch(const ReviewInfo& info) override;
};

class RecordingShareSheet : public ShareSheet {
 protected:
  void present(const ShareRequest&) override {}
};

class RecordingSystemSettings : public SystemSettings {
 public:
  bool wifiSettings = true;  // false: a platform without the screen, as a browser page
  bool hasWifiSettings() const override { return wifiSettings; }

 protected:
  void launchWifiSettings() override {}
};

/// Typed access to a set of recording doubles.
struct RecordingServices {
  RecordingAdvertising* advertising = nullptr;
  RecordingGamesService* games = nullptr;
  RecordingNotifications* notifications = nullptr;
  RecordingReview* review = nullptr;
  RecordingShareSheet* shareSheet = nullptr;
  RecordingSystemSettings* systemSettings = nullptr;
};

/// A fresh set of recording doubles, and typed pointers to them (valid while the set lives).
std::pair<PlatformServices, RecordingServices> makeRecordingServices();

}  // namespace quibo
