#include "boot/boot_loader.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "boot/loading_plan.h"
#include "boot/sprite_catalogue.h"
#include "boot/version_check.h"
#include "localisation/json_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/io/app_paths.h"
#include "platform/io/device.h"
#include "platform/io/files.h"
#include "platform/io/http_client.h"
#include "platform/io/io_worker.h"
#include "platform/media/audio.h"
#include "platform/media/skin_file.h"
#include "platform/media/texture_cache.h"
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
// The part of a frame the loading pass may spend waiting on a quick repository's answers.
constexpr std::chrono::milliseconds kFetchSlice{4};
// The part of a frame that decodes handed over during the waits may take where the worker runs each
// job as it is posted (a page without threads).
constexpr std::chrono::milliseconds kHandOverSlice{4};

}  // namespace

void BootLoader::started() { startTask(startUp()); }

Task BootLoader::startUp() {
  if (loaderText) loaderText->text = JsonData::getChipByID("Update new version ?");
  if (loadingObj) loadingScale = loadingObj->localScale();
  // Decoded during the first wait, so that the worker is done with them before the loading pass
  // hands it the cache writes, which the main scene waits for; the cached skins are checked next.
  prefetchPackagedSprites();
  readCatalogue();
  prefetchMedia();

  // Each step runs inside this task, which goes on in the frame where the step sets `waitURL` (a task
  // of its own would be seen a poll later). Polling the flag afterwards keeps the step's contract: a
  // step that ends without setting it (the loading pass after Next) holds the sequence there.
  waitURL = false;
  co_await longWait();
  co_await waitFor(waitURL);

  // The skip control is there from the version check on: a slow server never holds the player.
  if (nextMainGame) nextMainGame->setActive(true);
  waitURL = false;
  co_await GetNewVersion();
  co_await waitFor(waitURL);

  if (loaderText) loaderText->text = JsonData::getChipByID("Loading...");
  waitURL = false;
  co_await LoadSprite();
  co_await waitFor(waitURL);

  countCachedSprites();
  prefetchMedia();  // the sprites fetched by the pass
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
  // The main scene reads the cache, and its skin library takes the skins the worker decodes for it:
  // the writes and decodes handed over long before are done, so this rarely waits. Waiting here, not
  // over frames, keeps a seeded session the same whatever the worker's pace; the frame thread itself
  // decodes nothing.
  handOverAll();
  if (platform().textures().prefetching() > 0) {
    platform().io().drain();
    platform().io().deliverFinished();
  } else if (!writes_->inFlight.empty()) {
    platform().io().drain();
  }
  engine().loadScene("Main");
}

Task BootLoader::longWait() {
  co_await seconds(kFirstWait);
  waitURL = true;
}

Task BootLoader::GetNewVersion() {
  const auto request = platform().http().get(platform().contentBase() + kUpdateManifest);
  fetchSliceEnds_ = platform().monotonicClock().now() + kFetchSlice;
  co_await untilAnswered(request, nullptr);
  const std::vector<std::uint8_t> body = request->takeBytes();
  downloaded_ += request->receivedBytes();
  // The manifest is a few hundred bytes; a body far larger is not one, and is not parsed.
  if (request->outcome() == HttpRequest::Outcome::Ok && body.size() <= kMaxManifestBytes) {
    dic1 = JsonDocument::parse(std::string(body.begin(), body.end()));
    if (dic1) {
      const ManifestCheck check = checkManifest(dic1->root(), versionName());
      if (check.communityPage) Playing::facebook(*check.communityPage);
      if (check.newVersion) {
        if (loaderText) loaderText->text = JsonData::getChipByID("Update new version ?");
        platform().device().offerNewVersion(settings::kStoreUrl);  // the game's page in the app store
      }
    }
  }
  waitURL = true;
}

std::string BootLoader::getFilePath(const std::string& file_name) {
  const std::optional<std::filesystem::path> copy = dataFile(platform().paths().dataDir, kCatalogueCopy);
  const std::optional<std::vector<std::uint8_t>> packaged = readFile(platform().paths().assetsDir / file_name);
  if (!copy || !packaged) return {};
  // Written whole or not at all, on the worker: the frame thread never waits for the disk.
  platform().io().post([path = *copy, bytes = std::move(*packaged)] { writeFileAtomically(path, bytes); });
  return copy->string();
}

void BootLoader::readCatalogue() {
  getFilePath(kCatalogueAsset);
  // The working copy holds the packaged bytes once written: those are read straight from the package.
  const std::optional<std::string> text = readTextFile(platform().paths().assetsDir / kCatalogueAsset);
  if (!text) return;
  std::optional<JsonDocument> parsed = JsonDocument::parse(*text);
  if (parsed && parsed->root().isObject()) dic = std::move(parsed);
}

Task BootLoader::LoadSprite() {
  // What an earlier start that was killed mid-write left behind never counts as cached; it goes.
  removeLeftoverTemporaryFiles(platform().paths().dataDir);
  if (!dic) readCatalogue();
  handOverAll();  // every cached skin's check is under way before the pass reads their outcomes
  if (boolNext) co_return;
  const FetchingDeadline fetchingEnds{platform().monotonicClock().now() + fetchingBudget,
                                      std::chrono::steady_clock::now() + fetchingBudget};
  prefetchMedia();
  if (dic) {
    fetchSliceEnds_ = platform().monotonicClock().now() + kFetchSlice;
    co_await fetchPlanned(planLoadingPass(dic->root(), platform().paths().dataDir), true, fetchingEnds);
    // The cached files that failed their whole check were counted as cached and removed: once the
    // checks are done they are fetched again, within what is left of the budgets.
    while (!passEnded_ && !boolNext && checks_->pending > 0 && !fetchingEnds.passed())
      co_await seconds(kPollInterval);
    std::vector<PlannedEntry> again;
    for (const JsonMember& entry : dic->root().members()) {
      const std::optional<std::string> fileName = spriteFileName(entry.key);
      if (!fileName || !checks_->broken.contains(*fileName) || writes_->inFlight.contains(*fileName)) continue;
      const std::optional<std::filesystem::path> cached = dataFile(platform().paths().dataDir, *fileName);
      if (cached && !keepCachedSkin(*cached))
        again.push_back({PlannedEntry::Step::Fetch, *fileName, isOptionalSprite(entry.value)});
    }
    if (!passEnded_ && !again.empty()) co_await fetchPlanned(std::move(again), false, fetchingEnds);
  }
  waitURL = true;
}

bool BootLoader::FetchingDeadline::passed() const {
  return platform().monotonicClock().now() >= onPlatformClock || std::chrono::steady_clock::now() >= inRealTime;
}

Task BootLoader::fetchPlanned(std::vector<PlannedEntry> plan, bool counts, FetchingDeadline fetchingEnds) {
  for (const PlannedEntry& entry : plan) {
    if (boolNext || writes_->failed || entry.step == PlannedEntry::Step::End) {
      passEnded_ = true;
      break;
    }
    if (entry.step == PlannedEntry::Step::Count) {
      if (counts) ++loading;  // counted at once: the entries that follow need no frame of their own either
      continue;
    }
    // Past either budget no download starts; the rest waits for the next start, as after a lost
    // connection.
    if (fetchingEnds.passed() || downloaded_ >= downloadBudgetBytes) {
      passEnded_ = true;
      break;
    }
    waitPNG = false;
    boolDownOK = false;
    // One request at a time, awaited here, so that the pass goes on in the frame the fetch ends.
    co_await GetSprite(entry.fileName, entry.downErr);
    co_await waitFor(waitPNG);
    if (!boolDownOK) {
      passEnded_ = true;
      break;
    }
    if (counts) ++loading;
  }
}

Task BootLoader::untilAnswered(std::shared_ptr<const HttpRequest> request, const bool* skipped) {
  HttpClient& http = platform().http();
  // A quick repository (a folder, a near server) answers within a frame: the wait advances the
  // client itself until the slice of this frame is used, so that many entries go by in one frame; an
  // answer that has not come by then is looked for again in the next frame. A client whose transfers
  // move only between frames (the browser's) is looked at once a frame.
  while (!(skipped && *skipped) && !request->isDone()) {
    if (http.waitsForTransfers() && platform().monotonicClock().now() < fetchSliceEnds_) {
      http.wait(std::chrono::milliseconds(1));
      http.poll();
      continue;
    }
    co_await nextFrame();
    fetchSliceEnds_ = platform().monotonicClock().now() + kFetchSlice;
  }
}

Task BootLoader::GetSprite(std::string file_name, bool downErr) {
  const std::shared_ptr<const HttpRequest> request = platform().http().get(platform().contentBase() + file_name);
  // A skip (Next) leaves the answer unread.
  co_await untilAnswered(request, &waitPNG);
  downloaded_ += request->receivedBytes();
  if (!waitPNG) takeAnswer(*request, file_name, downErr);
  waitPNG = true;
}

void BootLoader::takeAnswer(const HttpRequest& answer, const std::string& file_name, bool downErr) {
  // Taken whatever the outcome: the request log keeps sizes and outcomes, never bodies.
  std::vector<std::uint8_t> body = answer.takeBytes();
  if (answer.isHttpError()) {
    if (downErr) boolDownOK = true;
  } else if (answer.isNetworkError()) {
    // Only a lost network ends the pass; a failure of this one file (a refused redirect, the size
    // cap, the stall limit or the deadline) skips it, and the next start asks for it again.
    if (answer.failure() != HttpRequest::Failure::Connection) boolDownOK = true;
  } else if (!boolNext) {
    const bool isSuccess = answer.status() >= 200 && answer.status() < 300;
    const PngHeader header = isSuccess && isSkinFile(body) ? checkSkinHeader(body) : PngHeader{};
    if (!header.ok()) {
      boolDownOK = true;  // an error page, an empty or unfinished answer, a PNG of hostile chunks: skipped
    } else if (const std::optional<std::filesystem::path> path = dataFile(platform().paths().dataDir, file_name)) {
      // Written whole or not at all, on the worker, in catalogue order. A write that fails (a full
      // disk), or would leave less free space than the preferences need, ends the pass at the next
      // entry, as nothing more could be kept either.
      writes_->inFlight.emplace(file_name, header);
      platform().io().post([path = *path, directory = platform().paths().dataDir, bytes = std::move(body),
                            reserve = cacheReserveBytes] {
                             const bool room = reserve ? leavesFreeSpace(directory, bytes.size(), *reserve)
                                                       : leavesFreeSpace(directory, bytes.size());
                             return room && writeFileAtomically(path, bytes);
                           },
                           [writes = writes_, file_name](bool written) {
                             writes->inFlight.erase(file_name);
                             if (!written) writes->failed = true;
                           });
      boolDownOK = !writes_->failed;
    }
  }
}

void BootLoader::handOver(std::function<void()> step) {
  if (platform().io().mode() == IoWorker::Mode::Thread) {
    step();
    return;
  }
  handOvers_.push_back(std::move(step));
  if (!pacing_) startTask(paceHandOvers());
}

Task BootLoader::paceHandOvers() {
  pacing_ = true;
  // From the next frame on: the frame that hands the steps over has its own work to do.
  while (!handOvers_.empty()) {
    co_await nextFrame();
    // At least one a frame, so that a clock that stands still within a frame still gets through them.
    const MonotonicClock::TimePoint sliceEnds = platform().monotonicClock().now() + kHandOverSlice;
    while (!handOvers_.empty()) {
      handOverNext();
      if (platform().monotonicClock().now() >= sliceEnds) break;
    }
  }
  pacing_ = false;
}

void BootLoader::handOverNext() {
  // Taken off the queue first: a step may hand over more.
  std::function<void()> step = std::move(handOvers_.front());
  handOvers_.pop_front();
  step();
}

void BootLoader::handOverAll() {
  while (!handOvers_.empty()) handOverNext();
}

void BootLoader::prefetchPackagedSprites() {
  std::error_code error;
  const std::filesystem::path packaged = platform().paths().assetsDir / "sprites";
  for (auto it = std::filesystem::recursive_directory_iterator(packaged, error); !error && it != std::filesystem::end(it);
       it.increment(error))
    if (it->path().extension() == ".png")
      handOver([this, path = it->path()] { platform().textures().prefetch({path}, platform().io()); });
}

void BootLoader::prefetchMedia() {
  std::vector<std::filesystem::path> forLibrary;
  std::vector<std::filesystem::path> pastBudget;
  if (dic) {
    // The listed kinds in the skin library's order (bodies, eyes, mouths, bricks), each in catalogue
    // order, so that its decode budget takes the same files as the library's; the others after.
    const std::vector<JsonMember> members = dic->root().members();
    std::vector<std::pair<int, const JsonMember*>> entries;
    for (const JsonMember& entry : members) {
      const std::optional<SpriteKind> kind = spriteKindOf(entry.value.member("TYP").text());
      entries.emplace_back(kind ? static_cast<int>(*kind) : 5, &entry);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [kind, entry] : entries) {
      const std::optional<std::string> fileName = spriteFileName(entry->key);
      if (!fileName || checks_->checked.contains(*fileName)) continue;
      const std::optional<std::filesystem::path> cached = dataFile(platform().paths().dataDir, *fileName);
      if (!cached) continue;
      // A sprite still being written is checked after its write, which the worker runs first.
      const auto writing = writes_->inFlight.find(*fileName);
      const std::optional<PngHeader> header =
          writing != writes_->inFlight.end() ? writing->second : readSkinHeader(*cached);
      if (!header || !header->ok()) continue;  // missing or no skin: the loading pass sees to it
      checks_->checked.insert(*fileName);
      if (kind < 5 && prefetchBudget_.reserve(*header)) {
        forLibrary.push_back(*cached);
        continue;
      }
      // Past the budget the library shows a placeholder, but the file is still checked whole, so that
      // a broken one is found in this start rather than never.
      ++checks_->pending;
      pastBudget.push_back(*cached);
    }
  }
  // The library's first, so that they are ready before the checks past the budget.
  for (const std::filesystem::path& path : forLibrary) {
    // Counted as handed over, so that the loading pass waits for it even before its turn comes.
    ++checks_->pending;
    handOver([this, path] {
      const std::size_t posted = platform().textures().prefetch(
          {path}, platform().io(), [checks = checks_](const std::filesystem::path& decoded, bool ok) { finishSkinCheck(*checks, decoded, ok); });
      if (posted == 0) --checks_->pending;  // cached already: nothing to check
    });
  }
  if (!pastBudget.empty()) startTask(checkWhole(std::move(pastBudget)));
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator(platform().paths().assetsDir / "sounds", error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error))
    if (it->is_regular_file(error))
      handOver([this, path = it->path()] { platform().sounds().prefetch({path}, platform().io()); });
}

Task BootLoader::checkWhole(std::vector<std::filesystem::path> paths) {
  IoWorker& worker = platform().io();
  for (const std::filesystem::path& path : paths) {
    worker.post([path, maxSide = platform().textures().maxSide()] { return TextureCache::decodes(path, maxSide); },
                [checks = checks_, path](bool ok) { finishSkinCheck(*checks, path, ok); });
    // A worker without a thread decodes as it is handed the job: one file a frame then.
    if (worker.mode() == IoWorker::Mode::Synchronous) co_await nextFrame();
  }
}

void BootLoader::finishSkinCheck(SkinChecks& checks, const std::filesystem::path& path, bool ok) {
  --checks.pending;
  if (ok) return;
  const std::string fileName = path.filename().string();
  deleteFile(path);
  checks.broken.insert(fileName);
  checks.checked.erase(fileName);
}

void BootLoader::countCachedSprites() {
  tmpB = tmpE = tmpM = tmpW0 = tmpW1 = 0;
  if (dic) {
    for (const JsonMember& entry : dic->root().members()) {
      const std::optional<std::string> fileName = spriteFileName(entry.key);
      if (!fileName) continue;
      const std::optional<std::filesystem::path> cached = dataFile(platform().paths().dataDir, *fileName);
      if (!cached || !(writes_->inFlight.contains(*fileName) || keepCachedSkin(*cached))) continue;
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
