/*
 * Runs the online games service against a loopback test server, covering sign-in, run tickets, the
 * replay queue, leaderboards and name changes. A finished run is first stored in games_queue, then
 * sent, and moves to games_results once the server gives a verdict; failures in between leave it
 * queued. Nothing advances by itself: the tests pump the HTTP client and the service frame by
 * frame until a condition holds. The server's request counts and log show what was really sent,
 * and scripted answers stand in for its failures.
 */
#include "platform/services/online_games_service.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/desktop/curl_http_client.h"
#include "services/games_server.h"
#include "support/temp_dir.h"

namespace quibo {
namespace {

using testing::GamesServer;

constexpr const char* kBoard = "leaderboard_quibo";

// Builds a small replay document. Only the run id and the ticketed flag vary, so a test can tie a
// replay to a ticket or tell two queued runs apart.
std::string replayOf(const std::string& runId, bool ticketed) {
  return nlohmann::json{{"format", "quibo-replay"}, {"version", 1}, {"runId", runId}, {"ticketed", ticketed},
                        {"runSeed", 5}, {"taps", {60, 120}}, {"score", 7}, {"ticks", 600}}
      .dump();
}

// Counts the rows in the database itself, as a check on summary(), which is the service's own
// account of the queue.
int queuedRows(ServicesDatabase& database) {
  return static_cast<int>(integerAt(database.query("SELECT COUNT(*) FROM games_queue").at(0), 0));
}

/// A service on a services.db in a folder of its own, talking to a server over loopback. The limits
/// are short so that a stalled answer ends within the test; the service's clock moves by `step`
/// seconds a frame, so that back-offs pass without waiting for them.
struct Client {
  // The service is built from the database and the HTTP client, so both must be declared before
  // it: members are initialised in declaration order and destroyed in reverse. Activating here
  // spares each test the refusal that signIn() gives without it.
  explicit Client(const std::filesystem::path& dir, const std::string& server)
      : database(ServicesDatabase::open(dir)), http(limits()), games(database, http, {server, "FR"}) {
    games.activate(false);
  }
  static HttpLimits limits() {
    HttpLimits l;
    l.lowSpeedTime = std::chrono::seconds(1);
    l.deadline = std::chrono::milliseconds(3000);
    return l;
  }
  /// Frames until `done` holds; false when it never does within `frames`.
  bool runUntil(const std::function<bool()>& done, int frames = 4000) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      http.wait(std::chrono::milliseconds(5));
      // Polling comes before the update, so an answer that has arrived can be used by the service
      // in the same frame.
      http.poll();
      games.update(step);
    }
    return done();
  }
  // True only if the call both finished within the frames and succeeded; a call that never ends
  // counts as a failure.
  bool signIn() {
    const auto call = games.signIn();
    return runUntil([&] { return call->isDone(); }) && call->succeeded();
  }

  std::shared_ptr<ServicesDatabase> database;
  CurlHttpClient http;
  OnlineGamesService games;
  double step = 0.25;
};

TEST(OnlineGamesService, TheFirstSignInMakesThePlayerAndLaterOnesReuseItAfterARestart) {
  GamesServer server;
  testing::TempDir dir;
  std::string playerId;
  {
    Client client(dir.path(), server.address());
    EXPECT_FALSE(client.games.isSignedIn());
    ASSERT_TRUE(client.signIn());
    EXPECT_TRUE(client.games.isSignedIn());
    playerId = client.games.summary().playerId;
    EXPECT_EQ(playerId, "player1");
    EXPECT_EQ(client.games.summary().server, server.address());
  }
  Client again(dir.path(), server.address());
  ASSERT_TRUE(again.signIn());
  EXPECT_EQ(again.games.summary().playerId, playerId);
  EXPECT_EQ(server.count("POST /v1/players"), 1);
  // Each start opens its own session, but the stored player is reused, so just one player is ever
  // created.
  EXPECT_EQ(server.count("POST /v1/sessions"), 2);
  EXPECT_EQ(server.log().front().body, R"({"language":"FR"})");
}

TEST(OnlineGamesService, SignInIsRefusedBeforeActivationAndFailsWithNoServer) {
  testing::TempDir dir;
  std::string deadAddress;
  {
    // Taking the address of a server that is then destroyed gives a well-formed address with
    // nobody listening.
    GamesServer gone;
    deadAddress = gone.address();
  }
  auto database = ServicesDatabase::open(dir.path());
  CurlHttpClient http;
  // Built directly rather than through Client, whose constructor would activate it.
  OnlineGamesService games(database, http, {deadAddress, ""});
  const auto refused = games.signIn();
  games.update(0.0);
  EXPECT_EQ(refused->errorCode(), kServiceCallRefused);

  Client client(dir.path(), deadAddress);
  EXPECT_FALSE(client.signIn());
  EXPECT_FALSE(client.games.isSignedIn());
  EXPECT_FALSE(client.games.takeRunTicket());
}

// A ticket is ready when a run starts, and the next one is asked for at once; the run's replay is
// sent under the ticket and leaves the queue only once the server has decided on it.
TEST(OnlineGamesService, ATicketedRunIsSentVerifiedAndRecorded) {
  GamesServer server;
  testing::TempDir dir;
  Client client(dir.path(), server.address());
  ASSERT_TRUE(client.signIn());
  // The count shows that the ticket was asked for; waiting for no active transfers makes sure that
  // the answer has come back too.
  ASSERT_TRUE(client.runUntil([&] { return server.count("POST /v1/runs") == 1 && client.http.activeCount() == 0; }));
  // A zero-length frame lets the service act on finished answers without moving its clock.
  client.games.update(0.0);
  const auto ticket = client.games.takeRunTicket();
  ASSERT_TRUE(ticket);
  EXPECT_EQ(ticket->runId, "run1");
  EXPECT_EQ(ticket->runSeed, 1001u);
  EXPECT_FALSE(client.games.takeRunTicket());  // one ticket, one run
  ASSERT_TRUE(client.runUntil([&] { return server.count("POST /v1/runs") == 2; }));

  client.games.runFinished(replayOf(ticket->runId, true));
  EXPECT_EQ(client.games.summary().pending, 1);
  EXPECT_EQ(queuedRows(*client.database), 1);  // committed before anything is sent
  // The first answer to the replay isn't a verdict, so the service has to ask for the run's
  // status. The row must outlive that wait, or a restart in between would lose the run.
  ASSERT_TRUE(client.runUntil([&] { return server.count("GET /v1/runs") >= 1; }));
  EXPECT_EQ(server.count("POST /v1/runs/replay"), 1);
  EXPECT_EQ(queuedRows(*client.database), 1);  // pending on the server: still kept
  ASSERT_TRUE(client.runUntil([&] { return client.games.summary().accepted == 1; }));
  EXPECT_EQ(client.games.summary().pending, 0);
  EXPECT_EQ(queuedRows(*client.database), 0);
  const auto results = client.database->query("SELECT run_id, status, score FROM games_results");
  ASSERT_EQ(results.size(), 1u);
  // The result is filed under the ticket's run id, and its score of 7 matches the one in the
  // replay.
  EXPECT_EQ(textAt(results[0], 0), "run1");
  EXPECT_EQ(textAt(results[0], 1), "accepted");
  EXPECT_EQ(integerAt(results[0], 2), 7);
}

// Runs finished offline stay queued through a restart; a rejection is final: recorded, and never sent
// again.
TEST(OnlineGamesService, TheQueueSurvivesARestartAndARejectionIsFinal) {
  testing::TempDir dir;
  GamesServer server;
  {
    Client offline(dir.path(), server.address());
    ASSERT_TRUE(offline.signIn());
    // Stopping the server after sign-in means the two runs finish with a session in hand but
    // nowhere to send them.
    server.stop();
    offline.games.runFinished(replayOf("offline-a", false));
    offline.games.runFinished(replayOf("offline-b", false));
    // Forty frames at 0.25 s give 10 s of service time in which sending may be tried; both runs
    // must still be pending afterwards.
    offline.runUntil([&] { return false; }, 40);
    EXPECT_EQ(offline.games.summary().pending, 2);
  }
  GamesServer restarted;  // a server that knows nobody: the client makes a new player there
  restarted.setVerdict("rejected");
  Client client(dir.path(), restarted.address());
  // The queue is read from disk at construction, before any sign-in.
  EXPECT_EQ(client.games.summary().pending, 2);
  ASSERT_TRUE(client.signIn());
  ASSERT_TRUE(client.runUntil([&] { return client.games.summary().rejected == 2; }));
  EXPECT_EQ(restarted.count("POST /v1/replays"), 2);
  EXPECT_EQ(queuedRows(*client.database), 0);
  const auto reasons = client.database->query("SELECT status, reason FROM games_results ORDER BY run_id");
  ASSERT_EQ(reasons.size(), 2u);
  EXPECT_EQ(textAt(reasons[0], 0), "rejected");
  EXPECT_EQ(textAt(reasons[0], 1), "score");
  // Another 10 s of service time gives a wrongly kept row the chance to be sent again; the count
  // must stay at 2.
  client.runUntil([&] { return false; }, 40);
  EXPECT_EQ(restarted.count("POST /v1/replays"), 2);
}

// A server that fails in any way keeps the replay queued; once it answers properly the replay goes.
TEST(OnlineGamesService, AHostileAnswerKeepsTheReplayQueued) {
  // `what` names the case in failure messages, and `answer` is what the server gives to the first
  // replay it receives.
  struct Case {
    const char* what;
    GamesServer::Answer answer;
  };
  const Case cases[] = {
      {"internal error", {500, R"({"error":{"code":"internal","message":"x"}})"}},
      {"unavailable", {503, "down"}},
      {"junk JSON", {202, "{\"status\": \"acc"}},
      {"not an object", {200, R"(["accepted"])"}},
      {"unknown status", {200, R"({"status":"maybe"})"}},
      {"huge body", {200, {}, {}, 8u * 1024u * 1024u}},
      {"stall", {200, {}, {}, 0, true}},
      {"bad request", {400, R"({"error":{"code":"bad_request","message":"x"}})"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new server and folder for each case keep queues, players and back-offs from carrying over
    // to the next.
    GamesServer server;
    testing::TempDir dir;
    Client client(dir.path(), server.address());
    ASSERT_TRUE(client.signIn());
    // The scripted answer is used once. The retry gets the server's normal behaviour, which is how
    // the same client later reaches an accepted run.
    server.answerNext("POST /v1/replays", c.answer);
    client.games.runFinished(replayOf("hostile", false));
    ASSERT_TRUE(client.runUntil([&] { return server.count("POST /v1/replays") == 1 && client.http.activeCount() == 0; }));
    client.games.update(0.0);
    // Summary and table must agree: the failed attempt neither drops the row nor counts as a
    // verdict.
    EXPECT_EQ(client.games.summary().pending, 1);
    EXPECT_EQ(queuedRows(*client.database), 1);
    EXPECT_EQ(client.games.summary().accepted, 0);
    ASSERT_TRUE(client.runUntil([&] { return client.games.summary().accepted == 1; }));
    EXPECT_EQ(queuedRows(*client.database), 0);
  }
}

// A 429 holds every request back for its Retry-After, on the service's clock.
TEST(OnlineGamesService, ARateLimitIsWaitedOut) {
  GamesServer server;
  testing::TempDir dir;
  Client client(dir.path(), server.address());
  ASSERT_TRUE(client.signIn());
  server.answerNext("POST /v1/replays", {429, R"({"error":{"code":"rate_limited","message":"x"}})", {{"Retry-After", "120"}}});
  client.games.runFinished(replayOf("limited", false));
  ASSERT_TRUE(client.runUntil([&] { return server.count("POST /v1/replays") == 1 && client.http.activeCount() == 0; }));
  // The whole log is compared, not just the replays, because the wait applies to requests of every
  // kind.
  const auto before = server.log().size();
  // One second a frame makes the 110 frames below 110 s, short of the 120 s asked for. The final
  // runUntil then passes that limit, and the replay goes through.
  client.step = 1.0;
  client.runUntil([&] { return false; }, 110);  // 110 s of the service's time
  EXPECT_EQ(server.log().size(), before);
  ASSERT_TRUE(client.runUntil([&] { return client.games.summary().accepted == 1; }));
}

// A token the server stops taking is replaced by a new session, and the call is made again.
TEST(OnlineGamesService, ARefusedTokenBringsANewSession) {
  GamesServer server;
  testing::TempDir dir;
  Client client(dir.path(), server.address());
  ASSERT_TRUE(client.signIn());
  // Letting the ticket request finish first leaves the replay as the call that meets the revoked
  // token.
  ASSERT_TRUE(client.runUntil([&] { return server.count("POST /v1/runs") == 1 && client.http.activeCount() == 0; }));
  server.revokeTokens();
  client.games.runFinished(replayOf("after-revoke", false));
  ASSERT_TRUE(client.runUntil([&] { return client.games.summary().accepted == 1; }));
  EXPECT_EQ(server.count("POST /v1/sessions"), 2);
  // The last request carries the second session's token, so the repeated call didn't reuse the old
  // one.
  EXPECT_EQ(server.log().back().authorization, "Bearer token2");
}

// Makes `count` leaderboard rows with consecutive ranks from `first`, scores falling as ranks
// rise. The row whose rank equals `mine` belongs to player1, the id a new server gives its first
// player; the default 0 matches no rank. For example, rows(41, 3, 42) gives ranks 41 to 43 with
// the player at 42.
nlohmann::json rows(int first, int count, int mine = 0) {
  nlohmann::json out = nlohmann::json::array();
  for (int rank = first; rank < first + count; ++rank)
    out.push_back({{"rank", rank}, {"playerId", rank == mine ? "player1" : "p" + std::to_string(rank)},
                   {"name", "Name " + std::to_string(rank)}, {"score", 1000 - rank}, {"ticketed", true}});
  return out;
}

// The card shows the top of the span, then a gap and the player's own row with its neighbours.
TEST(OnlineGamesService, TheCardShowsTheTopAndThePlayerWithNeighboursPerSpan) {
  GamesServer server;
  testing::TempDir dir;
  Client client(dir.path(), server.address());
  client.games.showLeaderboard(kBoard);
  EXPECT_FALSE(client.games.overlay());  // signed out: no card
  ASSERT_TRUE(client.signIn());
  // The first list is the top of the board, the second the rows around the player.
  server.setBoard(rows(1, 10), rows(41, 3, 42));
  client.games.showLeaderboard(kBoard);
  ASSERT_TRUE(client.games.overlay());
  EXPECT_TRUE(client.games.overlay()->loading);
  ASSERT_TRUE(client.runUntil([&] { return !client.games.overlay()->loading; }));
  const LeaderboardOverlay shown = *client.games.overlay();
  EXPECT_TRUE(shown.hasSpans);
  EXPECT_EQ(shown.playerName, "Quibo");
  std::vector<int> ranks;
  for (const auto& e : shown.entries) ranks.push_back(e.rank);
  // Ten rows in all: six from the top, a gap marked by rank 0, and three around the player. Ranks
  // 7 to 10 were supplied but give way to the gap and the neighbours.
  EXPECT_EQ(ranks, (std::vector<int>{1, 2, 3, 4, 5, 6, 0, 41, 42, 43}));
  EXPECT_TRUE(shown.entries[8].mine);
  EXPECT_EQ(shown.entries[8].player, "Name 42");

  // Here the lists overlap: ranks 1 to 4 and 2 to 4, with the player at 3. Each rank must appear
  // once, which leaves four entries.
  server.setBoard(rows(1, 4, 3), rows(2, 3, 3));
  client.games.chooseSpan(LeaderboardSpan::Week);
  ASSERT_TRUE(client.runUntil([&] { return !client.games.overlay()->loading; }));
  EXPECT_EQ(client.games.overlay()->span, LeaderboardSpan::Week);
  ASSERT_EQ(client.games.overlay()->entries.size(), 4u);  // the player is among the top: no gap
  EXPECT_TRUE(client.games.overlay()->entries[2].mine);
  EXPECT_NE(server.log().back().target.find("span=week"), std::string::npos);

  server.answerNext("GET /v1/leaderboards", {500, "x"});
  client.games.chooseSpan(LeaderboardSpan::Day);
  // A failed fetch also ends loading, so the card reports itself unavailable instead of waiting
  // on.
  ASSERT_TRUE(client.runUntil([&] { return !client.games.overlay()->loading; }));
  EXPECT_TRUE(client.games.overlay()->unavailable);
}

TEST(OnlineGamesService, ANameIsCheckedBeforeItIsSentAndTheServersRefusalShown) {
  EXPECT_TRUE(isAcceptableDisplayName("Ana"));
  EXPECT_TRUE(isAcceptableDisplayName("Zoë 東京"));
  // Sixteen characters is the longest name accepted; the seventeen-character one below is refused.
  EXPECT_TRUE(isAcceptableDisplayName("abcdefghijklmnop"));
  EXPECT_FALSE(isAcceptableDisplayName(""));
  EXPECT_FALSE(isAcceptableDisplayName("   "));
  EXPECT_FALSE(isAcceptableDisplayName("abcdefghijklmnopq"));
  EXPECT_FALSE(isAcceptableDisplayName("tab\there"));
  // These bytes are not valid UTF-8.
  EXPECT_FALSE(isAcceptableDisplayName("\xff\xfe"));

  GamesServer server;
  testing::TempDir dir;
  Client client(dir.path(), server.address());
  ASSERT_TRUE(client.signIn());
  client.games.showLeaderboard(kBoard);
  using NameChange = LeaderboardOverlay::NameChange;
  client.games.changeName(std::string(17, 'x'));
  // No frame has run since changeName(), so the local check answers at once and nothing is sent.
  EXPECT_EQ(client.games.overlay()->nameChange, NameChange::Invalid);
  EXPECT_EQ(server.count("PUT /v1/players/me/name"), 0);

  // The server's invalid_name code leads to the same Invalid state as the local check, so the card
  // treats both refusals alike.
  server.answerNext("PUT /v1/players/me/name", {400, R"({"error":{"code":"invalid_name","message":"x"}})"});
  client.games.changeName("Bad\u200bName");
  ASSERT_TRUE(client.runUntil([&] { return client.games.overlay()->nameChange != NameChange::Sending; }));
  EXPECT_EQ(client.games.overlay()->nameChange, NameChange::Invalid);
  server.answerNext("PUT /v1/players/me/name", {429, R"({"error":{"code":"rate_limited","message":"x"}})"});
  client.games.changeName("Again");
  ASSERT_TRUE(client.runUntil([&] { return client.games.overlay()->nameChange != NameChange::Sending; }));
  EXPECT_EQ(client.games.overlay()->nameChange, NameChange::RateLimited);
  // An earlier refusal doesn't block a later change, and the card takes the new name once the
  // server agrees.
  client.games.changeName("Ana");
  ASSERT_TRUE(client.runUntil([&] { return client.games.overlay()->nameChange != NameChange::Sending; }));
  EXPECT_EQ(client.games.overlay()->nameChange, NameChange::Done);
  EXPECT_EQ(client.games.overlay()->playerName, "Ana");
}

}  // namespace
}  // namespace quibo
