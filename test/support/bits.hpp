// SPDX-License-Identifier: MIT
// Doubles compared to the bit, for the tests and the fuzzers.

#ifndef OILDROP_TEST_BITS_HPP
#define OILDROP_TEST_BITS_HPP

#include <cmath>
#include <cstdint>
#include <cstring>

namespace oildrop::test {

// The IEEE representation of `value`.
inline std::uint64_t bits(double value) {
  std::uint64_t representation = 0;
  std::memcpy(&representation, &value, sizeof value);
  return representation;
}

// Equal to the bit (so 0.0 and -0.0 differ), or both NaN: a NaN's sign and
// payload are the processor's.
inline bool same_bits(double expected, double actual) {
  return (std::isnan(expected) && std::isnan(actual)) || bits(expected) == bits(actual);
}

}  // namespace oildrop::test

#endif  // OILDROP_TEST_BITS_HPP
