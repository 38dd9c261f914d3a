// SPDX-License-Identifier: MIT
#include "summary.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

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

// Neumaier's compensated sum: the low-order part that each addition
// rounds away is kept apart and added back at the end, so that the sum of
// many terms is as good as if it had been rounded once, whatever their
// order and sizes. Terms must be finite; an infinite term makes the
// correction, and so the total, not a number.
class compensated_sum {
 public:
  void add(double term) {
    const double rounded = sum_ + term;
    // Whichever operand is larger in magnitude survives the addition whole;
    // what the smaller loses is recovered exactly.
    if (std::fabs(sum_) >= std::fabs(term)) {
      correction_ += (sum_ - rounded) + term;
    } else {
      correction_ += (term - rounded) + sum_;
    }
    sum_ = rounded;
  }
  [[nodiscard]] double total() const { return sum_ + correction_; }

 private:
  double sum_ = 0.0;
  double correction_ = 0.0;
};

// The median of `values`, which must not be empty; reorders them.
double median_of(std::vector<double>& values) {
  const std::size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                   values.end());
  const double upper = values[middle];
  if (values.size() % 2 == 1) {
    return upper;
  }
  const double lower =
      *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
  return lower + (upper - lower) / 2.0;
}

}  // namespace

bool is_counted(const row& each, const line_ranges& excluded) {
  return each.result.number >= 1 && !contains(excluded, each.drop.line);
}

bool contains(const line_ranges& ranges, std::size_t line) {
  return std::any_of(ranges.begin(), ranges.end(), [line](const line_range& range) {
    return range.first <= line && line <= range.last;
  });
}

std::optional<double> relative_charge_error(const measurement& drop,
                                            double correction_coefficient) {
  const bool timed_again = drop.timings >= 2;
  const bool usable =
      std::isfinite(drop.time) && drop.time > 0.0 && std::isfinite(drop.time_deviation);
  if (!timed_again || !usable) {
    return std::nullopt;
  }
  const double error_of_mean_time =
      drop.time_deviation / std::sqrt(static_cast<double>(drop.timings));
  const double correction = correction_coefficient * std::sqrt(drop.time);
  return 1.5 * (1.0 + correction / 2.0 / (1.0 + correction)) * (error_of_mean_time / drop.time);
}

std::vector<doubtful_row> doubtful_rows(const std::vector<row>& rows, const line_ranges& excluded,
                                        double correction_coefficient) {
  std::vector<double> electrons;
  electrons.reserve(rows.size());
  for (const row& each : rows) {
    if (is_counted(each, excluded)) {
      electrons.push_back(each.result.electron);
    }
  }
  double median = 0.0;
  double mad = 0.0;
  if (!electrons.empty()) {
    median = median_of(electrons);
    std::transform(electrons.begin(), electrons.end(), electrons.begin(),
                   [median](double each) { return std::fabs(each - median); });
    // Fewer drops than a handful can agree more closely than any timing
    // does, by chance: a deviation below the scatter that the timing error
    // alone gives would make ordinary drops outliers.
    mad = std::max(median_of(electrons), least_deviation * median);
  }
  std::vector<doubtful_row> doubtful;
  for (const row& each : rows) {
    if (!is_counted(each, excluded)) {
      continue;
    }
    const std::optional<double> own = relative_charge_error(each.drop, correction_coefficient);
    const bool from_timings = own.value_or(0.0) > 0.0;
    const double relative = from_timings ? *own : charge_error_from_timing;
    const double spread = static_cast<double>(each.result.number) * relative;
    if (spread > undecidable_beyond) {
      doubtful.push_back(
          {each.drop.line, doubtful_row::kind::undecidable_count, spread, from_timings});
    }
    const double distance = std::fabs(each.result.electron - median) / mad;
    if (distance > outlier_mads) {
      doubtful.push_back({each.drop.line, doubtful_row::kind::outlier, distance});
    }
  }
  return doubtful;
}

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
  if (statistics.counted == 0) {
    return statistics;
  }
  const auto count = static_cast<double>(statistics.counted);
  const double mean = shift + shifted_electrons.total() / count;
  const double squares_of_n = nn_sum.total();
  const double fitted = nq_sum.total() / squares_of_n;
  statistics.mean_electron = mean;
  statistics.fitted_charge = fitted;
  statistics.mean_deviation_percent = percent_from_elementary_charge(mean);
  statistics.fit_deviation_percent = percent_from_elementary_charge(fitted);
  if (statistics.counted < 2) {
    return statistics;
  }
  compensated_sum squares;
  compensated_sum residual_squares;
  for (const row& each : rows) {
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
  statistics.fitted_charge_error =
      std::sqrt(residual_squares.total() / (count - 1.0)) / std::sqrt(squares_of_n);
  return statistics;
}

}  // namespace oildrop::report
