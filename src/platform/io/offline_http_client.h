#pragma once

#include <memory>
#include <string>

#include "platform/io/http_client.h"

namespace quibo {

/// The HTTP client of a platform with no network at all (a replay being checked): every request is
/// done at once, as a connection failure.
class OfflineHttpClient final : public HttpClient {
 public:
  std::shared_ptr<const HttpRequest> send(HttpSend sent) override {
    auto request = newRequest(std::move(sent.url), 0);
    request->failWithoutResponse("no network here", HttpRequest::Failure::Connection);
    return request;
  }
  void poll() override {}
  void wait(std::chrono::milliseconds) override {}
  bool waitsForTransfers() const override { return false; }
  std::size_t activeCount() const override { return 0; }
};

}  // namespace quibo
