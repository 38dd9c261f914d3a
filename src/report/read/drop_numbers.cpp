// SPDX-License-Identifier: MIT
#include "drop_numbers.hpp"

#include <algorithm>

namespace oildrop::report {

std::optional<std::size_t> drop_numbers::first_repeat() const {
  if (rising_) {
    return std::nullopt;
  }
  std::vector<std::uint64_t> sorted = numbers_;
  std::sort(sorted.begin(), sorted.end());
  // Whether a number was seen, at the first place of its in `sorted`.
  std::vector<bool> seen(sorted.size());
  for (std::size_t drop = 0; drop < numbers_.size(); ++drop) {
    const auto place = static_cast<std::size_t>(
        std::lower_bound(sorted.begin(), sorted.end(), numbers_[drop]) - sorted.begin());
    if (seen[place]) {
      return drop;
    }
    seen[place] = true;
  }
  return std::nullopt;
}

}  // namespace oildrop::report
