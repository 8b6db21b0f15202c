#pragma once

#include <map>
#include <memory>

#include "platform/io/http_client.h"
#include "platform/io/internal/transfer_watch.h"

namespace quibo {

/// HTTP(S) requests and file GETs on libcurl's multi interface, with no thread of its own. A `file:` address
/// is read only as the first address of a request, never through a redirect. The deadline and the
/// stall limit are a TransferWatch's, checked at every poll.
class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(HttpLimits limits = {});
  /// Aborts the transfers still running; their requests end as transport errors.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  std::shared_ptr<const HttpRequest> send(HttpSend send) override;
  void poll() override;
  void wait(std::chrono::milliseconds timeout) override;
  bool waitsForTransfers() const override { return true; }
  std::size_t activeCount() const override { return active_.size(); }

 private:
  struct Transfer {
    std::shared_ptr<HttpRequest> request;
    TransferWatch watch;
    /// The request's header list (a curl_slist), which curl reads until the transfer ends.
    std::shared_ptr<void> headers;
    /// The body sent, which curl reads until the transfer ends.
    std::shared_ptr<const std::string> body;
  };
  void finish(void* easy, int result);
  /// Ends the transfers whose deadline has passed or that stalled.
  void endSlowTransfers();
  void remove(void* easy);

  HttpLimits limits_;
  void* multi_ = nullptr;  // CURLM*, kept out of this header so that no other file sees curl
  std::map<void*, Transfer> active_;
};

}  // namespace quibo
