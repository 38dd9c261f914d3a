// SPDX-License-Identifier: MIT
// The elementary charge from a whole session of drops, with its
// uncertainty: what a lab report takes from the table.

#ifndef OILDROP_REPORT_SUMMARY_HPP
#define OILDROP_REPORT_SUMMARY_HPP

#include <cstddef>
#include <optional>
#include <vector>

#include "measurements.hpp"
#include "oildrop/charge.hpp"
#include "rows.hpp"

namespace oildrop::report {

// Why a row, whose count is not at least 1, does not count towards the
// elementary charge. A finite charge that is not negative has a count of 0
// either below half an elementary charge, where it rounds to 0, or beyond
// what a 32-bit count holds; in between its count is at least 1, so one
// elementary charge tells the two apart.
enum class left_out_reason {
  not_finite,       // the charge is infinite or not a number
  negative,         // the charge is negative
  count_of_zero,    // a charge below one elementary charge, so below half of one
  count_too_large,  // a charge of more elementary charges than a 32-bit count holds
  excluded          // a line that the user chose to leave out (--exclude)
};

struct left_out_row {
  std::size_t line;
  left_out_reason reason;
};

// Lines of a session chosen by their numbers, as --exclude takes them: each
// range holds the lines from `first` to `last`, both included, and
// first <= last; a single line is a range of one.
struct line_range {
  std::size_t first;
  std::size_t last;
};
using line_ranges = std::vector<line_range>;

// Whether `line` lies in one of `ranges`.
[[nodiscard]] bool contains(const line_ranges& ranges, std::size_t line);

// Whether `each` counts towards the elementary charge: its count is at
// least 1 and its line is not in `excluded`.
[[nodiscard]] bool is_counted(const row& each, const line_ranges& excluded);

// The statistics of a session. A row is counted when its `number` is at
// least 1 and its line is not excluded; N is how many are. Every statistic is a double in coulombs
// but the deviations, which are in percent; a statistic that needs more rows than there are is
// empty.
struct summary {
  std::size_t read = 0;  // rows in all
  std::size_t counted = 0;
  std::vector<left_out_row> left_out;  // in input order
  // The mean of `electron` over the counted rows (N >= 1), its sample
  // standard deviation s (with N - 1; N >= 2) and the standard error of the
  // mean, s / sqrt(N) (N >= 2).
  std::optional<double> mean_electron;
  std::optional<double> standard_deviation;
  std::optional<double> standard_error_of_mean;
  // The least-squares fit of charge = number * e through the origin,
  // e_fit = sum(n q) / sum(n^2) (N >= 1), and its standard error
  // sqrt(sum((q - e_fit n)^2) / (N - 1)) / sqrt(sum(n^2)) (N >= 2).
  std::optional<double> fitted_charge;
  std::optional<double> fitted_charge_error;
  // (statistic - elementary_charge) / elementary_charge * 100, for the mean and
  // for e_fit (N >= 1).
  std::optional<double> mean_deviation_percent;
  std::optional<double> fit_deviation_percent;
};

// Every sum is compensated (Neumaier), so that it is as good as one rounded
// once whatever N; the mean is taken as the first counted value plus the
// mean difference from it, and the spread about that mean in a second
// pass, so that identical rows give that value and a spread of exactly 0.
// A row whose `drop.line` lies in `excluded` is left out with the reason
// excluded; one that would be left out anyway keeps its own reason.
[[nodiscard]] summary summarize(const std::vector<row>& rows, const line_ranges& excluded = {});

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

// The relative error of a charge from a fall time good to 1 %: q goes as
// [t (1 + 0.0253 sqrt t)]^-1.5, so dq/q = 1.5 (1 + c/2 / (1 + c)) dt/t with
// c = 0.0253 sqrt t, which is 1.5 % and a little more (1.58 % at 20 s).
// Its leading 1.5 % is taken for a drop timed once.
inline constexpr double charge_error_from_timing = 0.015;

// The relative uncertainty dq/q of the charge of `drop` that follows, to
// first order, from the spread of its timings: the standard error of its
// mean time, dt = time_deviation / sqrt(timings), as
// dq/q = 1.5 (1 + (c/2) / (1 + c)) dt/t with c = correction_coefficient
// x sqrt(t). Empty for a drop timed once, whose spread is unknown, and
// where the time is not finite and positive or the spread not finite,
// where the first order tells nothing. Identical timings give 0.
[[nodiscard]] std::optional<double> relative_charge_error(const measurement& drop,
                                                          double correction_coefficient);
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

// The counted rows of `rows` (as summarize counts them, with the lines of
// `excluded` left out) that are doubtful, in input order, a row that is
// both once for each: a count too large to be decided by the measurement
// (n x dq/q > undecidable_beyond, with dq/q the drop's
// relative_charge_error under `correction_coefficient` where that is above
// 0, else charge_error_from_timing: identical timings show the stopwatch's
// resolution, not a time without error), and an electron more than
// outlier_mads median absolute deviations from the median of the counted
// rows', the deviation taken as at least least_deviation of the median.
[[nodiscard]] std::vector<doubtful_row> doubtful_rows(
    const std::vector<row>& rows, const line_ranges& excluded = {},
    double correction_coefficient = oildrop::correction_coefficient);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_SUMMARY_HPP
