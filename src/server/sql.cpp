/*
 * Reads columns out of result rows and keeps the pool's idle connections, reusing the one returned
 * last.
 */
#include "server/sql.h"

#include <charconv>

namespace quibo::server {

const std::string& SqlRow::text(std::size_t i) const {
  static const std::string empty;
  const auto& column = columns_.at(i);
  return column ? *column : empty;
}

std::int64_t SqlRow::integer(std::size_t i) const {
  const std::string& t = text(i);
  std::int64_t value = 0;
  // Text that is no number, and NULL, leave value at 0; callers that must tell them apart need
  // isNull().
  std::from_chars(t.data(), t.data() + t.size(), value);
  return value;
}

std::unique_ptr<SqlConnection> SqlPool::borrow() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
  }
  // Connects outside the lock, so a slow connection does not hold up other threads.
  return connector_();
}

void SqlPool::giveBack(std::unique_ptr<SqlConnection> connection) {
  if (!connection || !connection->healthy()) return;
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(connection));
}

}  // namespace quibo::server
