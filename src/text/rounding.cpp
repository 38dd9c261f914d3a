// SPDX-License-Identifier: MIT
#include "rounding.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "charconv.hpp"

namespace oildrop::text {

namespace {

// A finite double's shortest decimal digits that read back to it:
// d1.d2d3... x 10^exponent, the digits without a leading zero but for 0.
struct decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

decimal decimal_of(double value) {
  // "-d.dddddddddddddddde-308" at the most.
  std::array<char, 32> buffer{};
  const std::to_chars_result written = charconv::to_chars(
      buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
  decimal result;
  result.negative = text.front() == '-';
  const std::size_t e = text.find('e');
  for (const char c : text.substr(0, e)) {
    if (c != '-' && c != '.') {
      result.digits += c;
    }
  }
  // to_chars writes the exponent with its sign, which from_chars takes
  // only when it is a minus.
  std::string_view exponent = text.substr(e + 1);
  if (exponent.front() == '+') {
    exponent.remove_prefix(1);
  }
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), result.exponent);
  return result;
}

// The digits of `number` rounded half to even at the decimal place `place`
// (10^place the last digit kept): the integer K of K x 10^place, without
// leading zeros, "0" when it rounds to nothing.
std::string round_at(const decimal& number, int place) {
  const long kept = static_cast<long>(number.exponent) - place + 1;
  const auto size = static_cast<long>(number.digits.size());
  std::string integer;
  bool up = false;
  if (kept >= size) {
    integer = number.digits + std::string(static_cast<std::size_t>(kept - size), '0');
  } else if (kept >= 0) {
    const auto cut = static_cast<std::size_t>(kept);
    integer = number.digits.substr(0, cut);
    const char first_dropped = number.digits[cut];
    const bool rest = number.digits.find_first_not_of('0', cut + 1) != std::string::npos;
    const bool odd = !integer.empty() && (integer.back() - '0') % 2 == 1;
    up = first_dropped > '5' || (first_dropped == '5' && (rest || odd));
  }
  // Left with kept < 0: below a tenth of the place, which rounds to 0.
  if (up) {
    std::size_t i = integer.size();
    while (i > 0 && integer[i - 1] == '9') {
      integer[--i] = '0';
    }
    if (i == 0) {
      integer.insert(integer.begin(), '1');
    } else {
      ++integer[i - 1];
    }
  }
  const std::size_t first = integer.find_first_not_of('0');
  if (first == std::string::npos) {
    return "0";
  }
  return integer.substr(first);
}

// K x 10^place in fixed notation, with a minus when `negative` and K is not
// 0. A 0 keeps its places after the point, which show how far it is sure.
std::string fixed_text(bool negative, const std::string& integer, int place) {
  const bool zero = integer == "0";
  std::string text = integer;
  if (place < 0) {
    const auto fraction = static_cast<std::size_t>(-static_cast<long>(place));
    if (text.size() <= fraction) {
      text.insert(0, fraction + 1 - text.size(), '0');
    }
    text.insert(text.size() - fraction, 1, '.');
  } else if (!zero) {
    text += std::string(static_cast<std::size_t>(place), '0');
  }
  return negative && !zero ? "-" + text : text;
}

}  // namespace

std::optional<rounded_result> round_to_uncertainty(double value, double uncertainty,
                                                   int unit_exponent) {
  if (!std::isfinite(value) || !std::isfinite(uncertainty) || uncertainty < 0.0) {
    return std::nullopt;
  }
  decimal x = decimal_of(value);
  x.exponent -= unit_exponent;
  rounded_result result;
  if (uncertainty == 0.0) {
    const int place = x.exponent - 5;
    result.value = fixed_text(x.negative, round_at(x, place), place);
    result.uncertainty = "0";
    return result;
  }
  decimal u = decimal_of(uncertainty);
  u.exponent -= unit_exponent;
  const int kept = u.digits.front() <= '2' ? 2 : 1;
  int place = u.exponent - kept + 1;
  std::string u_digits = round_at(u, place);
  // 2.96 -> 3.0 starts with a 3 now, which keeps one digit: the 0 goes.
  if (u_digits.size() == 2 && u_digits.front() >= '3') {
    u_digits.pop_back();
    ++place;
  }
  result.value = fixed_text(x.negative, round_at(x, place), place);
  result.uncertainty = fixed_text(false, u_digits, place);
  return result;
}

int first_digit_exponent(double value) { return static_cast<int>(std::floor(std::log10(value))); }

std::string two_significant_digits(double value) {
  const decimal number = decimal_of(value);
  const int place = number.exponent - 1;
  return fixed_text(false, round_at(number, place), place);
}

}  // namespace oildrop::text
