/*
 * Stores the game's players, run tickets, submissions and leaderboard rows as SQL that runs on
 * SQLite and PostgreSQL alike. A replay enters through insertSubmission; if it is pending,
 * claimPending leases it to a verifier and finishVerification settles it once. An accepted score
 * then goes into bests and score_counts in that same transaction, because best() adds up both
 * tables to work out a rank. top, best and neighbours read the board in one shared order, the key
 * (minus_score, achieved_at, player_id). The statements expect the tables to exist, so migrate has
 * to run before the other methods.
 */
#include "server/games_store.h"

#include <utility>

namespace quibo::server {
namespace {

// One schema for both databases: BIGINT is SQLite's INTEGER, partial indexes and row values work in
// both. Leaderboard rows keep minus_score (the score negated) so that their order (score down, then
// time up, then player id up) is one ascending key: a page after a cursor is a range of the index
// bests_rank. score_counts holds how many players of a span have each score, so that a rank is the
// sum of the counts of the better scores (few: a run's score is a small number) plus the players
// with the same score ahead in time (a short range of bests_rank), never a count of everyone above.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS server_keys (
  name TEXT PRIMARY KEY,
  key_hex TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS players (
  id TEXT PRIMARY KEY,
  secret_hash TEXT NOT NULL,
  name TEXT NOT NULL,
  language TEXT NOT NULL,
  created_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS name_changes (
  player_id TEXT NOT NULL REFERENCES players(id),
  changed_at BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS name_changes_by_player ON name_changes (player_id, changed_at);
CREATE TABLE IF NOT EXISTS tickets (
  run_id TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id),
  run_seed BIGINT NOT NULL,
  issued_at BIGINT NOT NULL,
  expires_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS submissions (
  player_id TEXT NOT NULL REFERENCES players(id),
  run_id TEXT NOT NULL,
  ticketed INTEGER NOT NULL,
  document TEXT NOT NULL,
  digest TEXT NOT NULL,
  submitted_at BIGINT NOT NULL,
  status TEXT NOT NULL,
  score BIGINT,
  reason TEXT,
  claimed_until BIGINT NOT NULL DEFAULT 0,
  PRIMARY KEY (player_id, run_id));
CREATE INDEX IF NOT EXISTS submissions_pending ON submissions (submitted_at) WHERE status = 'pending';
CREATE TABLE IF NOT EXISTS bests (
  span_key TEXT NOT NULL,
  player_id TEXT NOT NULL REFERENCES players(id),
  minus_score BIGINT NOT NULL,
  achieved_at BIGINT NOT NULL,
  run_id TEXT NOT NULL,
  ticketed INTEGER NOT NULL,
  PRIMARY KEY (span_key, player_id));
CREATE INDEX IF NOT EXISTS bests_rank ON bests (span_key, minus_score, achieved_at, player_id);
CREATE TABLE IF NOT EXISTS score_counts (
  span_key TEXT NOT NULL,
  minus_score BIGINT NOT NULL,
  players BIGINT NOT NULL,
  PRIMARY KEY (span_key, minus_score));
)sql";

// The order is a contract with submissionOf, which reads by position, and with the placeholders $1
// to $9 in insertSubmission. A column added or moved here has to change in both of those too.
constexpr const char* kSubmissionColumns =
    "player_id, run_id, ticketed, document, digest, submitted_at, status, score, reason";

SubmissionRecord submissionOf(const SqlRow& row) {
  SubmissionRecord s;
  s.playerId = row.text(0);
  s.runId = row.text(1);
  s.ticketed = row.integer(2) != 0;
  s.document = row.text(3);
  s.digest = row.text(4);
  s.submittedAt = row.integer(5);
  s.status = row.text(6);
  s.score = row.integer(7);
  s.reason = row.text(8);
  return s;
}

// Columns: player_id, name, minus_score, achieved_at, ticketed.
BestRecord bestOf(const SqlRow& row) {
  BestRecord b;
  b.playerId = row.text(0);
  b.name = row.text(1);
  // Undoes the negation of the stored key: a minus_score of -50 comes back as a score of 50.
  // Queries that take a score from a BestRecord negate it again.
  b.score = -row.integer(2);
  b.achievedAt = row.integer(3);
  b.ticketed = row.integer(4) != 0;
  return b;
}

// The prefixes tie this list to queries that name bests b and players p. The name comes from the
// join, so a renamed player shows the new name on old rows as well. bestOf reads these columns by
// position.
constexpr const char* kBestColumns = "b.player_id, p.name, b.minus_score, b.achieved_at, b.ticketed";

}  // namespace

GamesStore::GamesStore(SqlPool& pool) : pool_(pool) {}

void GamesStore::migrate() {
  pool_.with([&](SqlConnection& c) {
    if (c.dialect() == SqlDialect::Postgres) {
      // Servers starting at once against one database create the schema one after the other.
      c.begin();
      // The lock has to come before the schema script, since CREATE ... IF NOT EXISTS alone can
      // still collide when two sessions create the same table. It belongs to the transaction, so
      // the commit below releases it.
      c.script("SELECT pg_advisory_xact_lock(7281001)");
      c.script(kSchema);
      c.commit();
    } else {
      c.script(kSchema);
    }
  });
}

// Inserts first and reads afterwards, so the answer is whatever the table holds and not what this
// caller offered. If a key of that name exists, the insert does nothing and the candidate is
// dropped; callers must use the returned key.
std::string GamesStore::serverKey(const std::string& name, const std::string& candidate) {
  return pool_.transaction([&](SqlConnection& c) {
    c.query("INSERT INTO server_keys (name, key_hex) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING", {name, candidate});
    return c.query("SELECT key_hex FROM server_keys WHERE name = $1", {name}).at(0).text(0);
  });
}

// The id is the primary key, so a second player with the same id makes the statement fail instead
// of replacing the first.
void GamesStore::createPlayer(const PlayerRecord& player, const std::string& language, std::int64_t now) {
  pool_.write([&](SqlConnection& c) {
    c.query("INSERT INTO players (id, secret_hash, name, language, created_at) VALUES ($1, $2, $3, $4, $5)",
            {player.id, player.secretHash, player.name, language, now});
  });
}

std::optional<PlayerRecord> GamesStore::player(const std::string& id) {
  return pool_.with([&](SqlConnection& c) -> std::optional<PlayerRecord> {
    const auto rows = c.query("SELECT id, secret_hash, name FROM players WHERE id = $1", {id});
    if (rows.empty()) return std::nullopt;
    return PlayerRecord{rows[0].text(0), rows[0].text(1), rows[0].text(2)};
  });
}

// Counts the changes later than since, then logs the new one and updates the name in one
// transaction, so that the log and the name cannot drift apart. With a limit of 3, a player with
// two recent changes gets a third and is refused the next. A change made exactly at since no
// longer counts.
bool GamesStore::rename(const std::string& id, const std::string& name, std::int64_t now, std::int64_t since,
                        int limit) {
  return pool_.transaction([&](SqlConnection& c) {
    const auto recent =
        c.query("SELECT count(*) FROM name_changes WHERE player_id = $1 AND changed_at > $2", {id, since}).at(0).integer(0);
    if (recent >= limit) return false;
    c.query("INSERT INTO name_changes (player_id, changed_at) VALUES ($1, $2)", {id, now});
    c.query("UPDATE players SET name = $2 WHERE id = $1", {id, name});
    return true;
  });
}

void GamesStore::createTicket(const TicketRecord& t) {
  pool_.write([&](SqlConnection& c) {
    c.query("INSERT INTO tickets (run_id, player_id, run_seed, issued_at, expires_at) VALUES ($1, $2, $3, $4, $5)",
            {t.runId, t.playerId, t.runSeed, t.issuedAt, t.expiresAt});
  });
}

// Returns an expired ticket like any other; comparing expiresAt with the current time is left to
// the caller.
std::optional<TicketRecord> GamesStore::ticket(const std::string& runId) {
  return pool_.with([&](SqlConnection& c) -> std::optional<TicketRecord> {
    const auto rows =
        c.query("SELECT run_id, player_id, run_seed, issued_at, expires_at FROM tickets WHERE run_id = $1", {runId});
    if (rows.empty()) return std::nullopt;
    return TicketRecord{rows[0].text(0), rows[0].text(1), rows[0].integer(2), rows[0].integer(3), rows[0].integer(4)};
  });
}

// The primary key (player_id, run_id) decides whether the run is new, so there is no gap between a
// check and the insert. RETURNING gives a row only if one was inserted; an empty result means the
// run was already there.
bool GamesStore::insertSubmission(const SubmissionRecord& s) {
  return pool_.write([&](SqlConnection& c) {
    // Score and reason stay NULL unless the status gives them a meaning, so a pending row carries
    // neither, whatever the record's fields hold.
    SqlParam score = nullptr;
    SqlParam reason = nullptr;
    if (s.status == "accepted") score = s.score;
    if (s.status == "rejected") reason = s.reason;
    return !c.query(std::string("INSERT INTO submissions (") + kSubmissionColumns +
                        ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)"
                        " ON CONFLICT (player_id, run_id) DO NOTHING RETURNING run_id",
                    {s.playerId, s.runId, std::int64_t{s.ticketed}, s.document, s.digest, s.submittedAt, s.status,
                     score, reason})
                .empty();
  });
}

std::optional<SubmissionRecord> GamesStore::submission(const std::string& playerId, const std::string& runId) {
  return pool_.with([&](SqlConnection& c) -> std::optional<SubmissionRecord> {
    const auto rows = c.query(std::string("SELECT ") + kSubmissionColumns +
                                  " FROM submissions WHERE player_id = $1 AND run_id = $2",
                              {playerId, runId});
    if (rows.empty()) return std::nullopt;
    return submissionOf(rows[0]);
  });
}

std::int64_t GamesStore::pendingCount() {
  return pool_.with([&](SqlConnection& c) {
    return c.query("SELECT count(*) FROM submissions WHERE status = 'pending'").at(0).integer(0);
  });
}

// The claim is a lease and not a change of status: the row stays pending and only claimed_until
// moves. Claimed at 1000 until 61000, it is passed over at 5000 and offered again from 61000 on,
// so work lost with a stopped verifier is picked up later. New rows start with claimed_until 0 and
// can be claimed at once.
std::optional<SubmissionRecord> GamesStore::claimPending(std::int64_t now, std::int64_t leaseUntil) {
  return pool_.write([&](SqlConnection& c) -> std::optional<SubmissionRecord> {
    // PostgreSQL skips rows another transaction is claiming; SQLite has one writer at a time. The
    // outer condition is checked again on the row itself, so a claim never takes a fresh lease.
    const std::string lock = c.dialect() == SqlDialect::Postgres ? " FOR UPDATE SKIP LOCKED" : "";
    const auto rows = c.query(
        std::string("UPDATE submissions SET claimed_until = $2 WHERE status = 'pending' AND claimed_until <= $1"
                    " AND (player_id, run_id) IN (SELECT player_id, run_id FROM submissions"
                    " WHERE status = 'pending' AND claimed_until <= $1 ORDER BY submitted_at LIMIT 1") +
            lock + ") RETURNING " + kSubmissionColumns,
        {now, leaseUntil});
    if (rows.empty()) return std::nullopt;
    return submissionOf(rows[0]);
  });
}

// Settles the submission first and touches the boards only if this call was the one that settled
// it. Everything is one transaction, so an accepted status never appears without its board rows.
void GamesStore::finishVerification(const SubmissionRecord& s, bool accepted, std::int64_t score,
                                    const std::string& reason, const std::vector<std::string>& spanKeys) {
  pool_.transaction([&](SqlConnection& c) {
    const auto finished = c.query(
        "UPDATE submissions SET status = $3, score = $4, reason = $5 WHERE player_id = $1 AND run_id = $2"
        " AND status = 'pending' RETURNING run_id",
        {s.playerId, s.runId, std::string(accepted ? "accepted" : "rejected"), accepted ? SqlParam{score} : nullptr,
         accepted ? SqlParam{nullptr} : SqlParam{reason}});
    // No returned row means the submission was no longer pending, so its score has already been
    // dealt with. A rejected one ends here too, with its reason stored.
    if (finished.empty() || !accepted) return;
    // One finishing verification per player at a time: PostgreSQL locks the player's row; SQLite's
    // write transaction already excludes every other.
    if (c.dialect() == SqlDialect::Postgres)
      c.query("SELECT id FROM players WHERE id = $1 FOR UPDATE", {s.playerId});
    // The loop reads the old best and then moves the player's count based on it. Without the
    // exclusion above, two runs of one player could both read the same old row and both take the
    // player out of its count.
    for (const auto& span : spanKeys) {
      // The pairs compare in board order. A stored (-50, 1000) stays when (-50, 2000) arrives, but
      // gives way to (-50, 900) or to (-60, 2000).
      const auto current =
          c.query("SELECT minus_score, achieved_at FROM bests WHERE span_key = $1 AND player_id = $2", {span, s.playerId});
      // A better score, or the same score from a run received earlier, takes the player's row.
      if (!current.empty() && std::pair(current[0].integer(0), current[0].integer(1)) <= std::pair(-score, s.submittedAt))
        continue;
      c.query(
          "INSERT INTO bests (span_key, player_id, minus_score, achieved_at, run_id, ticketed)"
          " VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (span_key, player_id) DO UPDATE SET"
          " minus_score = excluded.minus_score, achieved_at = excluded.achieved_at, run_id = excluded.run_id,"
          " ticketed = excluded.ticketed",
          {span, s.playerId, -score, s.submittedAt, s.runId, std::int64_t{s.ticketed}});
      // The same score with an earlier time moves the row within its score only; the number of
      // players with that score is unchanged.
      if (!current.empty() && current[0].integer(0) == -score) continue;
      // The player leaves the old score's count before joining the new one, so the counts of a
      // span add up to its rows in bests. Going from 50 to 60 takes one from -50 and adds one to
      // -60. A count that falls to 0 keeps its row and adds nothing to a rank. A first score skips
      // this step.
      if (!current.empty())
        c.query("UPDATE score_counts SET players = players - 1 WHERE span_key = $1 AND minus_score = $2",
                {span, current[0].integer(0)});
      c.query("INSERT INTO score_counts (span_key, minus_score, players) VALUES ($1, $2, 1)"
              " ON CONFLICT (span_key, minus_score) DO UPDATE SET players = score_counts.players + 1",
              {span, -score});
    }
  });
}

std::vector<BestRecord> GamesStore::top(const std::string& spanKey, const std::optional<BestRecord>& after,
                                        int limit) {
  return pool_.with([&](SqlConnection& c) {
    std::vector<SqlRow> rows;
    const std::string from = std::string("SELECT ") + kBestColumns +
                             " FROM bests b JOIN players p ON p.id = b.player_id WHERE b.span_key = $1";
    const std::string order = " ORDER BY b.minus_score, b.achieved_at, b.player_id LIMIT $2";
    if (after) {
      // Continues by key and not by offset, so rows inserted further up do not make the next page
      // repeat or skip entries. The comparison is strict, which leaves out the cursor row itself;
      // its score is negated to match the column.
      rows = c.query(from + " AND (b.minus_score, b.achieved_at, b.player_id) > ($3, $4, $5)" + order,
                     {spanKey, std::int64_t{limit}, -after->score, after->achievedAt, after->playerId});
    } else {
      rows = c.query(from + order, {spanKey, std::int64_t{limit}});
    }
    std::vector<BestRecord> out;
    // Ranks are counted on from the cursor's own rank and not looked up: after a row of rank 20
    // the page starts at 21. The caller must therefore pass a cursor with its rank set.
    std::int64_t rank = after ? after->rank : 0;
    for (const auto& row : rows) {
      out.push_back(bestOf(row));
      out.back().rank = ++rank;
    }
    return out;
  });
}

std::optional<BestRecord> GamesStore::best(const std::string& spanKey, const std::string& playerId) {
  return pool_.with([&](SqlConnection& c) -> std::optional<BestRecord> {
    const auto rows = c.query(std::string("SELECT ") + kBestColumns +
                                  " FROM bests b JOIN players p ON p.id = b.player_id"
                                  " WHERE b.span_key = $1 AND b.player_id = $2",
                              {spanKey, playerId});
    if (rows.empty()) return std::nullopt;
    BestRecord b = bestOf(rows[0]);
    // One plus everybody ahead. If two players have 9 points and three have 7, the second earliest
    // of those three gets 1 + 2 + 1 = 4. COALESCE is needed because SUM over no rows is NULL,
    // which is the case for the top score.
    b.rank = 1 + c.query("SELECT COALESCE((SELECT SUM(players) FROM score_counts"
                         " WHERE span_key = $1 AND minus_score < $2), 0) + (SELECT count(*) FROM bests"
                         " WHERE span_key = $1 AND minus_score = $2 AND (achieved_at, player_id) < ($3, $4))",
                         {spanKey, -b.score, b.achievedAt, b.playerId})
                     .at(0)
                     .integer(0);
    return b;
  });
}

std::vector<BestRecord> GamesStore::neighbours(const std::string& spanKey, const BestRecord& row, int k) {
  return pool_.with([&](SqlConnection& c) {
    const std::string from = std::string("SELECT ") + kBestColumns +
                             " FROM bests b JOIN players p ON p.id = b.player_id WHERE b.span_key = $1";
    const std::vector<SqlParam> params{spanKey, -row.score, row.achievedAt, row.playerId, std::int64_t{k}};
    // Descending order makes LIMIT keep the k rows nearest above the player; ascending order would
    // return the top of the board instead.
    const auto above = c.query(from +
                                   " AND (b.minus_score, b.achieved_at, b.player_id) < ($2, $3, $4)"
                                   " ORDER BY b.minus_score DESC, b.achieved_at DESC, b.player_id DESC LIMIT $5",
                               params);
    const auto below = c.query(from +
                                   " AND (b.minus_score, b.achieved_at, b.player_id) > ($2, $3, $4)"
                                   " ORDER BY b.minus_score, b.achieved_at, b.player_id LIMIT $5",
                               params);
    std::vector<BestRecord> out;
    // The rows above arrive nearest first, so they are added backwards to put the result in rank
    // order.
    for (auto it = above.rbegin(); it != above.rend(); ++it) out.push_back(bestOf(*it));
    // Here out holds only the rows above. With two of them and a row of rank 5, they get 5 - 2 = 3
    // and 5 - 1 = 4. The row must already carry its rank from best().
    for (std::size_t i = 0; i < out.size(); ++i) out[i].rank = row.rank - static_cast<std::int64_t>(out.size() - i);
    out.push_back(row);
    for (std::size_t i = 0; i < below.size(); ++i) {
      out.push_back(bestOf(below[i]));
      out.back().rank = row.rank + static_cast<std::int64_t>(i) + 1;
    }
    return out;
  });
}

}  // namespace quibo::server
