// SPDX-License-Identifier: MIT
#include "summary.hpp"

#include <cmath>

namespace oildrop::report {

namespace {

// For a row whose count is not at least 1.
left_out_reason reason_for(const charge_result& result) {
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

double percent_from_elementary_charge(double charge) {
  return (charge - elementary_charge) / elementary_charge * 100.0;
}

}  // namespace

summary summarize(const std::vector<row>& rows) {
  summary statistics;
  statistics.read = rows.size();
  double electron_sum = 0.0;
  double nq_sum = 0.0;
  double nn_sum = 0.0;
  for (const row& each : rows) {
    if (each.result.number >= 1) {
      const auto n = static_cast<double>(each.result.number);
      ++statistics.counted;
      electron_sum += each.result.electron;
      nq_sum += n * each.result.electric_charge;
      nn_sum += n * n;
    } else {
      statistics.left_out.push_back({each.drop.line, reason_for(each.result)});
    }
  }
  if (statistics.counted == 0) {
    return statistics;
  }
  const auto count = static_cast<double>(statistics.counted);
  const double mean = electron_sum / count;
  const double fitted = nq_sum / nn_sum;
  statistics.mean_electron = mean;
  statistics.fitted_charge = fitted;
  statistics.mean_deviation_percent = percent_from_elementary_charge(mean);
  statistics.fit_deviation_percent = percent_from_elementary_charge(fitted);
  if (statistics.counted < 2) {
    return statistics;
  }
  double squares = 0.0;
  double residual_squares = 0.0;
  for (const row& each : rows) {
    if (each.result.number >= 1) {
      const double spread = each.result.electron - mean;
      const double residual =
          each.result.electric_charge - fitted * static_cast<double>(each.result.number);
      squares += spread * spread;
      residual_squares += residual * residual;
    }
  }
  const double deviation = std::sqrt(squares / (count - 1.0));
  statistics.standard_deviation = deviation;
  statistics.standard_error_of_mean = deviation / std::sqrt(count);
  statistics.fitted_charge_error = std::sqrt(residual_squares / (count - 1.0)) / std::sqrt(nn_sum);
  return statistics;
}

}  // namespace oildrop::report
