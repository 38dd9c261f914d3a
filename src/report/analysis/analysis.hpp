// SPDX-License-Identifier: MIT
// Everything the report's writers say about a session beyond its rows,
// worked out once: the summary, the drops to look at again, and the
// elementary charge from the charges alone. The text, the figure, the
// JSON and the web page all take it, so that each says the same.
#ifndef OILDROP_REPORT_ANALYSIS_HPP
#define OILDROP_REPORT_ANALYSIS_HPP

#include <cstddef>
#include <cstdint>
#include <vector>

#include "apparatus.hpp"
#include "counted.hpp"
#include "doubts.hpp"
#include "measurements.hpp"
#include "own_check.hpp"
#include "quantum.hpp"
#include "rows.hpp"
#include "summary.hpp"

namespace oildrop::report {

struct analysis {
  apparatus constants;                 // those the rows were computed with
  line_ranges excluded;                // merged(the lines left out), for contains()
  line_ranges excluded_as_given;       // the lines left out by the user (--exclude)
  summary statistics;                  // summarize(rows, excluded)
  std::vector<doubtful_row> doubtful;  // doubtful_rows(rows, excluded, ...)
  result_guard guard;                  // guard_result(rows, doubtful, excluded, constants)
  // check_own_results(rows, own, constants): the student's own results
  // that differ from the report's.
  std::vector<own_difference> own_differences;
  // estimate_quantum of the charges of the rows that takes_part_in_estimate
  // takes, whatever their count, in their order: the quantum's counts and
  // flags are theirs, drop i being the row rows[estimate_rows[i]]: an
  // index of 32 bits, half the memory, since a session's rows (64 bytes
  // each) are far fewer than 2^32.
  quantum_estimate quantum;
  std::vector<std::uint32_t> estimate_rows;
  // With a peak: how many of its counts are the `number` of their row; 0
  // without one.
  std::size_t agreeing = 0;
};

// Whether the charge of `each` goes to the estimate from the charges alone:
// positive and finite, and its line not in `excluded` (as contains() takes
// them), whatever its count by 1.602e-19.
[[nodiscard]] bool takes_part_in_estimate(const row& each, const line_ranges& excluded);

// Returns the analysis of `rows` (in input order, computed with
// `constants`), with the lines of `excluded` (as --exclude gives them, in
// any order) left out of all but the rows.
// Without `with_quantum` the quantum is left "cannot decide" with no
// reason, for a writer that does not show it (the CSV): the estimate is
// the analysis's dearest part. `own` holds the student's own results, as
// read_result has them, for their check. Without `with_score` the
// quantum's score curve, which only the figure draws, is left out (see
// estimate_quantum), which spares most of the estimate's work.
[[nodiscard]] analysis analyze(const std::vector<row>& rows, const apparatus& constants = {},
                               const line_ranges& excluded = {}, bool with_quantum = true,
                               const std::vector<own_results>& own = {}, bool with_score = true);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_ANALYSIS_HPP
