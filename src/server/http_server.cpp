/*
 * Serves the games API under /v1 and, if a site folder is set, static files on the other paths.
 * The library's worker threads call handle, which either reads a file or spends a token of the
 * caller's address and lets route pick the GamesService call. Refusals travel as exceptions from
 * any depth up to handle, which turns them into the one JSON error form. bind comes before run,
 * which blocks while the server listens; stop may be called from another thread, and the two agree
 * through state_ and stopRequested_ under mutex_.
 */
#include "server/http_server.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string_view>
#include <vector>

#include "server/sql.h"

namespace quibo::server {
namespace {

using nlohmann::json;

// The error handler below spells this size out in its text for status 413, so the two have to
// change together.
constexpr std::size_t kBodyCap = 64 * 1024;

void writeError(httplib::Response& response, int status, const std::string& code, const std::string& message) {
  response.status = status;
  response.set_content(json{{"error", {{"code", code}, {"message", message}}}}.dump(), "application/json");
}

// An empty body counts as an empty object, so calls without fields need not send one. Parsing runs
// with exceptions off and marks bad input as discarded; valid JSON that is no object, such as [1],
// is refused as well.
json jsonBody(const httplib::Request& request) {
  if (request.body.empty()) return json::object();
  json body = json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) throw ApiError(400, "bad_request", "The body must be a JSON object.");
  return body;
}

// Empty segments vanish, so /v1//health/ reads like /v1/health, and each returned segment has at
// least one character. The views point into the caller's path and must not outlive it.
std::vector<std::string_view> segmentsOf(std::string_view path) {
  std::vector<std::string_view> segments;
  while (!path.empty()) {
    if (path.front() == '/') {
      path.remove_prefix(1);
      continue;
    }
    const auto slash = path.find('/');
    segments.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash);
  }
  return segments;
}

// The match is case-sensitive, and an unlisted extension becomes a plain byte stream. Site files
// go out with nosniff, so a browser will not run a script whose type is missing here.
const char* contentTypeOf(const std::filesystem::path& file) {
  const std::string ext = file.extension().string();
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".js") return "text/javascript";
  if (ext == ".wasm") return "application/wasm";
  if (ext == ".css") return "text/css";
  if (ext == ".json") return "application/json";
  if (ext == ".png") return "image/png";
  if (ext == ".svg") return "image/svg+xml";
  if (ext == ".ico") return "image/x-icon";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  if (ext == ".webmanifest") return "application/manifest+json";
  return "application/octet-stream";
}

}  // namespace

// The limiters read the member settings_, since the parameter of the same content has been moved
// from by then.
HttpServer::HttpServer(GamesService& service, std::function<std::int64_t()> clock, HttpSettings settings)
    : service_(service),
      clock_(std::move(clock)),
      settings_(std::move(settings)),
      addressLimiter_(settings_.addressRate, settings_.addressBurst),
      playerLimiter_(settings_.playerRate, settings_.playerBurst),
      http_(std::make_unique<httplib::Server>()) {
  // Resolved once here, because serveFile compares this path part by part with resolved file
  // paths.
  if (!settings_.siteDir.empty()) site_ = std::filesystem::weakly_canonical(settings_.siteDir);
  const auto threads = static_cast<std::size_t>(std::max(1, settings_.threads));
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  http_->set_payload_max_length(kBodyCap);
  http_->set_read_timeout(5, 0);
  http_->set_write_timeout(5, 0);
  // A kept-alive connection occupies its worker thread even while idle; this timeout gives the
  // thread back.
  http_->set_keep_alive_timeout(5);
  http_->set_keep_alive_max_count(1000);
  // Headers and body leave in separate writes: without this the body waits for the headers' ACK.
  http_->set_tcp_nodelay(true);
  auto handler = [this](const httplib::Request& request, httplib::Response& response) { handle(request, response); };
  http_->Get(".*", handler);
  http_->Post(".*", handler);
  http_->Put(".*", handler);
  http_->Delete(".*", handler);
  http_->Patch(".*", handler);
  http_->Options(".*", handler);
  // Answers the library makes itself (a body over the cap, a request it cannot read) get the API's
  // error form too.
  http_->set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request&, httplib::Response& response) -> httplib::Server::HandlerResponse {
    // A body that is already there comes from handle and holds the precise error, so it is left
    // alone.
    if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    switch (response.status) {
      case 413: writeError(response, 413, "too_large", "The request body is over 64 KiB."); break;
      case 404: writeError(response, 404, "not_found", "Nothing is here."); break;
      case 400: writeError(response, 400, "bad_request", "The request could not be read."); break;
      default: writeError(response, response.status, "internal", "The request failed."); break;
    }
    return httplib::Server::HandlerResponse::Handled;
  }));
}

// Defined here, where httplib::Server is a complete type, as the unique_ptr needs to delete it.
HttpServer::~HttpServer() = default;

// Port 0 lets the system choose a free port, and the result is the port really bound. A failure of
// either call ends up as -1 and so as nullopt.
std::optional<int> HttpServer::bind(const std::string& address, int port) {
  const int bound = port == 0 ? http_->bind_to_any_port(address) : (http_->bind_to_port(address, port) ? port : -1);
  if (bound <= 0) return std::nullopt;
  return bound;
}

void HttpServer::run() {
  {
    std::lock_guard lock(mutex_);
    // A stop that came before run is remembered in the flag, so the server does not start
    // listening after it.
    if (stopRequested_) return;
    state_ = RunState::Entering;
  }
  http_->listen_after_bind();
  {
    std::lock_guard lock(mutex_);
    state_ = RunState::Returned;
  }
  changed_.notify_all();
}

void HttpServer::stop() {
  // Waiting on changed_ releases the mutex, so run can still record its return if listening fails
  // at once; that ends the loop. Before run or after its return there is nothing to stop and only
  // the flag is set.
  std::unique_lock lock(mutex_);
  stopRequested_ = true;
  // The library only stops a server whose accept loop has begun: between run()'s call and that
  // moment, look again shortly.
  while (state_ == RunState::Entering && !http_->is_running())
    changed_.wait_for(lock, std::chrono::milliseconds(1));
  if (state_ == RunState::Entering) http_->stop();
}

// take answers 0 when the request may go on, and otherwise the seconds to wait, which handle sends
// as Retry-After.
void HttpServer::limit(RateLimiter& limiter, const std::string& key) {
  if (const int wait = limiter.take(key, clock_()))
    throw ApiError(429, "rate_limited", "Too many requests: try again later.", wait);
}

void HttpServer::handle(const httplib::Request& request, httplib::Response& response) {
  // The slash matters: /v1/runs is the API, while /v10 is looked up as a file.
  if (request.path != "/v1" && request.path.rfind("/v1/", 0) != 0) {
    if (!serveFile(request, response)) writeError(response, 404, "not_found", "Nothing is here.");
    return;
  }
  try {
    limit(addressLimiter_, request.remote_addr);
    ApiAnswer answer = route(request, response);
    response.status = answer.status;
    response.set_content(answer.body.dump(), "application/json");
  } catch (const ApiError& e) {
    if (e.retryAfterSeconds > 0) response.set_header("Retry-After", std::to_string(e.retryAfterSeconds));
    writeError(response, e.status, e.code, e.what());
  } catch (const StoreUnavailable& e) {
    std::fprintf(stderr, "quibo-server: store unavailable: %s\n", e.what());
    writeError(response, 503, "unavailable", "The store is unavailable: try again later.");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quibo-server: request failed: %s\n", e.what());
    writeError(response, 500, "internal", "The request failed.");
  }
}

ApiAnswer HttpServer::route(const httplib::Request& request, httplib::Response& response) {
  const auto s = segmentsOf(request.path);
  const std::string& method = request.method;
  // Authentication comes before the player's limiter, so a request with a bad token spends from
  // its address only and cannot use up a player's allowance.
  auto player = [&] {
    std::string id = service_.authenticate(request.get_header_value("Authorization"));
    limit(playerLimiter_, id);
    return id;
  };
  auto param = [&](const char* name) { return request.get_param_value(name); };
  // Collects the method of the route whose path matched. If it is still empty at the end, no path
  // fitted and the answer is 404; otherwise only the method was wrong and the answer is 405 with
  // Allow.
  std::vector<const char*> allowed;
  auto is = [&](const char* m) {
    allowed.push_back(m);
    return method == m;
  };
  const std::size_t n = s.size();

  if (n == 2 && s[1] == "health") {
    if (is("GET")) return service_.health();
  } else if (n == 2 && s[1] == "players") {
    if (is("POST")) return service_.createPlayer(jsonBody(request));
  } else if (n == 2 && s[1] == "sessions") {
    if (is("POST")) return service_.signIn(jsonBody(request));
  } else if (n == 3 && s[1] == "players" && s[2] == "me") {
    if (is("GET")) return service_.me(player());
  } else if (n == 4 && s[1] == "players" && s[2] == "me" && s[3] == "name") {
    if (is("PUT")) {
      // A separate statement fixes the order: the caller is authenticated before the body is
      // parsed. As two arguments of one call, either could run first.
      const std::string id = player();
      return service_.rename(id, jsonBody(request));
    }
  } else if (n == 2 && s[1] == "runs") {
    if (is("POST")) {
      const std::string id = player();
      // Called only for its check: a malformed body is refused before a ticket is made, and the
      // parsed value is dropped.
      jsonBody(request);
      return service_.createTicket(id);
    }
  } else if (n == 3 && s[1] == "runs") {
    if (is("GET")) return service_.run(player(), std::string(s[2]));
  } else if (n == 4 && s[1] == "runs" && s[3] == "replay") {
    if (is("POST")) return service_.submit(player(), std::string(s[2]), request.body);
  } else if (n == 2 && s[1] == "replays") {
    if (is("POST")) return service_.submit(player(), std::nullopt, request.body);
  } else if (n == 3 && s[1] == "leaderboards") {
    if (is("GET")) return service_.top(std::string(s[2]), param("span"), param("limit"), param("cursor"));
  } else if (n == 4 && s[1] == "leaderboards" && s[3] == "around-me") {
    if (is("GET")) {
      const std::string id = player();
      return service_.aroundMe(id, std::string(s[2]), param("span"), param("k"));
    }
  } else if (n == 4 && s[1] == "leaderboards" && s[3] == "me") {
    if (is("GET")) {
      const std::string id = player();
      return service_.myBests(id, std::string(s[2]));
    }
  }
  if (allowed.empty()) throw ApiError(404, "not_found", "There is no such resource.");
  response.set_header("Allow", allowed.front());
  throw ApiError(405, "method_not_allowed", "That method is not allowed here.");
}

bool HttpServer::serveFile(const httplib::Request& request, httplib::Response& response) {
  if (site_.empty() || (request.method != "GET" && request.method != "HEAD")) return false;
  // Only plain names below the site folder: no "..", no hidden files, nothing the resolved path puts
  // outside the folder (a link out of it included).
  std::filesystem::path relative;
  for (const auto segment : segmentsOf(request.path)) {
    if (segment.front() == '.' || segment.find('\\') != std::string_view::npos ||
        segment.find('\0') != std::string_view::npos)
      return false;
    relative /= std::string(segment);
  }
  std::filesystem::path file = site_ / relative;
  std::error_code ec;
  // The site root and any folder stand for their index page: /docs becomes docs/index.html if docs
  // is a directory.
  if (relative.empty() || std::filesystem::is_directory(file, ec)) file /= "index.html";
  const auto resolved = std::filesystem::weakly_canonical(file, ec);
  if (ec) return false;
  // Compares whole path parts, not characters, so a folder /srv/site does not admit
  // /srv/site2/a.txt. The file is inside only if every part of site_ was matched.
  const auto [siteEnd, unused] = std::mismatch(site_.begin(), site_.end(), resolved.begin(), resolved.end());
  if (siteEnd != site_.end() || !std::filesystem::is_regular_file(resolved, ec)) return false;
  std::ifstream in(resolved, std::ios::binary);
  if (!in) return false;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  response.status = 200;
  response.set_content(std::move(bytes), contentTypeOf(resolved));
  setSiteHeaders(resolved.filename().string(), response);
  return true;
}

void HttpServer::setSiteHeaders(const std::string& fileName, httplib::Response& response) {
  // What a host of the browser edition sends (tools/web/headers.json, which the browser tests and
  // tools/web.sh send too): a strict content security policy, and names with a content digest kept
  // for good while every other name is checked again each time.
  response.set_header("Content-Security-Policy",
                      "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; object-src 'none'; base-uri 'self'; "
                      "frame-ancestors 'none'");
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_header("Referrer-Policy", "no-referrer");
  // Matches names such as app.0123456789abcdef.js, with exactly 16 lowercase hex digits between
  // dots before the extension. Such a file may be cached for 365 days, so changed content needs a
  // new name; index.html does not match and is checked again each time.
  static const std::regex hashed(R"(\.[0-9a-f]{16}\.[a-z]+$)");
  response.set_header("Cache-Control", std::regex_search(fileName, hashed) ? "public, max-age=31536000, immutable" : "no-cache");
}

}  // namespace quibo::server
