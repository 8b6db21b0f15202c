#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <libpq-fe.h>

#include "support/temp_dir.h"

namespace quibo::testing {

/// A throwaway PostgreSQL 15 cluster in a temporary folder, on a free loopback port with its socket in
/// that folder, stopped and removed with this object. When the tests run as root the cluster's
/// programs run as the `postgres` user (PostgreSQL refuses root). available() is false where the
/// server programs are not installed.
class PostgresCluster {
 public:
  static constexpr const char* kBin = "/usr/lib/postgresql/15/bin";

  PostgresCluster() {
    if (!std::filesystem::exists(std::filesystem::path(kBin) / "initdb")) return;
    port_ = freePort();
    if (geteuid() == 0) {
      asUser_ = "runuser -u postgres -- ";
      if (std::system(("chown postgres " + quoted(dir_.path().string())).c_str()) != 0) return;
    }
    const std::string data = (dir_ / "data").string();
    const std::string log = (dir_ / "postgres.log").string();
    if (!run(bin("initdb") + " -D " + quoted(data) + " -U quibo -A trust -E UTF8 --no-sync >/dev/null")) return;
    const std::string settings = "-p " + std::to_string(port_) + " -k " + quoted(dir_.path().string()) +
                                 " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=300";
    started_ = run(bin("pg_ctl") + " -D " + quoted(data) + " -l " + quoted(log) + " -w -o " +
                   quoted(settings) + " start >/dev/null");
  }

  ~PostgresCluster() {
    if (started_) run(bin("pg_ctl") + " -D " + quoted((dir_ / "data").string()) + " -m fast -w stop >/dev/null");
  }

  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  bool available() const { return started_; }

  /// The connection string of a database of the cluster.
  std::string url(const std::string& database = "postgres") const {
    return "postgresql://quibo@127.0.0.1:" + std::to_string(port_) + "/" + database;
  }

  /// Makes a new empty database (a plain name of letters, digits and underscores); its url.
  std::string createDatabase(const std::string& name) const {
    PGconn* conn = PQconnectdb(url().c_str());
    PGresult* result = PQexec(conn, ("CREATE DATABASE " + name).c_str());
    PQclear(result);
    PQfinish(conn);
    return url(name);
  }

 private:
  static std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  }

  static int freePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
  }

  std::string bin(const char* program) const { return asUser_ + quoted(std::string(kBin) + "/" + program); }
  static bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

  TempDir dir_;
  int port_ = 0;
  std::string asUser_;
  bool started_ = false;
};

}  // namespace quibo::testing
