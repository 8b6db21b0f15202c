#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace quibo {

/// Limits every download keeps, so that a dead, slow or hostile server cannot hold the game.
struct HttpLimits {
  /// A body larger than this ends the transfer as a transport error, checked while receiving.
  std::size_t maxBodyBytes = 32u * 1024u * 1024u;
  /// Giving up on a connection that is not established by then.
  std::chrono::milliseconds connectTimeout{10'000};
  /// A transfer slower than `lowSpeedBytesPerSecond` for `lowSpeedTime` (whole seconds, at least 1)
  /// is a stall and ends as a transport error; this also covers a server that accepts and never answers.
  long lowSpeedBytesPerSecond = 100;
  std::chrono::seconds lowSpeedTime{15};
  /// Redirects followed, only to http and https addresses.
  long maxRedirects = 5;
};

/// One GET. The client fills it in; the game polls it on the main thread. Once `isDone()` is true
/// nothing changes any more.
class HttpRequest {
 public:
  enum class Outcome { Pending, Ok, HttpError, NetworkError };

  const std::string& url() const { return url_; }
  bool isDone() const { return outcome_ != Outcome::Pending; }
  /// No HTTP response: refused address, no connection, name lookup failed, connection lost, stall,
  /// body over the size cap, redirect to a refused scheme.
  bool isNetworkError() const { return outcome_ == Outcome::NetworkError; }
  /// A response with a status of 400 or above.
  bool isHttpError() const { return outcome_ == Outcome::HttpError; }
  Outcome outcome() const { return outcome_; }
  /// The HTTP status of the final response, 0 without one. A `file:` address reads as 200 when the
  /// file was read and as 404 when there is no readable file, so a local folder serves as a web
  /// server does.
  long status() const { return status_; }
  /// The body as received (also for an HTTP error); empty after a transport error.
  const std::vector<std::uint8_t>& bytes() const { return body_; }
  std::string text() const { return std::string(body_.begin(), body_.end()); }
  /// What went wrong, for the report; empty unless the outcome is an error.
  const std::string& errorText() const { return error_; }

 private:
  friend class HttpClient;
  friend struct HttpTransfer;
  std::string url_;
  Outcome outcome_ = Outcome::Pending;
  long status_ = 0;
  std::vector<std::uint8_t> body_;
  std::string error_;
  std::size_t maxBodyBytes_ = 0;
  bool overCap_ = false;
};

/// HTTP(S) and file GETs on libcurl's multi interface. No thread of its own: transfers advance only
/// in poll(), which the frame loop calls once per frame, so every completion is seen on the main
/// thread. TLS peers and host names are verified. Not thread-safe: use from one thread.
class HttpClient {
 public:
  explicit HttpClient(HttpLimits limits = {});
  /// Aborts the transfers still running; their requests end as transport errors.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts a GET of `url` (`http`, `https` or `file`). Any other address, or one that cannot be
  /// started, gives a request that is already done with a transport error.
  std::shared_ptr<const HttpRequest> get(std::string url);
  /// Advances every transfer without blocking and completes the finished ones.
  void poll();
  /// Blocks at most `timeout` until a transfer has something to do; for code outside the frame loop
  /// (and tests) that waits on a request: `while (!r->isDone()) { client.wait(...); client.poll(); }`.
  void wait(std::chrono::milliseconds timeout);
  std::size_t activeCount() const { return active_.size(); }

  /// Every request made, in order: `url`, `status`, `outcome` ("ok", "httpError", "networkError" or
  /// "pending") and, for an error, `error`.
  nlohmann::ordered_json requestLog() const;

 private:
  void finish(void* easy, int result);

  HttpLimits limits_;
  void* multi_ = nullptr;  // CURLM*, kept out of this header so game code never sees curl
  std::map<void*, std::shared_ptr<HttpRequest>> active_;
  std::vector<std::shared_ptr<const HttpRequest>> log_;
};

/// The process-wide client the game downloads with; the frame loop polls it.
HttpClient& httpClient();

}  // namespace quibo
