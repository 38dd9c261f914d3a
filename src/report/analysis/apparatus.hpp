// SPDX-License-Identifier: MIT
// The constants of the formula for one apparatus and one oil, which the
// rows are computed with and the drop's charge error takes, and a constant
// read as a student gives it.

#ifndef OILDROP_REPORT_APPARATUS_HPP
#define OILDROP_REPORT_APPARATUS_HPP

#include <optional>
#include <string_view>

#include "oildrop/charge.hpp"

namespace oildrop::report {

// The two constants of the formula (charge.hpp), compute_charge's own
// unless given.
struct apparatus {
  double charge_constant = oildrop::charge_constant;
  double correction_coefficient = oildrop::correction_coefficient;
};

// `text` read as a constant of the formula, as the command line and the
// page take one: the whole text a decimal number, positive and finite,
// read without any locale, with one '+' before it or none ("+2",
// "+6.6e-15"). None for anything else: "", "-2", "0", "inf", "nan",
// "+-2", "++2", "+inf", white space or trailing text, one too large.
[[nodiscard]] std::optional<double> read_constant(std::string_view text);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_APPARATUS_HPP
