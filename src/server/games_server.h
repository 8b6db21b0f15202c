#pragma once

#include <memory>
#include <optional>
#include <string>

#include "server/games_service.h"
#include "server/http_server.h"
#include "server/sql.h"
#include "server/verifier_pool.h"

namespace quibo::server {

/// The whole service on one store: its schema made, the verifier pool taking work from it and, unless
/// `serveHttp` is false (a verifier-only process), the HTTP API.
class GamesServer {
 public:
  GamesServer(SqlConnector connector, SqlDialect dialect, ReplayVerifier verifier, GamesService::Clock clock,
              VerifierSettings verifiers, HttpSettings http, bool serveHttp = true, ServiceLimits limits = {});
  ~GamesServer();

  /// Binds the HTTP API (see HttpServer::bind).
  std::optional<int> bind(const std::string& address, int port);
  /// Serves HTTP until stop(); a verifier-only server just waits for stop().
  void run();
  void stop();

  GamesStore& store() { return *store_; }

 private:
  std::unique_ptr<SqlPool> pool_;
  std::unique_ptr<GamesStore> store_;
  std::unique_ptr<GamesService> service_;
  std::unique_ptr<VerifierPool> verifiers_;
  std::unique_ptr<HttpServer> http_;
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
};

}  // namespace quibo::server
