#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace quibo {
namespace {

using testing::readJson;
using testing::runGame;
using testing::TempDir;

// The bundled content repository served over HTTP on 127.0.0.1, as a real one would be; a slow one
// answers each request `answerDelay` late.
class ContentServer {
 public:
  explicit ContentServer(std::chrono::milliseconds answerDelay = {}) {
    server_.set_mount_point("/", QUIBO_SOURCE_DIR "/content");
    if (answerDelay.count() > 0)
      server_.set_pre_routing_handler([answerDelay](const httplib::Request&, httplib::Response&) {
        std::this_thread::sleep_for(answerDelay);
        return httplib::Server::HandlerResponse::Unhandled;
      });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~ContentServer() {
    server_.stop();
    thread_.join();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// The frame at which a headless session on a fresh data directory, fetching every skin from `server`,
// loads the main scene (-1: it did not).
std::int64_t mainSceneFrame(const ContentServer& server, const std::filesystem::path& dir) {
  const auto run = runGame({"--headless", "--seed", "3", "--content-base", server.base(), "--data-dir",
                            (dir / "data").string(), "--frames", "400", "--report", (dir / "r.json").string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const auto report = readJson(dir / "r.json");
  for (const auto& load : report["stats"]["sceneLoadTimes"])
    if (load["scene"] == "Main") return load["frame"].get<std::int64_t>();
  ADD_FAILURE() << "no main scene in " << report["frames"] << " frames; scene " << report["scene"] << "; requests "
                << report["http"].dump();
  return -1;
}

// Headless, the boot's downloads are timed by the game's ticks: a slow repository (or a slow
// machine) changes how long the frames take, never how many the boot takes.
TEST(ServicesSession, AHeadlessBootTakesTheSameFramesWhateverTheRepositorysPace) {
  ContentServer quick;
  ContentServer slow(std::chrono::milliseconds(25));
  TempDir quickDir, slowDir;
  const std::int64_t quickFrame = mainSceneFrame(quick, quickDir.path());
  EXPECT_GT(quickFrame, 0);
  EXPECT_EQ(mainSceneFrame(slow, slowDir.path()), quickFrame);
}

// The first session fetches every skin over HTTP into the cache; the one checked starts on that cache.
TEST(ServicesSession, ABotSessionOnTheDesktopServicesShowsWhatTheHubDid) {
  ContentServer server;
  TempDir dir;
  const std::vector<std::string> common = {"--headless", "--bot", "--seed", "3", "--content-base", server.base(),
                                           "--data-dir", (dir / "data").string()};
  auto args = common;
  args.insert(args.end(), {"--frames", "3000"});
  const auto fetching = runGame(args);
  ASSERT_EQ(fetching.exitCode, 0) << fetching.output;
  // Long enough for runs with points: the third run waits out its forced interstitial (4 s) on hold.
  args = common;
  args.insert(args.end(), {"--frames", "3000", "--report", (dir / "r.json").string()});
  const auto run = runGame(args);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto report = readJson(dir / "r.json");
  EXPECT_EQ(report["http"][0]["url"], server.base() + "Update.json");
  EXPECT_EQ(report["http"][0]["status"], 200);
  EXPECT_EQ(report["playing"]["spriteBodyCount"], 12);  // every skin came over HTTP, in the first session
  const auto& hub = report["hub"];
  EXPECT_EQ(hub["intDays"], 1);  // the first day ever: both counters at 1, today stored
  EXPECT_EQ(hub["intPlays"], 1);
  EXPECT_EQ(hub["QuiboNow"].get<std::string>().size(), 8u);
  EXPECT_TRUE(hub["rewardedVideoReady"]);
  EXPECT_TRUE(hub["interstitialLoaded"]);
  const auto& services = report["services"];
  EXPECT_TRUE(services["signedIn"]);
  ASSERT_EQ(services["scheduledReminders"].size(), 3u);
  for (const auto& reminder : services["scheduledReminders"]) EXPECT_EQ(reminder["channel"], "Android_quibo_1");
  ASSERT_FALSE(services["leaderboardReports"].empty());  // runs with points were reported
  for (const auto& score : services["leaderboardReports"]) EXPECT_GT(score["score"], 0);
}

}  // namespace
}  // namespace quibo
