// SPDX-License-Identifier: MIT
#include "summary.hpp"

#include <cmath>
#include <cstddef>
#include <vector>

#include "compensated_sum.hpp"

namespace oildrop::report {

namespace {

// For a row whose count is not at least 1.
left_out_reason reason_for(const charge_result& result) {
  // This test comes first because NaN compares false with everything: it would otherwise fall
  // through to count_too_large, and minus infinity would pass for negative.
  if (!std::isfinite(result.electric_charge)) {
    return left_out_reason::not_finite;
  }
  if (result.electric_charge < 0.0) {
    return left_out_reason::negative;
  }
  if (result.electric_charge < elementary_charge) {
    return left_out_reason::count_of_zero;
  }
  return left_out_reason::count_too_large;
}

// The sign is kept: 1.01 elementary charges give about 1, and 0.99 about -1.
double percent_from_elementary_charge(double charge) {
  return (charge - elementary_charge) / elementary_charge * 100.0;
}

}  // namespace

summary summarize(const std::vector<row>& rows, const line_ranges& excluded) {
  summary statistics;
  statistics.read = rows.size();
  // The per-drop values lie within a factor of two of one another, so each
  // difference from the first is exact (Sterbenz), and identical rows sum
  // to exactly 0 and give a mean equal to their value.
  double shift = 0.0;
  compensated_sum shifted_electrons;
  compensated_sum nq_sum;
  compensated_sum nn_sum;
  for (const row& each : rows) {
    if (is_counted(each, excluded)) {
      const auto n = static_cast<double>(each.result.number);
      // The shift comes from the first counted row, as rows before it may be left out, so this
      // must run before the increment.
      if (statistics.counted == 0) {
        shift = each.result.electron;
      }
      ++statistics.counted;
      shifted_electrons.add(each.result.electron - shift);
      nq_sum.add(n * each.result.electric_charge);
      nn_sum.add(n * n);
    } else if (each.result.number >= 1) {
      statistics.left_out.push_back({each.drop.line, left_out_reason::excluded});
    } else {
      statistics.left_out.push_back({each.drop.line, reason_for(each.result)});
    }
  }
  // Returning here avoids a division by zero; the statistics stay empty, but read and left_out are
  // filled.
  if (statistics.counted == 0) {
    return statistics;
  }
  const auto count = static_cast<double>(statistics.counted);
  const double mean = shift + shifted_electrons.total() / count;
  const double squares_of_n = nn_sum.total();
  // Charges 1.1 and 2.0 with counts 1 and 2 give (1.1 + 4.0) / (1 + 4) = 1.02.
  const double fitted = nq_sum.total() / squares_of_n;
  statistics.mean_electron = mean;
  statistics.fitted_charge = fitted;
  statistics.mean_deviation_percent = percent_from_elementary_charge(mean);
  statistics.fit_deviation_percent = percent_from_elementary_charge(fitted);
  // With one row, count - 1 is 0 and no spread exists; the mean and the fit are still returned.
  if (statistics.counted < 2) {
    return statistics;
  }
  compensated_sum squares;
  compensated_sum residual_squares;
  for (const row& each : rows) {
    // The test must match the first pass, or the squares would not belong to count.
    if (is_counted(each, excluded)) {
      const double spread = each.result.electron - mean;
      const double residual =
          each.result.electric_charge - fitted * static_cast<double>(each.result.number);
      squares.add(spread * spread);
      residual_squares.add(residual * residual);
    }
  }
  const double deviation = std::sqrt(squares.total() / (count - 1.0));
  statistics.standard_deviation = deviation;
  statistics.standard_error_of_mean = deviation / std::sqrt(count);
  // In the example above the residuals are 0.08 and -0.04, so the error is sqrt(0.008 / 1) /
  // sqrt(5) = 0.04.
  statistics.fitted_charge_error =
      std::sqrt(residual_squares.total() / (count - 1.0)) / std::sqrt(squares_of_n);
  return statistics;
}

}  // namespace oildrop::report
