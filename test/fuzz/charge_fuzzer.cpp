// SPDX-License-Identifier: MIT
// Feeds arbitrary pairs of doubles to compute_charge and checks the count
// and electron against their rule: the quotient by the elementary charge
// plus one half, truncated, where that is a 32-bit integer, and 0 elsewhere;
// electron always the IEEE quotient of the charge by the count. The
// sanitizers catch any undefined conversion on the way.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "oildrop/charge.hpp"

namespace {

std::uint64_t bits(double value) {
  std::uint64_t representation = 0;
  std::memcpy(&representation, &value, sizeof value);
  return representation;
}

// Equal to the bit, or both NaN.
bool same_double(double expected, double actual) {
  return (std::isnan(expected) && std::isnan(actual)) || bits(expected) == bits(actual);
}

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

  const double whole = std::trunc(result.electric_charge / oildrop::elementary_charge + 0.5);
  const bool fits = whole >= std::numeric_limits<std::int32_t>::min() &&
                    whole <= std::numeric_limits<std::int32_t>::max();
  const double expected_number = fits ? whole : 0.0;
  if (static_cast<double>(result.number) != expected_number) {
    fail("count breaks the rounding rule", voltage, time, result);
  }
  if (!same_double(result.electric_charge / static_cast<double>(result.number), result.electron)) {
    fail("electron is not the charge divided by the count", voltage, time, result);
  }
  return 0;
}
