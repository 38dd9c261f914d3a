// SPDX-License-Identifier: MIT
// The simulated sessions that the estimate from the charges alone is tried
// on, for its suites and its benchmark alike.

#ifndef OILDROP_TEST_SIMULATED_CHARGES_HPP
#define OILDROP_TEST_SIMULATED_CHARGES_HPP

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "oildrop/charge.hpp"

namespace oildrop::test {

// The charges of `drops` drops: std::mt19937(seed), each raw 32-bit output
// x taken as u = (x + 0.5) / 2^32; per drop u0, u1, u2 in that order, the
// count n = lowest + floor(u0 (highest - lowest + 1)), z = sqrt(-2 ln u1)
// cos(2 pi u2) and q = n e0 (1 + noise z), e0 the elementary charge.
inline std::vector<double> simulated_charges(std::uint32_t seed, int drops, int lowest, int highest,
                                             double noise) {
  constexpr double pi = 3.141592653589793;
  std::mt19937 generator(seed);
  const auto uniform = [&generator] {
    return (static_cast<double>(generator()) + 0.5) / 4294967296.0;
  };
  std::vector<double> charges;
  for (int i = 0; i < drops; ++i) {
    const double u0 = uniform();
    const double u1 = uniform();
    const double u2 = uniform();
    const double n = lowest + std::floor(u0 * (highest - lowest + 1));
    const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * pi * u2);
    charges.push_back(n * elementary_charge * (1.0 + noise * z));
  }
  return charges;
}

}  // namespace oildrop::test

#endif  // OILDROP_TEST_SIMULATED_CHARGES_HPP
