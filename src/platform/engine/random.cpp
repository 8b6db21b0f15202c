#include "platform/engine/random.h"

namespace quibo {

int Random::range(int minInclusive, int maxExclusive) {
  ++draws_;
  if (!scripted_.empty()) {
    const int value = scripted_.front();
    scripted_.pop_front();
    return value;
  }
  if (maxExclusive <= minInclusive) return minInclusive;
  // Our own mapping rather than std::uniform_int_distribution, whose output differs between
  // standard libraries: a seed must replay the same run everywhere.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t draw;
  do {
    draw = generator_();
  } while (draw >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

void Random::seed(std::uint64_t value) {
  generator_.seed(value);
  draws_ = 0;
}

void Random::script(std::initializer_list<int> values) {
  scripted_.insert(scripted_.end(), values.begin(), values.end());
}

void Random::clearScript() { scripted_.clear(); }

}  // namespace quibo
