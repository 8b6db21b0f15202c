// The game and its games server together: bot sessions of the real game played against a real
// quibo-server, on each store, reach its leaderboard with the scores they made; a replay whose score
// was raised or that lost a tap is refused by the server's own check.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "server_fixture.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace quibo::testing {
namespace {

class OnlinePlay : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    if (GetParam() == StoreKind::Postgres) {
      cluster_ = std::make_unique<PostgresCluster>();
      if (!cluster_->available()) GTEST_SKIP() << "PostgreSQL 15's server programs are not installed";
      store_ = {"--database", cluster_->createDatabase("online_play")};
    } else {
      store_ = {"--data-dir", (dir / "server").string()};
    }
  }
  TempDir dir;
  std::unique_ptr<PostgresCluster> cluster_;
  std::vector<std::string> store_;
};

TEST_P(OnlinePlay, TwoBotSessionsReachTheLeaderboardWithTheirVerifiedBestScores) {
  // Headless sessions play faster than real time: their ticketed runs would be refused as too fast.
  std::vector<std::string> args = {"--port", "0", "--allow-fast-runs"};
  args.insert(args.end(), store_.begin(), store_.end());
  ServerProcess server(args);
  ASSERT_GT(server.port(), 0);
  const std::string address = "http://127.0.0.1:" + std::to_string(server.port());

  std::map<std::string, std::int64_t> bestByPlayer;
  for (const char* seed : {"21", "22"}) {
    const auto report = dir / (std::string("report") + seed + ".json");
    const auto runs = dir / (std::string("runs") + seed);
    const auto session = runGame({"--headless", "--seed", seed, "--bot", "--start-run", "--frames", "3000", "--games-server", address,
                                  "--data-dir", (dir / (std::string("player") + seed)).string(), "--report", report.string(),
                                  "--record-runs", runs.string()});
    ASSERT_EQ(session.exitCode, 0) << session.output;
    const auto games = readJson(report)["games"];
    EXPECT_EQ(games["server"], address);
    EXPECT_GE(games["accepted"].get<int>(), 1) << games.dump();
    // The best of the runs that ended: the session may stop inside a run that has already beaten
    // them (the report's best score counts it), and an unfinished run is never submitted.
    ASSERT_TRUE(std::filesystem::is_directory(runs)) << "no run ended";
    std::int64_t bestEnded = 0;
    for (const auto& run : std::filesystem::directory_iterator(runs))
      bestEnded = std::max(bestEnded, readJson(run.path())["score"].get<std::int64_t>());
    EXPECT_LE(bestEnded, readJson(report)["playing"]["bestScore"].get<std::int64_t>());
    bestByPlayer[games["playerId"].get<std::string>()] = bestEnded;
    // The run that ended last may still wait for its verdict when the session stops: it stays queued
    // and the player's next start takes it up, until the server has decided on it.
    const auto later = dir / (std::string("later") + seed + ".json");
    const auto next = runGame({"--headless", "--scene", "Main", "--frames", "900", "--games-server", address, "--data-dir",
                               (dir / (std::string("player") + seed)).string(), "--report", later.string()});
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(readJson(later)["games"]["pending"], 0) << readJson(later)["games"].dump();
  }
  httplib::Client client("127.0.0.1", server.port());
  const auto board = client.Get("/v1/leaderboards/leaderboard_quibo?span=all&limit=10");
  ASSERT_TRUE(board);
  ASSERT_EQ(board->status, 200);
  std::map<std::string, std::int64_t> listed;
  const auto entries = nlohmann::json::parse(board->body)["entries"];
  for (const auto& entry : entries)
    listed[entry["playerId"].get<std::string>()] = entry["score"].get<std::int64_t>();
  for (const auto& [player, best] : bestByPlayer) {
    ASSERT_TRUE(listed.contains(player)) << player << " in " << board->body;
    if (best > 0) EXPECT_EQ(listed[player], best) << player;
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, OnlinePlay, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);

/// Runs `quibo-server check FILE`; its verdict.
nlohmann::json check(const std::filesystem::path& file) {
  const std::string command = shellQuote(QUIBO_SERVER_BINARY) + " check " + shellQuote(file.string()) + " 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return nlohmann::json::parse(out, nullptr, false);
}

TEST(ServerCheck, AReplayWithItsScoreRaisedOrATapRemovedIsRefusedWithItsReason) {
  TempDir dir;
  const auto session = runGame({"--headless", "--seed", "5", "--bot", "--start-run", "--frames", "1500", "--data-dir",
                                (dir / "data").string(), "--record-runs", (dir / "runs").string()});
  ASSERT_EQ(session.exitCode, 0) << session.output;
  std::filesystem::path honest;
  for (const auto& f : std::filesystem::directory_iterator(dir / "runs"))
    if (readJson(f.path())["taps"].size() >= 2) honest = f.path();
  ASSERT_FALSE(honest.empty());
  const auto verdict = check(honest);
  EXPECT_EQ(verdict["valid"], true) << verdict.dump();
  EXPECT_EQ(verdict["score"], readJson(honest)["score"]);

  auto tampered = readJson(honest);
  tampered["score"] = tampered["score"].get<int>() + 1;
  std::ofstream(dir / "raised.json") << tampered.dump();
  EXPECT_EQ(check(dir / "raised.json")["reason"], "score");

  tampered = readJson(honest);
  tampered["taps"].erase(tampered["taps"].begin());
  std::ofstream(dir / "tap.json") << tampered.dump();
  const auto lostTap = check(dir / "tap.json");
  EXPECT_EQ(lostTap["valid"], false);
  EXPECT_TRUE(lostTap["reason"] == "hash" || lostTap["reason"] == "ticks") << lostTap.dump();
}

}  // namespace
}  // namespace quibo::testing
