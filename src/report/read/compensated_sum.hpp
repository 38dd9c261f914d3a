// SPDX-License-Identifier: MIT
// A sum of many doubles that is as good as one rounded once: the mean of a
// drop's timings in the reader, and the summary's sums in the analysis.

#ifndef OILDROP_REPORT_COMPENSATED_SUM_HPP
#define OILDROP_REPORT_COMPENSATED_SUM_HPP

#include <cmath>
#include <cstddef>

namespace oildrop::report {

// Neumaier's compensated sum: the low-order part that each addition rounds
// away is kept apart and added back in total(), so that the sum of many
// terms is as good as if it had been rounded once, whatever their order
// and sizes. The sum of one term is that term to the bit (-0 included), and
// a total whose correction is 0 is the plain sum, so that a sum of -0s
// stays -0. A sum that overflows has a total that is not finite (NaN where
// the correction overflows the other way). The empty sum is +0.
class compensated_sum {
 public:
  void add(double term) {
    if (count_ == 0) {
      sum_ = term;
    } else {
      const double rounded = sum_ + term;
      // Whichever operand is larger in magnitude survives the addition
      // whole; what the smaller loses is recovered exactly.
      correction_ +=
          std::fabs(sum_) >= std::fabs(term) ? (sum_ - rounded) + term : (term - rounded) + sum_;
      sum_ = rounded;
    }
    ++count_;
  }
  [[nodiscard]] double total() const {
    // Adding a zero correction would turn a sum of -0 into +0.
    return correction_ == 0.0 ? sum_ : sum_ + correction_;
  }
  // How many terms were added.
  [[nodiscard]] std::size_t count() const { return count_; }

 private:
  double sum_ = 0.0;
  double correction_ = 0.0;
  std::size_t count_ = 0;
};

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_COMPENSATED_SUM_HPP
