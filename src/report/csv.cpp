// SPDX-License-Identifier: MIT
#include "csv.hpp"

#include <array>
#include <charconv>
#include <string_view>

namespace oildrop::report {

namespace {

// Room for the longest shortest form of a double, "-2.2250738585072014e-308".
using number_text = std::array<char, 32>;

// The buffer is large enough for every value, so to_chars cannot fail.
template <typename Number>
std::string_view shortest(number_text& text, Number value) {
  const std::to_chars_result written = std::to_chars(text.data(), text.data() + text.size(), value);
  return {text.data(), static_cast<std::size_t>(written.ptr - text.data())};
}

}  // namespace

void write_csv(std::ostream& output, const std::vector<row>& rows) {
  output << "voltage,time,electric_charge,number,electron\r\n";
  number_text text{};
  for (const row& each : rows) {
    output << shortest(text, each.drop.voltage) << ',';
    output << shortest(text, each.drop.time) << ',';
    output << shortest(text, each.result.electric_charge) << ',';
    output << shortest(text, each.result.number) << ',';
    output << shortest(text, each.result.electron) << "\r\n";
  }
}

}  // namespace oildrop::report
