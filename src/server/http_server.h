#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "server/games_service.h"
#include "server/rate_limiter.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace quibo::server {

struct HttpSettings {
  /// Threads that serve connections; a kept-alive connection holds one while it is open.
  int threads = 64;
  /// Requests per second (and burst) per client address, and per signed-in player; 0 turns one off.
  double addressRate = 50;
  double addressBurst = 100;
  double playerRate = 10;
  double playerBurst = 30;
  /// The browser edition's files, served beside the API; none when empty.
  std::filesystem::path siteDir;
};

/// The games API over HTTP/1.1 (cpp-httplib): routes, JSON, errors, bearer tokens, rate limits and
/// body caps, plus the site's static files.
class HttpServer {
 public:
  HttpServer(GamesService& service, std::function<std::int64_t()> clock, HttpSettings settings);
  ~HttpServer();

  /// Binds to the address and port (0 = any free port) and listens, so that connections made from
  /// then on wait for run(); the port bound, or nothing.
  std::optional<int> bind(const std::string& address, int port);
  /// Serves until stop() (from any thread).
  void run();
  void stop();

 private:
  void handle(const httplib::Request& request, httplib::Response& response);
  ApiAnswer route(const httplib::Request& request, httplib::Response& response);
  bool serveFile(const httplib::Request& request, httplib::Response& response);
  static void setSiteHeaders(const std::string& fileName, httplib::Response& response);
  void limit(RateLimiter& limiter, const std::string& key);

  GamesService& service_;
  std::function<std::int64_t()> clock_;
  HttpSettings settings_;
  std::filesystem::path site_;
  RateLimiter addressLimiter_;
  RateLimiter playerLimiter_;
  std::unique_ptr<httplib::Server> http_;
  enum class RunState { Idle, Entering, Returned };
  std::mutex mutex_;
  std::condition_variable changed_;
  RunState state_ = RunState::Idle;
  bool stopRequested_ = false;
};

}  // namespace quibo::server
