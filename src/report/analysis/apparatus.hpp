// SPDX-License-Identifier: MIT
// The constants of the formula for one apparatus and one oil, which the
// rows are computed with and the drop's charge error takes.

#ifndef OILDROP_REPORT_APPARATUS_HPP
#define OILDROP_REPORT_APPARATUS_HPP

#include "oildrop/charge.hpp"

namespace oildrop::report {

// The two constants of the formula (charge.hpp), compute_charge's own
// unless given.
struct apparatus {
  double charge_constant = oildrop::charge_constant;
  double correction_coefficient = oildrop::correction_coefficient;
};

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_APPARATUS_HPP
