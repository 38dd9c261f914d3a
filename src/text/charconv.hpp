// SPDX-License-Identifier: MIT
// Floating-point to_chars and from_chars for the report's libraries, which
// call them through oildrop::charconv. With a standard library that has
// them these are std's own. Emscripten's libc++ has none for floating
// point, so there the double overloads are defined here, on the C
// library's correctly rounded strtod and printf, giving what libstdc++
// gives for the forms the report writes and reads.

#ifndef OILDROP_TEXT_CHARCONV_HPP
#define OILDROP_TEXT_CHARCONV_HPP

#include <charconv>

#if defined(__EMSCRIPTEN__)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#endif

namespace oildrop::charconv {

// The integer overloads, and natively the floating-point ones, as the
// standard has them.
using std::from_chars;
using std::to_chars;

#if defined(__EMSCRIPTEN__)

namespace detail {

// `text`, the first `size` bytes of a result, copied to [first, last).
inline std::to_chars_result copy_out(char* first, char* last, const char* text, int size) {
  if (size < 0 || size > last - first) {
    return {last, std::errc::value_too_large};
  }
  std::memcpy(first, text, static_cast<std::size_t>(size));
  return {first + size, std::errc()};
}

// The digits of the shortest decimal that reads back to the finite,
// non-negative `value`, and the decimal exponent of the first: 0.0125 is
// "125" and -2. Of the shortest, the nearest to `value`, as printf's
// correct rounding gives it; only at a power of two, whose lower neighbour
// is nearer than its upper one, can a longer form be needed that way, so
// there the decimal one unit above is tried too.
inline std::string shortest_digits(double value, int& exponent) {
  char text[40];
  for (int precision = 0; precision < 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, value);
    if (std::strtod(text, nullptr) == value) {
      break;
    }
    int binary_exponent = 0;
    if (std::frexp(value, &binary_exponent) == 0.5) {
      char above[40];
      std::snprintf(above, sizeof above, "%.*e", precision, std::nextafter(value, INFINITY));
      if (std::strtod(above, nullptr) == value) {
        std::memcpy(text, above, sizeof text);
        break;
      }
    }
  }
  std::string digits;
  const char* at = text;
  for (; *at != 'e'; ++at) {
    if (*at != '.') {
      digits += *at;
    }
  }
  exponent = std::atoi(at + 1);
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
  }
  return digits;
}

// `digits` times 10^`exponent` in scientific form, as %e writes it.
inline std::string scientific_form(const std::string& digits, int exponent) {
  std::string text(1, digits[0]);
  if (digits.size() > 1) {
    text += '.';
    text.append(digits, 1);
  }
  char tail[8];
  std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + tail;
}

// `digits` times 10^`exponent` in fixed form; a whole number with more
// places than digits is written exactly, as %.0f writes it, as libstdc++
// does.
inline std::string fixed_form(double value, const std::string& digits, int exponent) {
  const int count = static_cast<int>(digits.size());
  if (exponent >= count - 1) {
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  if (exponent < 0) {
    return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  const auto whole = static_cast<std::size_t>(exponent + 1);
  return digits.substr(0, whole) + '.' + digits.substr(whole);
}

// The shortest form of `value` that reads back to it: in `format`, or
// (`plain`) the shorter of fixed and scientific, fixed on a tie.
inline std::to_chars_result shortest(char* first, char* last, double value, bool plain,
                                     std::chars_format format) {
  std::string text = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) {
    text += "nan";
  } else if (std::isinf(value)) {
    text += "inf";
  } else if (value == 0.0) {
    text += format == std::chars_format::scientific && !plain ? "0e+00" : "0";
  } else {
    int exponent = 0;
    const double magnitude = std::fabs(value);
    const std::string digits = shortest_digits(magnitude, exponent);
    const std::string scientific = scientific_form(digits, exponent);
    const std::string fixed = fixed_form(magnitude, digits, exponent);
    if (plain) {
      text += fixed.size() <= scientific.size() ? fixed : scientific;
    } else {
      text += format == std::chars_format::fixed ? fixed : scientific;
    }
  }
  return copy_out(first, last, text.data(), static_cast<int>(text.size()));
}

}  // namespace detail

// As std::to_chars(first, last, value): the shortest form that reads back
// to `value`.
inline std::to_chars_result to_chars(char* first, char* last, double value) {
  return detail::shortest(first, last, value, true, std::chars_format::general);
}

// As std::to_chars(first, last, value, format), for the scientific and
// fixed forms only: the general one without a precision is not used.
inline std::to_chars_result to_chars(char* first, char* last, double value,
                                     std::chars_format format) {
  return detail::shortest(first, last, value, false, format);
}

// As std::to_chars(first, last, value, format, precision): printf's %f, %e
// or %g with that precision.
inline std::to_chars_result to_chars(char* first, char* last, double value,
                                     std::chars_format format, int precision) {
  char text[400];
  int size = 0;
  if (format == std::chars_format::fixed) {
    size = std::snprintf(text, sizeof text, "%.*f", precision, value);
  } else if (format == std::chars_format::scientific) {
    size = std::snprintf(text, sizeof text, "%.*e", precision, value);
  } else {
    size = std::snprintf(text, sizeof text, "%.*g", precision, value);
  }
  return detail::copy_out(first, last, text, size);
}

// As std::from_chars(first, last, value), for the decimal form alone (digits, an optional point and
// fraction, an optional exponent, after an optional '-'): the report's reader lets nothing else
// reach from_chars. Out of range, as libstdc++ has it, is a result that is infinite, or 0 from
// digits that are not all 0; the value is then left as it was.
inline std::from_chars_result from_chars(
    const char* first, const char* last, double& value,
    std::chars_format /*format*/ = std::chars_format::general) {
  const char* at = first;
  if (at != last && *at == '-') {
    ++at;
  }
  bool digit = false;
  bool significant = false;
  for (bool point = false; at != last; ++at) {
    if (*at >= '0' && *at <= '9') {
      digit = true;
      significant = significant || *at != '0';
    } else if (*at == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digit) {
    return {first, std::errc::invalid_argument};
  }
  if (at != last && (*at == 'e' || *at == 'E')) {
    const char* exponent = at + 1;
    if (exponent != last && (*exponent == '+' || *exponent == '-')) {
      ++exponent;
    }
    if (exponent != last && *exponent >= '0' && *exponent <= '9') {
      at = exponent;
      while (at != last && *at >= '0' && *at <= '9') {
        ++at;
      }
    }
  }
  const std::string text(first, at);
  const double read = std::strtod(text.c_str(), nullptr);
  if (std::isinf(read) || (read == 0.0 && significant)) {
    return {at, std::errc::result_out_of_range};
  }
  value = read;
  return {at, std::errc()};
}

#endif  // defined(__EMSCRIPTEN__)

}  // namespace oildrop::charconv

#endif  // OILDROP_TEXT_CHARCONV_HPP
