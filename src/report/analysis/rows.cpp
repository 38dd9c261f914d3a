// SPDX-License-Identifier: MIT
#include "rows.hpp"

#include <utility>

namespace oildrop::report {

std::vector<row> compute_rows(const std::vector<measurement>& measurements,
                              const apparatus& constants) {
  std::vector<row> rows;
  rows.reserve(measurements.size());
  for (const measurement& drop : measurements) {
    rows.push_back({drop, compute_charge(drop.voltage, drop.time, constants.charge_constant,
                                         constants.correction_coefficient)});
  }
  return rows;
}

row_table read_rows(std::istream& input, const apparatus& constants) {
  read_result session = read_measurements(input);
  return {compute_rows(session.measurements, constants), std::move(session.error),
          session.error_line};
}

}  // namespace oildrop::report
