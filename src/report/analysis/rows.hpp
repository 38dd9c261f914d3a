// SPDX-License-Identifier: MIT
// Each measurement of a session with what the computation gives for it: the
// table that every writer of the report starts from.

#ifndef OILDROP_REPORT_ROWS_HPP
#define OILDROP_REPORT_ROWS_HPP

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "apparatus.hpp"
#include "measurements.hpp"
#include "oildrop/charge.hpp"

namespace oildrop::report {

// A measurement with what compute_charge gives for it.
struct row {
  measurement drop;
  charge_result result;
};

// Returns the rows of `measurements`, in their order, computed with the
// constants of `constants` (compute_charge's own unless given).
[[nodiscard]] std::vector<row> compute_rows(const std::vector<measurement>& measurements,
                                            const apparatus& constants = {});

// A session read and computed: its rows, or the first fault found in
// reading it, `error` and `error_line` as read_result (measurements.hpp)
// has them.
struct row_table {
  std::vector<row> rows;         // empty on a fault
  std::vector<own_results> own;  // read_result's, naming the rows by their index
  std::string error;
  std::size_t error_line = 0;
  std::vector<read_note> notes;  // the lines left out, as read_result has them
};

// Reads `input` with read_measurements (by the roles `columns`, if any)
// and returns compute_rows of its
// measurements with `constants`. The measurements are freed once the rows
// are made: at most a row (64 bytes) and a measurement's room in a vector
// grown by doubling (40 to 80 bytes) a drop at once.
[[nodiscard]] row_table read_rows(std::istream& input, const apparatus& constants = {},
                                  const std::vector<column>& columns = {});

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_ROWS_HPP
