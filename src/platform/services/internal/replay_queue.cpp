#include "platform/services/internal/replay_queue.h"

#include <algorithm>
#include <chrono>

namespace quibo {

namespace {
std::int64_t unixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

ReplayQueue::ReplayQueue(std::shared_ptr<ServicesDatabase> database) : database_(std::move(database)) {
  for (const auto& row : database_->query("SELECT run_id, ticketed, replay FROM games_queue ORDER BY queued_at, rowid")) {
    Item item;
    item.runId = textAt(row, 0);
    item.ticketed = integerAt(row, 1) != 0;
    item.replay = textAt(row, 2);
    item.stored = true;
    items_.push_back(std::move(item));
  }
}

ReplayQueue::Item* ReplayQueue::find(const std::string& runId) {
  const auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& item) { return item.runId == runId; });
  return it == items_.end() ? nullptr : &*it;
}

void ReplayQueue::add(std::string runId, bool ticketed, std::string replay) {
  if (find(runId)) return;
  Item item;
  item.runId = runId;
  item.ticketed = ticketed;
  item.replay = replay;
  items_.push_back(std::move(item));
  // The queue may be gone by the time the row is written, and its item sent and decided on.
  std::weak_ptr<const bool> alive = alive_;
  database_->executeLater(
      "INSERT OR IGNORE INTO games_queue(run_id, ticketed, replay, queued_at) VALUES(?, ?, ?, ?)",
      {runId, std::int64_t{ticketed ? 1 : 0}, std::move(replay), unixNow()},
      [this, alive, runId](bool) {
        if (alive.expired()) return;
        // A row that could not be written (a full disk) still goes out from memory.
        if (Item* queued = find(runId)) queued->stored = true;
      });
}

void ReplayQueue::decide(const std::string& runId, const std::string& status, std::int64_t score,
                         const std::string& reason) {
  // The result first: a crash between the two leaves the replay queued, and sending it again only
  // hears the same decision.
  database_->executeLater(
      "INSERT OR REPLACE INTO games_results(run_id, status, score, reason, decided_at) VALUES(?, ?, ?, ?, ?)",
      {runId, status, score, reason, unixNow()});
  database_->executeLater("DELETE FROM games_queue WHERE run_id = ?", {runId});
  std::erase_if(items_, [&](const Item& item) { return item.runId == runId; });
}

}  // namespace quibo
