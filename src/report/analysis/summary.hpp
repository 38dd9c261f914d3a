// SPDX-License-Identifier: MIT
// The elementary charge from a whole session of drops, with its
// uncertainty: what a lab report takes from the table.

#ifndef OILDROP_REPORT_SUMMARY_HPP
#define OILDROP_REPORT_SUMMARY_HPP

#include <cstddef>
#include <optional>
#include <vector>

#include "counted.hpp"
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

// The statistics of a session. A row is counted as is_counted (counted.hpp)
// has it; N is how many are. Every statistic is a double in coulombs but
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

// Every sum is a compensated_sum (compensated_sum.hpp), as good as one
// rounded once whatever N: its terms are finite and none is -0, so it is
// the plain Neumaier sum. The mean is taken as the first counted value
// plus the mean difference from it, and the spread about that mean in a
// second pass, so that identical rows give that value and a spread of
// exactly 0. A row whose `drop.line` lies in `excluded` (ranges as
// merged() gives them) is left out with the reason excluded; one that
// would be left out anyway keeps its own reason.
[[nodiscard]] summary summarize(const std::vector<row>& rows, const line_ranges& excluded = {});

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_SUMMARY_HPP
