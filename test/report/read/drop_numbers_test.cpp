// SPDX-License-Identifier: MIT
#include "drop_numbers.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace {

// Adds numbers to a drop_numbers in input order, then checks that first_repeat gives the index,
// from 0, of the first drop whose number came earlier, or nothing, and that indexing gives back
// each number.
struct numbers_case {
  std::string name;
  std::vector<std::uint64_t> numbers;  // the drops', in input order
  std::optional<std::size_t> repeat;   // the first drop with an earlier's number
};

class DropNumbers : public testing::TestWithParam<numbers_case> {};

TEST_P(DropNumbers, FindTheFirstDropWithAnEarlierNumber) {
  const numbers_case& each = GetParam();
  oildrop::report::drop_numbers numbers;
  for (const std::uint64_t number : each.numbers) {
    numbers.add(number);
  }
  EXPECT_EQ(each.repeat, numbers.first_repeat());
  // Checked after first_repeat, so a search that reordered the numbers would show here.
  for (std::size_t drop = 0; drop < each.numbers.size(); ++drop) {
    EXPECT_EQ(each.numbers[drop], numbers[drop]) << drop;
  }
}

// In 7, 2, 5, 2, 7, 5 the answer is 3: the second 2 comes before the second 7, though 7 was seen
// first.
const std::vector<numbers_case> cases = {
    {"None", {}, std::nullopt},
    {"Rising", {1, 2, 5, 9}, std::nullopt},
    {"Falling", {9, 5, 2, 1}, std::nullopt},
    {"Shuffled", {4, 1, 3, 2}, std::nullopt},
    {"AgainAfterFalling", {9, 5, 9}, 2},
    {"FirstOfTwoRepeats", {3, 8, 1, 8, 3}, 3},
    {"EarlierRepeatOfALaterNumber", {7, 2, 5, 2, 7, 5}, 3},
    {"Largest", {UINT64_MAX, 0, UINT64_MAX}, 2},
};
INSTANTIATE_TEST_SUITE_P(Numbers, DropNumbers, testing::ValuesIn(cases),
                         oildrop::test::case_name<numbers_case>);

}  // namespace
