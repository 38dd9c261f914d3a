// SPDX-License-Identifier: MIT
// The elementary charge from a whole session of drops, with its
// uncertainty: what a lab report takes from the table.

#ifndef OILDROP_REPORT_SUMMARY_HPP
#define OILDROP_REPORT_SUMMARY_HPP

#include <cstddef>
#include <optional>
#include <vector>

#include "oildrop/charge.hpp"
#include "rows.hpp"

namespace oildrop::report {

// Why a row, whose count is not at least 1, does not count towards the
// elementary charge. A finite charge that is not negative has a count of 0
// either below half an elementary charge, where it rounds to 0, or beyond
// what a 32-bit count holds; in between its count is at least 1, so one
// elementary charge tells the two apart.
enum class left_out_reason {
  not_finite,      // the charge is infinite or not a number
  negative,        // the charge is negative
  count_of_zero,   // a charge below one elementary charge, so below half of one
  count_too_large  // a charge of more elementary charges than a 32-bit count holds
};

struct left_out_row {
  std::size_t line;
  left_out_reason reason;
};

// The statistics of a session. A row is counted when its `number` is at
// least 1; N is how many are. Every statistic is a double in coulombs but
// the deviations, which are in percent; a statistic that needs more rows
// than there are is empty.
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
[[nodiscard]] summary summarize(const std::vector<row>& rows);

// A counted row whose result deserves a second look before it is trusted.
struct doubtful_row {
  std::size_t line;
  enum class kind {
    undecidable_count,  // n x dq/q above 1/2: the count might be n - 1 or n + 1
    outlier             // electron beyond outlier_mads MADs from the median
  } why;
  double measure;  // n x dq/q, or the distance in MADs
};

// The relative error of a charge from a fall time good to 1 %: q goes as
// [t (1 + 0.0253 sqrt t)]^-1.5, so dq/q = 1.5 (1 + c/2 / (1 + c)) dt/t with
// c = 0.0253 sqrt t, which is 1.5 % and a little more (1.58 % at 20 s).
// Its leading 1.5 % is taken for every drop.
inline constexpr double charge_error_from_timing = 0.015;
// A count n is decided when n x dq/q is at most 1/2: the charge is then
// nearer n elementary charges than n - 1 or n + 1. So counts from 34 on
// (34 x 1.5 % = 0.51) are not.
inline constexpr double undecidable_beyond = 0.5;
// How many median absolute deviations from the median of `electron` make
// a drop an outlier.
inline constexpr double outlier_mads = 3.5;

// The counted rows of `rows` that are doubtful, in input order, a row that
// is both once for each: a count too large to be decided by the
// measurement (n x charge_error_from_timing > undecidable_beyond), and an
// electron more than outlier_mads median absolute deviations from the
// median of the counted rows' (none when that deviation is 0, as with
// fewer than three distinct values it may be).
[[nodiscard]] std::vector<doubtful_row> doubtful_rows(const std::vector<row>& rows);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_SUMMARY_HPP
