// SPDX-License-Identifier: MIT
// A result rounded to its uncertainty, and a share of a percent rounded to
// two digits, as a lab report gives them: in decimal, on the shortest
// digits that read back to each double.

#ifndef OILDROP_TEXT_ROUNDING_HPP
#define OILDROP_TEXT_ROUNDING_HPP

#include <optional>
#include <string>

namespace oildrop::text {

// A result and its uncertainty as a lab report gives them, in decimal.
struct rounded_result {
  std::string value;
  std::string uncertainty;
};

// `value` and `uncertainty` in units of 10^`unit_exponent`, rounded so:
// the uncertainty to two significant digits when its first digit is 1 or
// 2 and to one otherwise, the value to the same decimal place. Rounding
// works on the shortest decimal digits that read back to the double (those
// --csv writes), never on a product with a power of ten, and is half to
// even on them, the lab's rule (1.25 -> 1.2, 1.35 -> 1.4). Where rounding
// carries into a new first digit, the rule holds for the rounded
// uncertainty: 0.0996 -> 0.10, 2.96 -> 3. An uncertainty of 0 leaves the
// value with six significant digits and gives "0". Empty when either is not
// finite or the uncertainty is negative. `unit_exponent` lies within
// +-1000, so that no exponent overflows; the texts are as long as the
// places between the value's first digit and the uncertainty's last.
[[nodiscard]] std::optional<rounded_result> round_to_uncertainty(double value, double uncertainty,
                                                                 int unit_exponent);

// The power of ten of the first digit of `value` (positive and finite), in
// whose units a result is written: floor(log10(value)), so 1e-19 -> -19,
// 9.9e-20 -> -20, 1 -> 0, 0.1 -> -1, 1e19 -> 19. log10 is rounded first: a
// value a few units in the last place below a power of ten counts as that
// power (the double just below 1e-19 -> -19), but for those just below 1,
// whose log10 is still negative (-> -1).
[[nodiscard]] int first_digit_exponent(double value);

// A finite, positive `value` with two significant digits in plain decimal,
// rounded half to even on its shortest digits at the place of its second
// digit: 1.2996 -> "1.3", 0.0125 -> "0.012", 1234 -> "1200", and where that
// carries, 9.96 -> "10.0".
[[nodiscard]] std::string two_significant_digits(double value);

}  // namespace oildrop::text

#endif  // OILDROP_TEXT_ROUNDING_HPP
