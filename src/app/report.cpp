/*
 * Gathers the end-of-run figures into one ordered JSON object and writes it to disk. The static
 * functions each turn one source (the game state store, the engine's statistics, the platform's
 * services) into JSON. Platform sections are registered as closures and evaluated only when make()
 * runs, so they show the state at that moment. write() calls make(), then replaces the target file
 * through a temporary one.
 */
#include "app/report.h"

#include <fstream>
#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
#endif
#include <system_error>

#include "platform/engine/engine.h"
#include "platform/io/device.h"
#include "platform/io/http_client.h"
#include "platform/io/preference_store.h"
#include "platform/media/layout_figures.h"
#include "platform/platform_context.h"
#include "services/sound_manager.h"
#include "state/playing.h"
#include "state/preference_keys.h"

namespace quibo {

namespace {

// Encodes one code point as UTF-8, so that it can serve as a JSON key. The lead byte carries the
// length mark and the top bits, and each following byte carries six bits under 0x80. For U+20AC
// the third branch applies: 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

/// The most memory the process has held resident so far; 0 where the system does not tell.
double peakResidentMiB() {
#if __has_include(<sys/resource.h>)
  rusage usage{};
  // A failed call gives 0, the same value as a system without this header.
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kibibytes on Linux
#else
  return 0.0;
#endif
}

// Visitor that stores each visited value under its name. The GAME_STATE overload is not a
// template, so it is preferred over the generic one and the state appears as its name. It holds a
// reference, so the target object must outlive it.
struct PlayingToJson {
  nlohmann::ordered_json& out;
  void operator()(const char* name, GAME_STATE v) const { out[name] = gameStateName(v); }
  template <typename T>
  void operator()(const char* name, const T& v) const { out[name] = v; }
};

}  // namespace

nlohmann::ordered_json Report::playingJson() {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  Playing::visitAll(PlayingToJson{out});
  return out;
}

nlohmann::ordered_json Report::statsJson(Engine& engine) {
  const Stats& stats = engine.stats();
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  // Assigned by hand before the loop, so these two members lead the object and are present even
  // when counters() does not list them; the loop then skips them.
  out["sceneLoads"] = stats.counter("sceneLoads");
  // Labels that started to leave their box, overlap a sibling or shrink under 60 % of their size.
  out["textOverflows"] = stats.counter("textOverflows");
  for (const auto& [name, value] : stats.counters())
    if (name != "sceneLoads" && name != "textOverflows") out[name] = value;
  // Created as an empty object first, so a run without sounds yields {} instead of a missing
  // member.
  out["sounds"] = nlohmann::ordered_json::object();
  for (const auto& [clip, count] : stats.sounds()) out["sounds"][clip] = count;
  // Sums the occurrences of all characters, while the object keeps them apart: 3 of one and 2 of
  // another give a total of 5 and two entries.
  std::int64_t missing = 0;
  nlohmann::ordered_json characters = nlohmann::ordered_json::object();
  for (const auto& [c, count] : stats.missingGlyphs()) {
    missing += count;
    characters[utf8(c)] = count;
  }
  out["missingGlyphs"] = missing;
  out["missingGlyphCharacters"] = characters;
  out["frameMs"] = {{"p50", stats.frameMsQuantile(0.5)}, {"p99", stats.frameMsQuantile(0.99)}, {"max", stats.frameMsMax()}};
  out["workMs"] = {{"p50", stats.workMsQuantile(0.5)}, {"p99", stats.workMsQuantile(0.99)}, {"max", stats.workMsMax()}};
  auto slow = nlohmann::ordered_json::array();
  for (const Stats::SlowFrame& s : stats.slowFrames()) slow.push_back({{"frame", s.frame}, {"workMs", s.workMs}});
  out["slowFrames"] = std::move(slow);
  out["slowFrameCount"] = stats.slowFrameCount();
  out["frameIntervalMs"] = {{"p50", stats.intervalMsQuantile(0.5)}, {"p99", stats.intervalMsQuantile(0.99)}, {"max", stats.intervalMsMax()}};
  auto longIntervals = nlohmann::ordered_json::array();
  for (const Stats::LongInterval& l : stats.longIntervals()) longIntervals.push_back({{"frame", l.frame}, {"ms", l.ms}});
  out["longIntervals"] = std::move(longIntervals);
  out["longIntervalCount"] = stats.longIntervalCount();
  out["peakRssMiB"] = peakResidentMiB();
  auto loads = nlohmann::ordered_json::array();
  for (const Stats::SceneLoad& l : stats.sceneLoadTimes())
    loads.push_back({{"scene", l.scene}, {"frame", l.frame}, {"atMs", l.atMs}, {"firstFrameMs", l.firstFrameMs}, {"firstFrameWorkMs", l.firstFrameWorkMs}});
  out["sceneLoadTimes"] = std::move(loads);
  // The screen shown now, in window coordinates (CSS pixels in a browser).
  const LayoutFigures layout = measureLayout(engine);
  out["layout"] = {{"viewCssWidth", layout.viewWidth}, {"viewCssHeight", layout.viewHeight},
                   {"smallestControlCssPx", layout.smallestControl}, {"smallestTextCssPx", layout.smallestText},
                   {"lowestTextContrast", layout.lowestTextContrast}};
  return out;
}

nlohmann::ordered_json Report::servicesJson(PlatformContext& platform) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  auto shown = nlohmann::ordered_json::array();
  // Any type other than RewardedVideo is reported as "interstitial", so a new AdType needs its own
  // case here.
  for (AdType type : platform.advertising().adsShown())
    shown.push_back(type == AdType::RewardedVideo ? "rewardedVideo" : "interstitial");
  out["adsShown"] = std::move(shown);
  auto consents = nlohmann::ordered_json::array();
  for (const auto& c : platform.advertising().consents())
    consents.push_back({{"type", c.type}, {"consented", c.consented}, {"decidedAtMs", c.decidedAtMs}});
  out["adConsents"] = std::move(consents);
  auto reports = nlohmann::ordered_json::array();
  for (const auto& r : platform.games().scoreReports()) reports.push_back({{"score", r.score}, {"leaderboard", r.leaderboard}});
  out["leaderboardReports"] = std::move(reports);
  out["signedIn"] = platform.games().isSignedIn();
  auto reminders = nlohmann::ordered_json::array();
  // `fireTime` is converted to Unix seconds, unlike the consents' `decidedAtMs` above.
  for (const auto& s : platform.notifications().scheduled())
    reminders.push_back({{"title", s.notification.title},
                         {"text", s.notification.text},
                         {"fireTime", unixSeconds(s.notification.fireTime)},
                         {"channel", s.channel}});
  out["scheduledReminders"] = std::move(reminders);
  out["reviewLaunches"] = platform.review().launches();
  auto shares = nlohmann::ordered_json::array();
  for (const auto& s : platform.shareSheet().shares())
    shares.push_back({{"text", s.body}, {"subject", s.subject}, {"file", s.filePath}, {"mimeType", s.mimeType},
                      {"title", s.chooserTitle}});
  out["shares"] = std::move(shares);
  out["wifiSettingsOpened"] = platform.systemSettings().wifiRequests();
  out["openedUrls"] = platform.device().openedUrls();
  return out;
}

nlohmann::ordered_json Report::hubJson(PlatformContext& platform) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  const SoundManager* hub = SoundManager::Instance();
  // Leaves the section as an empty object, so readers must not count on its members.
  if (!hub) return out;  // before the main scene exists
  out["intDays"] = hub->dayCounter();
  out["intPlays"] = hub->daysPlayed();
  // "-" is the fallback passed for a key with no stored value.
  out["QuiboNow"] = platform.preferences().getString(prefkeys::kNow, "-");
  out["rewardedVideoReady"] = hub->isRewardedVideoReady();
  out["interstitialLoaded"] = hub->isInterstitialLoaded();
  out["isAndroidUserReview"] = hub->isAndroidUserReview;
  out["skinPlaceholders"] = hub->skinPlaceholderCount();
  return out;
}

// Lists the requests as an array, in the order the client returns them. `error` and `failure` are
// optional members: the first appears only with a non-empty error text, the second only for a
// network error, so a reader must test for each separately.
nlohmann::ordered_json Report::httpJson(PlatformContext& platform) {
  auto log = nlohmann::ordered_json::array();
  for (const auto& request : platform.http().requests()) {
    nlohmann::ordered_json entry;
    entry["url"] = request->url();
    entry["status"] = request->status();
    entry["outcome"] = std::string(outcomeName(request->outcome()));
    entry["bytes"] = request->receivedBytes();
    if (!request->errorText().empty()) entry["error"] = request->errorText();
    if (request->isNetworkError()) entry["failure"] = std::string(failureName(request->failure()));
    log.push_back(std::move(entry));
  }
  return log;
}

nlohmann::ordered_json Report::gamesJson(PlatformContext& platform) {
  const GamesSummary games = platform.games().summary();
  return {{"server", games.server},
          {"playerId", games.playerId},
          {"pending", games.pending},
          {"accepted", games.accepted},
          {"rejected", games.rejected}};
}

// The closures capture `platform` by reference and run later, so it must outlive the last call to
// make() or write() on this report. They call static functions and do not capture the Report
// itself.
void Report::addPlatformSections(PlatformContext& platform) {
  addSection("services", [&platform] { return servicesJson(platform); });
  addSection("games", [&platform] { return gamesJson(platform); });
  addSection("hub", [&platform] { return hubJson(platform); });
  addSection("http", [&platform] { return httpJson(platform); });
}

nlohmann::ordered_json Report::make(Engine& engine) const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["frames"] = engine.time().frameCount();
  out["scene"] = engine.sceneName();
  out["playing"] = playingJson();
  out["stats"] = statsJson(engine);
  // Added sections follow the four fixed members in the order of registration. A section whose
  // name is already taken replaces that member's value, so the last one registered under a name
  // wins.
  for (const auto& [name, section] : sections_) out[name] = section();
  return out;
}

bool Report::write(Engine& engine, const std::filesystem::path& path) const {
  // With the `replace` handler, invalid UTF-8 in a string, such as an odd byte in a server's error
  // text, becomes U+FFFD. The default handler would throw and the whole report would be lost.
  const std::string text = make(engine).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  std::filesystem::path temporary = path;
  // Appends to the file name itself: report.json becomes report.json.partial in the same folder,
  // which keeps the rename within one directory.
  temporary += ".partial";
  {
    // The inner block closes the stream before the rename, which some systems refuse for an open
    // file.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file << text;
    // Flushing brings out write errors, such as a full disk, while they can still be returned. An
    // earlier report at `path` is untouched in that case, because the rename has not happened.
    if (!file.flush()) return false;
  }
  std::error_code ec;
  // This overload puts a failure in `ec` instead of throwing, so it reaches the caller as false.
  // An existing file at `path` is replaced.
  std::filesystem::rename(temporary, path, ec);
  return !ec;
}

}  // namespace quibo
