/*
 * Answers the requests of a game's online service: it checks input, asks the store, and returns a
 * status with a JSON body or throws an ApiError. Players are created with a secret and trade it
 * for a token, which yields the player id that calls about one player take. A replay is judged
 * quickly on submission and stored as pending or rejected, and a pending one triggers the wake
 * callback; repeated submissions are answered from the stored record. Leaderboard reads turn a
 * span and the clock into a store key. Clock values are milliseconds, divided by 1000 where tokens
 * need seconds.
 */
#include "server/games_service.h"

#include <algorithm>
#include <charconv>

#include "server/display_name.h"
#include "server/spans.h"
#include "simulation/replay_check.h"

namespace quibo::server {
namespace {

using nlohmann::json;

ApiError badRequest(const std::string& message) { return ApiError(400, "bad_request", message); }
ApiError notFound(const std::string& message) { return ApiError(404, "not_found", message); }

std::string stringField(const json& body, const char* name) {
  // The contains() test has to come before the lookup, because operator[] on a const json must not
  // be given a missing key.
  if (!body.is_object() || !body.contains(name) || !body[name].is_string())
    throw badRequest(std::string("The field \"") + name + "\" must be a string.");
  return body[name].get<std::string>();
}

/// Ids made by clients (offline run ids) and by the server: 1 to 64 characters of [A-Za-z0-9_-].
bool plainId(std::string_view id) {
  return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::optional<std::int64_t> integerText(std::string_view text) {
  std::int64_t value = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "-5" passes, while "12a", "+5" and " 5" do not.
  if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::int64_t boundedParameter(const std::string& text, const char* name, std::int64_t low, std::int64_t high,
                              std::int64_t fallback) {
  // An empty text takes the fallback, but a value out of range is refused and not clamped: limit
  // "0" or "101" gives a 400.
  if (text.empty()) return fallback;
  const auto value = integerText(text);
  if (!value || *value < low || *value > high)
    throw badRequest(std::string("The parameter \"") + name + "\" must be an integer from " + std::to_string(low) +
                     " to " + std::to_string(high) + ".");
  return *value;
}

Span spanParameter(const std::string& text) {
  if (text.empty()) return Span::All;
  const auto span = spanNamed(text);
  if (!span) throw badRequest("The parameter \"span\" must be day, week or all.");
  return *span;
}

void checkBoard(const std::string& board) {
  if (board != kLeaderboardId) throw notFound("There is no leaderboard of that id.");
}

json entryJson(const BestRecord& b) {
  return {{"rank", b.rank}, {"playerId", b.playerId}, {"name", b.name}, {"score", b.score}, {"ticketed", b.ticketed}};
}

// A cursor names the last row of a page: "<score>.<received at>.<rank>.<player id>".
std::string cursorOf(const BestRecord& b) {
  return std::to_string(b.score) + "." + std::to_string(b.achievedAt) + "." + std::to_string(b.rank) + "." + b.playerId;
}

BestRecord rowOfCursor(const std::string& cursor) {
  BestRecord b;
  std::string_view rest = cursor;
  // The order of these pointers is the cursor's order: "4200.5000.10.abc" gives score 4200, time
  // 5000, rank 10 and player abc.
  std::int64_t* numbers[] = {&b.score, &b.achievedAt, &b.rank};
  for (std::int64_t* number : numbers) {
    const auto dot = rest.find('.');
    const auto value = dot == std::string_view::npos ? std::nullopt : integerText(rest.substr(0, dot));
    if (!value) throw badRequest("The cursor is not one this server gave.");
    *number = *value;
    rest.remove_prefix(dot + 1);
  }
  if (!plainId(rest) || b.rank < 0) throw badRequest("The cursor is not one this server gave.");
  b.playerId = std::string(rest);
  return b;
}

}  // namespace

// The store must outlive the service, which keeps a reference. A fresh key is made on each start
// and handed to serverKey(); the key that comes back is the one used, and it has to be 64 hex
// digits or Credentials throws.
GamesService::GamesService(GamesStore& store, Clock clock, ServiceLimits limits)
    : store_(store),
      clock_(std::move(clock)),
      limits_(limits),
      credentials_(store.serverKey("secret_hash", newServerKey()), store.serverKey("token", newServerKey())) {}

std::string GamesService::authenticate(std::string_view authorization) const {
  constexpr std::string_view bearer = "Bearer ";
  if (authorization.substr(0, bearer.size()) == bearer) {
    // A wrong scheme, a wrong signature and an expired token all end in the same 401. The scheme
    // is matched exactly, so "bearer " in lower case fails.
    if (auto player = credentials_.playerOf(authorization.substr(bearer.size()), clock_() / 1000)) return *player;
  }
  throw ApiError(401, "unauthorized", "Sign in first: the access token is missing, expired or not valid.");
}

ApiAnswer GamesService::createPlayer(const json& body) {
  if (!body.is_object()) throw badRequest("The body must be a JSON object.");
  std::string language;
  if (body.contains("language")) {
    language = stringField(body, "language");
    if (language.size() != 2 || !std::all_of(language.begin(), language.end(), [](char c) {
          return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        }))
      throw badRequest("The language must be a two-letter code.");
    // Clearing bit 0x20 turns a lower-case ASCII letter into its capital, 'f' 0x66 into 'F' 0x46;
    // it is right only because the test above let nothing but letters through.
    std::transform(language.begin(), language.end(), language.begin(), [](char c) { return c & ~0x20; });
  }
  const std::string secret = randomToken(32);
  // The record gets only the hash, so the answer below is the one place where the player learns
  // the secret. Twelve random bytes make an id of 16 characters that plainId() accepts.
  PlayerRecord player{randomToken(12), credentials_.hashSecret(secret), generatedDisplayName(language)};
  store_.createPlayer(player, language, clock_());
  return {201, {{"playerId", player.id}, {"secret", secret}, {"name", player.name}}};
}

ApiAnswer GamesService::signIn(const json& body) {
  const std::string playerId = stringField(body, "playerId");
  const std::string secret = stringField(body, "secret");
  const auto player = plainId(playerId) ? store_.player(playerId) : std::nullopt;
  // An unknown id and a wrong secret give the same answer, so it does not tell which ids exist.
  if (!player || !credentials_.secretMatches(secret, player->secretHash))
    throw ApiError(401, "unauthorized", "No player has that id and secret.");
  const std::int64_t expiresAt = clock_() / 1000 + limits_.tokenSeconds;
  return {200,
          {{"token", credentials_.issueToken(player->id, expiresAt)},
           {"expiresIn", limits_.tokenSeconds},
           {"playerId", player->id},
           {"name", player->name}}};
}

ApiAnswer GamesService::me(const std::string& playerId) {
  const auto player = store_.player(playerId);
  if (!player) throw notFound("The player no longer exists.");
  return {200, {{"playerId", player->id}, {"name", player->name}}};
}

ApiAnswer GamesService::rename(const std::string& playerId, const json& body) {
  const auto name = normalisedDisplayName(stringField(body, "name"));
  if (!name)
    throw ApiError(400, "invalid_name",
                   "A name is 1 to 16 letters, digits, spaces or marks, with at least one letter or digit.");
  const std::int64_t now = clock_();
  if (!store_.rename(playerId, *name, now, now - 3600 * 1000, limits_.renamesPerHour))
    throw ApiError(429, "rate_limited", "The name was changed too often in the last hour.", 3600);
  return {200, {{"name", *name}}};
}

ApiAnswer GamesService::createTicket(const std::string& playerId) {
  const std::int64_t now = clock_();
  // The server picks both run id and seed, so submit() can later hold the replay against them. The
  // lifetime is in seconds and is scaled to the clock's milliseconds.
  TicketRecord ticket{randomToken(12), playerId, randomSeed(), now, now + limits_.ticketSeconds * 1000};
  store_.createTicket(ticket);
  return {201, {{"runId", ticket.runId}, {"runSeed", ticket.runSeed}, {"expiresAt", isoTime(ticket.expiresAt)}}};
}

ApiAnswer GamesService::answerFor(const SubmissionRecord& stored, const std::string& digest) const {
  // The same replay again answers what became of it; another replay for a run that already carried
  // one is refused and changes nothing.
  if (stored.digest != digest)
    return {200, {{"runId", stored.runId}, {"status", "rejected"}, {"reason", "ticket_used"}, {"ticketed", stored.ticketed}}};
  json body = {{"runId", stored.runId}, {"status", stored.status}, {"ticketed", stored.ticketed}};
  if (stored.status == "accepted") body["score"] = stored.score;
  if (stored.status == "rejected") body["reason"] = stored.reason;
  return {stored.status == "pending" ? 202 : 200, body};
}

ApiAnswer GamesService::submit(const std::string& playerId, const std::optional<std::string>& pathRunId,
                               const std::string& document) {
  const std::int64_t now = clock_();
  const auto facts = readReplayFacts(document);
  SubmissionRecord s;
  s.playerId = playerId;
  s.ticketed = pathRunId.has_value();
  s.document = document;
  s.digest = digestOf(document);
  s.submittedAt = now;
  s.status = "pending";

  std::optional<TicketRecord> ticket;
  if (pathRunId) {
    ticket = plainId(*pathRunId) ? store_.ticket(*pathRunId) : std::nullopt;
    if (!ticket || ticket->playerId != playerId) throw notFound("No run ticket of yours has that id.");
    if (facts && facts->runId != *pathRunId) throw badRequest("The replay's runId is not the ticket's.");
    s.runId = *pathRunId;
  } else {
    if (facts) {
      s.runId = facts->runId;
    } else {
      // A document the checker cannot read is kept as rejected when it still names its run.
      const json parsed = json::parse(document, nullptr, false);
      // Parsing with exceptions off gives a discarded value on bad JSON, which is not an object,
      // so the id stays empty and plainId() refuses it.
      if (parsed.is_object() && parsed.contains("runId") && parsed["runId"].is_string())
        s.runId = parsed["runId"].get<std::string>();
    }
    if (!plainId(s.runId)) throw badRequest("An offline replay needs a runId of 1 to 64 characters [A-Za-z0-9_-].");
  }

  // This comes before the judging below so that sending a document again returns its stored
  // outcome, even if the ticket has expired since.
  if (auto stored = store_.submission(playerId, s.runId)) return answerFor(*stored, s.digest);

  auto reject = [&](const char* reason) {
    s.status = "rejected";
    s.reason = reason;
  };
  if (!facts) {
    reject("malformed");
  } else if (ticket) {
    // A run played with its ticket's seed but sent after the ticket's hour (the player went offline
    // after taking it) is not lost: it is verified like a run played without a ticket, and counts as
    // one. Its seed still has to be the ticket's.
    if (now > ticket->expiresAt) s.ticketed = false;
    if (static_cast<std::int64_t>(facts->runSeed) != ticket->runSeed) {
      reject("seed");
    } else if (limits_.wallTimeCheck && (now - ticket->issuedAt) * 60 < static_cast<std::int64_t>(facts->ticks) * 1000) {
      // A run of `ticks` game ticks takes at least ticks/60 seconds of wall time.
      reject("too_fast");
    }
  }

  // Rejected replays are stored as well, so a refused run uses up its id. The insert decides
  // between two requests that both found nothing above.
  if (!store_.insertSubmission(s)) {
    // Another request stored this run first.
    if (auto stored = store_.submission(playerId, s.runId)) return answerFor(*stored, s.digest);
  }
  // Only after the insert, so that the woken worker can find the row; the callback may be unset.
  if (s.status == "pending" && wake_) wake_();
  return answerFor(s, s.digest);
}

ApiAnswer GamesService::run(const std::string& playerId, const std::string& runId) {
  const auto stored = plainId(runId) ? store_.submission(playerId, runId) : std::nullopt;
  if (!stored) throw notFound("No replay of yours has that run id.");
  // Passing the record's own digest skips the ticket_used case. The lookup itself succeeded, so a
  // pending run is 200 here and not 202.
  ApiAnswer answer = answerFor(*stored, stored->digest);
  answer.status = 200;
  return answer;
}

ApiAnswer GamesService::top(const std::string& board, const std::string& span, const std::string& limitText,
                            const std::string& cursor) {
  checkBoard(board);
  const Span which = spanParameter(span);
  const auto limit = static_cast<int>(boundedParameter(limitText, "limit", 1, 100, 10));
  std::optional<BestRecord> after;
  if (!cursor.empty()) after = rowOfCursor(cursor);
  // One row more than asked for shows whether another page exists. With limit 10 and 11 rows back,
  // the extra one is dropped and the cursor names the tenth, after which the next page starts.
  auto rows = store_.top(spanKey(which, clock_()), after, limit + 1);
  json next = nullptr;
  if (rows.size() > static_cast<std::size_t>(limit)) {
    rows.pop_back();
    next = cursorOf(rows.back());
  }
  json entries = json::array();
  for (const auto& row : rows) entries.push_back(entryJson(row));
  return {200, {{"entries", entries}, {"next", next}}};
}

ApiAnswer GamesService::aroundMe(const std::string& playerId, const std::string& board, const std::string& span,
                                 const std::string& kText) {
  checkBoard(board);
  const std::string key = spanKey(spanParameter(span), clock_());
  const auto k = static_cast<int>(boundedParameter(kText, "k", 0, 25, 3));
  // A player without a score in this span gets an empty list and a null me, not an error.
  const auto mine = store_.best(key, playerId);
  json entries = json::array();
  json me = nullptr;
  if (mine) {
    for (const auto& row : store_.neighbours(key, *mine, k)) entries.push_back(entryJson(row));
    me = entryJson(*mine);
  }
  return {200, {{"entries", entries}, {"me", me}}};
}

ApiAnswer GamesService::myBests(const std::string& playerId, const std::string& board) {
  checkBoard(board);
  // One clock reading serves all three spans, so the keys belong to the same moment even at
  // midnight.
  const std::int64_t now = clock_();
  json body = json::object();
  for (Span span : {Span::Day, Span::Week, Span::All}) {
    const auto mine = store_.best(spanKey(span, now), playerId);
    body[spanName(span)] = mine ? json{{"rank", mine->rank}, {"score", mine->score}} : json(nullptr);
  }
  return {200, body};
}

ApiAnswer GamesService::health() { return {200, {{"status", "ok"}, {"pendingVerifications", store_.pendingCount()}}}; }

}  // namespace quibo::server
