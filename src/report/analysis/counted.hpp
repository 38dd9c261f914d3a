// SPDX-License-Identifier: MIT
// Which rows count towards the elementary charge: those with a count, less
// the lines that the user leaves out.

#ifndef OILDROP_REPORT_COUNTED_HPP
#define OILDROP_REPORT_COUNTED_HPP

#include <cstddef>
#include <vector>

#include "rows.hpp"

namespace oildrop::report {

// Lines of a session chosen by their numbers, as --exclude takes them: each
// range holds the lines from `first` to `last`, both included, and
// first <= last; a single line is a range of one.
struct line_range {
  std::size_t first;
  std::size_t last;
};
using line_ranges = std::vector<line_range>;

// The lines of `ranges` (in any order, overlapping or not) as ranges that
// rise and neither overlap nor touch: each line of `ranges` is in one of
// them, and no other line. Empty for none.
[[nodiscard]] line_ranges merged(line_ranges ranges);

// Whether `line` lies in one of `ranges`, which rise and do not overlap
// (as merged() gives them): a binary search, as a row is looked up in
// thousands of ranges.
[[nodiscard]] bool contains(const line_ranges& ranges, std::size_t line);

// Whether `each` counts towards the elementary charge: its count is at
// least 1 and its line is not in `excluded` (as contains() takes them).
// Inline, as every pass over the rows asks it of each, and with no search
// where nothing is excluded, as in most sessions.
[[nodiscard]] inline bool is_counted(const row& each, const line_ranges& excluded) {
  return each.result.number >= 1 && (excluded.empty() || !contains(excluded, each.drop.line));
}

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_COUNTED_HPP
