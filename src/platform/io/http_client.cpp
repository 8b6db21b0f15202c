/*
 * Holds the transport-independent part of an HTTP request: checking what is sent, collecting the
 * response and recording how it ended. newRequest() creates the request and logs it. The client
 * running it then feeds in header lines and body bytes, and closes it with either
 * finishWithStatus() or failWithoutResponse(), which move the outcome away from Pending.
 */
#include "platform/io/http_client.h"

#include <algorithm>
#include <cctype>

namespace quibo {

namespace {

std::string lowerCased(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The explicit length 3 keeps the NUL in the search set; a plain C string would end before it.
bool isHeaderText(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

bool isSendable(const HttpSend& send) {
  static constexpr std::string_view kMethods[] = {"GET", "POST", "PUT", "DELETE"};
  // The match is case-sensitive, so "get" is refused.
  if (std::find(std::begin(kMethods), std::end(kMethods), send.method) == std::end(kMethods)) return false;
  return std::all_of(send.headers.begin(), send.headers.end(), [](const auto& header) {
    // A colon in a name would move the point where the receiver splits name from value.
    return !header.first.empty() && isHeaderText(header.first) && header.first.find(':') == std::string::npos &&
           isHeaderText(header.second);
  });
}

std::string HttpRequest::header(std::string_view name) const {
  const std::string key = lowerCased(name);
  // With repeated headers the first one wins. An empty result can also mean a header that is
  // present with no value.
  for (const auto& [n, value] : headers_)
    if (n == key) return value;
  return {};
}

void HttpRequest::receiveHeaderLine(std::string_view line) {
  line = trimmed(line);
  if (line.rfind("HTTP/", 0) == 0) {
    headers_.clear();
    return;
  }
  const auto colon = line.find(':');
  // The blank line that ends a header block has no colon and is dropped here.
  if (colon == std::string_view::npos || colon == 0 || headers_.size() >= kMaxHeaders) return;
  // Splits at the first colon, so a value may contain more of them. "Retry-After: 120" is stored
  // as "retry-after" and "120".
  headers_.emplace_back(lowerCased(trimmed(line.substr(0, colon))), std::string(trimmed(line.substr(colon + 1))));
}

bool HttpRequest::receive(const std::uint8_t* data, std::size_t size) {
  // A chunk is taken whole or not at all: with a cap of 100 and 90 bytes held, 10 more fit and 11
  // are refused.
  if (body_.size() + size > maxBodyBytes_) {
    overCap_ = true;
    return false;
  }
  body_.insert(body_.end(), data, data + size);
  // Counted apart from the body's size, because the body can be moved out or dropped later.
  received_ += size;
  return true;
}

void HttpRequest::finishWithStatus(long status) {
  status_ = status;
  outcome_ = status >= 400 ? Outcome::HttpError : Outcome::Ok;
  if (outcome_ == Outcome::HttpError) error_ = "HTTP status " + std::to_string(status);
}

void HttpRequest::failWithoutResponse(std::string error, Failure failure) {
  std::vector<std::uint8_t>().swap(body_);  // its memory too: a cut body may have held the whole cap
  status_ = 0;
  error_ = std::move(error);
  outcome_ = Outcome::NetworkError;
  // A failure passed as None becomes Connection, so a network error always has a reason.
  failure_ = failure == Failure::None ? Failure::Connection : failure;
}

std::string_view outcomeName(HttpRequest::Outcome outcome) {
  switch (outcome) {
    case HttpRequest::Outcome::Ok: return "ok";
    case HttpRequest::Outcome::HttpError: return "httpError";
    case HttpRequest::Outcome::NetworkError: return "networkError";
    case HttpRequest::Outcome::Pending: break;
  }
  return "pending";
}

std::string_view failureName(HttpRequest::Failure failure) {
  switch (failure) {
    case HttpRequest::Failure::Connection: return "connection";
    case HttpRequest::Failure::Refused: return "refused";
    case HttpRequest::Failure::SizeCap: return "sizeCap";
    case HttpRequest::Failure::Stall: return "stall";
    case HttpRequest::Failure::Deadline: return "deadline";
    case HttpRequest::Failure::None: break;
  }
  return "";
}

std::shared_ptr<HttpRequest> HttpClient::newRequest(const HttpSend& send, std::size_t clientCap) {
  // A request can only lower the client's cap: 1 MiB against 32 MiB gives 1 MiB, 64 MiB gives 32
  // MiB, and 0 means no cap of its own.
  const std::size_t cap = send.maxBodyBytes > 0 ? std::min(send.maxBodyBytes, clientCap) : clientCap;
  std::shared_ptr<HttpRequest> request = newRequest(send.url, cap);
  request->setMethod(send.method);
  // The refused request is already in the log, so the report shows it too.
  if (!isSendable(send)) request->failWithoutResponse("request refused: bad method or header", HttpRequest::Failure::Refused);
  return request;
}

std::shared_ptr<HttpRequest> HttpClient::newRequest(std::string url, std::size_t maxBodyBytes) {
  auto request = std::make_shared<HttpRequest>(std::move(url), maxBodyBytes);
  // The log shares the object, so it sees later changes and keeps each request alive as long as
  // the client.
  log_.push_back(request);
  return request;
}

}  // namespace quibo
