#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/task.h"
#include "platform/io/json.h"
#include "platform/media/png_header.h"

namespace quibo {

class GameObject;
class HttpRequest;
class UiText;

/// The boot scene's start-up sequence. When it starts it shows the status line, waits 1.68 s, runs
/// the version check against the repository's "Update.json", brings the sprite cache in the data
/// directory up to date with the packaged catalogue "Quibo.json" (one request at a time; an entry
/// already cached is counted at once, and a quick repository's answers are taken over within the
/// frame), lists the cached sprites by kind into Playing's name arrays and
/// counts, and 0.68 s later loads "Main". The pictures of the main scene are decoded on the platform's
/// worker meanwhile (the packaged ones from the first wait on), so that its load finds them ready.
/// Its physics tick grows the loading bar by 0.1 entry per tick towards the entries processed.
///
/// The steps hand over through the boolean fields below, each polled every 0.01 s (a download's
/// answer for a few milliseconds of each frame, as the pass advances the client); no wait has a time limit of its own, and every
/// step ends (the HTTP client's limits end a slow request, and `fetchingBudget` the pass), so the
/// sequence always reaches the main scene. The skip control (`nextMainGame`, bound to Next) is shown
/// from the version check on.
///
/// Only files that start as a skin-sized PNG count as cached: a cached file that does not is
/// removed and fetched again, and a download is written only when it is a 2xx whose body passes.
/// A download that fails on its own (a refused redirect, the size cap, a stall, the deadline, a body
/// that is no sprite) skips its entry; a lost connection, or an HTTP error of a required sprite,
/// ends the pass.
///
/// A fetched sprite is written to the cache on the platform's worker, in catalogue order: it counts
/// as done when handed over and as cached while its write is in flight; a write that fails ends the
/// pass at the next entry. A download still in flight at a skip writes nothing. Before the main
/// scene loads, every write handed over is on disk.
class BootLoader : public Component {
 public:
  /// Set in the scene: the loading bar (its local scale is animated), the object shown when the
  /// loading pass begins, and the status line.
  GameObject* loadingObj = nullptr;
  GameObject* nextMainGame = nullptr;
  UiText* loaderText = nullptr;
  /// How many seconds of the engine's time (the frames' time in a window, game time headless) into
  /// the loading pass a download may still start; the entries after that wait for the next start.
  /// With the HTTP client's deadline (20 s a request) this bounds the boot whatever the server does:
  /// 1.68 s + 20 s (manifest) + 30 s + 20 s (the last download) + 0.68 s, plus a few frames per
  /// cached entry.
  double fetchingBudget = 30.0;

  void started() override;
  void physicsTick() override;

  /// Leaves for the main scene at the next physics tick, from any step, listing what the cache holds
  /// first. A download still in flight writes nothing, and the loading pass stops at its next entry.
  void Next();

  /// Catalogue entries processed so far (found in the cache, or fetched and counted as done).
  std::int32_t loadedEntries() const { return loading; }

 private:
  Task startUp();
  /// Polls `flag` every 0.01 s until it is true.
  Task waitFor(const bool& flag);
  /// Cancels the pending timed calls and loads "Main".
  void LoadMain();
  /// 1.68 s, then `waitURL`.
  Task longWait();
  /// The version check: a manifest that is an object sets Playing.facebook to its web link (no text
  /// without one), and its published version, when other than ours (a missing one is), shows the
  /// prompt and opens the store. Sets `waitURL` when it ends, whatever happened.
  Task GetNewVersion();
  /// The loading pass over the catalogue, in its order. Sets `waitURL` when it ends normally.
  Task LoadSprite();
  /// Fetches base address + `file_name` and hands it to the worker to write into the cache.
  /// `downErr`: an HTTP error status counts as done. Sets `waitPNG` at its end, and `boolDownOK`
  /// when the fetch counts as done. It waits for the answer within the pass's slice of each frame
  /// (`fetchSliceEnds_`), so a quick repository's answer is taken in the frame it was asked in.
  Task GetSprite(std::string file_name, bool downErr);
  /// What a fetch's answer does: skips its entry, ends the pass, or goes to the cache.
  void takeAnswer(const HttpRequest& answer, const std::string& file_name, bool downErr);
  /// Hands the packaged asset `file_name` to the platform's worker to copy to the working copy "db"
  /// in the data directory, and returns that copy's path; `copied` learns on the frame thread whether
  /// it was written. Empty, and `copied` never called, without a data directory or asset.
  std::string getFilePath(const std::string& file_name, std::function<void(bool)> copied);
  /// Reads the catalogue at `path` into `dic` when it is a JSON object.
  void readCatalogue(const std::filesystem::path& path);
  /// Reads the catalogue from the working copy once it is written (from the package when it could
  /// not be). A skip (Next) stops the wait.
  Task readWorkingCopy();
  /// Lists the cached sprites of `dic` into Playing by kind, in catalogue order.
  void countCachedSprites();
  /// Has the platform's worker decode the packaged sprites, which the main scene shows.
  void prefetchPackagedSprites();
  /// Has the platform's worker decode, during the waits, the cached sprites of `dic` (those being
  /// written after their writes) and the packaged sounds (decoded only with the audio device open).
  void prefetchMedia();

  std::optional<JsonDocument> dic;   // the parsed sprite catalogue, once read (an object)
  std::optional<JsonDocument> dic1;  // the parsed update manifest, once fetched
  Vec2 loadingScale;
  Vec2 loadingTMP;
  bool waitURL = false;
  bool waitPNG = false;
  bool boolDownOK = false;
  bool boolNext = false;
  std::int32_t loading = 0;
  std::int32_t tmpB = 0;
  std::int32_t tmpE = 0;
  std::int32_t tmpM = 0;
  std::int32_t tmpW0 = 0;
  std::int32_t tmpW1 = 0;
  float loadingProgess = 0.0f;

  /// The cache writes handed to the worker, as their completions tell.
  struct CacheWrites {
    std::map<std::string, PngHeader> inFlight;  // by file name: the header of the bytes being written
    bool failed = false;
  };
  // Shared with the completions, which may come after this component is gone.
  std::shared_ptr<CacheWrites> writes_ = std::make_shared<CacheWrites>();
  // The working copy of the catalogue, handed to the worker at start-up, and whether it was written
  // once the worker has told (shared with the completion, which may come after this component).
  std::string copyPath_;
  std::shared_ptr<std::optional<bool>> copyWritten_ = std::make_shared<std::optional<bool>>();
  // Until when, in this frame, the loading pass may wait on its fetch's answer.
  std::chrono::steady_clock::time_point fetchSliceEnds_{};
};

}  // namespace quibo
