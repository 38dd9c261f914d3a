// SPDX-License-Identifier: MIT
#include "analysis.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace oildrop::report {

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
  const line_ranges& left_out = result.excluded;
  result.statistics = summarize(rows, left_out);
  result.doubtful = doubtful_rows(rows, left_out, constants.correction_coefficient);
  result.guard = guard_result(rows, result.doubtful, left_out, constants);
  result.own_differences = check_own_results(rows, own, constants);
  if (with_quantum) {
    std::vector<double> charges;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (takes_part_in_estimate(rows[i], left_out)) {
        charges.push_back(rows[i].result.electric_charge);
        result.estimate_rows.push_back(i);
      }
    }
    result.quantum = estimate_quantum(
        charges, with_score ? quantum_score_curve::given : quantum_score_curve::left_out);
  }
  if (result.quantum.peak) {
    const std::vector<std::int32_t>& counts = result.quantum.peak->counts;
    for (std::size_t i = 0; i < counts.size(); ++i) {
      if (counts[i] == rows[result.estimate_rows[i]].result.number) {
        ++result.agreeing;
      }
    }
  }
  return result;
}

}  // namespace oildrop::report
