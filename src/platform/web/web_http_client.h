#pragma once

#include <chrono>
#include <map>
#include <memory>

#include "platform/io/http_client.h"

namespace quibo {

/// Requests through the browser's Fetch API, with the desktop client's limits: the response within the
/// connection time-out, a stall when fewer than lowSpeedBytesPerSecond × lowSpeedTime bytes arrive in
/// any lowSpeedTime, the body capped while it arrives, and the whole transfer within `deadline`.
/// Only http and https addresses; the browser follows redirects (to http and https only) and checks
/// TLS itself. Transfers run in the page's event loop between frames; poll() collects the finished
/// ones. There is no blocking wait in a page: wait() returns at once.
class WebHttpClient : public HttpClient {
 public:
  static constexpr std::chrono::milliseconds kDeadline{20'000};

  explicit WebHttpClient(HttpLimits limits = {}, std::chrono::milliseconds deadline = kDeadline);
  /// Aborts the transfers still running; their requests end as transport errors.
  ~WebHttpClient() override;
  WebHttpClient(const WebHttpClient&) = delete;
  WebHttpClient& operator=(const WebHttpClient&) = delete;

  std::shared_ptr<const HttpRequest> send(HttpSend send) override;
  void poll() override;
  void wait(std::chrono::milliseconds) override {}
  bool waitsForTransfers() const override { return false; }
  std::size_t activeCount() const override { return active_.size(); }

 private:
  HttpLimits limits_;
  std::chrono::milliseconds deadline_;
  std::map<int, std::shared_ptr<HttpRequest>> active_;  // by the page's request id
};

}  // namespace quibo
