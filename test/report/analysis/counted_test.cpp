// SPDX-License-Identifier: MIT
#include "counted.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rows.hpp"
#include "test_support.hpp"

namespace {

using oildrop::report::line_ranges;
using oildrop::test::operator<<;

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
  const oildrop::report::row drop = {{each.line, 200.0, 20.0},
                                     {each.number * 1.6e-19, each.number, 1.6e-19}};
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

}  // namespace
