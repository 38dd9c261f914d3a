// SPDX-License-Identifier: MIT
// How well a drop's charge is known from its timing: what decides whether
// its count can be trusted.

#ifndef OILDROP_REPORT_CHARGE_ERROR_HPP
#define OILDROP_REPORT_CHARGE_ERROR_HPP

#include <optional>

#include "measurements.hpp"

namespace oildrop::report {

// The relative error of a charge from a fall time good to 1 %: q goes as
// [t (1 + 0.0253 sqrt t)]^-1.5, so dq/q = 1.5 (1 + c/2 / (1 + c)) dt/t with
// c = 0.0253 sqrt t, which is 1.5 % and a little more (1.58 % at 20 s).
// Its leading 1.5 % is taken for a drop timed once.
inline constexpr double charge_error_from_timing = 0.015;

// The relative uncertainty dq/q of the charge of `drop` that follows, to
// first order, from the spread of its timings: the standard error of its
// mean time, dt = time_deviation / sqrt(timings), as
// dq/q = 1.5 (1 + (c/2) / (1 + c)) dt/t with c = correction_coefficient
// x sqrt(t). Empty for a drop timed once, whose spread is unknown, and
// where the time is not finite and positive or the spread not finite,
// where the first order tells nothing. Identical timings give 0.
[[nodiscard]] std::optional<double> relative_charge_error(const measurement& drop,
                                                          double correction_coefficient);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_CHARGE_ERROR_HPP
