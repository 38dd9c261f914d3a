// SPDX-License-Identifier: MIT
// The student's own results set beside the report's: a count, a charge or a
// charge per count that the table gives otherwise than the formula does,
// with what most likely made the difference.

#ifndef OILDROP_REPORT_OWN_CHECK_HPP
#define OILDROP_REPORT_OWN_CHECK_HPP

#include <cstddef>
#include <vector>

#include "apparatus.hpp"
#include "measurements.hpp"
#include "rows.hpp"

namespace oildrop::report {

// How far a charge or a charge per count of the student's may lie from the
// report's, relative to the report's, before it is a difference: more than
// the rounding of three or four written digits, less than any other cause.
inline constexpr double own_tolerance = 0.005;

// What most likely made a difference. The JSON writes each enumerator's
// name; none is ever renamed.
enum class own_cause {
  // Every charge of the student's is the report's times one factor: another
  // charge constant, own_difference::charge_constant.
  charge_constant,
  // The student's value is the report's times about 10^19 or 10^-19: a
  // value in C written without its 10^-19, or one in 10^-19 C taken as C.
  missing_exponent,
  // Anything else: a slip in the formula or in working it out.
  formula
};

// One of the student's values that differs from the report's.
struct own_difference {
  std::size_t line;  // the row's line
  enum class quantity { count, charge, per_count } what;
  double own;       // the student's value (C for a charge)
  double computed;  // the report's
  own_cause cause;
  // For charge_constant: the charge constant with which the formula gives
  // the student's charges; the report's own otherwise.
  double charge_constant;
};

// A ratio own / computed within a factor of this of 10^19 or 10^-19 is a
// missing exponent.
inline constexpr double exponent_slip = 3.0;

// The differences between `own` (in the order of their drops, each naming
// its row of `rows` by `measurement`) and `rows`, computed with
// `constants`, in the order of `own` and, on one line, count, charge, per
// count. A count differs when it is not the row's `number`; a charge or a
// charge per count when it differs from the row's electric_charge or
// electron by more than own_tolerance of that. A value that is NaN, or
// whose counterpart is not finite, is not compared. The cause of a charge
// or a charge per count is missing_exponent where own / computed lies
// within a factor exponent_slip of 10^19 or 10^-19; else charge_constant
// where every such value of the session given with a finite counterpart
// differs, and the ratios own / computed of all of them lie within
// 2 x own_tolerance of each other (their smallest); else formula. A count,
// and a charge per count that is not missing_exponent, takes
// charge_constant where the charge on its line does, else
// formula. An entry naming no row of `rows` is passed over.
[[nodiscard]] std::vector<own_difference> check_own_results(const std::vector<row>& rows,
                                                            const std::vector<own_results>& own,
                                                            const apparatus& constants = {});

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_OWN_CHECK_HPP
