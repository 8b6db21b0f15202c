#pragma once

#include <cstdint>
#include <deque>
#include <random>

namespace quibo {

/// The random generator of the game (the platform context holds the one in use). Draws are uniform
/// integers in [min, max).
/// Tests can dictate the next draws with script(): each scripted value is returned as it is
/// (it is not bounded), which lets a test reach any branch of the caller.
class Random {
 public:
  /// A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);

  void seed(std::uint64_t value);

  /// Queues values that the next draws return in order, before the generator is used again.
  void script(std::initializer_list<int> values);
  void clearScript();
  bool hasScriptedDraws() const { return !scripted_.empty(); }
  /// Draws taken since the last seed: where the generator stands.
  std::uint64_t draws() const { return draws_; }

 private:
  std::mt19937_64 generator_{0x5eed};
  std::deque<int> scripted_;
  std::uint64_t draws_ = 0;
};

}  // namespace quibo
