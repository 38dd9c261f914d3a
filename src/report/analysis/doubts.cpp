// SPDX-License-Identifier: MIT
#include "doubts.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "median.hpp"

namespace oildrop::report {

std::vector<doubtful_row> doubtful_rows(const std::vector<row>& rows, const line_ranges& excluded,
                                        double correction_coefficient) {
  std::vector<double> electrons;
  for (const row& each : rows) {
    if (is_counted(each, excluded)) {
      electrons.push_back(each.result.electron);
    }
  }
  std::vector<doubtful_row> doubtful;
  if (electrons.empty()) {
    return doubtful;
  }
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
    const bool from_timings = own.value_or(0.0) > 0.0;
    const double relative = from_timings ? *own : charge_error_from_timing;
    const double spread = static_cast<double>(each.result.number) * relative;
    if (spread > undecidable_beyond) {
      doubtful.push_back(
          {each.drop.line, doubtful_row::kind::undecidable_count, spread, from_timings});
    }
    const double distance = std::fabs(each.result.electron - middle) / mad;
    if (distance > outlier_mads) {
      doubtful.push_back({each.drop.line, doubtful_row::kind::outlier, distance});
    }
  }
  return doubtful;
}

}  // namespace oildrop::report
