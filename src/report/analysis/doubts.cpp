// SPDX-License-Identifier: MIT
#include "doubts.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "median.hpp"

namespace oildrop::report {

namespace {

// How far `quotient` lies from the nearest whole number.
double off_whole(double quotient) { return std::fabs(quotient - std::round(quotient)); }

// Whether `charge` gives a count that the measurement decides, at the
// least error a drop timed by hand has.
bool decided(double charge) {
  const double quotient = charge / elementary_charge;
  const double count = std::round(quotient);
  return count >= 1.0 && count * least_charge_error <= undecidable_beyond &&
         off_whole(quotient) <= between_counts_beyond;
}

// Whether the charges of `rows` (not excluded, positive and finite) are
// decided, more than half of them, once each drop is measured again as
// `remeasured` gives it.
template <typename Remeasure>
bool decided_as(const std::vector<row>& rows, const line_ranges& excluded,
                const apparatus& constants, Remeasure remeasured) {
  std::size_t charges = 0;
  std::size_t decided_charges = 0;
  for (const row& each : rows) {
    const double charge = each.result.electric_charge;
    if (!std::isfinite(charge) || charge <= 0.0 || contains(excluded, each.drop.line)) {
      continue;
    }
    ++charges;
    const measurement again = remeasured(each.drop);
    if (decided(compute_charge(again.voltage, again.time, constants.charge_constant,
                               constants.correction_coefficient)
                    .electric_charge)) {
      ++decided_charges;
    }
  }
  return decided_charges * 2 > charges;
}

// The cause that a unit slip gives, where one shows.
doubt_cause unit_slip_shown(const std::vector<row>& rows, const line_ranges& excluded,
                            const apparatus& constants) {
  if (decided_as(rows, excluded, constants, [](measurement drop) {
        drop.voltage *= unit_slip;
        return drop;
      })) {
    return doubt_cause::voltage_in_kilovolts;
  }
  if (decided_as(rows, excluded, constants, [](measurement drop) {
        drop.time /= unit_slip;
        return drop;
      })) {
    return doubt_cause::time_in_milliseconds;
  }
  return doubt_cause::none;
}

}  // namespace

std::vector<doubtful_row> doubtful_rows(const std::vector<row>& rows, const line_ranges& excluded,
                                        double correction_coefficient) {
  // Room for every drop at once, so that the vectors never move: the room
  // reserved and never filled is never touched, and takes no pages.
  std::vector<double> electrons;
  electrons.reserve(rows.size());
  for (const row& each : rows) {
    if (is_counted(each, excluded)) {
      electrons.push_back(each.result.electron);
    }
  }
  std::vector<doubtful_row> doubtful;
  if (electrons.empty()) {
    return doubtful;
  }
  // A drop is at most two kinds of doubtful: a count that cannot be
  // decided is never between two counts.
  doubtful.reserve(2 * electrons.size());
  const double middle = median(electrons);
  std::transform(electrons.begin(), electrons.end(), electrons.begin(),
                 [middle](double electron) { return std::fabs(electron - middle); });
  // Fewer drops than a handful can agree more closely than any timing
  // does, by chance: a deviation below the scatter that the timing error
  // alone gives would make ordinary drops outliers.
  const double mad = std::max(median(std::move(electrons)), least_deviation * middle);
  for (const row& each : rows) {
    if (!is_counted(each, excluded)) {
      continue;
    }
    const std::optional<double> own = relative_charge_error(each.drop, correction_coefficient);
    const bool from_timings = own.value_or(0.0) > least_charge_error;
    const double relative = from_timings ? *own : least_charge_error;
    const double spread = static_cast<double>(each.result.number) * relative;
    if (spread > undecidable_beyond) {
      doubtful.push_back(
          {each.drop.line, doubtful_row::kind::undecidable_count, spread, from_timings});
    }
    const double distance = std::fabs(each.result.electron - middle) / mad;
    if (distance > outlier_mads) {
      doubtful.push_back({each.drop.line, doubtful_row::kind::outlier, distance});
    }
    // A count that cannot be decided is doubtful already, wherever its
    // quotient falls.
    const double quotient = each.result.electric_charge / elementary_charge;
    if (spread <= undecidable_beyond && off_whole(quotient) > between_counts_beyond) {
      doubtful.push_back({each.drop.line, doubtful_row::kind::between_counts, quotient});
    }
  }
  return doubtful;
}

result_guard guard_result(const std::vector<row>& rows, const std::vector<doubtful_row>& doubtful,
                          const line_ranges& excluded, const apparatus& constants) {
  result_guard guard;
  std::vector<double> quotients;
  for (const row& each : rows) {
    const double charge = each.result.electric_charge;
    if (std::isfinite(charge) && charge > 0.0 && !contains(excluded, each.drop.line)) {
      quotients.push_back(charge / elementary_charge);
    }
    if (is_counted(each, excluded)) {
      ++guard.counted;
    }
  }
  if (!quotients.empty()) {
    guard.median_quotient = median(std::move(quotients));
  }
  // The doubts of a row stand together, so a drop is one where the line
  // changes.
  std::size_t between = 0;
  std::size_t undecidable = 0;
  for (std::size_t i = 0; i < doubtful.size(); ++i) {
    const doubtful_row& doubt = doubtful[i];
    if (i == 0 || doubtful[i - 1].line != doubt.line) {
      ++guard.doubtful_drops;
    }
    between += doubt.why == doubtful_row::kind::between_counts ? 1U : 0U;
    undecidable += doubt.why == doubtful_row::kind::undecidable_count ? 1U : 0U;
  }
  guard.withheld = guard.doubtful_drops * 2 > guard.counted;
  if (guard.counted == 0 || guard.withheld) {
    guard.cause = unit_slip_shown(rows, excluded, constants);
  }
  if (!guard.withheld || guard.cause != doubt_cause::none) {
    return guard;
  }
  if (between * 2 > guard.doubtful_drops) {
    guard.cause = doubt_cause::apparatus_constants;
  } else if (undecidable * 2 > guard.doubtful_drops) {
    guard.cause = doubt_cause::counts_too_large;
  } else {
    guard.cause = doubt_cause::unclear;
  }
  return guard;
}

}  // namespace oildrop::report
