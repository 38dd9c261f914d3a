// SPDX-License-Identifier: MIT
// Feeds arbitrary pairs of doubles to compute_charge and checks the count
// and electron by properties, not by the code's own expression. With q the
// quotient of the charge by the elementary charge, and one rounding of
// q + 0.5 allowed for:
// - a positive q in range gives the whole number within one half of q, an
//   exact half going up: q - 1/2 < n <= q + 1/2;
// - a negative q in range gives q + 1/2 cut toward zero: n is never
//   positive, and |q + 1/2| - 1 < |n| <= |q + 1/2|;
// - a q that is not finite, or whose count would not fit 32 bits, gives 0;
// electron is always the IEEE quotient of the charge by the count. The
// sanitizers catch any undefined conversion on the way.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "bits.hpp"
#include "oildrop/charge.hpp"

namespace {

using oildrop::test::same_bits;

[[noreturn]] void fail(const char* what, double voltage, double time,
                       const oildrop::charge_result& result) {
  (void)std::fprintf(
      stderr, "%s for voltage %a, time %a: electric_charge %a, number %d, electron %a\n", what,
      voltage, time, result.electric_charge, static_cast<int>(result.number), result.electron);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  double voltage = 0.0;
  double time = 0.0;
  if (size != sizeof voltage + sizeof time) {
    return -1;  // not a pair; keep it out of the corpus
  }
  std::memcpy(&voltage, data, sizeof voltage);
  std::memcpy(&time, data + sizeof voltage, sizeof time);

  const oildrop::charge_result result = oildrop::compute_charge(voltage, time);

  const double q = result.electric_charge / oildrop::elementary_charge;
  const auto n = static_cast<double>(result.number);
  // The sum q + 0.5 is rounded once; `slack` covers that rounding.
  const double sum = q + 0.5;
  const double slack = std::fabs(std::nextafter(sum, 0.0) - sum) + std::fabs(q) * 0x1p-52;
  // The count fits 32 bits while -2^31 - 1 < q + 1/2 < 2^31. Near those
  // bounds either a count at the edge or 0 is right.
  const bool in_range = q > -2147483649.25 && q < 2147483647.25;
  const bool near_edge = !in_range && q > -2147483650.0 && q < 2147483648.0;
  bool right = true;
  if (!in_range && !near_edge) {
    right = n == 0.0;  // not finite, or far out of range
  } else if (near_edge) {
    right = n == 0.0 || std::fabs(n) >= 2147483647.0;
  } else if (q >= 0.0) {
    right = q - 0.5 - slack < n && n <= q + 0.5 + slack;
  } else {
    // q + 1/2 cut toward zero: no farther from zero than it, less than one
    // nearer, and never positive.
    right = n <= 0.0 && std::fabs(n) <= std::fabs(sum) + slack &&
            std::fabs(sum) - std::fabs(n) < 1.0 + slack;
  }
  if (!right) {
    fail("count breaks the rounding rule", voltage, time, result);
  }
  if (!same_bits(result.electric_charge / static_cast<double>(result.number), result.electron)) {
    fail("electron is not the charge divided by the count", voltage, time, result);
  }
  return 0;
}
