// SPDX-License-Identifier: MIT
#include "counted.hpp"

#include <algorithm>
#include <iterator>

namespace oildrop::report {

line_ranges merged(line_ranges ranges) {
  std::sort(ranges.begin(), ranges.end(), [](const line_range& left, const line_range& right) {
    return left.first < right.first;
  });
  line_ranges joined;
  for (const line_range& range : ranges) {
    // A range that starts on the line after the last one's end is joined to
    // it too; the difference is taken only where it cannot wrap.
    if (!joined.empty() &&
        (range.first <= joined.back().last || range.first - joined.back().last == 1)) {
      joined.back().last = std::max(joined.back().last, range.last);
    } else {
      joined.push_back(range);
    }
  }
  return joined;
}

bool contains(const line_ranges& ranges, std::size_t line) {
  // The first range that starts past `line`: the one before it is the only
  // one that can hold it.
  const auto after = std::upper_bound(
      ranges.begin(), ranges.end(), line,
      [](std::size_t wanted, const line_range& range) { return wanted < range.first; });
  return after != ranges.begin() && line <= std::prev(after)->last;
}

}  // namespace oildrop::report
