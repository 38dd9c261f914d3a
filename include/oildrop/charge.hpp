// SPDX-License-Identifier: MIT
// The charge of one oil drop from its balancing voltage and fall time.
//
// This is the calculator's arithmetic on its own, free of any console, so
// that other programs (and the tests) can use it without the dialogue.

#ifndef OILDROP_CHARGE_HPP
#define OILDROP_CHARGE_HPP

#include <cstdint>

namespace oildrop {

// The apparatus and fluid constants of the balancing-method formula, folded
// into two numbers calibrated for volts, seconds and coulombs.
inline constexpr double charge_constant = 6.636e-15;
inline constexpr double correction_coefficient = 0.0253;

// The reference charge by which a drop's charge is counted, in coulombs.
inline constexpr double elementary_charge = 1.602e-19;

// The results for one drop.
struct charge_result {
  double electric_charge;  // the drop's charge, in coulombs
  std::int32_t number;     // electric_charge as a whole number of elementary charges
  double electron;         // electric_charge / number, in coulombs
};

// Returns the charge of a drop that hangs still at `voltage` volts and falls
// the fixed distance in `time` seconds:
//
//   electric_charge = charge_constant
//       / (voltage * [time * (1 + correction_coefficient * sqrt(time))]^1.5)
//
// evaluated in double precision in one fixed order (each reciprocal formed
// before it is scaled, the power taken with std::pow, no multiply-add
// fused), so the result is the same to the bit on every build with a given
// C library. Across C libraries the last bit of std::pow, and so of the
// charge, may differ for a few inputs.
//
// `number` is x = electric_charge / elementary_charge + 0.5 (one rounding)
// with its fraction cut off toward zero. For a positive charge that is the
// quotient rounded half up, except where the sum itself rounds up: a
// quotient of 0.49999999999999994 gives 1. For a negative charge the cut
// is still toward zero, so -1.97 elementary charges (x = -1.47) give -1,
// and -0.7 give 0. `electron` is electric_charge divided by that count.
//
// Any pair of doubles is accepted and nothing is reported:
// - a charge below half an elementary charge gives number 0, and electron is
//   then the IEEE quotient by zero (infinity, or NaN for a zero charge);
// - a negative voltage gives a negative charge, counted by the same rule
//   (-1.97 elementary charges gives -1, and a positive electron);
// - zero voltage or zero time gives an infinite charge, a negative time or a
//   NaN input gives NaN; such values pass through unchanged;
// - where the count is not finite or does not fit 32 bits (more than about
//   2^31 elementary charges) number is 0 as well, with electron the IEEE
//   quotient by zero.
[[nodiscard]] charge_result compute_charge(double voltage, double time);

// The same computation for another apparatus or oil, whose two constants
// take the places of charge_constant and correction_coefficient: the
// formula, its order of operations and the count are as above, and with
// charge_constant and correction_coefficient it gives the bits of
// compute_charge(voltage, time). The constants are not checked.
[[nodiscard]] charge_result compute_charge(double voltage, double time,
                                           double apparatus_charge_constant,
                                           double apparatus_correction_coefficient);

}  // namespace oildrop

#endif  // OILDROP_CHARGE_HPP
