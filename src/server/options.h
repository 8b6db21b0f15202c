#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "server/games_service.h"
#include "server/http_server.h"
#include "server/sql.h"
#include "server/verifier_pool.h"

namespace quibo::server {

struct ServerOptions {
  std::string listen = "127.0.0.1";
  int port = 8080;
  std::filesystem::path dataDir = "quibo-server-data";
  /// A PostgreSQL connection string; the SQLite database in dataDir when empty.
  std::string database;
  SqliteSync sqliteSync = SqliteSync::Full;
  bool verifierOnly = false;
  VerifierSettings verifiers;
  HttpSettings http;
  ServiceLimits limits;
  /// `check FILE`: verify one replay file and print the verdict.
  std::optional<std::filesystem::path> checkFile;
};

/// The options of a command line (without the program's name); an English message when they are bad.
struct ParsedOptions {
  std::optional<ServerOptions> options;
  std::string error;
};
ParsedOptions parseOptions(const std::vector<std::string>& args);

/// The command line's usage text.
const char* usageText();

}  // namespace quibo::server
