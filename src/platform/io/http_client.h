#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quibo {

/// Limits every download keeps, so that a dead, slow or hostile server cannot hold the game.
struct HttpLimits {
  /// A body larger than this ends the transfer as a transport error, checked while receiving.
  std::size_t maxBodyBytes = 32u * 1024u * 1024u;
  /// Giving up on a connection that is not established by then.
  std::chrono::milliseconds connectTimeout{10'000};
  /// A transfer whose body arrives slower than `lowSpeedBytesPerSecond` on average over the last
  /// `lowSpeedTime` (whole seconds, at least 1) is a stall and ends as a transport error; this also
  /// covers a server that accepts and never answers.
  long lowSpeedBytesPerSecond = 100;
  std::chrono::seconds lowSpeedTime{15};
  /// Every request ends by then, however steadily its bytes arrive: a server that drips just above
  /// the stall limit cannot hold a request for longer. TransferWatch applies this and the stall limit.
  std::chrono::milliseconds deadline{20'000};
  /// Redirects followed, only to http and https addresses.
  long maxRedirects = 5;
};

/// What a request sends: a method, its address, a body and headers of its own.
struct HttpSend {
  /// GET, POST, PUT or DELETE; anything else is refused.
  std::string method = "GET";
  std::string url;
  /// Sent as is with POST and PUT (with no body for GET and DELETE).
  std::string body;
  /// Request headers in order. A name or value holding a line break or a NUL is refused, so that a
  /// value taken from elsewhere (a server's token) cannot add headers of its own.
  std::vector<std::pair<std::string, std::string>> headers;
  /// Above 0: a cap on the response body below the client's own (a small JSON answer).
  std::size_t maxBodyBytes = 0;
};

/// Whether a request can go out as given: a known method, and header names and values without line
/// breaks or NULs (the address is checked by each client's own scheme rules).
bool isSendable(const HttpSend& send);

/// One request. The client fills it in; the game polls it on the main thread. Once `isDone()` is true
/// nothing changes any more. Clients hand requests out as `shared_ptr<const HttpRequest>`: only the
/// client that runs a request calls its non-const members.
class HttpRequest {
 public:
  enum class Outcome { Pending, Ok, HttpError, NetworkError };
  /// Why a request ended without a response. `Connection` is the network or the server being out of
  /// reach (no connection, name lookup failed, connection lost, TLS refused); the others concern this
  /// one request only.
  enum class Failure { None, Connection, Refused, SizeCap, Stall, Deadline };

  HttpRequest(std::string url, std::size_t maxBodyBytes) : url_(std::move(url)), maxBodyBytes_(maxBodyBytes) {}

  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }
  std::size_t maxBodyBytes() const { return maxBodyBytes_; }
  bool isDone() const { return outcome_ != Outcome::Pending; }
  /// No HTTP response: refused address, no connection, name lookup failed, connection lost, stall,
  /// deadline passed, body over the size cap, redirect to a refused scheme (failure() says which).
  bool isNetworkError() const { return outcome_ == Outcome::NetworkError; }
  /// A response with a status of 400 or above.
  bool isHttpError() const { return outcome_ == Outcome::HttpError; }
  Outcome outcome() const { return outcome_; }
  /// Why a transport error happened; None unless isNetworkError().
  Failure failure() const { return failure_; }
  /// The HTTP status of the final response, 0 without one. A `file:` address reads as 200 when the
  /// file was read and as 404 when there is no readable file, so a local folder serves as a web
  /// server does.
  long status() const { return status_; }
  /// The body as received (also for an HTTP error); empty after a transport error, and once taken.
  const std::vector<std::uint8_t>& bytes() const { return body_; }
  /// Hands the body over to the request's one consumer; the request (and so the client's log) then
  /// keeps only its size, so that no body outlives its use.
  std::vector<std::uint8_t> takeBytes() const { return std::move(body_); }
  /// The body bytes that arrived, whether kept, taken or dropped (a transport error drops them).
  std::size_t receivedBytes() const { return received_; }
  std::string text() const { return std::string(body_.begin(), body_.end()); }
  /// What went wrong, for the report; empty unless the outcome is an error.
  const std::string& errorText() const { return error_; }
  /// A header of the final response by its name in any case ("Retry-After"); empty when absent.
  std::string header(std::string_view name) const;

  // For the client that runs the request.
  void setMethod(std::string method) { method_ = std::move(method); }
  /// Records one header line of a response ("Name: value", with or without its line break); a
  /// status line ("HTTP/1.1 200 OK") starts a new response, dropping the headers of the one before
  /// (a redirect). At most kMaxHeaders are kept.
  void receiveHeaderLine(std::string_view line);
  static constexpr std::size_t kMaxHeaders = 64;
  /// Appends received bytes; false (and nothing appended) when they would pass the size cap.
  bool receive(const std::uint8_t* data, std::size_t size);
  bool passedSizeCap() const { return overCap_; }
  /// Counts `bytes` as arrived in all, for a client that is handed a body only once it is whole and
  /// ends a transfer that passed the cap without keeping its bytes.
  void countArrived(std::size_t bytes) { received_ = std::max(received_, bytes); }
  /// A response: Ok, or HttpError for a status of 400 or above.
  void finishWithStatus(long status);
  /// No response: the body is dropped.
  void failWithoutResponse(std::string error, Failure failure = Failure::Connection);

 private:
  std::string url_;
  std::string method_ = "GET";
  std::size_t maxBodyBytes_ = 0;
  std::vector<std::pair<std::string, std::string>> headers_;  // names lower-cased
  Outcome outcome_ = Outcome::Pending;
  Failure failure_ = Failure::None;
  long status_ = 0;
  mutable std::vector<std::uint8_t> body_;  // moved out by takeBytes()
  std::size_t received_ = 0;
  std::string error_;
  bool overCap_ = false;
};

/// The name of an outcome as the report gives it: "ok", "httpError", "networkError" or "pending".
std::string_view outcomeName(HttpRequest::Outcome outcome);
/// The name of a failure as the report gives it: "connection", "refused", "sizeCap", "stall",
/// "deadline", or "" for none.
std::string_view failureName(HttpRequest::Failure failure);

/// Requests to `http` and `https` addresses (and GETs of `file` ones, where the platform reads files) that advance only
/// in poll(), which the frame loop calls once per frame, so every completion is seen on the main
/// thread. Every implementation keeps its HttpLimits, verifies TLS peers and host names, and follows
/// redirects only to http and https. Not thread-safe: use from one thread.
class HttpClient {
 public:
  virtual ~HttpClient() = default;

  /// Starts a GET of `url`. An address of a refused scheme, or one that cannot be started, gives a
  /// request that is already done with a transport error.
  std::shared_ptr<const HttpRequest> get(std::string url) { return send({"GET", std::move(url), {}, {}, 0}); }
  /// Starts a request; one that is not sendable (isSendable), of a refused scheme, or that cannot be
  /// started is already done with a transport error (Refused for the first two). Only a GET reads
  /// `file` addresses.
  virtual std::shared_ptr<const HttpRequest> send(HttpSend request) = 0;
  /// Advances every transfer without blocking and completes the finished ones.
  virtual void poll() = 0;
  /// Blocks at most `timeout` until a transfer has something to do; for code outside the frame loop
  /// (and tests) that waits on a request: `while (!r->isDone()) { client.wait(...); client.poll(); }`.
  virtual void wait(std::chrono::milliseconds timeout) = 0;
  /// Whether transfers can advance within a frame: wait() blocks for them and poll() moves them. False
  /// where they move only between frames (a page's event loop), so that waiting in a frame is useless.
  virtual bool waitsForTransfers() const = 0;
  virtual std::size_t activeCount() const = 0;

  /// Every request made, in order (for the report).
  const std::vector<std::shared_ptr<const HttpRequest>>& requests() const { return log_; }

 protected:
  /// A new request, entered in the log.
  std::shared_ptr<HttpRequest> newRequest(std::string url, std::size_t maxBodyBytes);
  /// A new request for `send`, entered in the log, with the smaller of its own cap and `clientCap`;
  /// one that is not sendable comes back already failed (check isDone()).
  std::shared_ptr<HttpRequest> newRequest(const HttpSend& send, std::size_t clientCap);

 private:
  std::vector<std::shared_ptr<const HttpRequest>> log_;
};

}  // namespace quibo
