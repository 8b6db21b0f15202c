#pragma once

#include <chrono>
#include <map>
#include <memory>

#include "platform/io/http_client.h"
#include "platform/io/internal/transfer_watch.h"

namespace quibo {

/// Requests through the browser's Fetch API, ended and classified as the desktop client's are: the page
/// only moves bytes, and poll() applies the same TransferWatch to the bytes received so far (the
/// deadline `deadline`, the stall limit), the size cap (counted while the body arrives, and as
/// announced) and tells a redirect to a refused scheme (Refused) from a lost connection
/// (Connection). A server that never answers stalls, as on the desktop; one that cannot be reached at
/// all fails as a connection. Only http and https addresses; the browser follows redirects and checks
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
  struct Transfer {
    std::shared_ptr<HttpRequest> request;
    TransferWatch watch;
  };
  HttpLimits limits_;
  std::map<int, Transfer> active_;  // by the page's request id
};

}  // namespace quibo
