/*
 * Gives server tests two ways to run a games server on either store: as a child process running
 * the real binary, or inside the test process with a clock the test moves and a verifier that
 * believes the claimed score. In the second way the fixture starts the server on its own thread,
 * and the helpers talk to it over real HTTP. A usual path is newPlayer, then playRun, then
 * finalStatus or board. Stopping and starting again within a test keeps the store, so restarts can
 * be tested. Settings held in the fixture's fields take effect at the next start.
 */
#pragma once

#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/games_server.h"
#include "support/postgres_cluster.h"
#include "support/temp_dir.h"

namespace quibo::testing {

using nlohmann::json;

enum class StoreKind { Sqlite, Postgres };

// GoogleTest puts this after the test's name, where it accepts letters, digits and underscores,
// and the names must differ between parameters.
inline std::string storeName(const ::testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

/// Waits for `done` to hold, looking again as soon as the last look returns; false after `limit`.
template <typename Done>
bool eventually(Done done, std::chrono::seconds limit = std::chrono::seconds(30)) {
  // The steady clock keeps the limit right even if the system's time is changed during the wait.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::yield();
  }
  // One last look after the deadline, so a condition that came true during the final yield still
  // counts. With a limit of zero this is the one look taken.
  return done();
}

/// A replay document of the current format with the given facts.
inline std::string replayDocument(const std::string& runId, std::int64_t seed, std::int64_t score,
                                  std::int64_t ticks = 600, const std::string& rules = "good", bool ticketed = true) {
  // Defaults describe a ticketed run of 600 ticks with two taps. The hash list stays empty, which
  // suffices where the claimed score is believed.
  return json{{"format", "quibo-replay"}, {"version", 1},         {"rules", rules},   {"build", "1.0.0"},
              {"runId", runId},           {"ticketed", ticketed}, {"runSeed", seed},  {"start", json::object()},
              {"taps", {30, 90}},         {"pauses", json::array()}, {"score", score}, {"ticks", ticks},
              {"hashes", json::array()}}
      .dump();
}

/// The simulation's stand-in: a replay whose rules are "good" reaches the score it claims; any other
/// is another build's.
inline ReplayVerdict testVerifier(std::string_view document) {
  // Parsing is checked first because the rules can be read only from a document that was
  // understood. For an accepted replay, score and ticks are copied from its own claims, so a test
  // decides the outcome by what it writes into the document.
  ReplayVerdict verdict;
  const auto facts = readReplayFacts(document);
  if (!facts) {
    verdict.reason = "malformed";
  } else if (facts->rules != "good") {
    verdict.reason = "rules";
  } else {
    verdict.valid = true;
    verdict.score = facts->score;
    verdict.ticks = facts->ticks;
  }
  return verdict;
}

/// A games server on a real store (an SQLite file, or a database of a throwaway PostgreSQL cluster)
/// and a real HTTP port on 127.0.0.1, with the test's clock and the test verifier.
/// A quibo-server process, its port read from its first line.
class ServerProcess {
 public:
  // Blocks until the child has printed its first line or has closed its output. If the pipe fails,
  // the program does not start or the line looks different, port() stays 0, which is what callers
  // check.
  explicit ServerProcess(std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      std::vector<char*> argv;
      // execv wants pointers to writable characters and a null pointer at the end. The strings
      // behind them have to live until the call, which replaces the process when it succeeds.
      static std::string binary = QUIBO_SERVER_BINARY;
      argv.push_back(binary.data());
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      // Reached only when execv failed. _exit leaves without running the exit handlers or flushing
      // the buffers the child inherited from the test process.
      _exit(127);
    }
    // The parent has to give up its copy of the write end: otherwise a child that died without
    // printing would leave fgets waiting for ever instead of reading the end of the file.
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[256];
    if (lines && std::fgets(line, sizeof line, lines)) std::sscanf(line, "listening on 127.0.0.1:%d", &port_);
    if (lines) std::fclose(lines);
  }
  ~ServerProcess() { kill(SIGTERM); }

  int port() const { return port_; }
  void kill(int signal) {
    // Covers a process never started, a failed fork and one already reaped. Passing -1 on to the
    // system call would signal every process the user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    // Waiting reaps the child, and clearing the pid then makes a later call, the destructor's
    // included, do nothing rather than signal a process that has since been given the same number.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

class ServerTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  // 2024-05-01 12:00:00 UTC, a Wednesday.
  static constexpr std::int64_t kStart = 1714564800000;

  void SetUp() override {
    if (GetParam() == StoreKind::Postgres) {
      cluster_ = std::make_unique<PostgresCluster>();
      if (!cluster_->available()) GTEST_SKIP() << "PostgreSQL 15's server programs are not installed";
    }
    start();
  }

  void TearDown() override { stop(); }

  server::SqlConnector connector() {
    if (GetParam() == StoreKind::Sqlite) return server::sqliteConnector((dir_ / "games.db").string());
    // The database is created on the first call and its address kept, so a restarted server finds
    // the data of the one before it.
    if (postgresUrl_.empty()) postgresUrl_ = cluster_->createDatabase("games");
    return server::postgresConnector(postgresUrl_);
  }
  server::SqlDialect dialect() const {
    return GetParam() == StoreKind::Sqlite ? server::SqlDialect::Sqlite : server::SqlDialect::Postgres;
  }

  void start() {
    server::HttpSettings http;
    http.threads = 16;
    http.addressRate = addressRate_;
    http.addressBurst = addressRate_;
    http.playerRate = 0;
    http.siteDir = siteDir_;
    server::VerifierSettings verifiers;
    verifiers.threads = verifierThreads_;
    // The server's threads read the clock through this function while the test moves it, which is
    // why now_ is atomic.
    server_ = std::make_unique<server::GamesServer>(connector(), dialect(), testVerifier, [this] { return now_.load(); },
                                                    verifiers, http);
    // Binding happens on the test's thread, so port_ is known before any client is made; only the
    // serving loop runs on thread_.
    const auto port = server_->bind("127.0.0.1", 0);
    ASSERT_TRUE(port);
    port_ = *port;
    thread_ = std::thread([this] { server_->run(); });
  }

  void stop() {
    // Nothing runs after a skipped setup or when the test stopped the server itself. Otherwise the
    // order matters: run() has to return and its thread be joined before the server it uses is
    // destroyed.
    if (!server_) return;
    server_->stop();
    thread_.join();
    server_.reset();
  }

  void advance(std::chrono::milliseconds by) { now_ += by.count(); }

  httplib::Client client() const {
    httplib::Client c("127.0.0.1", port_);
    c.set_read_timeout(30, 0);
    return c;
  }

  struct Answer {
    int status = 0;
    json body;
    std::string retryAfter;
  };

  Answer call(const std::string& method, const std::string& path, const std::string& body = "",
              const std::string& token = "") const {
    auto c = client();
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    httplib::Result r = method == "GET"    ? c.Get(path, headers)
                        : method == "PUT"  ? c.Put(path, headers, body, "application/json")
                        : method == "POST" ? c.Post(path, headers, body, "application/json")
                                           : c.Delete(path, headers);
    // Without a response the status is 0, which no HTTP answer has. A body that is not JSON
    // becomes a discarded value instead of throwing.
    if (!r) return {};
    return {r->status, json::parse(r->body, nullptr, false), r->get_header_value("Retry-After")};
  }

  struct Player {
    std::string id, secret, name, token;
  };

  Player newPlayer() {
    const Answer created = call("POST", "/v1/players", R"({"language": "EN"})");
    EXPECT_EQ(created.status, 201);
    Player p{created.body.value("playerId", ""), created.body.value("secret", ""), created.body.value("name", ""), ""};
    signIn(p);
    return p;
  }

  // Replaces the player's token in place, so it also serves to sign in again later.
  void signIn(Player& p) {
    const Answer session = call("POST", "/v1/sessions", json{{"playerId", p.id}, {"secret", p.secret}}.dump());
    EXPECT_EQ(session.status, 200);
    p.token = session.body.value("token", "");
  }

  json ticket(const Player& p) {
    const Answer t = call("POST", "/v1/runs", "{}", p.token);
    EXPECT_EQ(t.status, 201);
    return t.body;
  }

  /// Plays a ticketed run (the clock moves on by its game time) and submits it; the answer.
  Answer playRun(const Player& p, std::int64_t score, std::int64_t ticks = 600, const std::string& rules = "good") {
    const json t = ticket(p);
    // Ticks are sixtieths of a second: 600 ticks move the clock by 10001 ms. The extra millisecond
    // makes up for the division rounding down, as with 100 ticks, where 1666 becomes 1667.
    advance(std::chrono::milliseconds(ticks * 1000 / 60 + 1));
    const std::string runId = t["runId"];
    return call("POST", "/v1/runs/" + runId + "/replay", replayDocument(runId, t["runSeed"], score, ticks, rules),
                p.token);
  }

  /// The run's final status, once the verifiers are done with it.
  json finalStatus(const Player& p, const std::string& runId) {
    // The last answer is returned even if it is still pending when the wait runs out, so the
    // caller's own check reports it. An answer without a status ends the wait too.
    json status;
    eventually([&] {
      status = call("GET", "/v1/runs/" + runId, "", p.token).body;
      return status.value("status", "") != "pending";
    });
    return status;
  }

  json board(const std::string& span, int limit = 10, const std::string& cursor = "") {
    std::string path = "/v1/leaderboards/leaderboard_quibo?span=" + span + "&limit=" + std::to_string(limit);
    if (!cursor.empty()) path += "&cursor=" + cursor;
    const Answer a = call("GET", path);
    EXPECT_EQ(a.status, 200) << path;
    return a.body;
  }

  std::unique_ptr<PostgresCluster> cluster_;
  std::string postgresUrl_;
  TempDir dir_;
  std::atomic<std::int64_t> now_{kStart};
  double addressRate_ = 0;
  int verifierThreads_ = 2;
  std::filesystem::path siteDir_;
  std::unique_ptr<server::GamesServer> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace quibo::testing
