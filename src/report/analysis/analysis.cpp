// SPDX-License-Identifier: MIT
#include "analysis.hpp"

#include <cstddef>
#include <vector>

namespace oildrop::report {

analysis analyze(const std::vector<row>& rows, const apparatus& constants,
                 const line_ranges& excluded, bool with_quantum,
                 const std::vector<own_results>& own) {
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
    charges.reserve(result.statistics.counted);
    for (const row& counted : rows) {
      if (is_counted(counted, left_out)) {
        charges.push_back(counted.result.electric_charge);
      }
    }
    result.quantum = estimate_quantum(charges);
  }
  if (result.quantum.peak) {
    auto count = result.quantum.peak->counts.begin();
    for (const row& counted : rows) {
      if (is_counted(counted, left_out) && *count++ == counted.result.number) {
        ++result.agreeing;
      }
    }
  }
  return result;
}

}  // namespace oildrop::report
