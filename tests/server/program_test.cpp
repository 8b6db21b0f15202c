// The quibo-server program itself: its command line, and the program killed with SIGKILL while
// players submit (every submission it acknowledged is there after the restart, and the verifications
// it left unfinished are done then).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <vector>

#include "server_fixture.h"

namespace quibo::testing {
namespace {

class KilledServer : public ::testing::TestWithParam<StoreKind> {
 protected:
  // The store's arguments are settled once per test, so the server started before the kill and the
  // one started after it open the same data. When PostgreSQL is absent the skip returns from here
  // before a database is asked for, and the test body does not run.
  void SetUp() override {
    if (GetParam() == StoreKind::Postgres) {
      cluster_ = std::make_unique<PostgresCluster>();
      if (!cluster_->available()) GTEST_SKIP() << "PostgreSQL 15's server programs are not installed";
      store_ = {"--database", cluster_->createDatabase("games")};
    } else {
      store_ = {"--data-dir", (dir_ / "data").string()};
    }
  }

  // Port 0 lets the system pick a free port, so the second server may listen on another port than
  // the first and callers have to ask port() again after each start.
  std::unique_ptr<ServerProcess> startServer() {
    std::vector<std::string> args = store_;
    for (const char* a : {"--port", "0", "--address-rate", "0", "--player-rate", "0", "--lease-seconds", "1",
                          "--verifiers", "2"})
      args.push_back(a);
    auto process = std::make_unique<ServerProcess>(args);
    EXPECT_GT(process->port(), 0);
    return process;
  }

  // The server processes are locals of the test body, so they have ended before the cluster and
  // the directory that hold their data are destroyed.
  std::unique_ptr<PostgresCluster> cluster_;
  TempDir dir_;
  std::vector<std::string> store_;
};

TEST_P(KilledServer, LosesNoAcknowledgedSubmissionAndFinishesItsVerificationsAtRestart) {
  auto server = startServer();
  httplib::Client setup("127.0.0.1", server->port());
  struct Account {
    std::string id, secret, token;
  };
  // The secrets are kept as well as the tokens: after the restart each player signs in again with
  // its secret.
  std::vector<Account> accounts;
  for (int i = 0; i < 4; ++i) {
    const json created = json::parse(setup.Post("/v1/players", "{}", "application/json")->body);
    const json session =
        json::parse(setup.Post("/v1/sessions", json{{"playerId", created["playerId"]}, {"secret", created["secret"]}}.dump(),
                               "application/json")
                        ->body);
    accounts.push_back({created["playerId"], created["secret"], session["token"]});
  }

  // Each player submits offline runs as fast as the server takes them until the server dies.
  std::mutex mutex;
  // The mutex guards this list, which the player threads share. The atomic counter beside it lets
  // the main thread watch progress without taking that lock.
  std::vector<std::pair<std::size_t, std::string>> acknowledged;
  std::atomic<int> acknowledgements{0};
  std::vector<std::thread> players;
  for (std::size_t p = 0; p < accounts.size(); ++p) {
    // The port is copied when the thread is made, so no player thread touches `server` while the
    // main thread kills it. `p` is copied too because the loop goes on changing it.
    players.emplace_back([&, p, port = server->port()] {
      httplib::Client c("127.0.0.1", port);
      c.set_keep_alive(true);
      const httplib::Headers auth{{"Authorization", "Bearer " + accounts[p].token}};
      for (int run = 0;; ++run) {
        // The player's index and the run's number make the id unique across all threads: player
        // 2's fourth run is "p2-run3", with seed 3 and score 3.
        const std::string runId = "p" + std::to_string(p) + "-run" + std::to_string(run);
        auto r = c.Post("/v1/replays", auth, replayDocument(runId, run, run, 0, "good", false), "application/json");
        // A request without an answer is the one way out of this loop, and the kill brings it
        // about. Another status is skipped and the next run is tried.
        if (!r) return;
        // A run is listed once its answer has arrived. One that was stored but whose answer was
        // lost in the kill is not listed, so nothing is demanded of it.
        if (r->status == 200 || r->status == 202) {
          std::lock_guard lock(mutex);
          acknowledged.emplace_back(p, runId);
          ++acknowledgements;
        }
      }
    });
  }
  ASSERT_TRUE(eventually([&] { return acknowledgements.load() >= 200; }));
  // SIGKILL cannot be caught, so the program gets no chance to finish or flush anything. The call
  // also waits for the process to end, so two servers never share the store.
  server->kill(SIGKILL);
  for (auto& t : players) t.join();
  ASSERT_GE(acknowledged.size(), 200u);

  // The old ServerProcess is destroyed after the new one has started. Its pid was cleared by the
  // kill, so its destructor signals nobody.
  server = startServer();
  httplib::Client c("127.0.0.1", server->port());
  std::vector<std::string> tokens;
  for (const auto& a : accounts) {
    const auto session = c.Post("/v1/sessions", json{{"playerId", a.id}, {"secret", a.secret}}.dump(), "application/json");
    ASSERT_TRUE(session && session->status == 200);
    tokens.push_back(json::parse(session->body)["token"]);
  }
  // A failed health request counts as not finished yet and is tried again, up to 60 seconds.
  ASSERT_TRUE(eventually([&] {
    auto h = c.Get("/v1/health");
    return h && json::parse(h->body)["pendingVerifications"] == 0;
  }, std::chrono::seconds(60)));
  for (const auto& [player, runId] : acknowledged) {
    auto r = c.Get("/v1/runs/" + runId, {{"Authorization", "Bearer " + tokens[player]}});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << runId << " was acknowledged before the kill";
    // The program verifies with the game's own checker.
    EXPECT_NE(json::parse(r->body)["status"], "pending") << runId;
  }
}

/// Runs quibo-server with `args` (test-controlled values only); its exit code and standard output.
std::pair<int, std::string> runServer(const std::string& args) {
  // The program's error output is dropped, so `out` holds standard output alone. An exit by signal
  // has no exit code and is returned as -1.
  FILE* pipe = popen((std::string(QUIBO_SERVER_BINARY) + " " + args + " 2>/dev/null").c_str(), "r");
  std::string out;
  char buffer[512];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(ServerProgram, CheckPrintsTheVerdictAndBadCommandLinesExitWithTwo) {
  TempDir dir;
  std::ofstream(dir / "broken.json") << "{\"format\": \"quibo-replay\", \"version\": 1";
  const auto [brokenCode, brokenOut] = runServer("check " + (dir / "broken.json").string());
  EXPECT_EQ(brokenCode, 1);
  // The document's brace is never closed. The whole object is compared, so an extra or missing
  // field in the verdict fails too.
  EXPECT_EQ(json::parse(brokenOut), (json{{"valid", false}, {"score", 0}, {"reason", "malformed"}}));
  std::ofstream(dir / "run.json") << replayDocument("r1", 5, 3);
  const auto [code, out] = runServer("check " + (dir / "run.json").string());
  const json verdict = json::parse(out);
  // Whether this made-up document is valid is left open here: the exit code just has to agree with
  // the printed verdict, 0 for valid and 1 for refused.
  EXPECT_EQ(code, verdict["valid"] == true ? 0 : 1);
  EXPECT_TRUE(verdict.contains("score") && verdict.contains("reason"));
  EXPECT_EQ(runServer("check " + (dir / "missing.json").string()).first, 2);
  // Each of these is wrong in its own way: an option without its value, a port above 65535, an
  // unknown option, a negative count, a database of another kind, and a check without a file.
  for (const char* bad : {"--port", "--port 70000", "--bogus", "--verifiers -1", "--database mysql://x", "check"})
    EXPECT_EQ(runServer(bad).first, 2) << bad;
}

INSTANTIATE_TEST_SUITE_P(Stores, KilledServer, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);

}  // namespace
}  // namespace quibo::testing
