#include "boot/boot_loader.h"

#include <chrono>
#include <memory>

#include "boot/sprite_catalogue.h"
#include "boot/version_check.h"
#include "localisation/json_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/io/app_paths.h"
#include "platform/io/device.h"
#include "platform/io/files.h"
#include "platform/io/http_client.h"
#include "platform/media/skin_file.h"
#include "platform/media/ui_text.h"
#include "platform/platform_context.h"
#include "state/build_settings.h"
#include "state/playing.h"

namespace quibo {

namespace {
constexpr float kFirstWait = 1.68f;
constexpr float kPollInterval = 0.01f;
constexpr float kDelayBeforeLeaving = 0.68f;
constexpr float kBarStep = 0.1f;
constexpr float kBarFactor = 75.168f;
constexpr float kBarDivisor = 68.0f;
constexpr std::size_t kMaxManifestBytes = 64 * 1024;

// Waits for a request to complete; the client advances it once per frame. Holds its own reference,
// as a coroutine must not keep one to its caller's value.
Task untilDone(std::shared_ptr<const HttpRequest> request) {
  while (!request->isDone()) co_await nextFrame();
}
}  // namespace

void BootLoader::started() { startTask(startUp()); }

Task BootLoader::startUp() {
  if (loaderText) loaderText->text = JsonData::getChipByID("Update new version ?");
  if (loadingObj) loadingScale = loadingObj->localScale();

  waitURL = false;
  startTask(longWait());
  co_await waitFor(waitURL);

  // The skip control is there from the version check on: a slow server never holds the player.
  if (nextMainGame) nextMainGame->setActive(true);
  waitURL = false;
  startTask(GetNewVersion());
  co_await waitFor(waitURL);

  if (loaderText) loaderText->text = JsonData::getChipByID("Loading...");
  waitURL = false;
  startTask(LoadSprite());
  co_await waitFor(waitURL);

  countCachedSprites();
  if (!boolNext) invoke(&BootLoader::LoadMain, kDelayBeforeLeaving);
}

Task BootLoader::waitFor(const bool& flag) {
  while (!flag) co_await seconds(kPollInterval);
}

void BootLoader::physicsTick() {
  if (boolNext) {
    // A skip still lists what the cache holds: the main scene's sprite library is built from these
    // lists when it starts. The skip control shows before the loading pass reads the catalogue.
    if (!dic) readCatalogue();
    if (dic) countCachedSprites();
    LoadMain();
    return;
  }
  if (static_cast<std::int32_t>(loadingProgess) >= loading) return;
  loadingProgess += kBarStep;
  loadingTMP = Vec2{1.0f + loadingProgess * kBarFactor / kBarDivisor, loadingScale.y};
  if (loadingObj) loadingObj->setLocalScale(loadingTMP);
}

void BootLoader::Next() {
  boolNext = true;
  waitPNG = true;
  boolDownOK = true;
}

void BootLoader::LoadMain() {
  cancelInvoke();
  engine().loadScene("Main");
}

Task BootLoader::longWait() {
  co_await seconds(kFirstWait);
  waitURL = true;
}

Task BootLoader::shortWait() {
  co_await seconds(kPollInterval);
  boolWaitTime = true;
}

Task BootLoader::GetNewVersion() {
  const auto request = platform().http().get(platform().contentBase() + kUpdateManifest);
  co_await untilDone(request);
  // The manifest is a few hundred bytes; a body far larger is not one, and is not parsed.
  if (request->outcome() == HttpRequest::Outcome::Ok && request->bytes().size() <= kMaxManifestBytes) {
    dic1 = JsonDocument::parse(request->text());
    if (dic1) {
      const ManifestCheck check = checkManifest(dic1->root(), versionName());
      if (check.communityPage) Playing::facebook(*check.communityPage);
      if (check.newVersion) {
        if (loaderText) loaderText->text = JsonData::getChipByID("Update new version ?");
        platform().device().openUrl(settings::kStoreUrl);  // the game's page in the app store
      }
    }
  }
  waitURL = true;
}

std::string BootLoader::getFilePath(const std::string& file_name) {
  const std::optional<std::filesystem::path> copy = dataFile(platform().paths().dataDir, kCatalogueCopy);
  const std::optional<std::vector<std::uint8_t>> packaged = readFile(platform().paths().assetsDir / file_name);
  if (!copy || !packaged || !writeFileAtomically(*copy, *packaged)) return {};
  return copy->string();
}

void BootLoader::readCatalogue() {
  const std::string copy = getFilePath(kCatalogueAsset);
  std::optional<std::string> text = copy.empty() ? std::nullopt : readTextFile(copy);
  // No working copy (no data directory, a full disk): the packaged file itself still serves.
  if (!text) text = readTextFile(platform().paths().assetsDir / kCatalogueAsset);
  if (!text) return;
  std::optional<JsonDocument> parsed = JsonDocument::parse(*text);
  if (parsed && parsed->root().isObject()) dic = std::move(parsed);
}

Task BootLoader::LoadSprite() {
  // What an earlier start that was killed mid-write left behind never counts as cached; it goes.
  removeLeftoverTemporaryFiles(platform().paths().dataDir);
  readCatalogue();
  if (boolNext) co_return;
  const auto fetchingEnds = std::chrono::steady_clock::now() + fetchingBudget;
  if (dic) {
    for (const JsonMember& entry : dic->root().members()) {
      if (boolNext) break;
      const std::optional<std::string> fileName = spriteFileName(entry.key);
      if (!fileName) {
        ++loading;  // skipped for good, but processed: the bar still fills
        continue;
      }
      const std::optional<std::filesystem::path> cached = dataFile(platform().paths().dataDir, *fileName);
      if (!cached) break;  // no data directory: nothing can be cached
      if (keepCachedSkin(*cached)) {
        boolWaitTime = false;
        startTask(shortWait());
        co_await waitFor(boolWaitTime);
        ++loading;
        continue;
      }
      // Past the budget the rest waits for the next start, as after a lost connection.
      if (std::chrono::steady_clock::now() >= fetchingEnds) break;
      waitPNG = false;
      boolDownOK = false;
      startTask(GetSprite(*fileName, isOptionalSprite(entry.value)));
      co_await waitFor(waitPNG);
      if (!boolDownOK) break;
      ++loading;
    }
  }
  waitURL = true;
}

Task BootLoader::GetSprite(std::string file_name, bool downErr) {
  const auto request = platform().http().get(platform().contentBase() + file_name);
  co_await untilDone(request);
  if (request->isHttpError()) {
    if (downErr) boolDownOK = true;
  } else if (request->isNetworkError()) {
    // Only a lost network ends the pass; a failure of this one file (a refused redirect, the size
    // cap, the stall limit or the deadline) skips it, and the next start asks for it again.
    if (request->failure() != HttpRequest::Failure::Connection) boolDownOK = true;
  } else if (!boolNext) {
    const bool isSprite = request->status() >= 200 && request->status() < 300 && isSkinPng(request->bytes());
    if (!isSprite) {
      boolDownOK = true;  // an error page, an empty or unfinished answer: skipped, nothing written
    } else {
      // Written whole or not at all. A write that fails (a full disk) does not count as done: the
      // pass ends, as nothing more could be kept either.
      const std::optional<std::filesystem::path> path = dataFile(platform().paths().dataDir, file_name);
      if (path && writeFileAtomically(*path, request->bytes())) boolDownOK = true;
    }
  }
  waitPNG = true;
}

void BootLoader::countCachedSprites() {
  tmpB = tmpE = tmpM = tmpW0 = tmpW1 = 0;
  if (dic) {
    for (const JsonMember& entry : dic->root().members()) {
      const std::optional<std::string> fileName = spriteFileName(entry.key);
      if (!fileName) continue;
      const std::optional<std::filesystem::path> cached = dataFile(platform().paths().dataDir, *fileName);
      if (!cached || !keepCachedSkin(*cached)) continue;
      const std::optional<SpriteKind> kind = spriteKindOf(entry.value.member("TYP").text());
      if (!kind) continue;
      auto [names, counter] = [&]() -> std::pair<NameList&, std::int32_t&> {
        switch (*kind) {
          case SpriteKind::Body: return {Playing::spriteBodyName(), tmpB};
          case SpriteKind::Eye: return {Playing::spriteEyeName(), tmpE};
          case SpriteKind::Mouth: return {Playing::spriteMouthName(), tmpM};
          case SpriteKind::Brick0: return {Playing::spriteBrick0Name(), tmpW0};
          case SpriteKind::Brick1: break;
        }
        return {Playing::spriteBrick1Name(), tmpW1};
      }();
      // A kind with more cached sprites than its array holds lists the first ones that fit.
      if (static_cast<std::size_t>(counter) >= names.size()) continue;
      names[static_cast<std::size_t>(counter)] = std::string(entry.key);
      ++counter;
    }
  }
  Playing::spriteBodyCount(tmpB);
  Playing::spriteEyeCount(tmpE);
  Playing::spriteMouthCount(tmpM);
  Playing::spriteBrick0Count(tmpW0);
  Playing::spriteBrick1Count(tmpW1);
}

}  // namespace quibo
