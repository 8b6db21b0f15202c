#include "platform/io/http_client.h"

namespace quibo {

bool HttpRequest::receive(const std::uint8_t* data, std::size_t size) {
  if (body_.size() + size > maxBodyBytes_) {
    overCap_ = true;
    return false;
  }
  body_.insert(body_.end(), data, data + size);
  received_ += size;
  return true;
}

void HttpRequest::finishWithStatus(long status) {
  status_ = status;
  outcome_ = status >= 400 ? Outcome::HttpError : Outcome::Ok;
  if (outcome_ == Outcome::HttpError) error_ = "HTTP status " + std::to_string(status);
}

void HttpRequest::failWithoutResponse(std::string error, Failure failure) {
  std::vector<std::uint8_t>().swap(body_);  // its memory too: a cut body may have held the whole cap
  status_ = 0;
  error_ = std::move(error);
  outcome_ = Outcome::NetworkError;
  failure_ = failure == Failure::None ? Failure::Connection : failure;
}

std::string_view outcomeName(HttpRequest::Outcome outcome) {
  switch (outcome) {
    case HttpRequest::Outcome::Ok: return "ok";
    case HttpRequest::Outcome::HttpError: return "httpError";
    case HttpRequest::Outcome::NetworkError: return "networkError";
    case HttpRequest::Outcome::Pending: break;
  }
  return "pending";
}

std::string_view failureName(HttpRequest::Failure failure) {
  switch (failure) {
    case HttpRequest::Failure::Connection: return "connection";
    case HttpRequest::Failure::Refused: return "refused";
    case HttpRequest::Failure::SizeCap: return "sizeCap";
    case HttpRequest::Failure::Stall: return "stall";
    case HttpRequest::Failure::Deadline: return "deadline";
    case HttpRequest::Failure::None: break;
  }
  return "";
}

std::shared_ptr<HttpRequest> HttpClient::newRequest(std::string url, std::size_t maxBodyBytes) {
  auto request = std::make_shared<HttpRequest>(std::move(url), maxBodyBytes);
  log_.push_back(request);
  return request;
}

}  // namespace quibo
