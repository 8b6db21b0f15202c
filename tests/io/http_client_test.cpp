/*
 * Runs the curl client against a real local server and checks how each kind of answer, failure and
 * refusal is reported. A test starts a request, then `pollUntilDone` alternates `wait` and `poll`,
 * because transfers advance only in `poll`. The server answers on its own threads, and its slow
 * routes watch `stopping_` so that shutdown is quick. The limits in `testLimits` and the sizes and
 * speeds of the routes are matched to each other, so changing one can change which failure a case
 * reports.
 */
#include "platform/desktop/curl_http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace quibo {
namespace {

using namespace std::chrono_literals;
using Outcome = HttpRequest::Outcome;
using Failure = HttpRequest::Failure;

/// A real HTTP server on 127.0.0.1 with one route per behaviour under test.
class TestServer {
 public:
  TestServer() {
    server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    server_.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "image/png"); });
    // Announces 100 bytes, sends 10 and hangs up.
    server_.Get("/drop", [](const httplib::Request&, httplib::Response& res) {
      // The first call writes 10 of the 100 bytes; the second sees offset 10 and returns false,
      // which makes the server close the connection early.
      res.set_content_provider(100, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset > 0) return false;
        sink.write("0123456789", 10);
        return true;
      });
    });
    // Accepts the request and never answers until the server stops.
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      // The 20 s bound outlasts the 10 s of `pollUntilDone`, so the client's limits act first.
      const auto until = std::chrono::steady_clock::now() + 20s;
      while (!stopping_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
      res.set_content("late", "text/plain");
    });
    // Echoes a write: its method, its body and one of its headers, with a header of its own.
    const auto echo = [](const httplib::Request& req, httplib::Response& res) {
      res.status = 201;
      res.set_header("Retry-After", "7");
      res.set_content(req.method + " " + req.body + " " + req.get_header_value("Authorization"), "text/plain");
    };
    server_.Post("/echo", echo);
    server_.Put("/echo", echo);
    // 4 KiB, announced by Content-Length.
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(4096, 'x'), "application/octet-stream");
    });
    // 4 KiB, chunked, so the size is only known while receiving.
    server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      // `offset` counts the bytes sent so far: eight chunks of 512 reach 4096, and the next call
      // ends the body.
      res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= 4096) {
          sink.done();
          return true;
        }
        const std::string chunk(512, 'y');
        sink.write(chunk.data(), chunk.size());
        return true;
      });
    });
    // Ten bytes every `pause` milliseconds, for ten seconds: a steady drip.
    server_.Get(R"(/drip/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      const auto pause = std::chrono::milliseconds(std::stoi(req.matches[1]));
      res.set_chunked_content_provider("application/octet-stream", [this, pause](size_t offset, httplib::DataSink& sink) {
        // The bound is the byte total of ten seconds. A pause of 500 gives 100000 / 500 = 200
        // bytes, or 20 writes; a pause of 40 gives 2500 bytes, or 250 writes. The pause must not
        // be 0.
        if (stopping_ || offset >= 10 * 1000u * 10u / static_cast<size_t>(pause.count())) {
          sink.done();
          return true;
        }
        std::this_thread::sleep_for(pause);
        sink.write("0123456789", 10);
        return true;
      });
    });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      // The client reads `file` addresses when asked directly, but a web server must not be able
      // to redirect it to one.
      res.set_redirect("file:///etc/hostname");
    });
    server_.Get("/to-ok", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
    // Binding comes before the thread starts, so `port_` is set by the time `url()` is used. The
    // constructor then waits for the server to run, so tests can connect at once.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~TestServer() {
    // Set before the join: a `/stall` handler still in its loop would otherwise hold the join for
    // up to 20 s.
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  // Atomic because the handlers read it on server threads while the destructor writes it.
  std::atomic<bool> stopping_{false};
  int port_ = 0;
  std::thread thread_;
};

/// Limits low enough that a stall, a passed deadline or an oversized body shows within two seconds.
HttpLimits testLimits() {
  // The low-speed time is shorter than the deadline, so a silent server counts as a stall first.
  // `/drip/40` delivers about 500 bytes in its 2 s, under the 1000-byte cap, so the deadline ends
  // it and not the size.
  HttpLimits limits;
  limits.maxBodyBytes = 1000;
  limits.connectTimeout = 2000ms;
  limits.lowSpeedBytesPerSecond = 100;
  limits.lowSpeedTime = 1s;
  limits.deadline = 2000ms;
  return limits;
}

/// Polls as the frame loop does until the request is done, giving up after 10 s of real time.
void pollUntilDone(HttpClient& client, const HttpRequest& request) {
  // Giving up keeps a broken client from hanging the run; it is no success, so callers still check
  // the request afterwards.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
    client.wait(20ms);
    client.poll();
  }
}

// `failure` defaults to `None`, so rows where the server answered leave it out.
struct Case {
  const char* path;
  Outcome outcome;
  long status;
  const char* body;
  Failure failure = Failure::None;
};

class HttpClientTest : public ::testing::Test {
 protected:
  // Declared before the client and so destroyed after it: running transfers end before the server
  // stops.
  TestServer server;
  CurlHttpClient client{testLimits()};
};

TEST_F(HttpClientTest, ReportsEachServerBehaviour) {
  const Case cases[] = {
      {"/ok", Outcome::Ok, 200, "hello"},
      {"/empty", Outcome::Ok, 200, ""},
      {"/missing", Outcome::HttpError, 404, "not here"},
      {"/fail", Outcome::HttpError, 500, ""},
      {"/to-ok", Outcome::Ok, 200, "hello"},
      {"/drop", Outcome::NetworkError, 0, "", Failure::Connection},
      {"/stall", Outcome::NetworkError, 0, "", Failure::Stall},
      {"/drip/500", Outcome::NetworkError, 0, "", Failure::Stall},     // 20 B/s: below the limit
      {"/drip/40", Outcome::NetworkError, 0, "", Failure::Deadline},   // 250 B/s: only the deadline ends it
      {"/big", Outcome::NetworkError, 0, "", Failure::SizeCap},
      {"/big-chunked", Outcome::NetworkError, 0, "", Failure::SizeCap},
      {"/to-file", Outcome::NetworkError, 0, "", Failure::Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto request = client.get(server.url(c.path));
    // Even a request bound to fail is still open here, since its result comes only through `poll`.
    EXPECT_FALSE(request->isDone());
    pollUntilDone(client, *request);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->outcome(), c.outcome) << request->errorText();
    EXPECT_EQ(request->isNetworkError(), c.outcome == Outcome::NetworkError);
    EXPECT_EQ(request->isHttpError(), c.outcome == Outcome::HttpError);
    EXPECT_EQ(request->status(), c.status);
    // A network error shows no partial result: `/drop` delivers ten bytes, yet the expected body
    // is empty and the status 0.
    EXPECT_EQ(request->text(), c.body);
    EXPECT_EQ(request->failure(), c.failure) << request->errorText();
  }
  EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(HttpClientTest, TransfersRunSideBySideAndOnlyAdvanceInPoll) {
  const auto stalled = client.get(server.url("/stall"));
  const auto ok = client.get(server.url("/ok"));
  // Ample time for a local answer to arrive, so a client working in the background would be
  // caught.
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(ok->isDone()) << "nothing may complete outside poll()";
  pollUntilDone(client, *ok);
  EXPECT_EQ(ok->outcome(), Outcome::Ok);
  EXPECT_FALSE(stalled->isDone());
}

TEST_F(HttpClientTest, OversizedBodyIsNamedInTheLog) {
  const auto request = client.get(server.url("/big-chunked"));
  pollUntilDone(client, *request);
  EXPECT_TRUE(request->bytes().empty());
  EXPECT_EQ(client.requests().at(0)->errorText(), "body exceeds the size cap");
}

TEST_F(HttpClientTest, SendsAMethodABodyAndHeadersAndReadsTheAnswersHeaders) {
  for (const char* method : {"POST", "PUT"}) {
    // The final 0 does not mean a cap of zero bytes, as the echoed body still arrives.
    const auto request = client.send({method, server.url("/echo"), R"({"a":1})", {{"Authorization", "Bearer t"}}, 0});
    pollUntilDone(client, *request);
    EXPECT_EQ(request->status(), 201);
    // The echo joins method, body and header with spaces, so one comparison covers all three.
    EXPECT_EQ(request->text(), std::string(method) + R"( {"a":1} Bearer t)");
    // Asked for in lower case though sent as `Retry-After`: header names match regardless of case.
    EXPECT_EQ(request->header("retry-after"), "7");
  }
  // A header value that would start another header, or an unknown method, never goes out.
  for (const HttpSend& bad : {HttpSend{"POST", server.url("/echo"), "", {{"Authorization", "t\r\nX-Admin: 1"}}, 0},
                              HttpSend{"PATCH", server.url("/echo"), "", {}, 0}}) {
    const auto request = client.send(bad);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->failure(), Failure::Refused);
  }
  // A cap of the request's own, below the client's.
  const auto capped = client.send({"GET", server.url("/big"), "", {}, 100});
  pollUntilDone(client, *capped);
  EXPECT_EQ(capped->failure(), Failure::SizeCap);
}

TEST(HttpClient, RefusesOtherSchemesAtOnce) {
  CurlHttpClient client;
  for (const char* url : {"ftp://127.0.0.1/x", "javascript:alert(1)", "/etc/hostname", ""}) {
    SCOPED_TRACE(url);
    const auto request = client.get(url);
    // No `poll` has run, so the refusal happens inside `get`.
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(request->failure(), Failure::Refused);
  }
  EXPECT_EQ(client.activeCount(), 0u);
}

TEST(HttpClient, ClosedPortIsAConnectionFailure) {
  // Port 1 is reserved and nothing of ours listens there. (A port bound and given back by a server
  // that never listened may still accept: that is a stall, not a refusal.)
  CurlHttpClient client(testLimits());
  const auto request = client.get("http://127.0.0.1:1/x");
  pollUntilDone(client, *request);
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_EQ(request->failure(), Failure::Connection) << request->errorText();
}

TEST(HttpClient, FileAddressesReadLikeAWebServer) {
  testing::TempDir dir;
  // The explicit length keeps the NUL and the `x` after it, six bytes in all. The unnamed stream
  // closes at the end of the statement, so the data is on disk before the client reads.
  std::ofstream(dir / "a.png", std::ios::binary) << std::string("\x89PNG\0x", 6);
  CurlHttpClient client(testLimits());
  const auto found = client.get("file://" + (dir / "a.png").string());
  const auto missing = client.get("file://" + (dir / "b.png").string());
  pollUntilDone(client, *found);
  pollUntilDone(client, *missing);
  EXPECT_EQ(found->outcome(), Outcome::Ok);
  EXPECT_EQ(found->status(), 200);
  EXPECT_EQ(found->bytes().size(), 6u);
  // An absent file counts as an answer with status 404, not as a network error.
  EXPECT_EQ(missing->outcome(), Outcome::HttpError);
  EXPECT_EQ(missing->status(), 404);
}

TEST_F(HttpClientTest, LogListsEveryRequestInOrder) {
  const auto ok = client.get(server.url("/ok"));
  const auto missing = client.get(server.url("/missing"));
  const auto pending = client.get(server.url("/stall"));
  // The returned request is dropped and was refused at once, yet it still takes the fourth place
  // in the log.
  client.get("ftp://x");
  pollUntilDone(client, *ok);
  pollUntilDone(client, *missing);
  const auto& log = client.requests();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0]->url(), server.url("/ok"));
  EXPECT_EQ(log[0]->status(), 200);
  EXPECT_EQ(outcomeName(log[0]->outcome()), "ok");
  EXPECT_EQ(outcomeName(log[1]->outcome()), "httpError");
  EXPECT_EQ(log[1]->status(), 404);
  // Still pending only while the two quick requests finish within the 1 s low-speed time.
  EXPECT_EQ(outcomeName(log[2]->outcome()), "pending");
  EXPECT_EQ(outcomeName(log[3]->outcome()), "networkError");
}

TEST(HttpClient, DestroyingTheClientEndsRunningRequests) {
  TestServer server;
  // Held outside the block, so the request can be inspected after its client is gone.
  std::shared_ptr<const HttpRequest> request;
  {
    CurlHttpClient client(testLimits());
    request = client.get(server.url("/stall"));
    // Gives the transfer a chance to start, so the destructor meets one under way.
    client.poll();
  }
  EXPECT_TRUE(request->isDone());
  EXPECT_TRUE(request->isNetworkError());
}

}  // namespace
}  // namespace quibo
