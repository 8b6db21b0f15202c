// PostgreSQL behind SqlConnection, through libpq: each statement text is prepared once per connection
// (PQprepare) and then run with its parameters as text values.
#include <libpq-fe.h>

#include <string>
#include <unordered_map>

#include "server/sql.h"

namespace quibo::server {
namespace {

// Owns one libpq connection and the names of the statements prepared on it. It has no lock, so one
// thread at a time may use it; SqlPool ensures that by lending it out whole.
class PostgresConnection final : public SqlConnection {
 public:
  explicit PostgresConnection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
    // PQconnectdb() returns null only when memory runs out; a failed connection still yields an
    // object that must be freed. The destructor does not run when a constructor throws, so it is
    // freed here, after its message has been copied.
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      const std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      conn_ = nullptr;
      // The message names the host and the user, never the password.
      throw StoreUnavailable("cannot connect to PostgreSQL: " + message);
    }
    script("SET client_min_messages = warning");
  }

  ~PostgresConnection() override { PQfinish(conn_); }

  SqlDialect dialect() const override { return SqlDialect::Postgres; }
  // A failed statement alone leaves this true; it turns false once libpq has noticed that the
  // connection is lost.
  bool healthy() const override { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

  std::vector<SqlRow> query(std::string_view sql, const std::vector<SqlParam>& params) override {
    const std::string& name = prepared(sql, static_cast<int>(params.size()));
    // Holds the decimal texts while values points into them. It gets its full size up front,
    // because growing it later could move the strings and leave those pointers dangling.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (const auto* n = std::get_if<std::int64_t>(&params[i])) {
        texts[i] = std::to_string(*n);
        values[i] = texts[i].c_str();
      } else if (const auto* s = std::get_if<std::string>(&params[i])) {
        // Points into params, which outlives the call. A nullptr parameter matches neither branch
        // and keeps its null pointer, which libpq sends as SQL NULL.
        values[i] = s->c_str();
      }
    }
    Result result(PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()), values.data(), nullptr,
                                 nullptr, 0));
    check(result.get(), "query failed");
    std::vector<SqlRow> rows;
    const int n = PQntuples(result.get());
    const int width = PQnfields(result.get());
    rows.reserve(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
      std::vector<std::optional<std::string>> columns(static_cast<std::size_t>(width));
      for (int c = 0; c < width; ++c) {
        // PQgetvalue() gives an empty string for NULL, so the column is left without a value here
        // to keep the two apart.
        if (PQgetisnull(result.get(), r, c)) continue;
        columns[static_cast<std::size_t>(c)] =
            std::string(PQgetvalue(result.get(), r, c), static_cast<std::size_t>(PQgetlength(result.get(), r, c)));
      }
      rows.emplace_back(std::move(columns));
    }
    return rows;
  }

  // PQexec() accepts several statements separated by semicolons, which a prepared statement cannot
  // hold. The copy supplies the terminating zero that a string_view may lack.
  void script(std::string_view sql) override {
    Result result(PQexec(conn_, std::string(sql).c_str()));
    check(result.get(), "statement failed");
  }

  void begin() override { script("BEGIN"); }
  void commit() override { script("COMMIT"); }
  void rollback() override { script("ROLLBACK"); }

 private:
  // Frees the result on every way out, also when check() throws; PQclear() accepts null.
  struct Result {
    explicit Result(PGresult* r) : result(r) {}
    ~Result() { PQclear(result); }
    PGresult* get() const { return result; }
    PGresult* result;
  };

  // Names run q0, q1 and so on by map size. A name is stored only after the server accepted the
  // statement, so a failed one leaves its number free for the next. The returned reference stays
  // valid as the map grows.
  const std::string& prepared(std::string_view sql, int parameters) {
    auto found = names_.find(std::string(sql));
    if (found != names_.end()) return found->second;
    std::string name = "q" + std::to_string(names_.size());
    Result result(PQprepare(conn_, name.c_str(), std::string(sql).c_str(), parameters, nullptr));
    check(result.get(), "cannot prepare a statement");
    return names_.emplace(std::string(sql), std::move(name)).first->second;
  }

  // A null result, which libpq returns when it is out of memory or cannot send, counts as a fatal
  // error.
  void check(PGresult* result, const std::string& what) {
    const auto status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    throw StoreUnavailable(what + ": " + PQerrorMessage(conn_));
  }

  PGconn* conn_;
  std::unordered_map<std::string, std::string> names_;
};

}  // namespace

// Nothing connects here: each call of the returned function opens a new connection, with its own
// copy of the string.
SqlConnector postgresConnector(std::string conninfo) {
  return [conninfo = std::move(conninfo)]() -> std::unique_ptr<SqlConnection> {
    return std::make_unique<PostgresConnection>(conninfo);
  };
}

}  // namespace quibo::server
