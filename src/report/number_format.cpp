// SPDX-License-Identifier: MIT
#include "number_format.hpp"

#include <array>
#include <charconv>
#include <cstddef>
#include <string>

namespace oildrop::report {

namespace {

// Room for every form below: a general or shortest form takes at most 24
// bytes, a fixed one of a value below 1e40 at most 59.
using number_text = std::array<char, 64>;

// The buffer is large enough for every value allowed, so to_chars cannot
// fail.
std::size_t general6(number_text& text, double value) {
  const std::to_chars_result written =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 6);
  return static_cast<std::size_t>(written.ptr - text.data());
}

}  // namespace

void append_general6(std::string& out, double value) {
  number_text text{};
  out.append(text.data(), general6(text, value));
}

void append_general6(std::string& out, double value, std::size_t width) {
  number_text text{};
  const std::size_t length = general6(text, value);
  if (width > length) {
    out.append(width - length, ' ');
  }
  out.append(text.data(), length);
}

void append_general(std::string& out, double value, int digits) {
  number_text text{};
  const std::to_chars_result written = std::to_chars(text.data(), text.data() + text.size(), value,
                                                     std::chars_format::general, digits);
  out.append(text.data(), written.ptr);
}

void append_shortest(std::string& out, double value) {
  number_text text{};
  const std::to_chars_result written = std::to_chars(text.data(), text.data() + text.size(), value);
  out.append(text.data(), written.ptr);
}

void append_fixed(std::string& out, double value, int decimals) {
  number_text text{};
  const std::to_chars_result written = std::to_chars(text.data(), text.data() + text.size(), value,
                                                     std::chars_format::fixed, decimals);
  out.append(text.data(), written.ptr);
}

}  // namespace oildrop::report
