// SPDX-License-Identifier: MIT
// Numbers written into a text being built, in the forms the report's
// outputs use, without a stream's cost for each number: a table of a
// million rows spends most of its time in `ostream << double` otherwise.
// A value that fits 64 bits once scaled by a power of ten up to 10^27 is
// rounded in exact integer arithmetic from its bits, at a fraction of
// to_chars's cost, into the very bytes that to_chars writes; to_chars
// writes the others.

#ifndef OILDROP_REPORT_NUMBER_FORMAT_HPP
#define OILDROP_REPORT_NUMBER_FORMAT_HPP

#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <type_traits>

namespace oildrop::text {

// Appends `value` to `out` in the very bytes that `ostream << value` writes
// with a stream's defaults (precision 6, neither fixed nor scientific, no
// showpoint or showpos, the classic locale): printf's %g with six
// significant digits, so 0.1 as "0.1", 1e6 as "1e+06", 2.5e-320 as
// "2.5e-320", -0 as "-0", an infinity as "inf" or "-inf", a NaN as the
// stream writes it ("nan" or "-nan", as the C library under it likes). At
// most 13 bytes ("-1.23457e-308").
void append_general6(std::string& out, double value);

// Appends `value` as `ostream << std::setw(width) << value` writes it with
// a stream's defaults: append_general6's bytes, right-aligned after as many
// spaces as make them `width` long; none where they are longer already.
void append_general6(std::string& out, double value, std::size_t width);

// Appends `value` as a stream with precision `digits` (1 to 17; outside
// that, the nearer end, so that the form always fits) writes it, printf's
// %g with that many significant digits: for an uncertainty, which is known
// to two.
void append_general(std::string& out, double value, int digits);

// Appends the shortest decimal form of `value` that reads back to the same
// bits (std::to_chars without a format): "inf", "-inf", "nan", "-nan" for
// the values that have no digits.
void append_shortest(std::string& out, double value);

// Appends `value` in plain decimal with `decimals` digits after the point
// (std::to_chars, fixed), rounded correctly; `decimals` is 0 to 17 (outside
// that, the nearer end). It always appends a number, digits and at most a
// sign and a point: a value beyond 1e22 in magnitude, an infinity
// included, is written as 1e22 with its sign, and a NaN as 0. A page's
// callers clamp their coordinates to its plots first, so that these
// stand-ins never show.
void append_fixed(std::string& out, double value, int decimals);

// Appends the integer `value` in decimal as `ostream << std::setw(width) <<
// value` writes it: a minus sign for a negative one, right-aligned after
// as many spaces as make it `width` long (none where it is longer, and none
// for a width of 0).
template <typename Integer>
void append_integer(std::string& out, Integer value, std::size_t width = 0) {
  static_assert(std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>);
  // The longest 64-bit integer, "-9223372036854775808", has 20 bytes.
  std::array<char, 24> text{};
  // The branches of these three lines are only those of an exception
  // (to_chars throws none, the appends only bad_alloc): excluded by name,
  // since an inline copy that never runs would otherwise count them.
  const std::to_chars_result written =
      std::to_chars(text.data(), text.data() + text.size(), value);  // GCOVR_EXCL_BR_LINE
  const auto length = static_cast<std::size_t>(written.ptr - text.data());
  if (width > length) {
    out.append(width - length, ' ');  // GCOVR_EXCL_BR_LINE
  }
  out.append(text.data(), length);  // GCOVR_EXCL_BR_LINE
}

}  // namespace oildrop::text

#endif  // OILDROP_REPORT_NUMBER_FORMAT_HPP
