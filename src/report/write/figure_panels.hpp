// SPDX-License-Identifier: MIT
// The figure's three panels, each drawn by a file of its own, and what the
// first panel shares with its density mode.

#ifndef OILDROP_REPORT_FIGURE_PANELS_HPP
#define OILDROP_REPORT_FIGURE_PANELS_HPP

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "analysis.hpp"
#include "figure_frame.hpp"

namespace oildrop::report::svg {

// --- The charges against their counts (figure_counts.cpp) ------------------

// The axes of the first panel: counts across, charges up, both from 0.
struct axes {
  scale number;  // x
  scale charge;  // y, in charge_unit
};

// Axes with room for every row whose count is at least 1 and for both
// lines, the fit's (fitted_charge) and elementary_charge's, at their end.
[[nodiscard]] axes axes_for(const std::vector<row>& rows, const summary& statistics);

// What marks a drop besides its place, as bits: the warnings about it, and
// whether the user left it out.
inline constexpr unsigned outlier_flag = 1U;
inline constexpr unsigned undecidable_flag = 2U;
inline constexpr unsigned excluded_flag = 4U;

// The flags of each row, asked for row by row in input order: the warnings,
// in the same order, are found in one pass.
class row_flags {
 public:
  explicit row_flags(const analysis& session) : session_(session) {}

  unsigned operator()(const row& each) {
    unsigned flags = contains(session_.excluded, each.drop.line) ? excluded_flag : 0U;
    const std::vector<doubtful_row>& doubtful = session_.doubtful;
    while (next_ < doubtful.size() && doubtful[next_].line == each.drop.line) {
      flags |= doubtful[next_].why == doubtful_row::kind::outlier ? outlier_flag : undecidable_flag;
      ++next_;
    }
    return flags;
  }

 private:
  const analysis& session_;
  std::size_t next_ = 0;
};

// How many of a mark's drops its title names by their lines, and of the
// drops with no place in the figure the note names.
inline constexpr std::size_t lines_named = 3;

// The first panel: ticks, axis names, the fit and the reference line, a
// mark for each place of the rows whose count is at least 1 (or, past
// most_marks or most_mark_bytes, their density) and the legend.
void write_counts_plot(std::ostream& output, const std::vector<row>& rows, const analysis& session,
                       const axes& frame);

// The note under the first panel that names the rows with no place in it.
void write_left_out_note(std::ostream& output, const summary& statistics);

// --- Its density mode (figure_density.cpp) ---------------------------------

// Appends to `out` the rows whose count is at least 1 as two grids of
// cells over the first panel: each cell that holds a row a <rect> whose
// opacity rises with the logarithm of its rows, titled with their number;
// filled blue for the counted rows without a flag (group density) and
// outlined red for the others (density-marked).
void write_density(std::string& out, const std::vector<row>& rows, const analysis& session,
                   const axes& frame);

// --- The score of each trial quantum (figure_score.cpp) --------------------

// The second panel at `page`'s place: the status, P and the reasons above
// it, the score against e, and the lines at elementary_charge, at each
// rival and at e-hat.
void write_score_plot(std::ostream& output, const quantum_estimate& estimate, const layout& page);

// --- The charges alone (figure_strip.cpp) ----------------------------------

// The third panel at `page`'s place: the counted rows in bins of charge,
// and the multiples of e-hat where there is a peak.
void write_strip(std::ostream& output, const std::vector<row>& rows, const analysis& session,
                 const layout& page);

}  // namespace oildrop::report::svg

#endif  // OILDROP_REPORT_FIGURE_PANELS_HPP
