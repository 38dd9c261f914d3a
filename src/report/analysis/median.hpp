// SPDX-License-Identifier: MIT
// The median that the whole analysis takes: of the electrons and their
// deviations for the doubts, and of the quantum's counts.

#ifndef OILDROP_REPORT_MEDIAN_HPP
#define OILDROP_REPORT_MEDIAN_HPP

#include <algorithm>
#include <cstddef>
#include <vector>

namespace oildrop::report {

// The median of `values`, of which there must be at least one and none NaN:
// the middle one in ascending order, or for an even count the two middle
// ones, lower and upper, as lower + (upper - lower) / 2 in doubles, which
// neither overflows nor leaves [lower, upper] (for integers below 2^52 it
// is exactly (lower + upper) / 2). -0 and +0 compare equal, so either may
// stand for the other. Takes its own copy, which it reorders: a caller that
// needs the values no more moves them in.
template <typename Value>
[[nodiscard]] double median(std::vector<Value> values) {
  const std::size_t count = values.size();
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(count / 2);
  std::nth_element(values.begin(), middle, values.end());
  const auto upper = static_cast<double>(*middle);
  if (count % 2 == 1) {
    return upper;
  }
  // nth_element leaves the lower half before the middle, in some order.
  const auto lower = static_cast<double>(*std::max_element(values.begin(), middle));
  return lower + (upper - lower) / 2.0;
}

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_MEDIAN_HPP
