#pragma once

#include <algorithm>
#include <cmath>

namespace quibo {

/// How long to wait before attempt `failures` + 1 after `failures` failures in a row: `base` doubled
/// for each failure up to `cap`, then spread by jitter over its upper half (`random01` in [0, 1)), so
/// that many clients meeting one outage do not all come back at once.
inline double retryDelay(int failures, double base, double cap, double random01) {
  const double full = std::min(cap, base * std::pow(2.0, std::clamp(failures, 0, 30)));
  return full * (0.5 + 0.5 * std::clamp(random01, 0.0, 1.0));
}

}  // namespace quibo
