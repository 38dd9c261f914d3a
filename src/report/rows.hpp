// SPDX-License-Identifier: MIT
// Each measurement of a session with what the computation gives for it: the
// table that every writer of the report starts from.

#ifndef OILDROP_REPORT_ROWS_HPP
#define OILDROP_REPORT_ROWS_HPP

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

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_ROWS_HPP
