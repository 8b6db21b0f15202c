/*
 * Runs HTTP requests through the page's fetch functions. `send` starts a transfer and files it
 * under the page's id; its result reaches the request only in `poll`, which ends it as a response
 * or a failure, releases the id and drops the entry. Requests therefore finish only while `poll`
 * keeps being called, or when the client is destroyed.
 */
#include "platform/web/web_http_client.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/url.h"
#include "platform/web/web_library.h"

namespace quibo {

namespace {
// Compared with the int from quibo_fetch_state, so the numbers must stay in step with the page's
// side.
enum FetchState { kUnderWay = 0, kResponded = 1, kFailed = 2 };

/// A text the page allocated, freed.
std::string taken(char* text) {
  std::string out = text ? text : "";
  std::free(text);
  return out;
}
}  // namespace

WebHttpClient::WebHttpClient(HttpLimits limits, std::chrono::milliseconds deadline) : limits_(limits) {
  limits_.deadline = deadline;
}

WebHttpClient::~WebHttpClient() {
  // Callers may still hold these requests, so each is ended rather than left waiting for a poll
  // that will not come.
  for (auto& [id, transfer] : active_) {
    quibo_fetch_release(id);
    transfer.request->failWithoutResponse("aborted: the client was closed");
  }
}

std::shared_ptr<const HttpRequest> WebHttpClient::send(HttpSend send) {
  auto request = newRequest(send, limits_.maxBodyBytes);
  // A request that is already done at creation starts no transfer.
  if (request->isDone()) return request;
  if (!isWebUrl(send.url)) {
    request->failWithoutResponse("address refused", HttpRequest::Failure::Refused);
    return request;
  }
  std::string headers;
  for (const auto& [name, value] : send.headers) headers += name + ": " + value + "\r\n";
  const int id = quibo_fetch_start(send.url.c_str(), send.method.c_str(), headers.c_str(), send.body.data(),
                                   static_cast<double>(send.body.size()), static_cast<double>(request->maxBodyBytes()));
  // The watch starts here, so the deadline counts from the send, not from the first poll.
  active_.emplace(id, Transfer{request, TransferWatch(limits_, TransferWatch::Clock::now())});
  return request;
}

void WebHttpClient::poll() {
  const auto now = TransferWatch::Clock::now();
  for (auto it = active_.begin(); it != active_.end();) {
    const int id = it->first;
    HttpRequest& request = *it->second.request;
    const int state = quibo_fetch_state(id);
    const double size = quibo_fetch_size(id);
    const double cap = static_cast<double>(request.maxBodyBytes());
    // The desktop client's rules, on the bytes the page has received so far: the size cap (also as
    // announced), then the deadline and the stall limit.
    std::optional<HttpRequest::Failure> failure;
    // A body of exactly the cap passes. The announced size is ignored for a failed transfer, which
    // keeps its own error unless the bytes received exceed the cap.
    if (size > cap || (state != kFailed && quibo_fetch_announced(id) > cap)) failure = HttpRequest::Failure::SizeCap;
    else if (state == kUnderWay) failure = it->second.watch.check(now, static_cast<std::size_t>(size));
    if (!failure && state == kUnderWay) {
      ++it;
      continue;
    }
    if (failure) {
      // What arrived counts against a start's download budget, as the desktop's received bytes do.
      request.countArrived(static_cast<std::size_t>(std::min(size, cap)));
      request.failWithoutResponse(TransferWatch::describe(*failure), *failure);
    } else if (state == kResponded) {
      const std::string headers = taken(quibo_fetch_headers(id));
      // For "A: 1\r\nB: 2" the first line ends at 4 and the next starts at 6; no further break is
      // found, so the second ends at the size, 10, and the loop stops.
      for (std::size_t at = 0; at < headers.size();) {
        const std::size_t end = std::min(headers.find("\r\n", at), headers.size());
        request.receiveHeaderLine(std::string_view(headers).substr(at, end - at));
        at = end + 2;
      }
      std::vector<std::uint8_t> body(static_cast<std::size_t>(size));
      if (!body.empty()) quibo_fetch_copy(id, body.data());
      if (request.receive(body.data(), body.size())) request.finishWithStatus(quibo_fetch_status(id));
      else request.failWithoutResponse(TransferWatch::describe(HttpRequest::Failure::SizeCap), HttpRequest::Failure::SizeCap);
    } else {
      request.failWithoutResponse(taken(quibo_fetch_error(id)),
                                  quibo_fetch_refused(id) ? HttpRequest::Failure::Refused : HttpRequest::Failure::Connection);
    }
    // Must come after the headers, body, status and error have been fetched, since they are looked
    // up by this id.
    quibo_fetch_release(id);
    it = active_.erase(it);
  }
}

}  // namespace quibo
