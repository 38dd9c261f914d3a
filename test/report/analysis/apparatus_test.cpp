// SPDX-License-Identifier: MIT
// A constant of the formula as a student gives it, on the command line or
// on the page: what reads, to the bit, and what is refused.
#include "apparatus.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace {

using oildrop::test::operator<<;

// Feeds texts to the parser for one constant and compares what comes back with a value or with
// none. The table pairs each text with its expected result, and the single test body runs once per
// row, so a new rule for accepted input needs only a new row. The rows share no state and can run
// in any order.
struct constant_case {
  std::string name;
  std::string text;
  std::optional<double> expected;  // none: refused
};

class ReadConstant : public testing::TestWithParam<constant_case> {};

TEST_P(ReadConstant, ReadsOrRefuses) {
  const constant_case& each = GetParam();
  // Optionals compare equal when both are empty or both hold equal values, so one line checks
  // refusals and readings alike. The doubles are compared without a tolerance.
  EXPECT_EQ(each.expected, oildrop::report::read_constant(each.text));
}

// Accepted texts are finite, above zero and used up to their last character, so "2x" and "2 " are
// refused although they begin with a good number. "1e400" and "1e-400" lie outside the range of a
// double and must be refused, not turned into infinity or zero.
const std::vector<constant_case> constants = {
    {"ChargeConstant", "6.636e-15", 6.636e-15},
    {"CorrectionCoefficient", "0.0253", 0.0253},
    {"Whole", "2", 2.0},
    {"CapitalExponent", "1.022E-14", 1.022e-14},
    {"PlusSign", "+2", 2.0},
    {"PlusSignWithExponent", "+6.6e-15", 6.6e-15},
    {"PlusSignBeforeAPoint", "+.5", 0.5},
    {"PointFirst", ".5", 0.5},
    {"PointLast", "5.", 5.0},
    {"LeadingZeros", "0012", 12.0},
    {"Largest", "1.7976931348623157e308", 1.7976931348623157e308},
    {"Empty", "", std::nullopt},
    {"PlusAlone", "+", std::nullopt},
    {"PointAlone", ".", std::nullopt},
    {"Negative", "-2", std::nullopt},
    {"Zero", "0", std::nullopt},
    {"ZeroWithAPoint", "0.0", std::nullopt},
    {"NegativeZero", "-0", std::nullopt},
    {"PlusZero", "+0", std::nullopt},
    {"Infinity", "inf", std::nullopt},
    {"InfinityInFull", "infinity", std::nullopt},
    {"PlusInfinity", "+inf", std::nullopt},
    {"NotANumber", "nan", std::nullopt},
    {"PlusThenMinus", "+-2", std::nullopt},
    {"TwoPluses", "++2", std::nullopt},
    {"TrailingText", "2x", std::nullopt},
    {"TrailingUnit", "6.636e-15 C", std::nullopt},
    {"TrailingSpace", "2 ", std::nullopt},
    {"LeadingSpace", " 2", std::nullopt},
    {"DecimalComma", "0,0253", std::nullopt},
    {"Hexadecimal", "0x10", std::nullopt},
    {"ExponentWithoutDigits", "2e", std::nullopt},
    {"TooLarge", "1e400", std::nullopt},
    {"TooSmall", "1e-400", std::nullopt},
    {"Words", "K", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Texts, ReadConstant, testing::ValuesIn(constants),
                         oildrop::test::case_name<constant_case>);

}  // namespace
