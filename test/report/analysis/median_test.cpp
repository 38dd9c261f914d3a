// SPDX-License-Identifier: MIT
#include "median.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace {

using oildrop::test::operator<<;

struct median_case {
  std::string name;
  std::vector<double> values;
  double expected;
};

class MedianOfDoubles : public testing::TestWithParam<median_case> {};

// The middle value whatever the order; halfway between the two middle ones
// for an even count, taken from the lower so that two values near the
// largest double do not overflow.
TEST_P(MedianOfDoubles, IsTheMiddleValue) {
  EXPECT_TRUE(
      oildrop::test::same_double(GetParam().expected, oildrop::report::median(GetParam().values)));
}

const std::vector<median_case> doubles = {
    {"One", {1.6e-19}, 1.6e-19},
    {"OddUnsorted", {3.0, 1.0, 2.0, 5.0, 4.0}, 3.0},
    {"EvenUnsorted", {4.0, 1.0, 3.0, 2.0}, 2.5},
    {"EvenWithTheMiddleTwoAlike", {7.0, 2.0, 2.0, 1.0}, 2.0},
    {"AllAlike", {1.6, 1.6, 1.6}, 1.6},
    {"NearTheLargest", {0x1p1023, 0x1p1022}, 0x1.8p1022},
    {"Negative", {-1.0, -3.0, -2.0}, -2.0},
};
INSTANTIATE_TEST_SUITE_P(Values, MedianOfDoubles, testing::ValuesIn(doubles),
                         oildrop::test::case_name<median_case>);

struct count_case {
  std::string name;
  std::vector<std::int32_t> counts;
  double expected;
};

class MedianOfCounts : public testing::TestWithParam<count_case> {};

// The quantum's counts: a half where the two middle counts differ by one.
TEST_P(MedianOfCounts, IsTheMiddleCount) {
  EXPECT_EQ(GetParam().expected, oildrop::report::median(GetParam().counts));
}

const std::vector<count_case> counts = {
    {"Odd", {9, 1, 5}, 5.0},
    {"EvenHalf", {2, 1, 4, 3}, 2.5},
    {"EvenWhole", {1, 3}, 2.0},
    {"Largest", {0x40000000, 0x3fffffff}, 1073741823.5},
};
INSTANTIATE_TEST_SUITE_P(Counts, MedianOfCounts, testing::ValuesIn(counts),
                         oildrop::test::case_name<count_case>);

// The caller's values are its own: the median reorders a copy.
TEST(Median, LeavesTheValuesAsTheyWere) {
  const std::vector<double> values = {3.0, 1.0, 2.0};
  EXPECT_EQ(2.0, oildrop::report::median(values));
  EXPECT_EQ((std::vector<double>{3.0, 1.0, 2.0}), values);
}

}  // namespace
