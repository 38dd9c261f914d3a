// SPDX-License-Identifier: MIT
#include "rows.hpp"

#include <algorithm>

namespace oildrop::report {

// Runs compute_charge once per measurement, so that row i belongs to measurement i and an empty
// session gives no rows.
std::vector<row> compute_rows(const std::vector<measurement>& measurements,
                              const apparatus& constants) {
  // Sized in full beforehand, since std::transform assigns to existing elements and would write
  // past the end of an empty vector.
  std::vector<row> rows(measurements.size());
  std::transform(measurements.begin(), measurements.end(), rows.begin(),
                 [&](const measurement& drop) -> row {
                   return {drop, compute_charge(drop.voltage, drop.time, constants.charge_constant,
                                                constants.correction_coefficient)};
                 });
  return rows;
}

}  // namespace oildrop::report
