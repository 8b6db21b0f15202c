#pragma once

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quibo::testing {

/// A content repository on 127.0.0.1: serves the files it is given (any other path is a 404), logs
/// every path asked for, and can hold one path's answer until the test releases it. An answer can
/// also be hostile: a redirect, a drip of a few bytes a second, or a connection dropped mid-body.
class ContentServer {
 public:
  struct Answer {
    int status = 200;
    std::string body{};
    std::string location{};    // sent as the Location header when not empty
    int dripBytesPerSecond = 0;  // above 0: the body goes out ten bytes at a time at this rate
    bool dropMidBody = false;    // announces the body's length, sends half and hangs up
  };

  ContentServer() {
    server_.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
      Answer answer{404, "not here"};
      {
        std::unique_lock lock(mutex_);
        log_.push_back(request.matches[1]);
        if (request.matches[1] == held_) {
          holding_ = true;
          changed_.notify_all();
          changed_.wait(lock, [this] { return held_.empty() || stopping_; });
          holding_ = false;
        }
        if (auto it = files_.find(request.matches[1]); it != files_.end()) answer = it->second;
      }
      response.status = answer.status;
      if (!answer.location.empty()) response.set_header("Location", answer.location);
      if (answer.dripBytesPerSecond > 0) {
        drip(response, answer);
      } else if (answer.dropMidBody) {
        response.set_content_provider(answer.body.size(), "application/octet-stream",
                                      [body = answer.body](size_t offset, size_t, httplib::DataSink& sink) {
                                        if (offset > 0) return false;
                                        sink.write(body.data(), body.size() / 2);
                                        return true;
                                      });
      } else {
        response.set_content(answer.body, "application/octet-stream");
      }
    });
    // One request per connection: no idle keep-alive connection holds stop() up.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() is only heard by a server that is already running.
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~ContentServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      changed_.notify_all();
    }
    server_.stop();
    thread_.join();
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  void serve(const std::string& path, int status, std::string body = {}) { serve(path, Answer{status, std::move(body)}); }
  void serve(const std::string& path, Answer answer) {
    std::lock_guard lock(mutex_);
    files_[path] = std::move(answer);
  }
  /// The request for `path` waits, once it arrives, until release().
  void hold(const std::string& path) {
    std::lock_guard lock(mutex_);
    held_ = path;
  }
  bool isHolding() {
    std::lock_guard lock(mutex_);
    return holding_;
  }
  void release() {
    std::lock_guard lock(mutex_);
    held_.clear();
    changed_.notify_all();
  }
  std::vector<std::string> requests() {
    std::lock_guard lock(mutex_);
    return log_;
  }

 private:
  void drip(httplib::Response& response, const Answer& answer) {
    const auto pause = std::chrono::microseconds(10'000'000 / answer.dripBytesPerSecond);
    response.set_chunked_content_provider(
        "application/octet-stream", [this, body = answer.body, pause](size_t offset, httplib::DataSink& sink) {
          if (offset >= body.size() || stopping()) {
            sink.done();
            return true;
          }
          std::this_thread::sleep_for(pause);
          sink.write(body.data() + offset, std::min<size_t>(10, body.size() - offset));
          return true;
        });
  }
  bool stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Answer> files_;
  std::vector<std::string> log_;
  std::string held_;
  bool holding_ = false;
  bool stopping_ = false;
};

}  // namespace quibo::testing
