// SPDX-License-Identifier: MIT
#include "number_format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace {

using oildrop::text::append_fixed;
using oildrop::text::append_general6;
using oildrop::text::append_integer;
using oildrop::text::append_shortest;

// What a stream with its defaults writes for `value` in a field of `width`.
template <typename Number>
std::string streamed(Number value, int width = 0) {
  // A new stream each time, so that no flag or precision is carried over: a double gets six
  // significant digits as with %g. The width holds for the next output only, pads on the left with
  // spaces and never cuts; 0 means no field.
  std::ostringstream stream;
  stream << std::setw(width) << value;
  return stream.str();
}

// The result starts with "<", so what it is compared with must too. An append that overwrote the
// string, or counted the "<" as part of the field, would show.
std::string general6(double value, std::size_t width) {
  std::string text = "<";  // what is appended to stays
  append_general6(text, value, width);
  return text;
}

// Copies the bytes, as a conversion would turn the integer into the nearest double instead. It is
// the way to subnormals and NaN payloads that no literal spells.
double from_bits(std::uint64_t pattern) {
  double value = 0.0;
  std::memcpy(&value, &pattern, sizeof value);
  return value;
}

// Has no expected text: the stream supplies it when the test runs.
struct number_case {
  std::string name;
  double value;
};

class General6 : public testing::TestWithParam<number_case> {};

TEST_P(General6, WritesWhatTheStreamWrites) {
  const double value = GetParam().value;
  // No field, one too narrow to pad, and three that pad. The longest text of six digits has 13
  // characters, as -2.22507e-308 does, so 13 is just filled by it and 16 pads every value.
  for (const int width : {0, 1, 6, 13, 16}) {
    EXPECT_EQ("<" + streamed(value, width), general6(value, static_cast<std::size_t>(width)))
        << "width " << width;
  }
  // Left out, the width must act as 0.
  std::string text = "<";
  append_general6(text, value);
  EXPECT_EQ("<" + streamed(value), text);
}

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

const std::vector<number_case> numbers = {
    {"Zero", 0.0},
    {"NegativeZero", -0.0},
    {"One", 1.0},
    {"Tenth", 0.1},
    {"SixDigits", 123456.0},
    {"SevenDigits", 1234567.0},
    {"RoundsUpToAMillion", 999999.5},
    {"RoundsToScientific", 9999995.0},
    {"SmallestFixed", 0.0001},
    {"LargestScientificBelowFixed", 9.99999e-05},
    {"RoundsUpIntoFixed", 9.999995e-05},
    {"TieInBinary", 0.125},
    {"Charge", 3.1586671234e-19},
    {"ElementaryCharge", 1.602e-19},
    {"NegativeCharge", -4.8e-19},
    {"LargestDouble", std::numeric_limits<double>::max()},
    {"SmallestNormal", std::numeric_limits<double>::min()},
    {"NegativeSmallestNormal", -std::numeric_limits<double>::min()},
    {"LargestSubnormal", from_bits(0x000fffffffffffffU)},
    {"Subnormal", 2.5e-320},
    {"SmallestSubnormal", std::numeric_limits<double>::denorm_min()},
    {"HugeExponent", 1.5e300},
    {"Infinity", infinity},
    {"NegativeInfinity", -infinity},
    {"NotANumber", nan},
    {"NegativeNotANumber", -nan},
    {"NotANumberWithPayload", from_bits(0x7ff0000000000123U)},
};
INSTANTIATE_TEST_SUITE_P(Values, General6, testing::ValuesIn(numbers),
                         oildrop::test::case_name<number_case>);

// Doubles of every kind, from bit patterns spread over all 2^64: each
// exponent, both signs, subnormals, infinities and NaNs among them.
TEST(General6Sweep, WritesWhatTheStreamWritesForAnyBits) {
  // A fixed seed, so each run tries the same patterns. It must not be 0, which the shifts below
  // would leave at 0 for good.
  std::uint64_t state = 0x9e3779b97f4a7c15U;
  std::size_t differences = 0;
  for (int i = 0; i < 200000; ++i) {
    // One xorshift step. Each of the three lines can be undone, so a state other than 0 never
    // becomes 0.
    state ^= state << 13U;
    state ^= state >> 7U;
    state ^= state << 17U;
    // Half of the patterns keep few mantissa bits, so that ties and
    // values that round to a new digit are common.
    const std::uint64_t pattern = i % 2 == 0 ? state : state & 0xfff00000000fffffU;
    // Only `pattern` is masked, never `state`, so the sequence does not depend on the mask. The
    // sign and the exponent pass through it whole.
    const double value = from_bits(pattern);
    if (general6(value, 13) != "<" + streamed(value, 13)) {
      // Hexadecimal shows the double exactly, where six digits could stand for many.
      ADD_FAILURE() << std::hexfloat << value << ": " << general6(value, 13) << " against "
                    << streamed(value, 13);
      // ADD_FAILURE does not end the test, so up to ten differences are listed before it stops; a
      // general mistake would otherwise fill the log with up to 200,000.
      if (++differences == 10) {
        return;
      }
    }
  }
}

// The whole numbers that a warning names as counts, every one up to
// 200,000, and each side of every power of ten a double holds: printf's %g
// keeps them exact up to six digits and goes to an exponent beyond.
TEST(General6Sweep, WritesWhatTheStreamWritesForWholeNumbers) {
  std::vector<double> values;
  for (int n = -1000; n <= 200000; ++n) {
    values.push_back(static_cast<double>(n));
  }
  // The largest value is 999999 times 1e299, about 1e305, and still finite. An exponent of 0 gives
  // 1 - 1 = 0, whose negative puts -0.0 among the values.
  for (int exponent = 0; exponent < 300; ++exponent) {
    const double power = std::pow(10.0, exponent);
    // At 1e6 the first three are 999999, written in full, then 1e+06 twice. From 1e16 on a double
    // cannot hold the difference of 1, and all three are the power itself.
    for (const double near : {power - 1.0, power, power + 1.0, 5.0 * power, 999999.0 * power}) {
      values.push_back(near);
      values.push_back(-near);
    }
  }
  std::size_t differences = 0;
  for (const double value : values) {
    std::string text = "<";
    append_general6(text, value);
    if (text != "<" + streamed(value)) {
      ADD_FAILURE() << value << ": " << text << " against " << streamed(value);
      if (++differences == 10) {
        return;
      }
    }
  }
}

// The expected text is spelled out here, because append_fixed is to differ from a stream for
// infinities, NaNs and values beyond its bound.
struct fixed_case {
  std::string name;
  double value;
  int decimals;
  std::string expected;
};

class Fixed : public testing::TestWithParam<fixed_case> {};

// Always a number, after what was there: the value rounded as %f rounds
// it, or its stand-in where it has none or too many digits.
TEST_P(Fixed, AppendsAValidNumber) {
  const fixed_case& number = GetParam();
  std::string text = "<";
  append_fixed(text, number.value, number.decimals);
  EXPECT_EQ("<" + number.expected, text);
}

// `digits` is what the caller asks for and may lie outside 1 to 17; the table holds 0 and 400 to
// pin down what happens then.
struct digits_case {
  std::string name;
  double value;
  int digits;
  std::string expected;
};

class General : public testing::TestWithParam<digits_case> {};

// Significant digits as a stream with that precision gives them, and no
// more than 17 however many are asked for.
TEST_P(General, WritesAsManyDigitsAsItCan) {
  const digits_case& number = GetParam();
  std::string text = "<";
  oildrop::text::append_general(text, number.value, number.digits);
  EXPECT_EQ("<" + number.expected, text);
}

const std::vector<digits_case> digits_numbers = {
    {"Two", 0.0123456, 2, "0.012"},
    {"Nine", 1.602176634e-19, 9, "1.60217663e-19"},
    {"Seventeen", 0.1, 17, "0.10000000000000001"},
    {"MoreThanSeventeen", 0.1, 400, "0.10000000000000001"},
    {"NoDigits", 0.25, 0, "0.2"},
    {"SmallestSubnormalInFull", std::numeric_limits<double>::denorm_min(), 750,
     "4.9406564584124654e-324"},
    {"Whole", 150.0, 6, "150"},
    {"JustAboveAPowerOfTen", 10.5, 6, "10.5"},
    {"TieToEven", 0.125, 2, "0.12"},
    {"TieToOdd", 0.375, 2, "0.38"},
    {"RoundsUpToAPowerOfTen", 9.96, 2, "10"},
    {"RoundsUpIntoScientific", 999999.5, 6, "1e+06"},
    {"NegativeScientific", -1.5e-7, 2, "-1.5e-07"},
    {"ChargeInSix", 3.2043453e-19, 6, "3.20435e-19"},
    {"WholeInBinary", 9007199254740993.0, 17, "9007199254740992"},
    {"TooLargeForItsDigits", 1234567.0, 6, "1.23457e+06"},
    {"WholeAtItsDigits", 99999.0, 5, "99999"},
    {"WholeOneDigitPastThem", 100000.0, 5, "1e+05"},
    {"WholeInOneDigit", 12.0, 1, "1e+01"},
    {"NegativeWhole", -150.0, 6, "-150"},
    {"WholeInSeventeen", 12345678901234568.0, 17, "12345678901234568"},
    {"TooSmallForTheExactForm", 1.25e-30, 3, "1.25e-30"},
};
INSTANTIATE_TEST_SUITE_P(Values, General, testing::ValuesIn(digits_numbers),
                         oildrop::test::case_name<digits_case>);

// 1e22, the largest power of ten that a double holds exactly, written out. It must stay above
// fixed_numbers, which is built from it when the program starts.
const std::string largest_fixed = "1" + std::string(22, '0');

// Beyond 1e22 either way, infinities included, the bound is expected with the value's sign; a NaN
// of either sign gives a plain 0. Decimals are held to 0 to 17, so -1 acts as 0 and turns 2.5, a
// tie, into 2. A tiny negative value keeps its minus: -0.00.
const std::vector<fixed_case> fixed_numbers = {
    {"Zero", 0.0, 2, "0.00"},
    {"Whole", 760.0, 0, "760"},
    {"RoundsToTwoDecimals", 123.456, 2, "123.46"},
    {"Negative", -0.125, 2, "-0.12"},
    {"SeventeenDecimals", 0.5, 17, "0.50000000000000000"},
    {"TooManyDecimals", 0.5, 20, "0.50000000000000000"},
    {"NegativeDecimals", 2.5, -1, "2"},
    {"Bound", 1e22, 0, largest_fixed},
    {"AboveTheBound", 6.6e70, 2, largest_fixed + ".00"},
    {"LargestDouble", std::numeric_limits<double>::max(), 17,
     largest_fixed + "." + std::string(17, '0')},
    {"LowestDouble", std::numeric_limits<double>::lowest(), 17,
     "-" + largest_fixed + "." + std::string(17, '0')},
    {"Infinity", infinity, 2, largest_fixed + ".00"},
    {"NegativeInfinity", -infinity, 2, "-" + largest_fixed + ".00"},
    {"NotANumber", nan, 2, "0.00"},
    {"NegativeNotANumber", -nan, 0, "0"},
    {"SmallestSubnormal", std::numeric_limits<double>::denorm_min(), 2, "0.00"},
    {"TieToEven", 0.125, 2, "0.12"},
    {"TieToOdd", 0.375, 2, "0.38"},
    {"Coordinate", 421.875, 2, "421.88"},
    {"RoundsUpToAWhole", 99.996, 2, "100.00"},
    {"NegativeTiny", -1e-300, 2, "-0.00"},
    {"WholeInBinary", 9007199254740992.0, 0, "9007199254740992"},
    {"BeyondTheExactForm", 1e17, 1, "100000000000000000.0"},
};
INSTANTIATE_TEST_SUITE_P(Values, Fixed, testing::ValuesIn(fixed_numbers),
                         oildrop::test::case_name<fixed_case>);

// `expected` is spelled out, as a stream has no setting for the shortest text.
struct shortest_case {
  std::string name;
  double value;
  std::string expected;
};

class Shortest : public testing::TestWithParam<shortest_case> {};

// The fewest digits that read back, in fixed notation unless scientific is
// shorter, as to_chars writes them.
TEST_P(Shortest, WritesTheFewestDigitsThatReadBack) {
  const shortest_case& number = GetParam();
  std::string text = "<";
  append_shortest(text, number.value);
  EXPECT_EQ("<" + number.expected, text);
}

// The notations are compared by length, and a draw goes to fixed: 0.0001 has six characters
// against five for 1e-04 and turns scientific, while 0.001 and 1e-03 have five each. 0.1 + 0.2 is
// not the double nearest 0.3, so it takes all 17 digits to read back.
const std::vector<shortest_case> shortest_numbers = {
    {"Whole", 150.0, "150"},
    {"TypedTime", 10.35, "10.35"},
    {"Tenth", 0.1, "0.1"},
    {"Negative", -12.5, "-12.5"},
    {"PowerOfTwo", 1024.0, "1024"},
    {"HalfAPowerOfTwo", 0.5, "0.5"},
    {"ScientificIsShorter", 1e-05, "1e-05"},
    {"ScientificShorterByOne", 0.0001, "1e-04"},
    {"FixedAsLongAsScientific", 0.001, "0.001"},
    {"WholeAsLongAsScientific", 10000.0, "10000"},
    {"LargeWhole", 1e14, "1e+14"},
    {"FifteenDigits", 123456789012345.0, "123456789012345"},
    {"FifteenDigitsBelowOne", 0.123456789012345, "0.123456789012345"},
    {"SixteenDigits", 0.1 + 0.7, "0.7999999999999999"},
    {"SeventeenDigits", 0.1 + 0.2, "0.30000000000000004"},
    {"Charge", 1.602176634e-19, "1.602176634e-19"},
    {"Large", 6.02214076e23, "6.02214076e+23"},
    {"Zero", 0.0, "0"},
    {"NegativeZero", -0.0, "-0"},
    {"SmallestSubnormal", std::numeric_limits<double>::denorm_min(), "5e-324"},
    {"Infinity", infinity, "inf"},
    {"NegativeInfinity", -infinity, "-inf"},
};
INSTANTIATE_TEST_SUITE_P(Values, Shortest, testing::ValuesIn(shortest_numbers),
                         oildrop::test::case_name<shortest_case>);

// `value` is a long long, so the table cannot hold the upper half of the unsigned range;
// IntegerTypes below covers that.
struct integer_case {
  std::string name;
  long long value;
  int width;
};

class Integers : public testing::TestWithParam<integer_case> {};

TEST_P(Integers, WritesWhatTheStreamWrites) {
  const integer_case& number = GetParam();
  std::string text = "<";
  append_integer(text, number.value, static_cast<std::size_t>(number.width));
  EXPECT_EQ("<" + streamed(number.value, number.width), text);
}

// 1000000 in a field of 4 must come out whole. The smallest long long has 20 characters, one fewer
// than its field, and no positive counterpart in its type, so it cannot be written by negating it
// first.
const std::vector<integer_case> integers = {
    {"Zero", 0, 0},
    {"ZeroInAField", 0, 4},
    {"Negative", -42, 5},
    {"WiderThanTheField", 1000000, 4},
    {"Smallest", std::numeric_limits<long long>::min(), 21},
    {"Largest", std::numeric_limits<long long>::max(), 0},
};
INSTANTIATE_TEST_SUITE_P(Values, Integers, testing::ValuesIn(integers),
                         oildrop::test::case_name<integer_case>);

// Both numbers go into one string with nothing between them, so the second call must keep what the
// first wrote. The largest size_t does not fit a signed type of its width and would come out as -1
// if it passed through one.
TEST(IntegerTypes, UnsignedAndNarrowAsTheStream) {
  std::string text;
  append_integer(text, std::numeric_limits<std::size_t>::max(), 22);
  append_integer(text, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(streamed(std::numeric_limits<std::size_t>::max(), 22) +
                streamed(std::numeric_limits<std::int32_t>::min()),
            text);
}

}  // namespace
