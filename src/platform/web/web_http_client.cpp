#include "platform/web/web_http_client.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/url.h"
#include "platform/web/web_library.h"

namespace quibo {

namespace {
enum FetchState { kUnderWay = 0, kResponded = 1, kFailed = 2 };

std::string errorOf(int id) {
  char* text = quibo_fetch_error(id);
  std::string error = text ? text : "";
  std::free(text);
  return error;
}
}  // namespace

WebHttpClient::WebHttpClient(HttpLimits limits, std::chrono::milliseconds deadline) : limits_(limits) {
  limits_.deadline = deadline;
}

WebHttpClient::~WebHttpClient() {
  for (auto& [id, transfer] : active_) {
    quibo_fetch_release(id);
    transfer.request->failWithoutResponse("aborted: the client was closed");
  }
}

std::shared_ptr<const HttpRequest> WebHttpClient::get(std::string url) {
  auto request = newRequest(url, limits_.maxBodyBytes);
  if (!isWebUrl(url)) {
    request->failWithoutResponse("address refused", HttpRequest::Failure::Refused);
    return request;
  }
  const int id = quibo_fetch_start(url.c_str(), static_cast<double>(limits_.maxBodyBytes));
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
    const double cap = static_cast<double>(limits_.maxBodyBytes);
    // The desktop client's rules, on the bytes the page has received so far: the size cap (also as
    // announced), then the deadline and the stall limit.
    std::optional<HttpRequest::Failure> failure;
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
      std::vector<std::uint8_t> body(static_cast<std::size_t>(size));
      if (!body.empty()) quibo_fetch_copy(id, body.data());
      if (request.receive(body.data(), body.size())) request.finishWithStatus(quibo_fetch_status(id));
      else request.failWithoutResponse(TransferWatch::describe(HttpRequest::Failure::SizeCap), HttpRequest::Failure::SizeCap);
    } else {
      request.failWithoutResponse(errorOf(id),
                                  quibo_fetch_refused(id) ? HttpRequest::Failure::Refused : HttpRequest::Failure::Connection);
    }
    quibo_fetch_release(id);
    it = active_.erase(it);
  }
}

}  // namespace quibo
