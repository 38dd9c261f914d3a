// SPDX-License-Identifier: MIT
// Reads drops, a voltage and a time a line (any form strtod reads, such as
// hexadecimal floats), and writes for each the bits of what compute_charge
// gives: the charge's and the electron's as 16 hexadecimal digits, and the
// count. Built natively and for Node, so that the two can be compared
// bit for bit whatever either C library's printf makes of a subnormal.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "oildrop/charge.hpp"

namespace {

std::uint64_t bits_of(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace

int main() {
  char line[256];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    char* end = nullptr;
    const double voltage = std::strtod(line, &end);
    const double time = std::strtod(end, nullptr);
    const oildrop::charge_result result = oildrop::compute_charge(voltage, time);
    std::printf("%016" PRIx64 " %" PRId32 " %016" PRIx64 "\n", bits_of(result.electric_charge),
                result.number, bits_of(result.electron));
  }
  return std::ferror(stdin) != 0 || std::fflush(stdout) != 0 ? 1 : 0;
}
