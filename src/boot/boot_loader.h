#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/monotonic_clock.h"
#include "platform/engine/task.h"
#include "platform/io/json.h"
#include "boot/loading_plan.h"
#include "platform/media/png_header.h"
#include "platform/media/skin_file.h"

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
/// answer for a few milliseconds of each frame, as the pass advances the client); no wait has a time
/// limit of its own, and every step ends (the HTTP client's limits end a slow request, and
/// `fetchingBudget` the pass), so the sequence always reaches the main scene. The slices and the
/// budget are read from the platform's monotonic clock: real time in a window or a page, the game's
/// time headless, where a slice lasts until the tick's answer has come and a boot takes the same
/// frames on any machine. The skip control (`nextMainGame`, bound to Next) is shown
/// from the version check on.
///
/// Only files that start as a skin-sized PNG count as cached: a cached file that does not is
/// removed and fetched again, and a download is written only when it is a 2xx whose body passes.
/// A download that fails on its own (a refused redirect, the size cap, a stall, the deadline, a body
/// that is no sprite) skips its entry; a lost connection, or an HTTP error of a required sprite,
/// ends the pass.
///
/// A fetched sprite is written to the cache on the platform's worker, in catalogue order: it counts
/// as done when handed over and as cached while its write is in flight; a write that fails, or would
/// take the space the preferences need, ends the pass at the next entry. A download still in flight
/// at a skip writes nothing. Before the main scene loads, every write handed over is on disk and every
/// cached skin the library will show is decoded (the frame thread never decodes one).
///
/// From the first wait on, the worker checks every cached skin whole, one at a time: those within the
/// skin library's decode budget are decoded and kept for it, the others decoded and dropped. A file
/// that fails its check is removed, and once the pass has been through the catalogue it fetches those
/// again, within the same budgets, so one honest start heals every broken file it can reach.
class BootLoader : public Component {
 public:
  /// Set in the scene: the loading bar (its local scale is animated), the object shown when the
  /// loading pass begins, and the status line.
  GameObject* loadingObj = nullptr;
  GameObject* nextMainGame = nullptr;
  UiText* loaderText = nullptr;
  /// How long into the loading pass a download may still start; the entries after that wait for
  /// the next start. With the HTTP client's deadline (20 s a request) this bounds the boot whatever
  /// the server does: 1.68 s + 20 s (manifest) + 30 s + 20 s (the last download) + 0.68 s, plus a
  /// few frames per cached entry. It is counted on the platform's clock (headless: game time, so a
  /// boot against a quick repository takes the same frames on any machine) and in real time, and ends
  /// with the first of the two: a download waited for within a headless tick spends no game time, and
  /// a slow repository must not stretch a headless boot past the same bound.
  MonotonicClock::TimePoint::duration fetchingBudget = std::chrono::seconds(30);
  /// How many body bytes one start may download (the manifest and the sprites, whatever their
  /// outcome); once they are spent no download starts, and the entries after wait for the next start.
  std::size_t downloadBudgetBytes = 64u << 20;
  /// The free space the sprite cache leaves on the data directory's file system, so that the
  /// preferences can always be written; none given: 16 MiB or 5 % of it, whichever is larger. A
  /// download that would pass it is not written, and the pass ends.
  std::optional<std::uintmax_t> cacheReserveBytes;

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
  /// The version check: a well-formed manifest's web link goes to Playing.facebook, and its published
  /// version, when other than ours, opens the store. Sets `waitURL` when it ends, whatever happened.
  Task GetNewVersion();
  /// The loading pass over the catalogue, in its order. Sets `waitURL` when it ends normally.
  Task LoadSprite();
  /// Fetches base address + `file_name` and hands it to the worker to write into the cache.
  /// `downErr`: an HTTP error status counts as done. Sets `waitPNG` at its end, and `boolDownOK`
  /// when the fetch counts as done.
  Task GetSprite(std::string file_name, bool downErr);
  /// Waits until `request` is answered or `*skipped` (when given) is true, advancing the client within
  /// the slice of each frame (`fetchSliceEnds_`), so that a quick repository's answer is taken in the
  /// frame it was asked in. Holds its own reference to the request, as a task must not keep one to
  /// its caller's value.
  Task untilAnswered(std::shared_ptr<const HttpRequest> request, const bool* skipped);
  /// What a fetch's answer does: skips its entry, ends the pass, or goes to the cache.
  void takeAnswer(const HttpRequest& answer, const std::string& file_name, bool downErr);
  /// Hands the packaged asset `file_name` to the platform's worker to copy to the working copy "db"
  /// in the data directory, and returns that copy's path (empty without a data directory or asset).
  std::string getFilePath(const std::string& file_name);
  /// Refreshes the working copy and reads the catalogue into `dic` from the package, whose bytes the
  /// working copy holds.
  void readCatalogue();
  /// Lists the cached sprites of `dic` into Playing by kind, in catalogue order.
  void countCachedSprites();
  /// Has the platform's worker decode the packaged sprites, which the main scene shows.
  void prefetchPackagedSprites();
  /// Has the platform's worker check whole, during the waits, each cached sprite of `dic` not checked
  /// yet this start (those being written after their writes): decoded for the library within its
  /// decode budget, decoded and dropped past it. A file that fails is removed and noted in `checks_`.
  /// Then the packaged sounds (decoded only with the audio device open).
  void prefetchMedia();
  /// Hands `step` (a decode for the platform's worker) over: at once to a worker thread; where the
  /// worker runs each job as it is posted, in slices of a few milliseconds a frame (`paceHandOvers`)
  /// during the waits, so that no frame of the boot stands still for all the decodes at once.
  void handOver(std::function<void()> step);
  Task paceHandOvers();
  /// Hands over the first step still waiting (there is one).
  void handOverNext();
  /// Hands over every step still waiting: before the loading pass reads the checks' outcomes, and
  /// before the main scene takes the decoded files.
  void handOverAll();
  /// Checks each of `paths` whole on the platform's worker (all at once on a worker thread; one a
  /// frame where the worker runs jobs as they are posted), noting each outcome in `checks_`.
  Task checkWhole(std::vector<std::filesystem::path> paths);
  /// The downloads of `plan` (its Fetch steps; Count steps are counted when `counts`), one at a time,
  /// until an entry ends the pass, which sets `passEnded_`.
  /// When `fetchingBudget` is spent: on the platform's clock or in real time, whichever comes first.
  struct FetchingDeadline {
    MonotonicClock::TimePoint onPlatformClock;
    std::chrono::steady_clock::time_point inRealTime;
    bool passed() const;
  };
  Task fetchPlanned(std::vector<PlannedEntry> plan, bool counts, FetchingDeadline fetchingEnds);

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

  /// The whole-file checks of cached skins handed to the worker, as their completions tell.
  struct SkinChecks {
    int pending = 0;
    std::set<std::string> broken;   // file names whose files failed and were removed
    std::set<std::string> checked;  // file names handed to a check this start (a broken one leaves it)
  };
  // Shared with the completions, which may come after this component is gone.
  std::shared_ptr<SkinChecks> checks_ = std::make_shared<SkinChecks>();
  /// Notes the outcome of one check: a file that failed is removed, to be fetched again, and checked
  /// again once it is back.
  static void finishSkinCheck(SkinChecks& checks, const std::filesystem::path& path, bool ok);
  SkinDecodeBudget prefetchBudget_;  // the library's: what is decoded for it this start
  bool passEnded_ = false;           // an entry ended the pass (a lost connection, a required error, a budget)
  std::size_t downloaded_ = 0;       // body bytes received this start

  /// The cache writes handed to the worker, as their completions tell.
  struct CacheWrites {
    std::map<std::string, PngHeader> inFlight;  // by file name: the header of the bytes being written
    bool failed = false;
  };
  // Shared with the completions, which may come after this component is gone.
  std::shared_ptr<CacheWrites> writes_ = std::make_shared<CacheWrites>();
  std::deque<std::function<void()>> handOvers_;  // steps of handOver() not handed over yet, in order
  bool pacing_ = false;                          // paceHandOvers() runs
  // Until when, in this frame, the loading pass may wait on its fetch's answer.
  MonotonicClock::TimePoint fetchSliceEnds_{};
};

}  // namespace quibo
