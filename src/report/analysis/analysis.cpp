// SPDX-License-Identifier: MIT
#include "analysis.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace oildrop::report {

// A NaN charge fails the first comparison and an infinite one the second. The line is found by
// binary search, so `excluded` must already be merged.
bool takes_part_in_estimate(const row& each, const line_ranges& excluded) {
  const double charge = each.result.electric_charge;
  return charge > 0.0 && std::isfinite(charge) && !contains(excluded, each.drop.line);
}

analysis analyze(const std::vector<row>& rows, const apparatus& constants,
                 const line_ranges& excluded, bool with_quantum,
                 const std::vector<own_results>& own, bool with_score) {
  analysis result;
  result.constants = constants;
  result.excluded_as_given = excluded;
  result.excluded = merged(excluded);
  // Refers to the merged ranges, not to the caller's `excluded`, which may come in any order:
  // contains() needs ranges that rise and do not overlap.
  const line_ranges& left_out = result.excluded;
  result.statistics = summarize(rows, left_out);
  if (with_quantum) {
    // The estimate's vectors are the most memory that the report takes:
    // it is made first, before the doubts are kept, each vector at its
    // size, and the charges are gone before the rows' indices are made.
    const auto taking = [&left_out](const row& each) {
      return takes_part_in_estimate(each, left_out);
    };
    const auto taken = static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), taking));
    {
      std::vector<double> charges;
      charges.reserve(taken);
      for (const row& each : rows) {
        if (taking(each)) {
          charges.push_back(each.result.electric_charge);
        }
      }
      result.quantum = estimate_quantum(
          charges, with_score ? quantum_score_curve::given : quantum_score_curve::left_out);
    }
    result.estimate_rows.reserve(taken);
    // The same test over the same rows in the same order as the charges, so entry i is the row of
    // charge i: with rows 0 and 2 taken, charge 1 leads to row 2.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (taking(rows[i])) {
        result.estimate_rows.push_back(static_cast<std::uint32_t>(i));
      }
    }
  }
  result.doubtful = doubtful_rows(rows, left_out, constants.correction_coefficient);
  // Counts its doubtful drops from the list just made, so it has to follow it.
  result.guard = guard_result(rows, result.doubtful, left_out, constants);
  result.own_differences = check_own_results(rows, own, constants);
  if (result.quantum.peak) {
    const std::vector<std::int32_t>& counts = result.quantum.peak->counts;
    for (std::size_t i = 0; i < counts.size(); ++i) {
      // counts[i] belongs to charge i, not to rows[i]: the two part as soon as one row is left
      // out.
      if (counts[i] == rows[result.estimate_rows[i]].result.number) {
        ++result.agreeing;
      }
    }
  }
  return result;
}

}  // namespace oildrop::report
