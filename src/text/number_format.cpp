// SPDX-License-Identifier: MIT
#include "number_format.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "charconv.hpp"

namespace oildrop::text {

namespace {

// Room for every form below: a general or shortest form takes at most 24
// bytes, a fixed one of a value up to 1e22 at most 42.
using number_text = std::array<char, 64>;

// `value` with `digits` significant digits into `text`, as a stream with
// that precision writes it; returns its length. to_chars gives a stream's
// bytes for every double but a NaN: the C library under the stream writes
// one as it likes (MinGW-w64's drops the sign of -nan), so a NaN, which is
// rare, is written by a stream, and the table says what the dialogue says
// on every system. `asked` is taken as 1 to 17 digits, for which the
// buffer is large enough, so that to_chars cannot fail.
std::size_t general(number_text& text, double value, int asked) {
  constexpr int most_digits = 17;
  const int digits = std::clamp(asked, 1, most_digits);
  if (std::isnan(value)) {
    std::ostringstream stream;
    stream.precision(digits);
    stream << value;
    return stream.str().copy(text.data(), text.size());
  }
  // A whole number below 10^digits has no exponent in this form: its digits
  // are the integer's, which to_chars writes many times faster. Below 1 (a
  // zero, whose sign the form keeps) the general form is taken.
  double digits_limit = 1.0;
  for (int i = 0; i < digits; ++i) {
    digits_limit *= 10.0;
  }
  const double magnitude = std::fabs(value);
  if (magnitude >= 1.0 && magnitude < digits_limit && value == std::trunc(value)) {
    const std::to_chars_result written =
        std::to_chars(text.data(), text.data() + text.size(), static_cast<std::int64_t>(value));
    return static_cast<std::size_t>(written.ptr - text.data());
  }
  const std::to_chars_result written = charconv::to_chars(
      text.data(), text.data() + text.size(), value, std::chars_format::general, digits);
  return static_cast<std::size_t>(written.ptr - text.data());
}

constexpr int stream_precision = 6;  // a stream's default

}  // namespace

void append_general6(std::string& out, double value) {
  number_text text{};
  out.append(text.data(), general(text, value, stream_precision));
}

void append_general6(std::string& out, double value, std::size_t width) {
  number_text text{};
  const std::size_t length = general(text, value, stream_precision);
  if (width > length) {
    out.append(width - length, ' ');
  }
  out.append(text.data(), length);
}

void append_general(std::string& out, double value, int digits) {
  number_text text{};
  out.append(text.data(), general(text, value, digits));
}

void append_shortest(std::string& out, double value) {
  number_text text{};
  const std::to_chars_result written =
      charconv::to_chars(text.data(), text.data() + text.size(), value);
  out.append(text.data(), static_cast<std::size_t>(written.ptr - text.data()));
}

void append_fixed(std::string& out, double value, int decimals) {
  // The largest magnitude written, the largest power of ten that a double
  // holds exactly: with 17 decimals and a sign, 42 bytes,
  // within the buffer, so that to_chars cannot fail.
  constexpr double largest_fixed = 1e22;
  constexpr int most_decimals = 17;
  const double bounded = std::isnan(value) ? 0.0 : std::clamp(value, -largest_fixed, largest_fixed);
  number_text text{};
  const std::to_chars_result written =
      charconv::to_chars(text.data(), text.data() + text.size(), bounded, std::chars_format::fixed,
                         std::clamp(decimals, 0, most_decimals));
  out.append(text.data(), static_cast<std::size_t>(written.ptr - text.data()));
}

}  // namespace oildrop::text
