// SPDX-License-Identifier: MIT
#include "summary.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// A double's bits, turned so that they order as the doubles do (for all
// but NaN, and with -0 just below +0): a negative one's bits are all
// flipped, a positive one's sign bit.
std::uint64_t ordered_bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const std::uint64_t sign = std::uint64_t{1} << 63U;
  return bits ^ ((std::uint64_t{0} - (bits >> 63U)) | sign);
}

double from_ordered_bits(std::uint64_t ordered) {
  const std::uint64_t sign = std::uint64_t{1} << 63U;
  const std::uint64_t bits = ordered ^ (((ordered >> 63U) - 1U) | sign);
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

constexpr unsigned digit_bits = 16;
using digit_counts = std::vector<std::size_t>;

// How many of the counted rows' values have each value of the 16 bits at
// `shift` of their ordered bits, among those whose bits above match
// `prefix`'s.
template <typename Value>
void count_digits(const std::vector<row>& rows, const line_ranges& excluded, const Value& value_of,
                  std::uint64_t prefix, unsigned shift, digit_counts& counts) {
  std::fill(counts.begin(), counts.end(), 0);
  for (const row& each : rows) {
    if (!is_counted(each, excluded)) {
      continue;
    }
    const std::uint64_t bits = ordered_bits(value_of(each));
    // Two shifts, as one of 64 bits would be undefined.
    if (((bits ^ prefix) >> shift >> digit_bits) == 0) {
      ++counts[(bits >> shift) & ((1U << digit_bits) - 1U)];
    }
  }
}

// The value at `rank` (from 0) of value_of(row) over the counted rows in
// ascending order, of which there must be more than `rank`; no value may
// be NaN.
// Selected 16 bits at a time, a pass over the rows each, rather than from
// a copy of the values, which would take 8 bytes a drop.
template <typename Value>
double value_at_rank(const std::vector<row>& rows, const line_ranges& excluded,
                     const Value& value_of, std::size_t rank) {
  digit_counts counts(std::size_t{1} << digit_bits);
  std::uint64_t prefix = 0;
  std::size_t below = 0;
  for (unsigned shift = 64; shift > 0;) {
    shift -= digit_bits;
    count_digits(rows, excluded, value_of, prefix, shift, counts);
    std::size_t digit = 0;
    while (below + counts[digit] <= rank) {
      below += counts[digit];
      ++digit;
    }
    prefix |= static_cast<std::uint64_t>(digit) << shift;
  }
  return from_ordered_bits(prefix);
}

// The median of value_of(row) over the `counted` rows that is_counted
// takes, which must be at least 1: the middle one, or halfway between
// the two middle ones.
template <typename Value>
double median_of(const std::vector<row>& rows, const line_ranges& excluded, const Value& value_of,
                 std::size_t counted) {
  const std::size_t middle = counted / 2;
  const double upper = value_at_rank(rows, excluded, value_of, middle);
  if (counted % 2 == 1) {
    return upper;
  }
  const double lower = value_at_rank(rows, excluded, value_of, middle - 1);
  return lower + (upper - lower) / 2.0;
}

// Calls `emit` with each doubt about the counted rows, in their order,
// given the median of their electrons and its MAD.
template <typename Emit>
void for_each_doubt(const std::vector<row>& rows, const line_ranges& excluded, double median,
                    double mad, double correction_coefficient, const Emit& emit) {
  for (const row& each : rows) {
    if (!is_counted(each, excluded)) {
      continue;
    }
    const std::optional<double> own = relative_charge_error(each.drop, correction_coefficient);
    const bool from_timings = own.value_or(0.0) > 0.0;
    const double relative = from_timings ? *own : charge_error_from_timing;
    const double spread = static_cast<double>(each.result.number) * relative;
    if (spread > undecidable_beyond) {
      emit({each.drop.line, doubtful_row::kind::undecidable_count, spread, from_timings});
    }
    const double distance = std::fabs(each.result.electron - median) / mad;
    if (distance > outlier_mads) {
      emit({each.drop.line, doubtful_row::kind::outlier, distance});
    }
  }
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
  const auto counted = static_cast<std::size_t>(
      std::count_if(rows.begin(), rows.end(),
                    [&excluded](const row& each) { return is_counted(each, excluded); }));
  double median = 0.0;
  double mad = 0.0;
  if (counted > 0) {
    median = median_of(
        rows, excluded, [](const row& each) { return each.result.electron; }, counted);
    const double deviations = median_of(
        rows, excluded,
        [median](const row& each) { return std::fabs(each.result.electron - median); }, counted);
    // Fewer drops than a handful can agree more closely than any timing
    // does, by chance: a deviation below the scatter that the timing error
    // alone gives would make ordinary drops outliers.
    mad = std::max(deviations, least_deviation * median);
  }
  // Counted before they are kept, so that the list takes just what it
  // needs (32 bytes a doubt): grown by doubling, it could take twice that.
  std::size_t doubts = 0;
  for_each_doubt(rows, excluded, median, mad, correction_coefficient,
                 [&doubts](const doubtful_row& /*doubt*/) { ++doubts; });
  std::vector<doubtful_row> doubtful;
  doubtful.reserve(doubts);
  for_each_doubt(rows, excluded, median, mad, correction_coefficient,
                 [&doubtful](const doubtful_row& doubt) { doubtful.push_back(doubt); });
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
