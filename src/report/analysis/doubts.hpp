// SPDX-License-Identifier: MIT
// The counted drops whose results deserve a second look before they are
// trusted: a count the measurement cannot decide, a charge between two
// counts, an electron far out; and whether so many are doubtful that the
// session's result would mislead, with the likely cause.

#ifndef OILDROP_REPORT_DOUBTS_HPP
#define OILDROP_REPORT_DOUBTS_HPP

#include <cstddef>
#include <limits>
#include <vector>

#include "apparatus.hpp"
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
    outlier,            // electron beyond outlier_mads MADs from the median
    between_counts      // q / elementary_charge beyond between_counts_beyond of a whole number
  } why;
  // n x dq/q, the distance in MADs (at least least_deviation), or
  // q / elementary_charge.
  double measure;
  // For undecidable_count: whether dq/q is the drop's own, from the spread
  // of its timings, rather than the floor least_charge_error.
  bool from_timings = false;
};

// A count n is decided when n x dq/q is at most 1/2: the charge is then
// nearer n elementary charges than n - 1 or n + 1. So counts from 34 on
// (34 x 1.5 % = 0.51) are never decided.
inline constexpr double undecidable_beyond = 0.5;
// The least dq/q of a drop timed by hand, however closely its timings
// agree: starting and stopping a stopwatch as the drop crosses two lines
// seen through the microscope is good to about 1 % of the fall time at
// best, and a few timings that agree more closely show that the hand was
// steady, not that the crossings were seen better.
inline constexpr double least_charge_error = charge_error_from_timing;
// A quotient q / elementary_charge more than this from every whole number
// lies between two counts: neither is the drop's.
inline constexpr double between_counts_beyond = 0.3;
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
// that is more than one thing once for each, in the order of `kind`:
// a count too large to be decided by the measurement
// (n x dq/q > undecidable_beyond, with dq/q the drop's
// relative_charge_error under `correction_coefficient` where that is above
// least_charge_error, else least_charge_error), an electron more than
// outlier_mads median absolute deviations from the median (median.hpp) of
// the counted rows', the deviation taken as at least least_deviation of the
// median, and, for a count that is decided, a quotient
// q / elementary_charge more than between_counts_beyond from the nearest
// whole number. Empty where no row is counted.
[[nodiscard]] std::vector<doubtful_row> doubtful_rows(
    const std::vector<row>& rows, const line_ranges& excluded = {},
    double correction_coefficient = oildrop::correction_coefficient);

// Why most counted drops are doubtful, as the charges show it. The JSON
// writes each enumerator's name; none is ever renamed.
enum class doubt_cause {
  none,                  // no result is withheld, and no unit slip shows
  voltage_in_kilovolts,  // with the voltages times unit_slip the counts are decided
  time_in_milliseconds,  // with the times over unit_slip they are
  apparatus_constants,   // most doubtful drops lie between two counts
  counts_too_large,      // most doubtful drops have a count too large to be decided
  unclear                // none of these shows
};

// A column typed in thousands of its unit: kV for V, ms for s.
inline constexpr double unit_slip = 1000.0;

// Whether the session's result can be given, and if not why not.
struct result_guard {
  // More than half of the counted drops are doubtful: no result line.
  bool withheld = false;
  std::size_t doubtful_drops = 0;  // counted drops with at least one doubt
  std::size_t counted = 0;
  doubt_cause cause = doubt_cause::none;
  // The median of q / elementary_charge over the rows whose charge is
  // positive and finite and whose line is not excluded; NaN without one.
  double median_quotient = std::numeric_limits<double>::quiet_NaN();
};

// The guard of `rows` (in input order, computed with `constants`), whose
// doubtful rows are `doubtful` (as doubtful_rows gives them) and whose
// lines of `excluded` (as merged() gives them) are left out. Where more
// than half of the counted rows are doubtful, `withheld` is set and the
// cause is the first of these that the charges show: more than half of
// the rows with a positive finite charge (not excluded) give a decided
// count (at least 1, n x least_charge_error at most undecidable_beyond,
// within between_counts_beyond of a whole number) with their voltage
// times unit_slip, or with their time over unit_slip; more than half of
// the doubtful drops lie between two counts; more than half have a count
// that cannot be decided; else unclear. Where no row is counted, the
// cause is that of a unit slip where one shows, else none.
[[nodiscard]] result_guard guard_result(const std::vector<row>& rows,
                                        const std::vector<doubtful_row>& doubtful,
                                        const line_ranges& excluded = {},
                                        const apparatus& constants = {});

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_DOUBTS_HPP
