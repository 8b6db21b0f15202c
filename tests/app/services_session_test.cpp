#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace quibo {
namespace {

using testing::readJson;
using testing::runGame;
using testing::TempDir;

// The bundled content repository served over HTTP on 127.0.0.1, as a real one would be.
class ContentServer {
 public:
  ContentServer() {
    server_.set_mount_point("/", QUIBO_SOURCE_DIR "/content");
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

// Headless frames take no real time to wait for, so the boot's downloads over a socket last as many
// frames as the machine runs meanwhile: the session is long enough for the bot's runs whatever that is.
TEST(ServicesSession, ABotSessionOnTheDesktopServicesShowsWhatTheHubDid) {
  ContentServer server;
  TempDir dir;
  const auto run = runGame({"--headless", "--bot", "--seed", "3", "--frames", "3600", "--content-base", server.base(),
                            "--data-dir", (dir / "data").string(), "--report", (dir / "r.json").string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto report = readJson(dir / "r.json");
  EXPECT_EQ(report["http"][0]["url"], server.base() + "Update.json");
  EXPECT_EQ(report["http"][0]["status"], 200);
  EXPECT_EQ(report["playing"]["spriteBodyCount"], 12);  // every skin came over HTTP
  const auto& hub = report["hub"];
  EXPECT_EQ(hub["intDays"], 1);  // the first start ever: both counters at 1, today stored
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
