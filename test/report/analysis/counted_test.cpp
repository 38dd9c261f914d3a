// SPDX-License-Identifier: MIT
#include "counted.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rows.hpp"
#include "test_support.hpp"

namespace {

using oildrop::report::line_range;
using oildrop::report::line_ranges;
using oildrop::test::operator<<;

// Checks which rows of a session count towards the result and how the ranges of excluded lines are
// tidied. One table puts a single row against a set of ranges, asking first whether its line is
// inside them and then whether the row counts. The other gives ranges in any order, merges them,
// and compares the outcome both with the expected list and line by line with the input. The second
// check looks lines up through the same containment function that the first table tests.
struct counted_case {
  std::string name;
  std::size_t line;
  std::int32_t number;
  line_ranges excluded;
  bool in_ranges;
  bool counted;
};

class Counted : public testing::TestWithParam<counted_case> {};

// A range holds both its ends; a row counts with a count of at least 1
// outside every range.
TEST_P(Counted, TakesTheRowsWithACountOutsideTheRanges) {
  const counted_case& each = GetParam();
  // The charge is built from the count, so the row agrees with itself at 1.6e-19 per electron;
  // only the line and the count vary between cases.
  const oildrop::report::row drop = {{each.line, 200.0, 20.0},
                                     {each.number * 1.6e-19, each.number, 1.6e-19}};
  // Checked apart from counting, because a row can fail to count for its number alone: CountOfZero
  // is in no range and still does not count.
  EXPECT_EQ(each.in_ranges, oildrop::report::contains(each.excluded, each.line));
  EXPECT_EQ(each.counted, oildrop::report::is_counted(drop, each.excluded));
}

const std::vector<counted_case> cases = {
    {"NoRanges", 4, 1, {}, false, true},
    {"CountOfZero", 4, 0, {}, false, false},
    {"NegativeCount", 4, -1, {}, false, false},
    {"FirstOfARange", 2, 3, {{2, 5}}, true, false},
    {"LastOfARange", 5, 3, {{2, 5}}, true, false},
    {"JustBeforeARange", 1, 3, {{2, 5}}, false, true},
    {"JustAfterARange", 6, 3, {{2, 5}}, false, true},
    {"InTheSecondRange", 9, 3, {{2, 5}, {9, 9}}, true, false},
    {"BetweenRanges", 7, 3, {{2, 5}, {9, 9}}, false, true},
};
INSTANTIATE_TEST_SUITE_P(Rows, Counted, testing::ValuesIn(cases),
                         oildrop::test::case_name<counted_case>);

struct merging_case {
  std::string name;
  line_ranges given;
  line_ranges merged;
};

// Merged ranges rise, neither overlap nor touch, and hold the lines given
// and no other: each line of 1 to 20 is in them as in one given range.
class Merged : public testing::TestWithParam<merging_case> {};

TEST_P(Merged, SortsAndJoinsTheRanges) {
  const merging_case& each = GetParam();
  const line_ranges made = oildrop::report::merged(each.given);
  // A wrong size ends the test before the loop below can index past the shorter list.
  ASSERT_EQ(each.merged.size(), made.size());
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(each.merged[i].first, made[i].first) << i;
    EXPECT_EQ(each.merged[i].last, made[i].last) << i;
  }
  for (std::size_t line = 1; line <= 20; ++line) {
    // Works out membership straight from the unmerged input, so the expected answer does not
    // depend on the merging under test.
    const bool given = std::any_of(
        each.given.begin(), each.given.end(),
        [line](const line_range& range) { return range.first <= line && line <= range.last; });
    EXPECT_EQ(given, oildrop::report::contains(made, line)) << line;
  }
}

// Ranges join when one starts no later than the line after the other's end: 4 to 6 and 7 to 8
// become 4 to 8, while 8 to 9 stays apart. A contained range must not shorten its container, so 2
// to 12 with 4 to 5 still ends at 12. In the longest case 3 extends 1 to 2, and 10 to 12, 11 to 16
// and 15 to 18 chain into 10 to 18. Starting at 0 matters because subtracting one from an unsigned
// 0 would wrap round.
const std::vector<merging_case> merging_cases = {
    {"None", {}, {}},
    {"OneLine", {{7, 7}}, {{7, 7}}},
    {"SingleLinesUnsorted", {{9, 9}, {3, 3}, {6, 6}}, {{3, 3}, {6, 6}, {9, 9}}},
    {"SameLineTwice", {{4, 4}, {4, 4}}, {{4, 4}}},
    {"Overlapping", {{2, 6}, {5, 9}}, {{2, 9}}},
    {"OneInsideAnother", {{2, 12}, {4, 5}}, {{2, 12}}},
    {"Adjacent", {{4, 6}, {7, 8}}, {{4, 8}}},
    {"AdjacentSingleLines", {{5, 5}, {4, 4}, {6, 6}}, {{4, 6}}},
    {"OneLineApart", {{4, 6}, {8, 9}}, {{4, 6}, {8, 9}}},
    {"UnsortedOverlappingAndApart",
     {{15, 18}, {1, 2}, {10, 12}, {11, 16}, {3, 3}},
     {{1, 3}, {10, 18}}},
    {"FromLineZero", {{0, 2}, {0, 5}}, {{0, 5}}},
};
INSTANTIATE_TEST_SUITE_P(Ranges, Merged, testing::ValuesIn(merging_cases),
                         oildrop::test::case_name<merging_case>);

}  // namespace
