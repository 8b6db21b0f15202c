#include "platform/io/internal/transfer_watch.h"

#include <gtest/gtest.h>

#include <functional>

namespace quibo {
namespace {

using namespace std::chrono_literals;
using Failure = HttpRequest::Failure;

// 100 B/s over 1 s, 2 s deadline; the transfer is looked at every 100 ms, and `bytesAt(ms)` says how
// many bytes have arrived in all by then. Returns when and why the watch ended it.
struct Ending {
  long ms = -1;
  std::optional<Failure> failure;
};
Ending watch(const std::function<std::size_t(long)>& bytesAt) {
  HttpLimits limits;
  limits.lowSpeedBytesPerSecond = 100;
  limits.lowSpeedTime = 1s;
  limits.deadline = 2000ms;
  const TransferWatch::Clock::time_point start{};
  TransferWatch w(limits, start);
  for (long ms = 100; ms <= 5000; ms += 100)
    if (auto failure = w.check(start + std::chrono::milliseconds(ms), bytesAt(ms))) return {ms, failure};
  return {};
}

TEST(TransferWatch, EndsAStallAfterOneSlowWindowAndADripAtTheDeadline) {
  struct Case {
    const char* name;
    std::function<std::size_t(long)> bytesAt;
    long endsAtMs;
    Failure failure;
  };
  const Case cases[] = {
      {"nothing ever arrives", [](long) { return 0u; }, 1000, Failure::Stall},
      {"90 B/s, just below", [](long ms) { return static_cast<std::size_t>(ms * 90 / 1000); }, 1000, Failure::Stall},
      {"150 B/s, above", [](long ms) { return static_cast<std::size_t>(ms * 150 / 1000); }, 2000, Failure::Deadline},
      // A burst then silence: slow once the burst has left the window.
      {"burst, then silence", [](long) { return 500u; }, 1100, Failure::Stall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ending ending = watch(c.bytesAt);
    EXPECT_EQ(ending.ms, c.endsAtMs);
    EXPECT_EQ(ending.failure, c.failure);
  }
}

}  // namespace
}  // namespace quibo
