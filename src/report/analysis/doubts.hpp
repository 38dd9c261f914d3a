// SPDX-License-Identifier: MIT
// The counted drops whose results deserve a second look before they are
// trusted: a count the measurement cannot decide, an electron far out.

#ifndef OILDROP_REPORT_DOUBTS_HPP
#define OILDROP_REPORT_DOUBTS_HPP

#include <cstddef>
#include <vector>

#include "charge_error.hpp"
#include "counted.hpp"
#include "oildrop/charge.hpp"
#include "rows.hpp"

namespace oildrop::report {

// A counted row whose result deserves a second look before it is trusted.
struct doubtful_row {
  std::size_t line;
  enum class kind {
    undecidable_count,  // n x dq/q above 1/2: the count might be n - 1 or n + 1
    outlier             // electron beyond outlier_mads MADs from the median
  } why;
  double measure;  // n x dq/q, or the distance in MADs (at least least_deviation)
  // For undecidable_count: whether dq/q is the drop's own, from the spread
  // of its timings, rather than charge_error_from_timing.
  bool from_timings = false;
};

// A count n is decided when n x dq/q is at most 1/2: the charge is then
// nearer n elementary charges than n - 1 or n + 1. So counts from 34 on
// (34 x 1.5 % = 0.51) are not.
inline constexpr double undecidable_beyond = 0.5;
// How many median absolute deviations from the median of `electron` make
// a drop an outlier.
inline constexpr double outlier_mads = 3.5;
// The least median absolute deviation taken, relative to the median: that
// of the scatter a timing good to 1 % gives (charge_error_from_timing,
// 0.6745 of it for a normal scatter), so that a drop is never an outlier
// within 3.5 % of the median.
inline constexpr double least_deviation = 0.6745 * charge_error_from_timing;

// The counted rows of `rows` (is_counted, with the lines of `excluded`, as
// merged() gives them, left out) that are doubtful, in input order, a row
// that is both once for each:
// a count too large to be decided by the measurement
// (n x dq/q > undecidable_beyond, with dq/q the drop's
// relative_charge_error under `correction_coefficient` where that is above
// 0, else charge_error_from_timing: identical timings show the stopwatch's
// resolution, not a time without error), and an electron more than
// outlier_mads median absolute deviations from the median (median.hpp) of
// the counted rows', the deviation taken as at least least_deviation of the
// median. Empty where no row is counted.
[[nodiscard]] std::vector<doubtful_row> doubtful_rows(
    const std::vector<row>& rows, const line_ranges& excluded = {},
    double correction_coefficient = oildrop::correction_coefficient);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_DOUBTS_HPP
