// SPDX-License-Identifier: MIT
#include "counted.hpp"

#include <algorithm>

namespace oildrop::report {

bool contains(const line_ranges& ranges, std::size_t line) {
  return std::any_of(ranges.begin(), ranges.end(), [line](const line_range& range) {
    return range.first <= line && line <= range.last;
  });
}

}  // namespace oildrop::report
