/*
 * Judges a transfer from its running byte total: too long overall, or too slow lately. The
 * constructor turns the limits into a deadline and a minimum byte count per window, and seeds a
 * zero-byte sample at the start. Each check() adds a sample, drops those the window no longer
 * needs and compares the growth with that minimum, so times and totals must not go down between
 * calls.
 */
#include "platform/io/internal/transfer_watch.h"

#include <algorithm>

namespace quibo {

TransferWatch::TransferWatch(const HttpLimits& limits, Clock::time_point start)
    : start_(start),
      deadline_(start + limits.deadline),
      window_(std::chrono::seconds(std::max<std::chrono::seconds::rep>(1, limits.lowSpeedTime.count()))),
      minimumBytesPerWindow_(static_cast<double>(limits.lowSpeedBytesPerSecond) *
                             std::chrono::duration<double>(window_).count()) {
  samples_.push_back({start, 0});
}

std::optional<HttpRequest::Failure> TransferWatch::check(Clock::time_point now, std::size_t totalBytes) {
  if (now >= deadline_) return HttpRequest::Failure::Deadline;
  samples_.push_back({now, totalBytes});
  const Clock::time_point windowStart = now - window_;
  // Keep the newest sample at or before the window's start: the count the window is measured from.
  while (samples_.size() > 1 && samples_[1].at <= windowStart) samples_.pop_front();
  if (now - start_ < window_) return std::nullopt;  // not one whole window yet
  const double arrived = static_cast<double>(totalBytes - samples_.front().bytes);
  // With 100 bytes per second over 10 seconds the minimum is 1000: 999 new bytes stall, 1000 pass.
  if (arrived < minimumBytesPerWindow_) return HttpRequest::Failure::Stall;
  return std::nullopt;
}

const char* TransferWatch::describe(HttpRequest::Failure failure) {
  switch (failure) {
    case HttpRequest::Failure::Deadline: return "deadline passed";
    case HttpRequest::Failure::Stall: return "transfer stalled";
    case HttpRequest::Failure::SizeCap: return "body exceeds the size cap";
    case HttpRequest::Failure::Refused: return "address refused";
    case HttpRequest::Failure::Connection: return "connection failed";
    case HttpRequest::Failure::None: break;
  }
  return "";
}

}  // namespace quibo
