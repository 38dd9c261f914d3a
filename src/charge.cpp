// SPDX-License-Identifier: MIT
#include "oildrop/charge.hpp"

#include <cfloat>
#include <cmath>
#include <cstdint>

// Every operation below is rounded to double on its own; a compiler allowed
// to reassociate or to fuse multiply-adds, or arithmetic that keeps excess
// precision (the x87 unit; on 32-bit x86 build with -msse2 -mfpmath=sse),
// would give other bits.
#if defined(__FAST_MATH__)
#error "oildrop must not be built with -ffast-math: its results depend on the order of operations"
#endif
#if FLT_EVAL_METHOD != 0
#error "oildrop needs double arithmetic without excess precision"
#endif

namespace oildrop {

namespace {

// The power to which the corrected time is raised.
constexpr double corrected_time_exponent = 1.5;

// Added to the quotient before the fraction is discarded.
constexpr double rounding_offset = 0.5;

// x truncated toward zero, or 0 where that is not a 32-bit integer (NaN, an
// infinity, or out of range), since converting such a double is undefined.
// Truncation fits exactly when -2^31 - 1 < x < 2^31, and both bounds are
// exact doubles.
std::int32_t truncated_count(double x) {
  if (x > -2147483649.0 && x < 2147483648.0) {
    return static_cast<std::int32_t>(x);
  }
  return 0;
}

}  // namespace

charge_result compute_charge(double voltage, double time) {
  return compute_charge(voltage, time, charge_constant, correction_coefficient);
}

charge_result compute_charge(double voltage, double time, double apparatus_charge_constant,
                             double apparatus_correction_coefficient) {
  const double scaled_reciprocal_voltage = (1.0 / voltage) * apparatus_charge_constant;
  const double root_time = std::sqrt(time);
  const double corrected_time = (root_time * apparatus_correction_coefficient + 1.0) * time;
  const double power = std::pow(corrected_time, corrected_time_exponent);
  const double electric_charge = (1.0 / power) * scaled_reciprocal_voltage;
  const std::int32_t number =
      truncated_count(electric_charge / elementary_charge + rounding_offset);
  const double electron = electric_charge / static_cast<double>(number);
  return {electric_charge, number, electron};
}

}  // namespace oildrop
