// SPDX-License-Identifier: MIT
#include "rounding.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace {

using oildrop::test::operator<<;

// One row holds the three arguments of round_to_uncertainty and the two texts it must give. Both
// texts are in units of ten to the unit_exponent: with -19, an uncertainty of 5.71672e-22 is
// 0.00571672 units and is expected as 0.006. They are compared as strings, so a trailing zero
// counts, and 1.60 is not 1.6.
struct rounding_case {
  std::string name;
  double value;
  double uncertainty;
  int unit_exponent;
  std::string expected_value;
  std::string expected_uncertainty;
};

class RoundToUncertainty : public testing::TestWithParam<rounding_case> {};

// The uncertainty decides the last place of both texts. 0.0234 begins with 2 and keeps two digits,
// 0.023, so 1.60687 ends at the thousandths as 1.607; 0.0345 begins with 3 and keeps one, 0.03, so
// the same value ends at the hundredths as 1.61.
TEST_P(RoundToUncertainty, GivesTheseDigits) {
  const rounding_case& each = GetParam();
  const std::optional<oildrop::text::rounded_result> rounded =
      oildrop::text::round_to_uncertainty(each.value, each.uncertainty, each.unit_exponent);
  // Must stop the test on an empty optional, since the lines below dereference it.
  ASSERT_TRUE(rounded.has_value());
  // A value that rounds to zero loses its sign but keeps its decimals: -0.04 beside 0.3 is 0.0,
  // not -0.0.
  EXPECT_EQ(each.expected_value, rounded->value);
  // A carry can change the first digit, and the digits kept follow the new one. 0.0296 would be
  // 0.030, which now begins with 3, so it is 0.03; 0.0996 becomes 0.10, which begins with 1 and
  // keeps both digits.
  EXPECT_EQ(each.expected_uncertainty, rounded->uncertainty);
}

// Half to even on the shortest digits of the double: 1.25 and 0.45 are
// exact halves as written, whatever their binary value.
const std::vector<rounding_case> roundings = {
    {"InUnitsOfTheCharge", 1.60687e-19, 5.71672e-22, -19, "1.607", "0.006"},
    {"FirstDigitOneKeepsTwo", 1.60687, 0.0123, 0, "1.607", "0.012"},
    {"FirstDigitTwoKeepsTwo", 1.60687, 0.0234, 0, "1.607", "0.023"},
    {"FirstDigitThreeKeepsOne", 1.60687, 0.0345, 0, "1.61", "0.03"},
    {"FirstDigitNineKeepsOne", 1.60687, 0.0949, 0, "1.61", "0.09"},
    {"NineCarriesToTwoDigits", 123.456, 9.96, 0, "123", "10"},
    {"NineCarriesBelowOne", 1.60687, 0.0996, 0, "1.61", "0.10"},
    {"OneCarriesToTwo", 1.0, 0.196, 0, "1.00", "0.20"},
    {"TwoCarriesToThreeKeepsOne", 1.6, 0.0296, 0, "1.60", "0.03"},
    {"ZeroKeepsSixDigits", 1.579333179901338e-19, 0.0, -19, "1.57933", "0"},
    {"ValueCarriesAcrossAPowerOfTen", 99.96, 0.3, 0, "100.0", "0.3"},
    {"ValueCarriesToANewDigit", 9.99996, 0.0012, 0, "10.0000", "0.0012"},
    {"HalfToEvenDown", 1.25, 0.3, 0, "1.2", "0.3"},
    {"HalfToEvenUp", 1.35, 0.3, 0, "1.4", "0.3"},
    {"MoreThanHalf", 1.2501, 0.3, 0, "1.3", "0.3"},
    {"UncertaintyHalfToEven", 1.0, 0.45, 0, "1.0", "0.4"},
    {"UncertaintyHalfUpToEven", 1.0, 0.35, 0, "1.0", "0.4"},
    {"NegativeValue", -1.25, 0.3, 0, "-1.2", "0.3"},
    {"NegativeRoundsToZero", -0.04, 0.3, 0, "0.0", "0.3"},
    {"FarBelowThePlace", 0.0004, 0.3, 0, "0.0", "0.3"},
    {"FirstDigitBelowThePlaceRoundsUp", 0.06, 0.3, 0, "0.1", "0.3"},
    {"HalfOfThePlaceToZero", 0.05, 0.3, 0, "0.0", "0.3"},
    {"PlaceAboveOne", 12345.0, 345.0, 0, "12300", "300"},
    {"ZeroAtAPlaceAboveOne", 40.0, 300.0, 0, "0", "300"},
};
// The prefix makes this suite Cases/RoundToUncertainty, apart from the plain TEST suite of the
// same name below; gtest does not let one suite mix fixture classes.
INSTANTIATE_TEST_SUITE_P(Cases, RoundToUncertainty, testing::ValuesIn(roundings),
                         oildrop::test::case_name<rounding_case>);

TEST(RoundToUncertainty, GivesNothingForWhatIsNotFiniteOrANegativeError) {
  EXPECT_FALSE(
      oildrop::text::round_to_uncertainty(std::numeric_limits<double>::infinity(), 0.1, 0));
  // NaN compares false with every number, so a check for an uncertainty below zero would not catch
  // it alone.
  EXPECT_FALSE(
      oildrop::text::round_to_uncertainty(1.0, std::numeric_limits<double>::quiet_NaN(), 0));
  // Zero itself is accepted: the table expects six significant digits of the value and an
  // uncertainty of 0.
  EXPECT_FALSE(oildrop::text::round_to_uncertainty(1.0, -0.1, 0));
}

// Two significant digits, half to even on the shortest digits, at every
// place: the relative error of a result line.
struct two_digits_case {
  std::string name;
  double value;
  std::string expected;
};

class TwoSignificantDigits : public testing::TestWithParam<two_digits_case> {};

// The place is that of the second digit before rounding, and a carry does not move it: 9.96 rounds
// at the tenths to 10.0, with three digits, where round_to_uncertainty writes 10. Small values are
// written out without an exponent, as 0.00000012.
TEST_P(TwoSignificantDigits, GivesTheseDigits) {
  EXPECT_EQ(GetParam().expected, oildrop::text::two_significant_digits(GetParam().value));
}

const std::vector<two_digits_case> two_digits = {
    {"BelowTwoDigits", 1.2996, "1.3"},         {"HalfToEvenDown", 0.0125, "0.012"},
    {"HalfToEvenUp", 0.0135, "0.014"},         {"AboveOne", 1234.0, "1200"},
    {"CarriesAndKeepsItsPlace", 9.96, "10.0"}, {"OneDigitKeepsItsZero", 3.0, "3.0"},
    {"FarBelowOne", 1.25e-7, "0.00000012"},
};
INSTANTIATE_TEST_SUITE_P(Cases, TwoSignificantDigits, testing::ValuesIn(two_digits),
                         oildrop::test::case_name<two_digits_case>);

// The power of ten of a value's first digit, as a result is written in: at
// exact powers of ten, and just below them, where log10's rounding keeps
// the power but for 1, whose log10 stays negative.
struct exponent_case {
  std::string name;
  double value;
  int expected;
};

class FirstDigitExponent : public testing::TestWithParam<exponent_case> {};

// This is the logarithm to base ten rounded down: 16.02 gives 1, and 0.0999, between 0.01 and 0.1,
// gives -2.
TEST_P(FirstDigitExponent, IsThisPowerOfTen) {
  EXPECT_EQ(GetParam().expected, oildrop::text::first_digit_exponent(GetParam().value));
}

// The nextafter rows hold the closest double below a power. Near -19 doubles lie about 3.6e-15
// apart, too coarse for log10 to tell that neighbour from the power, so -19 is expected; just
// below 1 the logarithm is about -4.8e-17, which a double holds, and rounding down gives -1. An
// exact comparison of digits would fail the first kind of row.
const std::vector<exponent_case> exponents = {
    {"ElementaryCharge", 1.602176634e-19, -19},
    {"TenToMinus19", 1e-19, -19},
    {"JustBelowTenToMinus19", std::nextafter(1e-19, 0.0), -19},
    {"BelowTenToMinus19", 9.99e-20, -20},
    {"TenTo19", 1e19, 19},
    {"JustBelowTenTo19", std::nextafter(1e19, 0.0), 19},
    {"BelowTenTo19", 9.99e18, 18},
    {"One", 1.0, 0},
    {"JustBelowOne", std::nextafter(1.0, 0.0), -1},
    {"BelowOne", 0.999, -1},
    {"Tenth", 0.1, -1},
    {"JustBelowATenth", std::nextafter(0.1, 0.0), -1},
    {"BelowATenth", 0.0999, -2},
    {"AboveTen", 16.02, 1},
    {"InEsu", 4.8e-10, -10},
};
INSTANTIATE_TEST_SUITE_P(Cases, FirstDigitExponent, testing::ValuesIn(exponents),
                         oildrop::test::case_name<exponent_case>);

}  // namespace
