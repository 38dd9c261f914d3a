// SPDX-License-Identifier: MIT
// Each measurement of a session with what the computation gives for it: the
// table that every writer of the report starts from.

#ifndef OILDROP_REPORT_ROWS_HPP
#define OILDROP_REPORT_ROWS_HPP

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "measurements.hpp"
#include "oildrop/charge.hpp"

namespace oildrop::report {

// A measurement with what compute_charge gives for it.
struct row {
  measurement drop;
  charge_result result;
};

// The two constants of the formula, for the apparatus and the oil.
struct apparatus {
  double charge_constant = oildrop::charge_constant;
  double correction_coefficient = oildrop::correction_coefficient;
};

// Returns the rows of `measurements`, in their order, computed with the
// constants of `constants` (compute_charge's own unless given).
[[nodiscard]] std::vector<row> compute_rows(const std::vector<measurement>& measurements,
                                            const apparatus& constants = {});

// A session read and computed: its rows, or the first fault found in
// reading it, `error` and `error_line` as read_result (measurements.hpp)
// has them.
struct row_table {
  std::vector<row> rows;  // empty on a fault
  std::string error;
  std::size_t error_line = 0;
};

// Reads `input` as read_measurements does and returns the rows that
// compute_rows gives for its measurements with `constants`, holding each
// drop once at any time: while reading, its measurement, in blocks that
// are freed as the rows of their measurements are made, and at the end its
// row, in a vector of just the size needed. So the memory that the
// session takes never grows past a row (64 bytes) a drop and a block, where
// a vector of measurements, grown by doubling, and the rows computed from
// it would take up to twice as much.
[[nodiscard]] row_table read_rows(std::istream& input, const apparatus& constants = {});

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_ROWS_HPP
