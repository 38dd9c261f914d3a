// SPDX-License-Identifier: MIT
#include "number_format.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "charconv.hpp"

namespace oildrop::text {

namespace {

// Room for every form below: a general or shortest form takes at most 24
// bytes, a fixed one of a value up to 1e22 at most 42.
using number_text = std::array<char, 64>;

// The exact products below: a mantissa below 2^53 times a power of five
// below 2^63.
__extension__ using uint128 = unsigned __int128;

// 10^k for k from 0 to 19, and 5^k for k from 0 to 27, the largest power of
// five below 2^63: the powers of ten that the exact forms scale by.
constexpr std::size_t most_scale = 27;
constexpr std::array<std::uint64_t, 20> powers_of_ten = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& each : powers) {
    each = power;
    power *= 10U;
  }
  return powers;
}();
constexpr std::array<std::uint64_t, most_scale + 1> powers_of_five = [] {
  std::array<std::uint64_t, most_scale + 1> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& each : powers) {
    each = power;
    power *= 5U;
  }
  return powers;
}();

// A double's stored mantissa bits, and the bit above them that a normal
// double's mantissa has.
constexpr unsigned mantissa_bits = 52;
constexpr std::uint64_t hidden_bit = std::uint64_t{1} << mantissa_bits;

// A finite double as (-1)^negative * mantissa * 2^exponent, exactly.
struct binary_form {
  bool negative;
  std::uint64_t mantissa;  // below 2^53; at least 2^52 but for a subnormal or zero
  int exponent;
  bool narrow_below;  // whether the double below is nearer than the one above
};

binary_form binary_of(double value) {
  constexpr int bias = 1075;  // the exponent's bias and the mantissa's bits
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const auto biased = static_cast<int>((bits >> mantissa_bits) & 0x7ffU);
  const std::uint64_t fraction = bits & (hidden_bit - 1U);
  if (biased == 0) {
    return {(bits >> 63U) != 0, fraction, 1 - bias, false};
  }
  return {(bits >> 63U) != 0, fraction | hidden_bit, biased - bias, fraction == 0 && biased > 1};
}

// |value| * 10^scale (scale 0 to most_scale) as `exact` / 2^shift, and
// that rounded to the nearest integer, ties to even: exact integer
// arithmetic, so the rounding is that of the decimal value itself, as
// to_chars and printf round. The caller keeps the result below 2^63.
struct scaled_form {
  uint128 exact;
  unsigned shift;
  std::uint64_t rounded;
};

scaled_form scaled(const binary_form& binary, std::size_t scale) {
  uint128 exact = uint128{binary.mantissa} * powers_of_five[scale];
  const int binary_exponent = binary.exponent + static_cast<int>(scale);
  if (binary_exponent >= 0) {
    exact <<= static_cast<unsigned>(binary_exponent);
    return {exact, 0, static_cast<std::uint64_t>(exact)};
  }
  const auto shift = static_cast<unsigned>(-binary_exponent);
  // A product below 2^117 shifted this far rounds to 0, its remainder
  // below a half.
  constexpr unsigned widest_shift = 120;
  if (shift > widest_shift) {
    return {exact, shift, 0};
  }
  // Up where more than half is left over, and where half is left over
  // from an odd quotient, which rounds it to even.
  const uint128 below_half = (uint128{1} << (shift - 1U)) - 1U;
  const uint128 odd = (exact >> shift) & 1U;
  return {exact, shift, static_cast<std::uint64_t>((exact + below_half + odd) >> shift)};
}

// The decimal exponent of 2^power, floor(power * log10(2)), for |power|
// up to 1100, the powers of a double: log10(2) as 78913 / 2^18, a little
// below it, which is near enough that no power's product crosses a whole
// number. Shifted up by 2048 so that the division, which rounds towards
// zero, rounds down.
int floor_log10_of_power_of_two(int power) {
  constexpr int log10_of_two_scaled = 78913;
  constexpr int scale = 1 << 18;
  constexpr int offset = 2048;
  return (power * log10_of_two_scaled + offset * scale) / scale - offset;
}

// |value| rounded to `digits` significant digits: `rounded`, which has
// exactly `digits` digits, times 10^(decimal_exponent - digits + 1), with
// the scaled form that gave it, at `scale`. rounded_to_digits gives it, or
// false where it needs a scale outside 0 to most_scale (values of
// 10^digits and more, or below about 10^-22, which takes in zero and the
// subnormals).
struct decimal_form {
  scaled_form scaled;
  std::uint64_t rounded;
  int decimal_exponent;
  std::size_t scale;
};

bool rounded_to_digits(const binary_form& binary, int digits, decimal_form& decimal) {
  if (binary.mantissa < hidden_bit) {
    return false;
  }
  const std::uint64_t limit = powers_of_ten.at(static_cast<std::size_t>(digits));
  // The estimate is the exponent or one less.
  int decimal_exponent =
      floor_log10_of_power_of_two(binary.exponent + static_cast<int>(mantissa_bits));
  for (;;) {
    const int scale = digits - 1 - decimal_exponent;
    if (scale < 0 || scale > static_cast<int>(most_scale)) {
      return false;
    }
    const auto at = static_cast<std::size_t>(scale);
    const scaled_form form = scaled(binary, at);
    if (form.rounded == limit) {
      // Rounded up to the next power of ten: the same whichever the estimate.
      decimal = {form, limit / 10U, decimal_exponent + 1, at};
      return true;
    }
    if (form.rounded < limit) {
      decimal = {form, form.rounded, decimal_exponent, at};
      return true;
    }
    ++decimal_exponent;
  }
}

// "00" to "99", two digits written at once.
constexpr std::array<char, 200> digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs.at(2 * i) = static_cast<char>('0' + i / 10);
    pairs.at(2 * i + 1) = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Appends `count` digits of `digits` (which has at least that many), the
// most significant first.
void append_digits(char*& at, std::uint64_t digits, std::size_t count) {
  std::size_t left = count;
  for (; left >= 2; left -= 2) {
    const std::size_t pair = 2 * static_cast<std::size_t>(digits % 100U);
    at[left - 1] = digit_pairs[pair + 1];
    at[left - 2] = digit_pairs[pair];
    digits /= 100U;
  }
  if (left == 1) {
    at[0] = static_cast<char>('0' + digits % 10U);
  }
  at += count;
}

// Writes `digits` (`count` of them, the last not 0 unless it is the only
// one) times 10^(exponent - count + 1) to `at`: in fixed notation, or as
// d.ddde+XX, printf's forms without trailing zeros.
void write_fixed_form(char*& at, std::uint64_t digits, std::size_t count, int exponent) {
  if (exponent < 0) {
    *at++ = '0';
    *at++ = '.';
    for (int zero = exponent + 1; zero < 0; ++zero) {
      *at++ = '0';
    }
    append_digits(at, digits, count);
    return;
  }
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  if (count <= whole) {
    append_digits(at, digits, count);
    for (std::size_t zero = count; zero < whole; ++zero) {
      *at++ = '0';
    }
    return;
  }
  const std::uint64_t divisor = powers_of_ten[count - whole];
  append_digits(at, digits / divisor, whole);
  *at++ = '.';
  append_digits(at, digits % divisor, count - whole);
}

void write_scientific_form(char*& at, std::uint64_t digits, std::size_t count, int exponent) {
  const std::uint64_t divisor = powers_of_ten[count - 1];
  *at++ = static_cast<char>('0' + digits / divisor);
  if (count > 1) {
    *at++ = '.';
    append_digits(at, digits % divisor, count - 1);
  }
  *at++ = 'e';
  *at++ = exponent < 0 ? '-' : '+';
  // The exact forms reach 10^-22 to 10^17 alone: two digits.
  append_digits(at, static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent), 2);
}

// `rounded`'s digits without its trailing zeros, and how many are left of
// its `count`: eight at a time, then four, two and one, as a typed value
// rounded to 15 digits has a dozen of them. `rounded` is not 0.
std::size_t without_trailing_zeros(std::uint64_t& rounded, std::size_t count) {
  while (rounded % powers_of_ten[8] == 0) {
    rounded /= powers_of_ten[8];
    count -= 8;
  }
  for (const std::size_t zeros : {4U, 2U, 1U}) {
    if (rounded % powers_of_ten[zeros] == 0) {
      rounded /= powers_of_ten[zeros];
      count -= zeros;
    }
  }
  return count;
}

// printf's %.{digits}g of a finite `value`, into `text`, where
// rounded_to_digits has its form; else 0.
std::size_t fast_general(number_text& text, double value, int digits) {
  const binary_form binary = binary_of(value);
  decimal_form decimal{};
  if (!rounded_to_digits(binary, digits, decimal)) {
    return 0;
  }
  char* at = text.data();
  if (binary.negative) {
    *at++ = '-';
  }
  std::uint64_t rounded = decimal.rounded;
  const std::size_t count = without_trailing_zeros(rounded, static_cast<std::size_t>(digits));
  const int exponent = decimal.decimal_exponent;
  if (exponent < -4 || exponent >= digits) {
    write_scientific_form(at, rounded, count, exponent);
  } else {
    write_fixed_form(at, rounded, count, exponent);
  }
  return static_cast<std::size_t>(at - text.data());
}

// The shortest form of a finite `value` that reads back to it, as
// to_chars without a format writes it, into `text`, where that form has at
// most 15 significant digits and rounded_to_digits has its form; else 0.
// With at most 15 digits, two decimals of that many digits are further
// apart than a double's neighbours, so the one that reads back, if there
// is one, is the value rounded to 15 digits, its trailing zeros dropped.
std::size_t fast_shortest(number_text& text, double value) {
  constexpr int most_digits = 15;
  const binary_form binary = binary_of(value);
  decimal_form decimal{};
  if (!rounded_to_digits(binary, most_digits, decimal)) {
    return 0;
  }
  const scaled_form& form = decimal.scaled;
  // The decimal reads back to `value` when it lies nearer to it than
  // halfway to either neighbour, a unit (5^scale / 2^shift scaled) away, or
  // half a unit below a power of two. A tie cannot happen: twice (or four
  // times) a difference is even, and 5^scale odd.
  const uint128 decimal_scaled = uint128{form.rounded} << form.shift;
  const uint128 unit = powers_of_five[decimal.scale];
  const bool reads_back =
      decimal_scaled >= form.exact
          ? 2U * (decimal_scaled - form.exact) < unit
          : (binary.narrow_below ? 4U : 2U) * (form.exact - decimal_scaled) < unit;
  if (!reads_back) {
    return 0;
  }
  std::uint64_t rounded = decimal.rounded;
  const std::size_t count = without_trailing_zeros(rounded, most_digits);
  const int exponent = decimal.decimal_exponent;
  // Fixed notation where it is no longer than scientific, whose exponent
  // has a sign and two digits here.
  const std::size_t scientific_length = count + (count > 1 ? 1 : 0) + 4;
  std::size_t fixed_length = 0;
  if (exponent < 0) {
    fixed_length = count + 1 + static_cast<std::size_t>(-exponent);
  } else {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    fixed_length = count > whole ? count + 1 : whole;
  }
  char* at = text.data();
  if (binary.negative) {
    *at++ = '-';
  }
  if (fixed_length <= scientific_length) {
    write_fixed_form(at, rounded, count, exponent);
  } else {
    write_scientific_form(at, rounded, count, exponent);
  }
  return static_cast<std::size_t>(at - text.data());
}

// `value` with `decimals` (0 to 17) digits after the point, as to_chars
// writes it fixed, into `text`, where |value| * 10^decimals is below
// 10^17; else 0.
std::size_t fast_fixed(number_text& text, double value, int decimals) {
  constexpr double bound = 1e17;
  const auto places = static_cast<std::size_t>(decimals);
  if (!(std::fabs(value) < bound / static_cast<double>(powers_of_ten[places]))) {
    return 0;
  }
  const binary_form binary = binary_of(value);
  const std::uint64_t rounded = scaled(binary, places).rounded;
  char* at = text.data();
  if (binary.negative) {
    *at++ = '-';
  }
  const std::uint64_t divisor = powers_of_ten[places];
  const std::uint64_t whole = rounded / divisor;
  std::size_t length = 1;
  while (whole >= powers_of_ten[length]) {
    ++length;
  }
  append_digits(at, whole, length);
  if (places > 0) {
    *at++ = '.';
    append_digits(at, rounded % divisor, places);
  }
  return static_cast<std::size_t>(at - text.data());
}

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
  if (std::isfinite(value)) {
    const std::size_t length = fast_general(text, value, digits);
    if (length > 0) {
      return length;
    }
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
  if (std::isfinite(value)) {
    const std::size_t length = fast_shortest(text, value);
    if (length > 0) {
      out.append(text.data(), length);
      return;
    }
  }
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
  const int places = std::clamp(decimals, 0, most_decimals);
  number_text text{};
  const std::size_t length = fast_fixed(text, bounded, places);
  if (length > 0) {
    out.append(text.data(), length);
    return;
  }
  const std::to_chars_result written = charconv::to_chars(
      text.data(), text.data() + text.size(), bounded, std::chars_format::fixed, places);
  out.append(text.data(), static_cast<std::size_t>(written.ptr - text.data()));
}

}  // namespace oildrop::text
