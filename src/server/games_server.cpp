/*
 * Builds the service's parts in the order they depend on each other, takes them down with the HTTP
 * side first, and blocks in run() until stop().
 */
#include "server/games_server.h"

namespace quibo::server {

GamesServer::GamesServer(SqlConnector connector, SqlDialect dialect, ReplayVerifier verifier,
                         GamesService::Clock clock, VerifierSettings verifiers, HttpSettings http, bool serveHttp,
                         ServiceLimits limits)
    : pool_(std::make_unique<SqlPool>(std::move(connector), dialect)),
      store_(std::make_unique<GamesStore>(*pool_)) {
  // The schema comes first, since the GamesService constructor already reads its keys from the
  // store.
  store_->migrate();
  service_ = std::make_unique<GamesService>(*store_, clock, limits);
  verifiers_ = std::make_unique<VerifierPool>(*store_, std::move(verifier), clock, verifiers);
  service_->onPending([pool = verifiers_.get()] { pool->wake(); });
  if (serveHttp) http_ = std::make_unique<HttpServer>(*service_, clock, std::move(http));
}

GamesServer::~GamesServer() {
  // The HTTP threads stop before the verifiers, and both before the store they use.
  http_.reset();
  verifiers_.reset();
}

std::optional<int> GamesServer::bind(const std::string& address, int port) {
  return http_ ? http_->bind(address, port) : std::nullopt;
}

void GamesServer::run() {
  if (http_) {
    http_->run();
    return;
  }
  std::unique_lock lock(mutex_);
  // The flag is tested before waiting, so a stop() that came before run() still ends it.
  stopped_.wait(lock, [&] { return stopping_; });
}

void GamesServer::stop() {
  if (http_) http_->stop();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
}

}  // namespace quibo::server
