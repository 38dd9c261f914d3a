// SPDX-License-Identifier: MIT
// Computes the worked drop of 200 V and 20 s through the installed library.
#include <cstdio>
#include <oildrop/charge.hpp>

int main() {
  const oildrop::charge_result drop = oildrop::compute_charge(200.0, 20.0);
  // 3.158666359802676e-19 C, 2 elementary charges of 1.579333179901338e-19 C.
  const bool right = drop.electric_charge == 0x1.74e8d53c11d4ep-62 && drop.number == 2 &&
                     drop.electron == 0x1.74e8d53c11d4ep-63;
  std::printf("%a %d %a\n", drop.electric_charge, static_cast<int>(drop.number), drop.electron);
  return right ? 0 : 1;
}
