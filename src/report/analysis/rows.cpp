// SPDX-License-Identifier: MIT
#include "rows.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace oildrop::report {

// The result holds one row for each measurement in the same order, so an index into the
// measurements is also an index into the rows, as the indices in row_table::own require.
std::vector<row> compute_rows(const std::vector<measurement>& measurements,
                              const apparatus& constants) {
  std::vector<row> rows;
  rows.reserve(measurements.size());
  std::transform(measurements.begin(), measurements.end(), std::back_inserter(rows),
                 [&constants](const measurement& drop) {
                   return row{drop,
                              compute_charge(drop.voltage, drop.time, constants.charge_constant,
                                             constants.correction_coefficient)};
                 });
  return rows;
}

row_table read_rows(std::istream& input, const apparatus& constants,
                    const std::vector<column>& columns) {
  read_result session = read_measurements(input, columns);
  // The values stand in the order of row_table's fields. compute_rows only reads the measurements,
  // and they are freed with session on return.
  return {compute_rows(session.measurements, constants), std::move(session.own),
          std::move(session.error), session.error_line, std::move(session.notes)};
}

}  // namespace oildrop::report
