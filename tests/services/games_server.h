/*
 * Stands in for the games server so that the client can be tested over real HTTP. Each route
 * passes through one function that logs the request, then sends either an answer the test queued
 * for that route or the one computed from the maps in memory. Routes that need a player also check
 * the token first. One mutex guards the shared state, because requests run on the HTTP server's
 * threads while the test reads the log and sets answers. Stopping releases stalled answers before
 * it joins the server's thread.
 */
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace quibo::testing {

/// A games server on 127.0.0.1 that speaks the client's API in memory: players, sessions, tickets,
/// replays (pending until asked about once, then the verdict the test set), leaderboard reads and
/// name changes. A test can put answers of its own in front of a route ("POST /v1/replays"), each
/// used once: a status with a body and headers, a huge body, or a stall.
class GamesServer {
 public:
  // If several are set, a stall wins over a huge body, and a huge body over `body`. Status and
  // headers apply in each case.
  struct Answer {
    int status = 200;
    std::string body;
    std::multimap<std::string, std::string> headers{};
    std::size_t hugeBytes = 0;  // above 0: a body of that many bytes
    bool stall = false;         // sends the headers and then nothing until the server stops
  };
  struct Logged {
    // The label the route is registered with, not the path asked for: a replay sent to
    // /v1/runs/run1/replay is logged as "POST /v1/runs/replay". answerNext and count expect the
    // same label.
    std::string route;  // "POST /v1/players"
    std::string body;
    std::string authorization;
    std::string target;  // the path with its query
  };

  GamesServer() {
    server_.Post("/v1/players", [this](const auto& q, auto& r) { handle("POST /v1/players", q, r, [&] { return createPlayer(); }); });
    server_.Post("/v1/sessions", [this](const auto& q, auto& r) { handle("POST /v1/sessions", q, r, [&] { return session(q); }); });
    server_.Post("/v1/runs", [this](const auto& q, auto& r) { handle("POST /v1/runs", q, r, [&] { return authed(q, [&] { return ticket(); }); }); });
    // The pattern takes one path segment as the run's id, which matches[1] then holds. As it
    // excludes slashes, the status route below cannot take a replay's path for a run's id.
    server_.Post(R"(/v1/runs/([^/]+)/replay)", [this](const auto& q, auto& r) {
      handle("POST /v1/runs/replay", q, r, [&] { return authed(q, [&] { return submit(q.matches[1]); }); });
    });
    server_.Post("/v1/replays", [this](const auto& q, auto& r) {
      handle("POST /v1/replays", q, r, [&] {
        // Offline runs carry their id in the document instead of the path. Without one the id is
        // empty and submit answers 400.
        return authed(q, [&] { return submit(nlohmann::json::parse(q.body, nullptr, false).value("runId", "")); });
      });
    });
    server_.Get(R"(/v1/runs/([^/]+))", [this](const auto& q, auto& r) {
      handle("GET /v1/runs", q, r, [&] { return authed(q, [&] { return status(q.matches[1]); }); });
    });
    server_.Get(R"(/v1/leaderboards/([^/]+))", [this](const auto& q, auto& r) {
      handle("GET /v1/leaderboards", q, r, [&] { std::lock_guard lock(mutex_);
        return Answer{200, nlohmann::json{{"entries", top_}, {"next", nullptr}}.dump()};
      });
    });
    server_.Get(R"(/v1/leaderboards/([^/]+)/around-me)", [this](const auto& q, auto& r) {
      handle("GET /v1/leaderboards/around-me", q, r, [&] {
        return authed(q, [&] {
          std::lock_guard lock(mutex_);
          return Answer{200, nlohmann::json{{"entries", around_}, {"me", nullptr}}.dump()};
        });
      });
    });
    server_.Put("/v1/players/me/name", [this](const auto& q, auto& r) {
      handle("PUT /v1/players/me/name", q, r, [&] {
        // The new name is sent back but not stored, so later sessions do not show it.
        return authed(q, [&] { return Answer{200, nlohmann::json{{"name", nlohmann::json::parse(q.body).value("name", "")}}.dump()}; });
      });
    });
    // Each connection serves a single request and is then closed, so no idle connection holds up a
    // stop.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The port is bound before the thread starts, and the constructor returns only once the server
    // runs, so a test can use address() at once.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~GamesServer() { stop(); }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      // This comes before the server is stopped: a stalled answer keeps one of its threads
      // waiting, and the join below would never return. A second call finds the thread already
      // joined and does nothing more.
      stopping_ = true;
      stopped_.notify_all();
    }
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

  /// Answers the next request to `route` with `answer` instead of the API's own.
  void answerNext(const std::string& route, Answer answer) {
    std::lock_guard lock(mutex_);
    // Answers queued for one route are used in the order they were added, one per request; after
    // that the route answers by itself again.
    forced_[route].push_back(std::move(answer));
  }
  /// The verdict given once a replay has been asked about: "accepted" or "rejected".
  void setVerdict(std::string verdict) {
    std::lock_guard lock(mutex_);
    // It applies to runs already submitted too, since the verdict is read when a run's status is
    // asked for.
    verdict_ = std::move(verdict);
  }
  /// Every token given so far stops being accepted.
  void revokeTokens() {
    std::lock_guard lock(mutex_);
    // The secrets stay, so a player can sign in again. The session counter goes on, so a revoked
    // token is never handed out a second time.
    tokens_.clear();
  }
  std::vector<Logged> log() {
    std::lock_guard lock(mutex_);
    return log_;
  }
  int count(const std::string& route) {
    int n = 0;
    // log() takes the lock itself and returns a copy. Holding the mutex here as well would lock it
    // twice from one thread.
    for (const auto& entry : log()) n += entry.route == route;
    return n;
  }

  /// The rows every leaderboard read answers: the top, and those around the player.
  void setBoard(nlohmann::json top, nlohmann::json around) {
    std::lock_guard lock(mutex_);
    top_ = std::move(top);
    around_ = std::move(around);
  }

 private:
  template <typename Make>
  void handle(const std::string& route, const httplib::Request& request, httplib::Response& response, Make make) {
    Answer answer;
    {
      std::unique_lock lock(mutex_);
      // Logged before anything is decided, so refused requests and those given a queued answer are
      // counted too.
      log_.push_back({route, request.body, request.get_header_value("Authorization"), request.target});
      if (auto it = forced_.find(route); it != forced_.end() && !it->second.empty()) {
        // A queued answer replaces the route's own work entirely: no token is checked and no
        // player, run or status changes.
        answer = std::move(it->second.front());
        it->second.pop_front();
      } else {
        // The functions behind `make` lock the same mutex, which cannot be locked twice by one
        // thread, so it is released first.
        lock.unlock();
        answer = make();
      }
    }
    response.status = answer.status;
    for (const auto& [name, value] : answer.headers) response.set_header(name, value);
    if (answer.stall) {
      response.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
        std::unique_lock lock(mutex_);
        // The wait lets go of the mutex, so other requests are still answered during a stall. The
        // condition is tested before waiting, so a stop that came first is not missed.
        stopped_.wait(lock, [this] { return stopping_; });
        sink.done();
        return true;
      });
    } else if (answer.hugeBytes > 0) {
      // A body of opening brackets alone never becomes complete JSON, however much of it is read.
      response.set_content(std::string(answer.hugeBytes, '['), "application/json");
    } else {
      response.set_content(answer.body, "application/json");
    }
  }

  template <typename Make>
  Answer authed(const httplib::Request& request, Make make) {
    {
      std::lock_guard lock(mutex_);
      // The map is keyed by the whole header, "Bearer " included, so a missing header or another
      // scheme is refused too. The lock ends with this block because `make` takes it again.
      if (!tokens_.count(request.get_header_value("Authorization"))) return error(401, "unauthorized");
    }
    return make();
  }

  static Answer error(int status, const std::string& code) {
    return {status, nlohmann::json{{"error", {{"code", code}, {"message", "Refused."}}}}.dump()};
  }

  Answer createPlayer() {
    std::lock_guard lock(mutex_);
    // The counter is raised here and used again for the name: the first player is "player1", named
    // "Quibo 4801", with the secret "secret-of-player1".
    const std::string id = "player" + std::to_string(++players_);
    secrets_[id] = "secret-of-" + id;
    return {201, nlohmann::json{{"playerId", id}, {"secret", secrets_[id]}, {"name", "Quibo " + std::to_string(4800 + players_)}}.dump()};
  }

  Answer session(const httplib::Request& request) {
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    std::lock_guard lock(mutex_);
    const std::string id = body.value("playerId", "");
    // The id is looked up first because reading secrets_[id] for an unknown player would add it
    // with an empty secret.
    if (!secrets_.count(id) || secrets_[id] != body.value("secret", "")) return error(401, "unauthorized");
    const std::string token = "token" + std::to_string(++sessions_);
    tokens_["Bearer " + token] = id;
    return {200, nlohmann::json{{"token", token}, {"expiresIn", 900}, {"playerId", id}, {"name", "Quibo"}}.dump()};
  }

  Answer ticket() {
    std::lock_guard lock(mutex_);
    // The seed follows from the same counter, so tests can predict it: the first ticket is "run1"
    // with seed 1001.
    const std::string id = "run" + std::to_string(++runs_);
    return {201, nlohmann::json{{"runId", id}, {"runSeed", 1000 + runs_}, {"expiresAt", "2999-01-01T00:00:00Z"}}.dump()};
  }

  Answer submit(const std::string& runId) {
    std::lock_guard lock(mutex_);
    if (runId.empty()) return error(400, "bad_request");
    // An existing entry is kept as it is. The first submission gets 202 and "pending"; a repeated
    // one gets 200 with the status reached so far.
    auto [it, added] = status_.emplace(runId, "pending");
    return {added ? 202 : 200, nlohmann::json{{"runId", runId}, {"status", it->second}}.dump()};
  }

  Answer status(const std::string& runId) {
    std::lock_guard lock(mutex_);
    const auto it = status_.find(runId);
    if (it == status_.end()) return error(404, "not_found");
    // The answer is built before the status changes: the first question is told "pending", the
    // second "accepted" or whatever verdict was set by the first. The score and the reason are
    // fixed values, whatever the replay said.
    nlohmann::json answer = {{"runId", runId}, {"status", it->second}, {"ticketed", true}};
    it->second = verdict_;  // decided by the next time it is asked about
    if (answer["status"] == "accepted") answer["score"] = 7;
    if (answer["status"] == "rejected") answer["reason"] = "score";
    return {200, answer.dump()};
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  bool stopping_ = false;
  std::condition_variable stopped_;
  std::map<std::string, std::deque<Answer>> forced_;
  // Both boards start as empty arrays, so a read before setBoard gets an empty list rather than
  // null.
  nlohmann::json top_ = nlohmann::json::array();
  nlohmann::json around_ = nlohmann::json::array();
  std::vector<Logged> log_;
  std::map<std::string, std::string> secrets_;
  std::map<std::string, std::string> tokens_;
  std::map<std::string, std::string> status_;
  std::string verdict_ = "accepted";
  int players_ = 0;
  int sessions_ = 0;
  int runs_ = 0;
};

}  // namespace quibo::testing
