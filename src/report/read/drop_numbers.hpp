// SPDX-License-Identifier: MIT
// The numbers of a session's drops, kept to find one seen again.

#ifndef OILDROP_REPORT_DROP_NUMBERS_HPP
#define OILDROP_REPORT_DROP_NUMBERS_HPP

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace oildrop::report {

// The numbers of the drops in input order, one each (a number a drop): 8
// bytes a drop, and no sorting while they come, so that numbers that do
// not rise cost no more than numbers that do.
class drop_numbers {
 public:
  // Adds the number of the next drop.
  void add(std::uint64_t number) {
    rising_ = rising_ && (numbers_.empty() || numbers_.back() < number);
    numbers_.push_back(number);
  }

  // The number of the drop at `drop` (counted from 0 in input order), which
  // was added.
  [[nodiscard]] std::uint64_t operator[](std::size_t drop) const { return numbers_[drop]; }

  // The first drop (counted from 0) whose number is that of a drop before
  // it, or none: at once while the numbers rise, else sorting a copy of
  // them once (time n log n, 8 bytes a drop more for the while).
  [[nodiscard]] std::optional<std::size_t> first_repeat() const;

 private:
  std::vector<std::uint64_t> numbers_;
  bool rising_ = true;  // whether each number is above the one before
};

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_DROP_NUMBERS_HPP
