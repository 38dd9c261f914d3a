// SPDX-License-Identifier: MIT
// The floating-point std::to_chars and std::from_chars that the report
// library uses, for the standard library of Debian's Emscripten (libc++ of
// LLVM 13), which has neither. The web build puts this header before every
// source of the library (-include), so that the library is built unchanged.
// They give what libstdc++ gives for the forms the report writes and
// reads, on top of the C library's correctly rounded strtod and printf.
// Declaring them in std is not allowed by the standard; this header exists
// only until the toolchain has them, and nothing else sees it.

#ifndef OILDROP_WEB_CHARCONV_HPP
#define OILDROP_WEB_CHARCONV_HPP

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace oildrop::web {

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

}  // namespace oildrop::web

namespace std {

inline to_chars_result to_chars(char* first, char* last, double value) {
  return oildrop::web::shortest(first, last, value, true, chars_format::general);
}

// Only the scientific and fixed forms: the general one without a precision
// is not used.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return oildrop::web::shortest(first, last, value, false, format);
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  char text[400];
  int size = 0;
  if (format == chars_format::fixed) {
    size = std::snprintf(text, sizeof text, "%.*f", precision, value);
  } else if (format == chars_format::scientific) {
    size = std::snprintf(text, sizeof text, "%.*e", precision, value);
  } else {
    size = std::snprintf(text, sizeof text, "%.*g", precision, value);
  }
  return oildrop::web::copy_out(first, last, text, size);
}

// The decimal form alone (digits, an optional point and fraction, an
// optional exponent, after an optional '-'): the report's reader lets
// nothing else reach from_chars. Out of range, as libstdc++ has it, is a
// result that is infinite, or 0 from digits that are not all 0; the value
// is then left as it was.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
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
    return {first, errc::invalid_argument};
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
    return {at, errc::result_out_of_range};
  }
  value = read;
  return {at, errc()};
}

}  // namespace std

#endif  // OILDROP_WEB_CHARCONV_HPP
