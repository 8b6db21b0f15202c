/*
 * Drives transfers on one curl multi handle, with progress made only when the owner calls in.
 * send() sets up an easy handle and files it in active_ beside the data curl reads by pointer;
 * poll() then moves the bytes, settles finished transfers through finish() and afterwards ends the
 * slow ones. The callbacks fill the same HttpRequest that the caller holds, so results appear
 * there after a poll. wait() only blocks until there is activity or the timeout passes, and
 * completes nothing by itself.
 */
#include "platform/desktop/curl_http_client.h"

#include <curl/curl.h>

#include <mutex>

#include "platform/io/url.h"

namespace quibo {

namespace {

CURLM* multiOf(void* multi) { return static_cast<CURLM*>(multi); }

size_t receive(char* data, size_t size, size_t count, void* user) {
  const size_t n = size * count;
  // Refusing the bytes makes curl end the transfer with CURLE_WRITE_ERROR.
  return static_cast<HttpRequest*>(user)->receive(reinterpret_cast<const std::uint8_t*>(data), n) ? n : 0;
}

// The line is not null-terminated, so its length travels with it. Returning n accepts the line;
// any other count would make curl abort the transfer.
size_t receiveHeader(char* data, size_t size, size_t count, void* user) {
  const size_t n = size * count;
  static_cast<HttpRequest*>(user)->receiveHeaderLine(std::string_view(data, n));
  return n;
}

// What a curl error says about the request: a refused address or redirect concerns this request
// only; everything else (name lookup, connecting, TLS, a connection lost) is the network's.
HttpRequest::Failure failureOf(CURLcode code) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_URL_MALFORMAT:
      return HttpRequest::Failure::Refused;
    default:
      return HttpRequest::Failure::Connection;
  }
}

}  // namespace

CurlHttpClient::CurlHttpClient(HttpLimits limits) : limits_(limits) {
  static std::once_flag initialised;  // curl's own process-wide start, which it asks for once
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  // remove() is not used here because it erases from the map being walked. Easy handles must leave
  // the multi handle before that is cleaned up.
  for (auto& [easy, transfer] : active_) {
    curl_multi_remove_handle(multiOf(multi_), easy);
    curl_easy_cleanup(easy);
    transfer.request->failWithoutResponse("aborted");
  }
  if (multi_) curl_multi_cleanup(multiOf(multi_));
}

std::shared_ptr<const HttpRequest> CurlHttpClient::send(HttpSend send) {
  std::shared_ptr<HttpRequest> request = newRequest(send, limits_.maxBodyBytes);
  if (request->isDone()) return request;
  const std::string& address = request->url();
  const bool isFile = urlScheme(address) == "file";
  const bool allowed = isFile ? send.method == "GET" : isWebUrl(address);
  // A null handle has two meanings, told apart by `allowed`: a POST to a file: address is refused,
  // while a GET that curl cannot set up counts as a failed start.
  CURL* easy = allowed && multi_ ? curl_easy_init() : nullptr;
  if (!easy) {
    if (allowed) {
      request->failWithoutResponse("cannot start the transfer");
    } else {
      request->failWithoutResponse("address refused", HttpRequest::Failure::Refused);
    }
    return request;
  }
  curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, isFile ? "file" : "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  // Keeps a web server from redirecting a request to a local file; curl then reports
  // CURLE_UNSUPPORTED_PROTOCOL, which failureOf() turns into Refused.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits_.maxRedirects);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps curl from using signals for its timeouts, which is unsafe in a program with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connectTimeout.count()));
  // Stops a body whose announced length is too large; one without an announced length is left to
  // receive().
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request->maxBodyBytes()));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Quibo/" QUIBO_VERSION_NAME);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &receive);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &receiveHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
  Transfer transfer{request, TransferWatch(limits_, TransferWatch::Clock::now()), nullptr, nullptr};
  if (send.method != "GET") {
    if (send.method == "POST" || send.method == "PUT") {
      // curl does not copy POSTFIELDS. The string sits on the heap so that its bytes stay put when
      // the transfer is moved into active_; a short string held by value would move with it.
      transfer.body = std::make_shared<const std::string>(std::move(send.body));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.body->data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body->size()));
    }
    // Replaces only the method's name: a PUT is set up as a POST with fields, and a DELETE goes
    // out without send.body.
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, send.method.c_str());
    // A redirect of a write is not followed: the body would go somewhere the caller did not name.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  }
  // No "Expect: 100-continue" round trip before a body ("Name:" drops a header of curl's own, and
  // "Name;" sends one with an empty value).
  curl_slist* list = curl_slist_append(nullptr, "Expect:");
  for (const auto& [name, value] : send.headers)
    list = curl_slist_append(list, (name + (value.empty() ? ";" : ": " + value)).c_str());
  transfer.headers = std::shared_ptr<void>(list, [](void* l) { curl_slist_free_all(static_cast<curl_slist*>(l)); });
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
  // On failure the handle is not yet in active_, so it is cleaned up here, before the local
  // transfer frees the header list.
  if (curl_multi_add_handle(multiOf(multi_), easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    request->failWithoutResponse("cannot start the transfer");
    return request;
  }
  active_.emplace(easy, std::move(transfer));
  return request;
}

void CurlHttpClient::poll() {
  if (active_.empty()) return;
  int running = 0;
  curl_multi_perform(multiOf(multi_), &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multiOf(multi_), &queued)) {
    // Both arguments are copied before finish() removes the handle, which invalidates the message.
    if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
  }
  // Runs last, so a transfer that completed in this poll keeps its real result even if its
  // deadline has just passed.
  endSlowTransfers();
}

void CurlHttpClient::endSlowTransfers() {
  const auto now = TransferWatch::Clock::now();
  for (auto it = active_.begin(); it != active_.end();) {
    // The iterator steps on first, because remove() erases this entry; a map's other iterators
    // stay valid.
    auto& [easy, transfer] = *it++;
    if (const auto failure = transfer.watch.check(now, transfer.request->receivedBytes())) {
      transfer.request->failWithoutResponse(TransferWatch::describe(*failure), *failure);
      remove(easy);
    }
  }
}

void CurlHttpClient::wait(std::chrono::milliseconds timeout) {
  if (active_.empty()) return;
  curl_multi_poll(multiOf(multi_), nullptr, 0, static_cast<int>(timeout.count()), nullptr);
}

void CurlHttpClient::finish(void* easy, int result) {
  const auto it = active_.find(easy);
  if (it == active_.end()) return;
  HttpRequest& request = *it->second.request;
  const auto code = static_cast<CURLcode>(result);
  const bool isFile = urlScheme(request.url()) == "file";
  long status = 0;
  curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_RESPONSE_CODE, &status);

  if (code == CURLE_OK) {
    // An HTTP error status such as 500 also arrives here as CURLE_OK. A file has no status of its
    // own, so success becomes 200.
    request.finishWithStatus(isFile ? 200 : status);
  } else if (isFile && code == CURLE_FILE_COULDNT_READ_FILE) {
    request.finishWithStatus(404);  // nothing was read
  } else if (request.passedSizeCap() || code == CURLE_FILESIZE_EXCEEDED) {
    // Tested before failureOf(), which would class the CURLE_WRITE_ERROR of a refused body as a
    // connection failure.
    request.failWithoutResponse("body exceeds the size cap", HttpRequest::Failure::SizeCap);
  } else {
    request.failWithoutResponse(curl_easy_strerror(code), failureOf(code));
  }
  remove(easy);
}

void CurlHttpClient::remove(void* easy) {
  // The entry goes last, since erasing it may free the headers and body that the handle still
  // points to.
  curl_multi_remove_handle(multiOf(multi_), easy);
  curl_easy_cleanup(static_cast<CURL*>(easy));
  active_.erase(easy);
}

}  // namespace quibo
