// quibo-server: the game's online games service (docs/games-server.md).
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

#include <nlohmann/json.hpp>
#include <pthread.h>

#include "server/games_server.h"
#include "server/options.h"
#include "simulation/replay_check.h"

namespace {

using namespace quibo::server;

// Milliseconds since 1970 by the system clock, the scale that spanKey() and isoTime() count in; it
// can step back when the machine's clock is set.
std::int64_t wallClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The exit code carries the result to a calling script: 0 for a valid replay, 1 for one that fails
// the check, 2 when the file cannot be opened.
int checkFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "quibo-server: cannot read %s\n", file.string().c_str());
    return 2;
  }
  const std::string document((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    std::fprintf(stderr, "quibo-server: cannot read %s\n", file.string().c_str());
    return 2;
  }
  const auto verdict = quibo::checkReplay(document);
  nlohmann::json out = {{"valid", verdict.valid},
                        {"score", verdict.score},
                        {"reason", verdict.valid ? nlohmann::json(nullptr) : nlohmann::json(verdict.reason)}};
  std::cout << out.dump() << std::endl;
  return verdict.valid ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    std::fprintf(stderr, "quibo-server: %s\n%s", parsed.error.c_str(), usageText());
    return 2;
  }
  const ServerOptions& o = *parsed.options;
  // Check mode returns before the signal, database and network setup, so it needs no data
  // directory.
  if (o.checkFile) return checkFile(*o.checkFile);

  // SIGINT and SIGTERM stop the server from a thread of their own; every other thread blocks them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // New threads inherit this mask, so it must be set before anything starts a thread: one that
  // left SIGTERM unblocked could take its default action and end the process before sigwait() saw
  // it.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Writing to a connection that the peer has closed then fails with an error instead of killing
  // the process.
  std::signal(SIGPIPE, SIG_IGN);

  SqlConnector connector;
  SqlDialect dialect = SqlDialect::Sqlite;
  if (o.database.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    if (ec) {
      std::fprintf(stderr, "quibo-server: cannot make the data directory %s\n", o.dataDir.string().c_str());
      return 1;
    }
    connector = sqliteConnector((o.dataDir / "games.db").string(), o.sqliteSync);
  } else {
    connector = postgresConnector(o.database);
    dialect = SqlDialect::Postgres;
  }

  try {
    GamesServer server(connector, dialect, quibo::checkReplay, wallClockMs, o.verifiers, o.http, !o.verifierOnly, o.limits);
    if (o.verifierOnly) {
      std::cout << "verifying with " << o.verifiers.threads << " workers" << std::endl;
    } else {
      const auto port = server.bind(o.listen, o.port);
      if (!port) {
        std::fprintf(stderr, "quibo-server: cannot listen on %s:%d\n", o.listen.c_str(), o.port);
        return 1;
      }
      // Prints the port that bind() returned, since the one asked for says nothing when --port is
      // 0.
      std::cout << "listening on " << o.listen << ":" << *port << std::endl;
    }
    // sigwait() hands over the blocked signal as a plain value, so stop() runs as ordinary code
    // and not inside a signal handler, where taking a lock could deadlock.
    std::thread stopper([&] {
      int signal = 0;
      sigwait(&signals, &signal);
      server.stop();
    });
    server.run();
    // run() also returns when the listener fails: the stopper then still waits for its signal.
    pthread_kill(stopper.native_handle(), SIGTERM);
    // The thread uses server by reference, so it must end before the try block destroys server.
    stopper.join();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quibo-server: %s\n", e.what());
    return 1;
  }
  return 0;
}
