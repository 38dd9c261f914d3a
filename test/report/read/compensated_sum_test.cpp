// SPDX-License-Identifier: MIT
#include "compensated_sum.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace {

using oildrop::test::operator<<;

struct sum_case {
  std::string name;
  std::vector<double> terms;
  double expected;
};

class CompensatedSum : public testing::TestWithParam<sum_case> {};

TEST_P(CompensatedSum, IsTheSumRoundedOnce) {
  oildrop::report::compensated_sum sum;
  for (const double term : GetParam().terms) {
    sum.add(term);
  }
  EXPECT_TRUE(oildrop::test::same_double(GetParam().expected, sum.total()));
  EXPECT_EQ(GetParam().terms.size(), sum.count());
}

// A plain sum of the small terms after the large one would round each
// away; so would one where the large terms cancel. One term is itself, -0
// included, and a sum of -0s stays -0.
const std::vector<sum_case> sums = {
    {"Empty", {}, 0.0},
    {"One", {21.6}, 21.6},
    {"NegativeZero", {-0.0}, -0.0},
    {"NegativeZeros", {-0.0, -0.0, -0.0}, -0.0},
    {"SmallAfterLarge", {1.0, 0x1p-53, 0x1p-53}, 1.0 + 0x1p-52},
    {"LargeAfterSmall", {0x1p-53, 0x1p-53, 1.0}, 1.0 + 0x1p-52},
    {"LargeTermsCancel", {1e100, 1.0, -1e100}, 1.0},
    {"Timings", {21.6, 21.5, 21.7}, 64.8},
};
INSTANTIATE_TEST_SUITE_P(Terms, CompensatedSum, testing::ValuesIn(sums),
                         oildrop::test::case_name<sum_case>);

// A sum beyond the largest double is not finite, so that the reader can
// call it too large to average.
TEST(CompensatedSum, IsNotFiniteBeyondTheLargestDouble) {
  oildrop::report::compensated_sum sum;
  sum.add(std::numeric_limits<double>::max());
  sum.add(std::numeric_limits<double>::max());
  EXPECT_FALSE(std::isfinite(sum.total()));
}

}  // namespace
