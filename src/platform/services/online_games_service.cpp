/*
 * Keeps a player signed in to the games server, holds one run ticket ready, delivers finished
 * replays and fills the leaderboard card. Requests leave through send(), and their handlers run
 * from update() once the answer is in, so state is changed on the caller's thread without locks.
 * Busy flags allow one account, one ticket, one replay and one name request at a time. Retry times
 * are measured on now_, which advances by the seconds given to update(), and wall-clock time is
 * used only to convert a ticket's expiry. Replays wait in queue_ until the server accepts or
 * rejects them.
 */
#include "platform/services/online_games_service.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/io/http_client.h"
#include "platform/services/internal/retry_backoff.h"

namespace quibo {

namespace {

using Json = nlohmann::json;

// The server's address is appended to these keys, so each server has its own account in
// games_account. Changing either text would orphan the stored accounts.
constexpr const char* kPlayerKey = "playerId ";
constexpr const char* kSecretKey = "secret ";
/// Answers of the API are small JSON documents; anything larger is a hostile or broken server.
constexpr std::size_t kAnswerCap = 64u * 1024u;
/// Back-off of sign-in, tickets and replays: from a few seconds up to five minutes.
constexpr double kRetryBase = 2.0;
constexpr double kRetryCap = 300.0;
/// A replay being verified is asked about again soon, then less and less often.
constexpr double kPollBase = 0.5;
constexpr double kPollCap = 15.0;
/// A 429 without a readable Retry-After waits this long; one that asks for more than an hour, an hour.
constexpr double kDefaultRetryAfter = 30.0;
constexpr double kMaxRetryAfter = 3600.0;
/// A session is renewed this long before its token expires.
constexpr double kRenewAhead = 60.0;
/// A ticket this close to its expiry is not handed to a run any more.
constexpr double kTicketMargin = 30.0;

double unixNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

/// The answer's body as a JSON object; a null value for anything else (junk, an array, a body cut off).
Json objectOf(const HttpRequest& request) {
  // With exceptions turned off, a parse error gives a discarded value, which is not an object and
  // so becomes null here. The readers below accept that null and report their member as absent.
  Json json = Json::parse(request.text(), nullptr, false);
  return json.is_object() ? json : Json();
}

/// A string member of at most `maxBytes` bytes, not empty; empty when there is none.
std::string textOf(const Json& object, const char* key, std::size_t maxBytes = 256) {
  if (!object.is_object()) return {};
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return {};
  const auto& text = it->get_ref<const std::string&>();
  // Text that is too long counts as missing and is not cut, since a shortened id or token would be
  // a different one.
  return text.size() <= maxBytes ? text : std::string();
}

std::optional<std::int64_t> integerOf(const Json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(key);
  // A number written with a fraction, such as 5.0, is not an integer to the JSON library and reads
  // as absent.
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<std::int64_t>();
}

/// A token goes into a header: visible ASCII only.
bool isTokenText(const std::string& token) {
  // The two bounds also keep out bytes from 0x80 up, whether char is signed or not. A space or
  // line break inside the token would spoil the Authorization header.
  return !token.empty() && std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

/// `text` as one path segment: every byte but letters, digits, '-' and '_' percent-encoded, so that an
/// id can never reach another path.
std::string pathSegment(const std::string& text) {
  std::string out;
  // Read as unsigned, because isalnum() is undefined for negative values. For example, "a/b"
  // becomes "a%2Fb" and ".." becomes "%2E%2E".
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      out += escaped;
    }
  }
  return out;
}

bool isRunId(const std::string& id) {
  return !id.empty() && id.size() <= 64 &&
         std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

/// Seconds since 1970 of an ISO 8601 UTC time ("2030-01-02T03:04:05Z", fractions allowed).
std::optional<double> isoSeconds(const std::string& text) {
  std::tm tm{};
  int consumed = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                  &tm.tm_sec, &consumed) != 6)
    return std::nullopt;
  // std::tm counts years from 1900 and months from 0, so 2030-01 becomes 130 and 0. timegm() then
  // reads the fields as UTC, where mktime() would apply the local time zone.
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  const std::time_t seconds = timegm(&tm);
  if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
  return static_cast<double>(seconds);
}

const char* spanName(LeaderboardSpan span) {
  switch (span) {
    case LeaderboardSpan::Day: return "day";
    case LeaderboardSpan::Week: return "week";
    case LeaderboardSpan::All: break;
  }
  return "all";
}

/// The rows of an answer's `entries`, skipping any that is not well formed.
std::vector<LeaderboardOverlay::Entry> entriesOf(const Json& answer, const std::string& me,
                                                 std::size_t maxRows) {
  std::vector<LeaderboardOverlay::Entry> rows;
  if (!answer.is_object() || !answer.contains("entries") || !answer["entries"].is_array()) return rows;
  for (const Json& entry : answer["entries"]) {
    const auto rank = integerOf(entry, "rank");
    const auto score = integerOf(entry, "score");
    // The upper bound keeps the rank within an int for the cast below.
    if (!rank || !score || *rank < 1 || *rank > 1'000'000'000) continue;
    const std::string id = textOf(entry, "playerId");
    rows.push_back({static_cast<int>(*rank), textOf(entry, "name", 128), *score, !id.empty() && id == me});
    // Only rows that were kept count towards the limit, so malformed entries do not use up places
    // on the card.
    if (rows.size() >= maxRows) break;
  }
  return rows;
}

}  // namespace

// Walks the name as UTF-8 and accepts 1 to 16 characters, counted as code points and not bytes:
// "Zoë" takes 4 bytes but counts as 3. Control characters, broken sequences and names made only of
// spaces are refused.
bool isAcceptableDisplayName(const std::string& name) {
  std::size_t characters = 0;
  bool allSpaces = true;
  for (std::size_t i = 0; i < name.size();) {
    const auto lead = static_cast<unsigned char>(name[i]);
    // The lead byte's high bits give the length of the sequence: 0xC3 shifted right by 5 is 6, so
    // two bytes. A stray continuation byte such as 0x80 matches no case and gives 0, which refuses
    // the name.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > name.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80) return false;
    if (length == 1 && (lead < 0x20 || lead == 0x7f)) return false;
    if (lead != ' ') allSpaces = false;
    i += length;
    ++characters;
  }
  return characters >= 1 && characters <= 16 && !allSpaces;
}

/// One reading of the card's rows: the top of the span and the rows around the player.
struct OnlineGamesService::BoardRead {
  std::uint64_t number = 0;
  LeaderboardSpan span = LeaderboardSpan::All;
  int outstanding = 2;
  bool topRead = false;
  std::vector<LeaderboardOverlay::Entry> top;
  std::vector<LeaderboardOverlay::Entry> around;
};

OnlineGamesService::OnlineGamesService(std::shared_ptr<ServicesDatabase> database, HttpClient& http,
                                       OnlineGamesSettings settings)
    : database_(std::move(database)),
      http_(http),
      settings_(std::move(settings)),
      queue_(database_),
      random_(std::random_device{}()) {
  while (!settings_.server.empty() && settings_.server.back() == '/') settings_.server.pop_back();
  for (const auto& row : database_->query("SELECT key, value FROM games_account WHERE key IN (?, ?)",
                                          {kPlayerKey + settings_.server, kSecretKey + settings_.server})) {
    if (textAt(row, 0) == kPlayerKey + settings_.server) playerId_ = textAt(row, 1);
    else secret_ = textAt(row, 1);
  }
  // An id without its secret, or the reverse, cannot open a session. Half an account is treated as
  // none, and beginSignIn() then creates a new player.
  if (playerId_.empty() || secret_.empty()) playerId_.clear(), secret_.clear();
}

void OnlineGamesService::activate(bool) { activated_ = true; }

double OnlineGamesService::backoff(int failures, double base, double cap) {
  return retryDelay(failures, base, cap, std::uniform_real_distribution<double>(0.0, 1.0)(random_));
}

// Queues `done` beside its request; update() calls it once the request is finished, whatever the
// outcome, so each handler has to check the status itself. `path` starts after the version prefix
// and must already be encoded.
void OnlineGamesService::send(const std::string& method, const std::string& path, std::string body, bool authorised,
                              Handler done) {
  HttpSend request{method, settings_.server + "/v1" + path, std::move(body), {}, kAnswerCap};
  request.headers.emplace_back("Accept", "application/json");
  if (method == "POST" || method == "PUT") request.headers.emplace_back("Content-Type", "application/json");
  if (authorised) request.headers.emplace_back("Authorization", "Bearer " + token_);
  exchanges_.push_back({http_.send(std::move(request)), std::move(done)});
}

// Returns true when the answer was a 401 to an authorised request, which tells the handler to stop
// there. The token is dropped and a new session asked for, unless an account request is already
// under way. Callers do not count this as a failure of their own, so their work is tried again
// without a back-off once a token is back.
bool OnlineGamesService::refusedToken(const HttpRequest& request) {
  if (request.status() != 401) return false;
  token_.clear();
  tokenRenewAt_ = 0.0;
  if (!accountBusy_) openSession();
  return true;
}

void OnlineGamesService::heedRateLimit(const HttpRequest& request) {
  if (request.status() != 429) return;
  double wait = kDefaultRetryAfter;
  const std::string header = request.header("Retry-After");
  // Only a plain number of seconds is understood; the date form of the header falls back to the
  // default. More than six digits go straight to the maximum, so stod() never meets a number out
  // of range.
  if (!header.empty() && std::all_of(header.begin(), header.end(), [](unsigned char c) { return std::isdigit(c); }))
    wait = header.size() > 6 ? kMaxRetryAfter : std::stod(header);
  // A shorter wait never cuts short a longer one already set. A header of 0 still waits one
  // second, and 7200 is held to 3600.
  quietUntil_ = std::max(quietUntil_, now_ + std::clamp(wait, 1.0, kMaxRetryAfter));
}

// --- Sign-in -------------------------------------------------------------------------------------

std::shared_ptr<const ServiceCall> OnlineGamesService::signIn() {
  auto call = std::make_shared<ServiceCall>();
  if (!activated_) {
    completions_.emplace_back(call, kServiceCallRefused);
    return call;
  }
  // From here on update() keeps the session alive and retries by itself, even if this first
  // attempt fails.
  wantsSignIn_ = true;
  if (signedIn_ && hasToken()) {
    completions_.emplace_back(call, 0);
    return call;
  }
  signInCalls_.push_back(call);
  // With an account request already out, the call simply joins signInCalls_ and shares its result.
  // Otherwise the request goes out now: accountRetryAt_ holds back update()'s own attempts, not
  // one asked for by the game.
  if (!accountBusy_) beginSignIn();
  return call;
}

void OnlineGamesService::beginSignIn() {
  if (playerId_.empty()) createPlayer();
  else openSession();
}

void OnlineGamesService::createPlayer() {
  accountBusy_ = true;
  Json body = Json::object();
  if (!settings_.language.empty()) body["language"] = settings_.language;
  send("POST", "/players", body.dump(), false, [this](const HttpRequest& request) {
    // Cleared first, so that each way out of the handler leaves the account free for the next
    // attempt; openSession() sets it again.
    accountBusy_ = false;
    const Json answer = objectOf(request);
    const std::string id = textOf(answer, "playerId");
    const std::string secret = textOf(answer, "secret", 1024);
    if ((request.status() != 201 && request.status() != 200) || id.empty() || secret.empty()) {
      heedRateLimit(request);
      signInFailed(false);
      return;
    }
    playerId_ = id;
    secret_ = secret;
    playerName_ = textOf(answer, "name", 128);
    // Stored before the session is opened, so a failed session does not cost the player: the next
    // attempt uses the same id and secret.
    storeAccount();
    openSession();
  });
}

void OnlineGamesService::storeAccount() {
  database_->executeLater("INSERT OR REPLACE INTO games_account(key, value) VALUES(?, ?)",
                          {kPlayerKey + settings_.server, playerId_});
  database_->executeLater("INSERT OR REPLACE INTO games_account(key, value) VALUES(?, ?)",
                          {kSecretKey + settings_.server, secret_});
}

void OnlineGamesService::openSession() {
  accountBusy_ = true;
  const Json body = {{"playerId", playerId_}, {"secret", secret_}};
  send("POST", "/sessions", body.dump(), false, [this](const HttpRequest& request) {
    accountBusy_ = false;
    const Json answer = objectOf(request);
    const std::string token = textOf(answer, "token", 4096);
    const auto expiresIn = integerOf(answer, "expiresIn");
    if (request.status() != 200 || !isTokenText(token) || !expiresIn || *expiresIn < 1) {
      heedRateLimit(request);
      // A 401 here is the server not knowing this player (or its secret): a new player is made.
      signInFailed(request.status() == 401);
      return;
    }
    token_ = token;
    const double lifetime = static_cast<double>(std::min<std::int64_t>(*expiresIn, 86'400));
    // Renewal comes a minute before expiry, but never before half the lifetime: a token for 3600
    // seconds is renewed after 3540, one for 80 seconds after 40. Without the half, a token for
    // less than a minute would be due for renewal as soon as it arrived.
    tokenRenewAt_ = now_ + std::max(lifetime * 0.5, lifetime - kRenewAhead);
    // The name is not kept in games_account, so after a restart it comes from this answer. An
    // answer without a name leaves the known one in place.
    if (const std::string name = textOf(answer, "name", 128); !name.empty()) playerName_ = name;
    accountFailures_ = 0;
    signedIn_ = true;
    finishSignInCalls(0);
  });
}

void OnlineGamesService::signInFailed(bool credentialsRefused) {
  // With the id empty, the next beginSignIn() creates a player. The retry time is set to now so
  // that this need not wait for a back-off, but the sign-in calls waiting at present are still
  // refused.
  if (credentialsRefused) {
    playerId_.clear();
    secret_.clear();
    signedIn_ = false;
  }
  accountRetryAt_ = now_ + (credentialsRefused ? 0.0 : backoff(accountFailures_++, kRetryBase, kRetryCap));
  finishSignInCalls(kServiceCallRefused);
}

void OnlineGamesService::finishSignInCalls(int errorCode) {
  for (auto& call : signInCalls_) call->complete(errorCode);
  signInCalls_.clear();
}

// --- Scores and tickets ----------------------------------------------------------------------------

std::shared_ptr<const ServiceCall> OnlineGamesService::submitScore(std::int64_t, const std::string&) {
  // The score itself reaches the server inside the run's replay (runFinished), which proves it.
  auto call = std::make_shared<ServiceCall>();
  // The result is fixed by the sign-in state at this moment, though the call completes in the next
  // update.
  completions_.emplace_back(call, signedIn_ ? 0 : kServiceCallRefused);
  return call;
}

void OnlineGamesService::askTicket() {
  ticketBusy_ = true;
  send("POST", "/runs", "{}", true, [this](const HttpRequest& request) {
    ticketBusy_ = false;
    const Json answer = objectOf(request);
    const std::string runId = textOf(answer, "runId");
    const auto seed = integerOf(answer, "runSeed");
    // Tested before the other statuses: a refused token is no fault of the ticket request and must
    // not lengthen its back-off.
    if (refusedToken(request)) return;
    if (request.status() != 201 && request.status() != 200) {
      heedRateLimit(request);
      ticketRetryAt_ = now_ + backoff(ticketFailures_++, kRetryBase, kRetryCap);
      return;
    }
    // The seed must lie in 0 to 2^53 - 1, the range in which a double holds every integer exactly.
    if (!isRunId(runId) || !seed || *seed < 0 || *seed >= (std::int64_t{1} << 53)) {
      ticketRetryAt_ = now_ + backoff(ticketFailures_++, kRetryBase, kRetryCap);
      return;
    }
    ticketFailures_ = 0;
    // Its expiry on the service's clock; a ticket without a readable one is held for five minutes.
    const auto expires = isoSeconds(textOf(answer, "expiresAt"));
    // The expiry is wall-clock time, so the time left is worked out here and added to now_. A
    // ticket that has already expired gets a time in the past, and takeRunTicket() then discards
    // it.
    const double lifetime = expires ? *expires - unixNow() : 300.0;
    ticket_ = Ticket{{runId, static_cast<std::uint64_t>(*seed)}, now_ + lifetime};
  });
}

std::optional<RunTicket> OnlineGamesService::takeRunTicket() {
  if (!ticket_) return std::nullopt;
  const Ticket ticket = *ticket_;
  ticket_.reset();  // the next one is asked for in the next update
  // The ticket is already removed at this point, so one too close to expiry is dropped and
  // replaced instead of being offered again. With now_ at 100, an expiry of 130 is refused and one
  // of 131 is handed out.
  if (now_ + kTicketMargin >= ticket.expiresAt) return std::nullopt;
  return ticket.ticket;
}

// --- Replays -------------------------------------------------------------------------------------

void OnlineGamesService::runFinished(const std::string& replayJson) {
  const Json replay = Json::parse(replayJson, nullptr, false);
  std::string runId = textOf(replay, "runId", 1024);
  const bool ticketed = replay.is_object() && replay.value("ticketed", false) == true;
  if (runId.empty()) {
    // A document without its id is still kept and sent, under one of its own: the server decides.
    char id[32];
    std::snprintf(id, sizeof id, "unnamed-%08x%08x", static_cast<unsigned>(random_()), static_cast<unsigned>(random_()));
    runId = id;
  }
  // An id that isRunId() refuses is queued as not ticketed, so its replay goes to the general
  // replay address and not to one built from the id.
  queue_.add(runId, ticketed && isRunId(runId), replayJson);
}

void OnlineGamesService::sendNextReplay() {
  for (ReplayQueue::Item& item : queue_.items()) {
    // Entries not yet marked as stored are passed over, as are those still backing off, so one
    // delayed replay does not hold up those behind it.
    if (!item.stored || item.nextAttemptAt > now_) continue;
    replayBusy_ = true;
    // The id is copied because the queue may change before the answer arrives; replayAnswered()
    // looks the entry up again by this id.
    const std::string runId = item.runId;
    auto done = [this, runId](const HttpRequest& request) { replayAnswered(runId, request); };
    // A replay goes through two stages: it is posted once, and after a "pending" answer only its
    // status is asked for.
    if (item.submitted) send("GET", "/runs/" + pathSegment(runId), {}, true, done);
    else if (item.ticketed) send("POST", "/runs/" + pathSegment(runId) + "/replay", item.replay, true, done);
    else send("POST", "/replays", item.replay, true, done);
    return;
  }
}

void OnlineGamesService::replayAnswered(const std::string& runId, const HttpRequest& request) {
  replayBusy_ = false;
  ReplayQueue::Item* item = queue_.find(runId);
  // On a refused token the entry keeps its attempt time and failure count, so it is due again as
  // soon as a session is open.
  if (!item || refusedToken(request)) return;
  const Json answer = objectOf(request);
  const std::string status = textOf(answer, "status");
  const long code = request.status();
  if ((code == 200 || code == 201 || code == 202) && (status == "accepted" || status == "rejected")) {
    if (status == "accepted") ++accepted_;
    else ++rejected_;
    // A final word ends the entry's retries. A missing score is recorded as 0, and a reason over
    // 64 bytes as empty.
    queue_.decide(runId, status, integerOf(answer, "score").value_or(0), textOf(answer, "reason", 64));
    return;
  }
  if ((code == 200 || code == 201 || code == 202) && status == "pending") {
    // Verification takes a moment: its status is asked for, sooner at first.
    item->nextAttemptAt = now_ + backoff(item->submitted ? item->failures++ : 0, kPollBase, kPollCap);
    // The counter now serves polling. The first wait used 0 and the next will use 1, so failures
    // while sending do not slow down the first status requests.
    if (!item->submitted) item->failures = 1;
    item->submitted = true;
    return;
  }
  if (item->submitted && code == 404) {
    item->submitted = false;  // the server does not know it (any more): it is sent again
    item->failures = 0;
    return;
  }
  heedRateLimit(request);
  // This covers every other answer, including network failures and a success code with an unknown
  // status. The replay stays queued, and no number of failures discards it.
  item->nextAttemptAt = now_ + backoff(item->failures++, kRetryBase, kRetryCap);
}

// --- The leaderboard card ----------------------------------------------------------------------------

void OnlineGamesService::showLeaderboard(const std::string& leaderboard) {
  if (!signedIn_) return;
  LeaderboardOverlay overlay;
  overlay.leaderboard = leaderboard;
  overlay.hasSpans = true;
  overlay.span = span_;
  overlay_ = std::move(overlay);
  readBoard();
}

void OnlineGamesService::chooseSpan(LeaderboardSpan span) {
  // Remembered even with no card open, so the next showLeaderboard() starts with this span.
  span_ = span;
  if (!overlay_ || overlay_->span == span) return;
  overlay_->span = span;
  overlay_->entries.clear();
  readBoard();
}

void OnlineGamesService::readBoard() {
  overlay_->loading = true;
  auto read = std::make_shared<BoardRead>();
  // Each reading takes a new number, which makes any reading still under way out of date.
  // boardRead() compares the two and ignores late answers.
  read->number = ++boardReads_;
  read->span = overlay_->span;
  const std::string board = "/leaderboards/" + pathSegment(overlay_->leaderboard);
  const std::string span = std::string("span=") + spanName(read->span);
  send("GET", board + "?" + span + "&limit=" + std::to_string(LeaderboardOverlay::kRows), {}, false,
       [this, read](const HttpRequest& request) {
         read->topRead = request.status() == 200 && objectOf(request).is_object();
         read->top = entriesOf(objectOf(request), playerId_, LeaderboardOverlay::kRows);
         boardRead(read);
       });
  if (!hasToken()) {
    // Without a token there is no request for the player's surroundings, so the top rows alone
    // complete the reading. Handlers run only from update(), so the count is corrected before
    // either can use it.
    --read->outstanding;
    return;
  }
  send("GET", board + "/around-me?" + span + "&k=" + std::to_string(kNeighbours), {}, true,
       [this, read](const HttpRequest& request) {
         if (!refusedToken(request) && request.status() == 200)
           read->around = entriesOf(objectOf(request), playerId_, 2 * kNeighbours + 1);
         boardRead(read);
       });
}

void OnlineGamesService::boardRead(const std::shared_ptr<BoardRead>& read) {
  if (--read->outstanding > 0) return;
  if (!overlay_ || read->number != boardReads_) return;  // closed, or another span asked for since
  overlay_->loading = false;
  // Only the top rows decide whether the board is available. If the request around the player
  // fails, the card still shows the top.
  overlay_->unavailable = !read->topRead;
  if (!read->topRead) return;
  std::vector<LeaderboardOverlay::Entry> rows = std::move(read->top);
  const bool mineShown = std::any_of(rows.begin(), rows.end(), [](const auto& e) { return e.mine; });
  const bool mineAround = std::any_of(read->around.begin(), read->around.end(), [](const auto& e) { return e.mine; });
  // The lists are joined only when the player is missing from the top rows and present in the
  // second list; otherwise the top rows stand alone.
  if (!mineShown && mineAround) {
    // The top rows, a gap, and the rows around the player's own, within the card's rows.
    const std::size_t aroundRows = read->around.size();
    // One row is set aside for the gap. Were kRows 10 and five rows around the player, four top
    // rows would remain: 4 + 1 + 5 = 10. The surrounding rows must number less than kRows for this
    // subtraction to hold.
    const std::size_t topRows = LeaderboardOverlay::kRows - 1 - aroundRows;
    if (rows.size() > topRows) rows.resize(topRows);
    std::erase_if(read->around, [&](const auto& e) { return !rows.empty() && e.rank <= rows.back().rank; });
    // A blank entry marks skipped ranks. After a top ending at rank 4, surroundings that start at
    // 9 get a gap, while those starting at 5 follow on directly.
    if (!rows.empty() && !read->around.empty() && read->around.front().rank > rows.back().rank + 1)
      rows.push_back(LeaderboardOverlay::Entry{});
    rows.insert(rows.end(), read->around.begin(), read->around.end());
  }
  overlay_->entries = std::move(rows);
}

void OnlineGamesService::changeName(const std::string& name) {
  if (!overlay_ || nameBusy_) return;
  // Checked here first, so a name of the wrong form gets its answer at once and costs no request.
  if (!isAcceptableDisplayName(name)) {
    overlay_->nameChange = LeaderboardOverlay::NameChange::Invalid;
    return;
  }
  if (!hasToken()) {
    overlay_->nameChange = LeaderboardOverlay::NameChange::Failed;
    return;
  }
  nameBusy_ = true;
  overlay_->nameChange = LeaderboardOverlay::NameChange::Sending;
  send("PUT", "/players/me/name", Json{{"name", name}}.dump(), true, [this](const HttpRequest& request) {
    nameBusy_ = false;
    using NameChange = LeaderboardOverlay::NameChange;
    const std::string given = textOf(objectOf(request), "name", 128);
    // Stays Failed for whatever the branches below do not recognise, network errors included.
    NameChange outcome = NameChange::Failed;
    if (request.status() == 200 && !given.empty()) {
      playerName_ = given;
      outcome = NameChange::Done;
    } else if (request.status() == 400 && textOf(objectOf(request)["error"], "code") == "invalid_name") {
      outcome = NameChange::Invalid;
    } else if (request.status() == 429) {
      outcome = NameChange::RateLimited;
    } else {
      refusedToken(request);
    }
    // The card may have been closed meanwhile. The new name has been taken over by then, and only
    // the display is skipped.
    if (!overlay_) return;
    overlay_->nameChange = outcome;
    // The rows on the card still carry the old name, so they are read again.
    if (outcome == NameChange::Done) readBoard();
  });
}

std::optional<LeaderboardOverlay> OnlineGamesService::overlay() const {
  if (!overlay_) return std::nullopt;
  // The queue's size and the player's name are filled into a copy at each call, so they are
  // current even when the card's rows are older.
  LeaderboardOverlay shown = *overlay_;
  shown.pending = static_cast<int>(queue_.items().size());
  shown.playerName = playerName_;
  return shown;
}

GamesSummary OnlineGamesService::summary() const {
  return {settings_.server, playerId_, static_cast<int>(queue_.items().size()), accepted_, rejected_};
}

// --- The frame ------------------------------------------------------------------------------------

void OnlineGamesService::update(double realSeconds) {
  // A negative step is ignored, so the clock that all waits depend on never runs backwards.
  now_ += std::max(0.0, realSeconds);

  // Taken out first, so calls queued while these complete wait for the next update.
  auto due = std::move(completions_);
  completions_.clear();
  for (auto& [call, code] : due) call->complete(code);

  // Finished exchanges are moved out before any handler runs. Handlers call send(), which appends
  // to exchanges_ and would invalidate an iterator still walking it.
  std::vector<Exchange> finished;
  for (auto it = exchanges_.begin(); it != exchanges_.end();) {
    if (it->request->isDone()) {
      finished.push_back(std::move(*it));
      it = exchanges_.erase(it);
    } else {
      ++it;
    }
  }
  for (Exchange& exchange : finished) exchange.done(*exchange.request);

  // Placed after the handlers, so answers are still processed during a quiet period and only new
  // work from this function is held back.
  if (!wantsSignIn_ || quiet()) return;
  // Without a token the retry time decides, and with one the renewal time. The old token stays in
  // use while its renewal is under way.
  if (!accountBusy_ && (!hasToken() ? now_ >= accountRetryAt_ : now_ >= tokenRenewAt_)) beginSignIn();
  if (!hasToken()) return;
  if (!ticket_ && !ticketBusy_ && now_ >= ticketRetryAt_) askTicket();
  if (!replayBusy_) sendNextReplay();
}

}  // namespace quibo
