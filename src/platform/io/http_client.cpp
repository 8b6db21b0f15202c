#include "platform/io/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/io/url.h"

namespace quibo {

namespace {

const char* outcomeName(HttpRequest::Outcome outcome) {
  switch (outcome) {
    case HttpRequest::Outcome::Ok: return "ok";
    case HttpRequest::Outcome::HttpError: return "httpError";
    case HttpRequest::Outcome::NetworkError: return "networkError";
    case HttpRequest::Outcome::Pending: break;
  }
  return "pending";
}

CURLM* multiOf(void* multi) { return static_cast<CURLM*>(multi); }

}  // namespace

/// The curl callbacks, which fill in a request while it is running.
struct HttpTransfer {
  static size_t receive(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<HttpRequest*>(user);
    const size_t n = size * count;
    if (request->body_.size() + n > request->maxBodyBytes_) {
      request->overCap_ = true;
      return 0;  // makes curl end the transfer with CURLE_WRITE_ERROR
    }
    request->body_.insert(request->body_.end(), data, data + n);
    return n;
  }
};

HttpClient::HttpClient(HttpLimits limits) : limits_(limits) {
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
  for (auto& [easy, request] : active_) {
    curl_multi_remove_handle(multiOf(multi_), easy);
    curl_easy_cleanup(easy);
    request->body_.clear();
    request->error_ = "aborted";
    request->outcome_ = HttpRequest::Outcome::NetworkError;
  }
  if (multi_) curl_multi_cleanup(multiOf(multi_));
}

std::shared_ptr<const HttpRequest> HttpClient::get(std::string url) {
  auto request = std::make_shared<HttpRequest>();
  request->url_ = std::move(url);
  request->maxBodyBytes_ = limits_.maxBodyBytes;
  log_.push_back(request);

  const bool isFile = urlScheme(request->url_) == "file";
  CURL* easy = isFetchableUrl(request->url_) && multi_ ? curl_easy_init() : nullptr;
  if (!easy) {
    request->error_ = isFetchableUrl(request->url_) ? "cannot start the transfer" : "address refused";
    request->outcome_ = HttpRequest::Outcome::NetworkError;
    return request;
  }
  curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, isFile ? "file" : "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits_.maxRedirects);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connectTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerSecond);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(limits_.lowSpeedTime.count())));
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Quibo/" QUIBO_VERSION_NAME);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::receive);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
  if (curl_multi_add_handle(multiOf(multi_), easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    request->error_ = "cannot start the transfer";
    request->outcome_ = HttpRequest::Outcome::NetworkError;
    return request;
  }
  active_.emplace(easy, request);
  return request;
}

void HttpClient::poll() {
  if (active_.empty()) return;
  int running = 0;
  curl_multi_perform(multiOf(multi_), &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multiOf(multi_), &queued)) {
    if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
  }
}

void HttpClient::wait(std::chrono::milliseconds timeout) {
  if (active_.empty()) return;
  curl_multi_poll(multiOf(multi_), nullptr, 0, static_cast<int>(timeout.count()), nullptr);
}

void HttpClient::finish(void* easy, int result) {
  const auto it = active_.find(easy);
  if (it == active_.end()) return;
  HttpRequest& request = *it->second;
  const auto code = static_cast<CURLcode>(result);
  const bool isFile = urlScheme(request.url_) == "file";
  long status = 0;
  curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_RESPONSE_CODE, &status);

  if (code == CURLE_OK) {
    request.status_ = isFile ? 200 : status;
    request.outcome_ = request.status_ >= 400 ? HttpRequest::Outcome::HttpError : HttpRequest::Outcome::Ok;
  } else if (isFile && code == CURLE_FILE_COULDNT_READ_FILE) {
    request.body_.clear();
    request.status_ = 404;
    request.outcome_ = HttpRequest::Outcome::HttpError;
  } else {
    request.body_.clear();
    request.status_ = 0;
    request.error_ = request.overCap_ || code == CURLE_FILESIZE_EXCEEDED ? "body exceeds the size cap"
                                                                        : curl_easy_strerror(code);
    request.outcome_ = HttpRequest::Outcome::NetworkError;
  }
  if (request.outcome_ == HttpRequest::Outcome::HttpError && request.error_.empty())
    request.error_ = "HTTP status " + std::to_string(request.status_);

  curl_multi_remove_handle(multiOf(multi_), easy);
  curl_easy_cleanup(static_cast<CURL*>(easy));
  active_.erase(it);
}

nlohmann::ordered_json HttpClient::requestLog() const {
  auto log = nlohmann::ordered_json::array();
  for (const auto& request : log_) {
    nlohmann::ordered_json entry;
    entry["url"] = request->url();
    entry["status"] = request->status();
    entry["outcome"] = outcomeName(request->outcome());
    if (!request->errorText().empty()) entry["error"] = request->errorText();
    log.push_back(std::move(entry));
  }
  return log;
}

HttpClient& httpClient() {
  static HttpClient client;
  return client;
}

}  // namespace quibo
