// SPDX-License-Identifier: MIT
// What every writer of the estimate from the charges alone shows besides
// its numbers: the drops off its comb, named by their lines and set against
// the summary's doubtful rows, and its quantum against 1.602e-19.

#ifndef OILDROP_REPORT_QUANTUM_DROPS_HPP
#define OILDROP_REPORT_QUANTUM_DROPS_HPP

#include <cstddef>
#include <optional>
#include <vector>

#include "analysis.hpp"
#include "rows.hpp"

namespace oildrop::report {

// How many of the drops that the estimate doubts a writer names, each
// writer counting the rest: a session of many drops off the comb would
// otherwise bury the report in their list.
inline constexpr std::size_t doubted_drops_named = 10;

// A drop of the estimate that it or the summary doubts.
struct estimate_drop {
  std::size_t line;
  double charge;  // in coulombs
  double off;     // its probability of lying off the comb
  bool off_comb;  // flagged by the estimate
  bool outlier;   // a doubtful row of the summary for its electron
  bool counted;   // counted by the summary (is_counted)
};

// The drops of `session`'s estimate (made from `rows`) that it flags, and
// the summary's outliers that it keeps on its comb, in input order. Empty
// without a second pass.
[[nodiscard]] std::vector<estimate_drop> doubted_drops(const std::vector<row>& rows,
                                                       const analysis& session);

// Where the estimate is determined and its quantum differs from
// 1.602e-19 by more than three of its standard errors and 3 %: the charge
// constant that would make them agree, `session.constants`' scaled by
// 1.602e-19 / e-hat. None otherwise.
[[nodiscard]] std::optional<double> agreeing_charge_constant(const analysis& session);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_QUANTUM_DROPS_HPP
