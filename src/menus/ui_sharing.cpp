// The ways out of the game that the menu offers: sharing a screenshot, rating, the community page,
// the leaderboard and the Wi-Fi settings. None of them changes the game state.
#include <filesystem>
#include <string>

#include "gameplay/leaderboard.h"
#include "localisation/json_data.h"
#include "menus/store_placeholder.h"
#include "menus/ui.h"
#include "platform/engine/engine.h"
#include "platform/io/app_paths.h"
#include "platform/io/device.h"
#include "platform/io/files.h"
#include "platform/media/render_system.h"
#include "platform/platform_context.h"
#include "platform/services/platform_services.h"
#include "services/sound_manager.h"
#include "state/build_settings.h"
#include "state/playing.h"

namespace quibo {

namespace {

constexpr const char* kScreenshotName = "Quibo_highscore.png";
constexpr const char* kShareSubject = "\U0001F496";  // 💖
constexpr float kShareRetry = 0.05f;

}  // namespace

void UI::SettingSHARE() {
  if (boolWaitPress) return;
  screenshotName = kScreenshotName;
  shareSubject = kShareSubject;
  // Every language's invitation ends with the store's address, whichever spelling its placeholder has.
  shareMessage = withStoreAddress(JsonData::getChipByID("Hey guy"), settings::kStoreUrl);
  ShareScreenshotWithText(shareMessage);
}

void UI::ShareScreenshotWithText(const std::string& text) {
  const std::string path = (platform().paths().dataDir / screenshotName).string();
  // A file that cannot be removed is shared as it is, once the task finds it.
  if (fileExists(path)) deleteFile(path);
  if (auto* renderer = engine().system<RenderSystem>()) renderer->requestCapture(path);
  startTask(delayedShare(path, text));
}

Task UI::delayedShare(std::string screenShotPath, std::string text) {
  // Waits as long as it takes: a capture that is never written keeps it waiting until the scene ends.
  while (!fileExists(screenShotPath)) co_await seconds(kShareRetry);
  ShareRequest request;
  request.body = shareMessage;  // read now: a later share may have changed it
  request.filePath = screenShotPath;
  request.subject = shareSubject;
  request.mimeType = "image/png";
  request.showChooser = true;
  request.chooserTitle = text;
  platform().shareSheet().share(request);
}

void UI::ReviewGame() {
  if (boolWaitPress) return;
  // Once review information has been obtained the control asks for the in-app review; one piece of
  // information serves one launch, so a later press in the same hub's life does nothing.
  if (SoundManager* h = hub(); h && h->isAndroidUserReview) {
    // Run by the hub, so that a scene load does not cut the review flow short.
    h->startTask(h->userReview());
  } else {
    platform().device().openUrl(settings::kStoreUrl);
  }
}

void UI::groupFaceBook() {
  if (boolWaitPress) return;
  // Opened once; the device hands only http and https addresses to the system.
  platform().device().openUrl(Playing::facebook());
}

void UI::SettingRANK() {
  if (boolWaitPress || !platform().games().isSignedIn()) return;  // no sign-in prompt here
  platform().games().showLeaderboard(ServiceIds::leaderboard_quibo);
}

void UI::OpenSetting() {
  if (!InternetStatus()) setWifiEnabled();
}

void UI::setWifiEnabled() {
  if (!platform().systemSettings().hasWifiSettings()) {
    OfflineNotice->setActive(false);  // a press while it shows starts it over
    OfflineNotice->setActive(true);
    return;
  }
  // A failure to open the screen is ignored, nothing is shown.
  try {
    platform().systemSettings().openWifiSettings();
  } catch (...) {
  }
}

bool UI::InternetStatus() { return platform().device().isNetworkReachable(); }

}  // namespace quibo
