#include "platform/web/web_http_client.h"

#include <cstdlib>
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

WebHttpClient::WebHttpClient(HttpLimits limits, std::chrono::milliseconds deadline) : limits_(limits), deadline_(deadline) {}

WebHttpClient::~WebHttpClient() {
  for (auto& [id, request] : active_) {
    quibo_fetch_release(id);
    request->failWithoutResponse("aborted: the client was closed");
  }
}

std::shared_ptr<const HttpRequest> WebHttpClient::get(std::string url) {
  auto request = newRequest(url, limits_.maxBodyBytes);
  if (!isWebUrl(url)) {
    request->failWithoutResponse("refused address (only http and https are fetched): " + url);
    return request;
  }
  const auto stallSeconds = std::max<long long>(1, limits_.lowSpeedTime.count());
  const int id = quibo_fetch_start(url.c_str(), static_cast<double>(limits_.maxBodyBytes),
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
      std::vector<std::uint8_t> body(static_cast<std::size_t>(quibo_fetch_size(id)));
      if (!body.empty()) quibo_fetch_copy(id, body.data());
      if (request.receive(body.data(), body.size())) request.finishWithStatus(quibo_fetch_status(id));
      else request.failWithoutResponse("body over " + std::to_string(limits_.maxBodyBytes) + " bytes");
    } else {
      request.failWithoutResponse(errorOf(id));
    }
    quibo_fetch_release(id);
    it = active_.erase(it);
  }
}

}  // namespace quibo
