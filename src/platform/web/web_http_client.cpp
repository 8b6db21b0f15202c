#include "platform/web/web_http_client.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/url.h"
#include "platform/web/web_library.h"

namespace quibo {

namespace {
enum FetchState { kUnderWay = 0, kResponded = 1, kFailed = 2 };

/// A text the page allocated, freed.
std::string taken(char* text) {
  std::string out = text ? text : "";
  std::free(text);
  return out;
}
}  // namespace

WebHttpClient::WebHttpClient(HttpLimits limits, std::chrono::milliseconds deadline) : limits_(limits), deadline_(deadline) {}

WebHttpClient::~WebHttpClient() {
  for (auto& [id, request] : active_) {
    quibo_fetch_release(id);
    request->failWithoutResponse("aborted: the client was closed");
  }
}

std::shared_ptr<const HttpRequest> WebHttpClient::send(HttpSend send) {
  auto request = newRequest(send, limits_.maxBodyBytes);
  if (request->isDone()) return request;
  if (!isWebUrl(send.url)) {
    request->failWithoutResponse("refused address (only http and https are fetched): " + send.url);
    return request;
  }
  std::string headers;
  for (const auto& [name, value] : send.headers) headers += name + ": " + value + "\r\n";
  const auto stallSeconds = std::max<long long>(1, limits_.lowSpeedTime.count());
  const int id = quibo_fetch_start(send.url.c_str(), send.method.c_str(), headers.c_str(), send.body.data(),
                                   static_cast<double>(send.body.size()), static_cast<double>(request->maxBodyBytes()),
                                   static_cast<double>(limits_.connectTimeout.count()),
                                   static_cast<double>(limits_.lowSpeedBytesPerSecond) * static_cast<double>(stallSeconds),
                                   static_cast<double>(stallSeconds), static_cast<double>(deadline_.count()));
  active_.emplace(id, request);
  return request;
}

void WebHttpClient::poll() {
  for (auto it = active_.begin(); it != active_.end();) {
    const int id = it->first;
    HttpRequest& request = *it->second;
    const int state = quibo_fetch_state(id);
    if (state == kUnderWay) {
      ++it;
      continue;
    }
    if (state == kResponded) {
      const std::string headers = taken(quibo_fetch_headers(id));
      for (std::size_t at = 0; at < headers.size();) {
        const std::size_t end = std::min(headers.find("\r\n", at), headers.size());
        request.receiveHeaderLine(std::string_view(headers).substr(at, end - at));
        at = end + 2;
      }
      std::vector<std::uint8_t> body(static_cast<std::size_t>(quibo_fetch_size(id)));
      if (!body.empty()) quibo_fetch_copy(id, body.data());
      if (request.receive(body.data(), body.size())) request.finishWithStatus(quibo_fetch_status(id));
      else request.failWithoutResponse("body over " + std::to_string(request.maxBodyBytes()) + " bytes");
    } else {
      request.failWithoutResponse(taken(quibo_fetch_error(id)));
    }
    quibo_fetch_release(id);
    it = active_.erase(it);
  }
}

}  // namespace quibo
