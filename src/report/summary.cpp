// SPDX-License-Identifier: MIT
#include "summary.hpp"

#include <cmath>

namespace oildrop::report {

namespace {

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
  summary figures;
  figures.read = rows.size();
  double electron_sum = 0.0;
  double nq_sum = 0.0;
  double nn_sum = 0.0;
  for (const row& each : rows) {
    if (each.result.number >= 1) {
      const auto n = static_cast<double>(each.result.number);
      ++figures.counted;
      electron_sum += each.result.electron;
      nq_sum += n * each.result.electric_charge;
      nn_sum += n * n;
    } else {
      figures.left_out.push_back({each.drop.line, reason_for(each.result)});
    }
  }
  if (figures.counted == 0) {
    return figures;
  }
  const auto count = static_cast<double>(figures.counted);
  const double mean = electron_sum / count;
  const double fitted = nq_sum / nn_sum;
  figures.mean_electron = mean;
  figures.fitted_charge = fitted;
  figures.mean_deviation_percent = percent_from_elementary_charge(mean);
  figures.fit_deviation_percent = percent_from_elementary_charge(fitted);
  if (figures.counted < 2) {
    return figures;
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
  figures.standard_deviation = deviation;
  figures.standard_error_of_mean = deviation / std::sqrt(count);
  figures.fitted_charge_error = std::sqrt(residual_squares / (count - 1.0)) / std::sqrt(nn_sum);
  return figures;
}

}  // namespace oildrop::report
