#pragma once

#include <optional>
#include <utility>

namespace quibo {

/// A service call that completes later. The service completes it on the main thread (in its
/// update); the caller holds it as `shared_ptr<const ServiceCall>` and polls it, so a caller that
/// goes away early leaves nothing dangling.
class ServiceCall {
 public:
  virtual ~ServiceCall() = default;
  bool isDone() const { return done_; }
  /// 0 on success, otherwise the service's error code. Meaningful once done.
  int errorCode() const { return errorCode_; }
  bool succeeded() const { return done_ && errorCode_ == 0; }

  /// For the service: completes the call once; later calls change nothing.
  void complete(int errorCode = 0) {
    if (done_) return;
    errorCode_ = errorCode;
    done_ = true;
  }

 private:
  bool done_ = false;
  int errorCode_ = 0;
};

/// A call whose success carries a value.
template <typename T>
class ValueCall : public ServiceCall {
 public:
  /// The value; present only after a successful completion.
  const std::optional<T>& value() const { return value_; }
  void completeWith(T value) {
    if (isDone()) return;
    value_ = std::move(value);
    complete(0);
  }

 private:
  std::optional<T> value_;
};

/// Error code of a call that the service refused (not signed in, used review information, ...).
inline constexpr int kServiceCallRefused = 1;

}  // namespace quibo
