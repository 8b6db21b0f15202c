// The games API end to end over real HTTP on both stores, with the verifier's stand-in.
#include <fstream>

#include "server/display_name.h"
#include "server_fixture.h"

namespace quibo::testing {
namespace {

using GamesApi = ServerTest;

// Walks through sign-up, sign-in and a write. The same POST to /v1/runs is refused with each bad
// token and accepted with a good one, so the token alone makes the difference.
TEST_P(GamesApi, PlayersSignInWithTheirSecretAndWritesNeedAValidToken) {
  Player p = newPlayer();
  EXPECT_EQ(p.secret.size(), 43u);
  // "Player " is 7 characters and the digits are 4, which gives 11.
  EXPECT_TRUE(p.name.rfind("Player ", 0) == 0 && p.name.size() == 11) << p.name;
  // The name is made in the language the client gave; a client that gives none gets the game's name.
  EXPECT_EQ(call("POST", "/v1/players", R"({"language": "fr"})").body.value("name", "").rfind("Joueur ", 0), 0u);
  EXPECT_EQ(call("POST", "/v1/players", "{}").body.value("name", "").rfind("Quibo ", 0), 0u);
  const Answer me = call("GET", "/v1/players/me", "", p.token);
  EXPECT_EQ(me.status, 200);
  EXPECT_EQ(me.body["playerId"], p.id);

  // A wrong secret and an unknown player get the same 401, so the answer does not tell which ids
  // exist. A playerId of the wrong type is a bad request instead.
  EXPECT_EQ(call("POST", "/v1/sessions", json{{"playerId", p.id}, {"secret", p.secret + "x"}}.dump()).status, 401);
  EXPECT_EQ(call("POST", "/v1/sessions", json{{"playerId", "nobody"}, {"secret", p.secret}}.dump()).status, 401);
  EXPECT_EQ(call("POST", "/v1/sessions", R"({"playerId": 4})").body["error"]["code"], "bad_request");

  std::string forged = p.token;
  // Swaps the first character for one that surely differs, whatever it was, so the length stays
  // right and only the content is wrong. The list below also tries no token and one cut short by a
  // character.
  forged[0] = forged[0] == 'A' ? 'B' : 'A';
  for (const std::string& token : {std::string(), forged, p.token.substr(0, p.token.size() - 1)}) {
    const Answer a = call("POST", "/v1/runs", "{}", token);
    EXPECT_EQ(a.status, 401) << token;
    EXPECT_EQ(a.body["error"]["code"], "unauthorized");
  }
  // The clock is moved instead of waiting. After 901 seconds the token no longer counts, and
  // signing in again gives one that does.
  advance(std::chrono::seconds(901));
  EXPECT_EQ(call("POST", "/v1/runs", "{}", p.token).status, 401) << "an expired token";
  signIn(p);
  EXPECT_EQ(call("POST", "/v1/runs", "{}", p.token).status, 201);
}

// Three renames succeed within the hour and the fourth is limited. The refused "Quibo-Fan" does
// not use up a rename; if it did, the limit would already hit the third good name.
TEST_P(GamesApi, NamesAreNormalisedCheckedAndLimitedPerHour) {
  Player p = newPlayer();
  // The bytes CC 88 are a combining diaeresis after the e; both become the single letter C3 AB.
  // The outer spaces go and the inner one stays.
  const Answer renamed = call("PUT", "/v1/players/me/name", json{{"name", "  Zoe\xCC\x88 7 "}}.dump(), p.token);
  EXPECT_EQ(renamed.status, 200);
  EXPECT_EQ(renamed.body["name"], "Zo\xC3\xAB 7") << "NFC, ends trimmed";
  EXPECT_EQ(call("GET", "/v1/players/me", "", p.token).body["name"], "Zo\xC3\xAB 7");
  // The hyphen is punctuation, neither letter, digit, space nor mark.
  EXPECT_EQ(call("PUT", "/v1/players/me/name", json{{"name", "Quibo-Fan"}}.dump(), p.token).body["error"]["code"],
            "invalid_name");
  // This name holds combining vowel signs and a virama, which must pass as marks.
  EXPECT_EQ(call("PUT", "/v1/players/me/name", json{{"name", "क्षत्रिय"}}.dump(), p.token).status, 200);
  EXPECT_EQ(call("PUT", "/v1/players/me/name", json{{"name", "名前"}}.dump(), p.token).status, 200);
  const Answer limited = call("PUT", "/v1/players/me/name", json{{"name", "Fourth"}}.dump(), p.token);
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.body["error"]["code"], "rate_limited");
  // A limited answer also has to say when to try again.
  EXPECT_FALSE(limited.retryAfter.empty());
  // 61 minutes take the renames out of the hour. The access token has expired by then too, hence
  // the new sign-in.
  advance(std::chrono::minutes(61));
  signIn(p);
  EXPECT_EQ(call("PUT", "/v1/players/me/name", json{{"name", "Fourth"}}.dump(), p.token).status, 200);
}

TEST(DisplayNames, OnlyLettersDigitsSpacesAndMarksFromOneToSixteenCharacters) {
  // The rows of 16 and 17 digits hold the limit from both sides. Some literals are split before
  // "b" because b is a hex digit and would otherwise be read as part of the escape.
  struct Case {
    const char* requested;
    const char* expected;  // nullptr: refused
  } cases[] = {
      {"Ana", "Ana"},
      {"A\xCC\x8A", "\xC3\x85"},                      // A + ring above composes
      {"1234567890123456", "1234567890123456"},
      {"12345678901234567", nullptr},                 // 17 characters
      {"\xE3\x80\x80\xE5\xA4\xAA\xE9\x83\x8E", "\xE5\xA4\xAA\xE9\x83\x8E"},  // ideographic space trimmed
      {"", nullptr},
      {"   ", nullptr},
      {"\xCC\x88", nullptr},                          // a mark alone
      {"a\tb", nullptr},                              // control
      {"a\xE2\x80\x8B" "b", nullptr},                 // zero-width space: format
      {"a\xE2\x80\xAE" "b", nullptr},                 // right-to-left override: format
      {"ok\xF0\x9F\x98\x80", nullptr},                // emoji: a symbol
      {"bad\xFF", nullptr},                           // not UTF-8
      {"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"},  // Arabic
  };
  for (const auto& c : cases) {
    const auto name = server::normalisedDisplayName(c.requested);
    if (c.expected) {
      // "<refused>" holds characters that no name may have, so it cannot match an expected name,
      // and it makes a failure readable.
      EXPECT_EQ(name.value_or("<refused>"), c.expected) << c.requested;
    } else {
      EXPECT_FALSE(name) << c.requested;
    }
  }
}

// Every language's generated name is one the player could have chosen: letters, a space and four
// digits, within the limit, and already in normal form.
TEST(DisplayNames, GeneratedNamesAreInThePlayersLanguageAndAlwaysAllowed) {
  // An empty code gives the game's name, while a code that is not known falls back to the English
  // word.
  const struct {
    const char* code;
    const char* word;
  } cases[] = {{"", "Quibo"}, {"EN", "Player"}, {"DE", "Spieler"}, {"JP", "\u30D7\u30EC\u30A4\u30E4\u30FC"},
               {"XX", "Player"}};
  for (const auto& c : cases) {
    const std::string name = server::generatedDisplayName(c.code);
    // The last five characters are the space and the digits: "Player 1234" has 11 characters, and
    // the first 6 are the word.
    EXPECT_EQ(name.substr(0, name.size() - 5), c.word) << c.code;
    // npos means that the last four characters are all digits.
    EXPECT_EQ(name.find_first_not_of("0123456789", name.size() - 4), std::string::npos) << name;
  }
  for (const char* code : {"AE", "CA", "CN", "DE", "DK", "ES", "FI", "FR", "ID", "IS", "IT", "JP", "KR", "NL", "NO",
                           "PT", "RU", "SE", "TH", "UK", "VN", "EN"}) {
    const std::string name = server::generatedDisplayName(code);
    // Getting the same name back shows two things at once: it is allowed, and normalising changes
    // nothing in it.
    EXPECT_EQ(server::normalisedDisplayName(name).value_or("<refused>"), name) << code;
  }
}

// Follows one ticket from issue to the boards, then tries the same run again with the same replay,
// with another replay, from another player and under a wrong id.
TEST_P(GamesApi, AVerifiedRunEntersTheBoardsOnceAndResubmissionsAnswerItsStatus) {
  Player p = newPlayer();
  const json t = ticket(p);
  // Whole numbers below 2^53 survive a JSON reader that keeps numbers as doubles; a larger seed
  // could be rounded and the run would then play differently.
  EXPECT_LT(t["runSeed"].get<std::int64_t>(), std::int64_t{1} << 53);
  EXPECT_TRUE(t["expiresAt"].get<std::string>().ends_with("Z"));
  const std::string runId = t["runId"];
  const std::string path = "/v1/runs/" + runId + "/replay";
  const std::string document = replayDocument(runId, t["runSeed"], 42);
  // Time has to pass between ticket and replay, since a run sent sooner than its ticks take to
  // play is rejected as too_fast.
  advance(std::chrono::seconds(11));

  const Answer first = call("POST", path, document, p.token);
  // Verification runs apart from the request, so the answer may come before the verdict (202) or
  // with it (200). finalStatus gives the settled state.
  EXPECT_TRUE(first.status == 202 || first.status == 200) << first.status;
  EXPECT_EQ(finalStatus(p, runId), (json{{"runId", runId}, {"status", "accepted"}, {"score", 42}, {"ticketed", true}}));
  const Answer again = call("POST", path, document, p.token);
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.body["status"], "accepted");
  // The ticket is spent on the first replay. A second one with a higher score is turned away and
  // must not touch the stored 42.
  const Answer other = call("POST", path, replayDocument(runId, t["runSeed"], 99), p.token);
  EXPECT_EQ(other.body["reason"], "ticket_used");
  EXPECT_EQ(finalStatus(p, runId)["score"], 42) << "the stored run is unchanged";

  // A run played just now belongs to the day, the week and all time, so the three boards show the
  // same single entry, without a further page.
  for (const char* span : {"day", "week", "all"}) {
    const json b = board(span);
    ASSERT_EQ(b["entries"].size(), 1u) << span;
    EXPECT_EQ(b["entries"][0], (json{{"rank", 1}, {"playerId", p.id}, {"name", p.name}, {"score", 42}, {"ticketed", true}}));
    EXPECT_TRUE(b["next"].is_null());
  }

  Player stranger = newPlayer();
  // Another player's run answers 404 just as an unknown run does, so its existence is not given
  // away.
  EXPECT_EQ(call("POST", path, document, stranger.token).status, 404);
  EXPECT_EQ(call("GET", "/v1/runs/" + runId, "", stranger.token).status, 404);
  EXPECT_EQ(call("POST", "/v1/runs/nosuchrun/replay", document, p.token).status, 404);
  // The run id inside the document has to agree with the one in the path.
  EXPECT_EQ(call("POST", path, replayDocument("another", t["runSeed"], 1), p.token).status, 400);
}

TEST_P(GamesApi, ReplaysThatDoNotHoldAreRejectedWithTheirReason) {
  Player p = newPlayer();
  // One way for a replay to fail: the expected reason, a maker that gets the ticket's run id and
  // seed, and the time that passes on the clock between ticket and sending. In the too_fast row
  // 6000 ticks at 60 a second need 100 seconds, but only 99 have passed. The second seed row is
  // sent after the ticket's hour, and its seed must still match the ticket.
  struct Case {
    const char* reason;
    std::function<std::string(const std::string& runId, std::int64_t seed)> document;
    std::chrono::milliseconds playedFor;
  } cases[] = {
      {"seed", [](const std::string& id, std::int64_t seed) { return replayDocument(id, seed + 1, 5); },
       std::chrono::seconds(11)},
      {"too_fast", [](const std::string& id, std::int64_t seed) { return replayDocument(id, seed, 5, 6000); },
       std::chrono::seconds(99)},
      {"seed", [](const std::string& id, std::int64_t seed) { return replayDocument(id, seed + 1, 5); },
       std::chrono::minutes(61)},
      {"malformed", [](const std::string&, std::int64_t) { return std::string("{\"format\": \"quibo-replay\""); },
       std::chrono::seconds(11)},
      {"rules", [](const std::string& id, std::int64_t seed) { return replayDocument(id, seed, 5, 600, "other"); },
       std::chrono::seconds(11)},
  };
  for (const auto& c : cases) {
    const json t = ticket(p);
    const std::string runId = t["runId"];
    advance(c.playedFor);
    // The 61-minute row outlives the access token, so each round signs in again after the clock
    // has moved.
    signIn(p);
    const Answer a = call("POST", "/v1/runs/" + runId + "/replay", c.document(runId, t["runSeed"]), p.token);
    // A bad replay is still taken in with a success status; the rejection shows in the run's
    // status, not in the HTTP code.
    EXPECT_TRUE(a.status == 200 || a.status == 202) << c.reason;
    const json status = finalStatus(p, runId);
    EXPECT_EQ(status["status"], "rejected") << c.reason;
    EXPECT_EQ(status["reason"], c.reason);
  }
  // None of the rejected runs may have reached a board.
  EXPECT_TRUE(board("all")["entries"].empty());
}

// Without a ticket the client picks the run id itself and posts to /v1/replays. The run is
// verified and ranked like others, but its entry carries ticketed false.
TEST_P(GamesApi, OfflineRunsCountMarkedAsPlayedWithoutATicket) {
  Player p = newPlayer();
  const std::string document = replayDocument("offline-run_1", 12345, 17, 600, "good", false);
  const Answer a = call("POST", "/v1/replays", document, p.token);
  EXPECT_TRUE(a.status == 202 || a.status == 200);
  EXPECT_EQ(finalStatus(p, "offline-run_1")["ticketed"], false);
  // Sent again, the same document answers with the stored result.
  EXPECT_EQ(call("POST", "/v1/replays", document, p.token).body["status"], "accepted");
  const json entry = board("all")["entries"][0];
  EXPECT_EQ(entry["score"], 17);
  EXPECT_EQ(entry["ticketed"], false);
  // Ids that are empty, hold a space or have 65 characters are refused; the accepted one above
  // shows that a hyphen and an underscore are allowed.
  for (const std::string& id : {std::string(""), std::string("has space"), std::string(65, 'a')})
    EXPECT_EQ(call("POST", "/v1/replays", replayDocument(id, 1, 1, 600, "good", false), p.token).status, 400) << id;
}

// A run played with its ticket but sent after the ticket's hour is verified, and counts as a run
// played without a ticket; sent again it answers the same, and its ticket carries no other replay.
TEST_P(GamesApi, ARunSentAfterItsTicketExpiredCountsAsPlayedWithoutATicket) {
  Player p = newPlayer();
  const json t = ticket(p);
  const std::string runId = t["runId"];
  // One minute past the ticket's hour; the access token has expired as well.
  advance(std::chrono::minutes(61));
  signIn(p);
  const std::string path = "/v1/runs/" + runId + "/replay";
  const std::string document = replayDocument(runId, t["runSeed"], 23);
  const Answer a = call("POST", path, document, p.token);
  EXPECT_TRUE(a.status == 202 || a.status == 200) << a.status;
  // Sent on the ticket's own path and accepted, yet marked as played without a ticket.
  EXPECT_EQ(finalStatus(p, runId), (json{{"runId", runId}, {"status", "accepted"}, {"score", 23}, {"ticketed", false}}));
  EXPECT_EQ(call("POST", path, document, p.token).body["status"], "accepted");
  // Expired or not, the ticket stays bound to the first replay it carried.
  EXPECT_EQ(call("POST", path, replayDocument(runId, t["runSeed"], 99), p.token).body["reason"], "ticket_used");
  const json entry = board("all")["entries"][0];
  EXPECT_EQ(entry["score"], 23);
  EXPECT_EQ(entry["ticketed"], false);
}

TEST_P(GamesApi, BoardsKeepEachPlayersBestRankTiesByTimeAndTurnOverInUtc) {
  // Five players: scores 30, 50, 50 (later), 10, and 20 then a worse 5.
  std::vector<Player> players;
  for (int i = 0; i < 5; ++i) players.push_back(newPlayer());
  const int scores[] = {30, 50, 50, 10, 20};
  for (int i = 0; i < 5; ++i) {
    const std::string runId = playRun(players[i], scores[i]).body["runId"];
    // Each run is settled before the next one is played, so player 1 reaches 50 before player 2
    // and must rank above.
    ASSERT_EQ(finalStatus(players[i], runId)["status"], "accepted");
  }
  const std::string worse = playRun(players[4], 5).body["runId"];
  ASSERT_EQ(finalStatus(players[4], worse)["status"], "accepted");

  // Indexes into players by rank: 50, the later 50, 30, 20, 10.
  const std::vector<int> order = {1, 2, 0, 4, 3};
  std::vector<std::string> listed;
  std::string cursor;
  // Pages of two give 2, 2 and 1 entries. The empty cursor asks for the first page, and a null
  // next ends the loop. Ranks must run on across pages, so each one is compared with the number of
  // entries listed so far plus one.
  do {
    const json page = board("all", 2, cursor);
    for (const auto& e : page["entries"]) {
      EXPECT_EQ(e["rank"], listed.size() + 1);
      listed.push_back(e["playerId"]);
    }
    cursor = page["next"].is_null() ? "" : page["next"].get<std::string>();
  } while (!cursor.empty());
  ASSERT_EQ(listed.size(), 5u);
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(listed[i], players[order[i]].id) << i;
  // Entry 3 is player 4, whose 20 stands although a 5 came after it.
  EXPECT_EQ(board("all")["entries"][3]["score"], 20) << "a worse run keeps the best";

  const Player& third = players[0];
  // With k=1 the answer holds one neighbour on each side of rank 3, so ranks 2, 3 and 4.
  const Answer around = call("GET", "/v1/leaderboards/leaderboard_quibo/around-me?span=week&k=1", "", third.token);
  ASSERT_EQ(around.status, 200);
  ASSERT_EQ(around.body["entries"].size(), 3u);
  EXPECT_EQ(around.body["entries"][0]["rank"], 2);
  EXPECT_EQ(around.body["entries"][1]["playerId"], third.id);
  EXPECT_EQ(around.body["entries"][2]["rank"], 4);
  EXPECT_EQ(around.body["me"]["rank"], 3);
  EXPECT_EQ(call("GET", "/v1/leaderboards/leaderboard_quibo/me", "", third.token).body,
            (json{{"day", {{"rank", 3}, {"score", 30}}}, {"week", {{"rank", 3}, {"score", 30}}},
                  {"all", {{"rank", 3}, {"score", 30}}}}));

  // A better run moves its player up past the third, who moves down.
  const std::string better = playRun(players[3], 40).body["runId"];
  // 40 falls between the 50s and the 30: player 3 goes from fifth to third, and the former third
  // to fourth.
  ASSERT_EQ(finalStatus(players[3], better)["status"], "accepted");
  EXPECT_EQ(call("GET", "/v1/leaderboards/leaderboard_quibo/me", "", third.token).body["all"]["rank"], 4);
  EXPECT_EQ(board("all")["entries"][2]["playerId"], players[3].id);

  // Thursday 00:00 UTC: a new day, the same week. Monday 00:00 UTC: a new week.
  now_ = kStart + 12 * 3600 * 1000;
  // kStart is a Wednesday noon, so 12 hours more reach Thursday 00:00. The clock is set outright,
  // which cancels what the runs above added to it.
  EXPECT_TRUE(board("day")["entries"].empty());
  EXPECT_EQ(board("week")["entries"].size(), 5u);
  // 4 * 24 + 12 = 108 hours after Wednesday noon is Monday 00:00.
  now_ = kStart + (4 * 24 + 12) * 3600 * 1000;
  EXPECT_TRUE(board("week")["entries"].empty());
  EXPECT_EQ(board("all")["entries"].size(), 5u);
  // The jump of several days has outlived the earlier tokens, so this player signs in again before
  // asking for its own ranks.
  Player fresh = players[3];
  signIn(fresh);
  const json mine = call("GET", "/v1/leaderboards/leaderboard_quibo/me", "", fresh.token).body;
  // Spans without a run of this player are null, not rank 0, while the all-time rank stays.
  EXPECT_TRUE(mine["day"].is_null() && mine["week"].is_null());
  EXPECT_EQ(mine["all"]["rank"], 3);
  EXPECT_TRUE(call("GET", "/v1/leaderboards/leaderboard_quibo/around-me?span=day", "", fresh.token).body["me"].is_null());
}

// Each row is one request with the status and error code it must get; the message only has to be a
// string.
TEST_P(GamesApi, BadRequestsGetTheApiErrors) {
  Player p = newPlayer();
  // The last row's body is 65537 spaces, one byte over 64 KiB. It is not valid JSON either, so 413
  // instead of 400 shows that the size is judged before the content.
  struct Case {
    const char* method;
    std::string path;
    std::string body;
    int status;
    const char* code;
  } cases[] = {
      {"GET", "/v1/nothing", "", 404, "not_found"},
      {"DELETE", "/v1/players", "", 405, "method_not_allowed"},
      {"POST", "/v1/players", "[1, 2", 400, "bad_request"},
      {"POST", "/v1/players", R"({"language": "english"})", 400, "bad_request"},
      {"GET", "/v1/leaderboards/other_board", "", 404, "not_found"},
      {"GET", "/v1/leaderboards/leaderboard_quibo?span=year", "", 400, "bad_request"},
      {"GET", "/v1/leaderboards/leaderboard_quibo?limit=101", "", 400, "bad_request"},
      {"GET", "/v1/leaderboards/leaderboard_quibo?cursor=1.2", "", 400, "bad_request"},
      {"GET", "/v1/leaderboards/leaderboard_quibo/around-me?k=26", "", 400, "bad_request"},
      {"POST", "/v1/replays", std::string(64 * 1024 + 1, ' '), 413, "too_large"},
  };
  for (const auto& c : cases) {
    // The token goes with each request, so that a missing sign-in cannot hide the error a row is
    // about.
    const Answer a = call(c.method, c.path, c.body, p.token);
    EXPECT_EQ(a.status, c.status) << c.method << " " << c.path;
    EXPECT_EQ(a.body["error"]["code"], c.code) << c.method << " " << c.path;
    EXPECT_TRUE(a.body["error"]["message"].is_string());
  }
  const Answer health = call("GET", "/v1/health");
  // The oversized replay was not stored, so nothing waits for a verifier.
  EXPECT_EQ(health.body, (json{{"status", "ok"}, {"pendingVerifications", 0}}));
}

TEST_P(GamesApi, RequestsOverTheAddressRateWaitTheirTurn) {
  // The server is stopped before the rate changes, so that the new value applies from its start.
  stop();
  addressRate_ = 5;
  start();
  int limited = 0;
  std::string retryAfter;
  // Eight requests against a rate of 5, with the clock not moved in between: five pass and three
  // are limited.
  for (int i = 0; i < 8; ++i) {
    const Answer a = call("GET", "/v1/health");
    if (a.status == 429) {
      ++limited;
      retryAfter = a.retryAfter;
      EXPECT_EQ(a.body["error"]["code"], "rate_limited");
    }
  }
  EXPECT_EQ(limited, 3);
  EXPECT_EQ(retryAfter, "1");
  // One second, as Retry-After said, is enough for the next request to pass.
  advance(std::chrono::seconds(1));
  EXPECT_EQ(call("GET", "/v1/health").status, 200);
}

// Two servers share one store: the first takes runs in but has no verifier threads, the second is
// built only to verify.
TEST_P(GamesApi, AVerifierOnlyProcessVerifiesWhatAnApiServerWithoutVerifiersStored) {
  stop();
  verifierThreads_ = 0;
  start();
  Player p = newPlayer();
  const std::string runId = playRun(p, 8).body["runId"];
  // Checked before the second server exists, since that one may take the run from the queue at
  // once.
  EXPECT_EQ(call("GET", "/v1/health").body["pendingVerifications"], 1);
  server::VerifierSettings verifiers;
  verifiers.threads = 1;
  server::GamesServer verifierOnly(connector(), dialect(), testVerifier, [this] { return now_.load(); }, verifiers, {},
                                   false);
  // The result is read through the first server, so the verdict must have travelled through the
  // shared store.
  EXPECT_EQ(finalStatus(p, runId)["score"], 8);
  EXPECT_EQ(board("all")["entries"][0]["playerId"], p.id);
}

// Each GamesApi test runs once per store. The DisplayNames tests need no server and run once.
INSTANTIATE_TEST_SUITE_P(Stores, GamesApi, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);

// Lays out a small site with an asset, a file with a hash in its name and a link that leads
// outside, beside a text file that must not be served.
class SiteFiles : public ServerTest {
 protected:
  void SetUp() override {
    siteDir_ = dir_ / "site";
    std::filesystem::create_directories(siteDir_ / "assets");
    std::ofstream(siteDir_ / "index.html") << "<p>page</p>";
    std::ofstream(siteDir_ / "assets" / "quibo.wasm") << "wasm";
    std::ofstream(siteDir_ / "quibo.0123456789abcdef.js") << "js";
    std::ofstream(dir_ / "secret.txt") << "not for the web";
    std::filesystem::create_symlink(dir_ / "secret.txt", siteDir_ / "link.txt");
    // The base class comes last, so that the site's directory is already complete when the server
    // starts.
    ServerTest::SetUp();
  }
};

TEST_P(SiteFiles, TheSitesFilesAreServedAndNothingOutsideIt) {
  auto c = client();
  auto page = c.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->body, "<p>page</p>");
  auto wasm = c.Get("/assets/quibo.wasm");
  ASSERT_TRUE(wasm);
  // Browsers compile WebAssembly while it streams in only when it comes with this type.
  EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
  // The headers a host of the site sends, as tools/web/headers.json gives them.
  std::ifstream headersFile(std::string(QUIBO_SOURCE_DIR) + "/tools/web/headers.json");
  // The expected values are read from the file itself, so a header changed there is checked here
  // without touching the test.
  const auto expected = nlohmann::json::parse(headersFile);
  auto hashed = c.Get("/quibo.0123456789abcdef.js");
  ASSERT_TRUE(hashed);
  // Headers under "every" must be on the page and on the hashed script alike. Cache-Control
  // differs: the page gets the value under "other", the script the one under "hashed".
  for (const auto& [name, value] : expected["every"].items()) {
    EXPECT_EQ(page->get_header_value(name.c_str()), value.get<std::string>()) << name;
    EXPECT_EQ(hashed->get_header_value(name.c_str()), value.get<std::string>()) << name;
  }
  EXPECT_EQ(page->get_header_value("Cache-Control"), expected["other"]["Cache-Control"].get<std::string>());
  EXPECT_EQ(hashed->get_header_value("Cache-Control"), expected["hashed"]["Cache-Control"].get<std::string>());
  // Ways out of the site: plain dots, encoded dots, encoded slashes and a symbolic link. Each must
  // look just like a file that does not exist.
  for (const char* path : {"/../secret.txt", "/%2e%2e/secret.txt", "/assets/..%2f..%2fsecret.txt", "/link.txt",
                           "/missing.html"}) {
    auto r = c.Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 404) << path;
    // The body is searched too, since a 404 status alone would not show that the text stayed
    // inside.
    EXPECT_EQ(r->body.find("not for the web"), std::string::npos) << path;
  }
  EXPECT_EQ(call("GET", "/v1/health").status, 200) << "the API beside the files";
}

INSTANTIATE_TEST_SUITE_P(Stores, SiteFiles, ::testing::Values(StoreKind::Sqlite), storeName);

}  // namespace
}  // namespace quibo::testing
