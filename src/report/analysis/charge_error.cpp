// SPDX-License-Identifier: MIT
#include "charge_error.hpp"

#include <cmath>

namespace oildrop::report {

std::optional<double> relative_charge_error(const measurement& drop,
                                            double correction_coefficient) {
  const bool timed_again = drop.timings >= 2;
  const bool usable =
      std::isfinite(drop.time) && drop.time > 0.0 && std::isfinite(drop.time_deviation);
  // Asking for two timings also keeps a count of zero out of the division below.
  if (!timed_again || !usable) {
    return std::nullopt;
  }
  const double error_of_mean_time =
      drop.time_deviation / std::sqrt(static_cast<double>(drop.timings));
  const double correction = correction_coefficient * std::sqrt(drop.time);
  // For 4 timings of mean 20 s and deviation 0.4 s, with coefficient 0.0253: the mean's error is
  // 0.2 s, correction about 0.113, and the result 1.576 x 0.01, about 0.0158.
  return 1.5 * (1.0 + correction / 2.0 / (1.0 + correction)) * (error_of_mean_time / drop.time);
}

}  // namespace oildrop::report
