// SPDX-License-Identifier: MIT
// The figure of a session: each drop's charge against its count, the
// score of each trial quantum, and the charges alone.

#ifndef OILDROP_REPORT_FIGURE_HPP
#define OILDROP_REPORT_FIGURE_HPP

#include <ostream>
#include <vector>

#include "analysis.hpp"

namespace oildrop::report {

// Writes a standalone SVG 1.1 document (UTF-8) to `output`: three plots
// stacked on one page 760 units wide, every text in Chinese and then
// English, in fonts found on a Chinese Windows and on Linux, falling back
// to sans-serif, every coordinate plain decimal without any locale.
//
// 1. The charge of each row whose count is at least 1, in units of 1e-19 C,
//    against its `number`, with the least-squares line charge = number *
//    e_fit, solid, and the line number * elementary_charge, dashed; axes
//    from 0 (ticks of class x-tick and y-tick), a legend and a title. The
//    rows of one count, flags and height (as its coordinate is written, to
//    0.01) are one <circle>, in the order of its first row, titled "line
//    L" for one row and "N drops: lines L1, L2, L3" for more, with " and M
//    more" past three, and then what marks them. Counted rows without a
//    warning are filled blue (group class measurements); rows of
//    session.excluded are hollow and dashed grey (left-out, titled
//    "left out (--exclude)"), and those of session.doubtful hollow red
//    (doubtful, titled "outlier" or "count cannot be decided"). A mark sits
//    at its count, but marks of one count less than 9 units apart in height
//    are spread sideways, 9 units apart or closer, within 0.3 of a count on
//    either side, so that none hides another. Where relative_charge_error
//    gives a row's charge an uncertainty dq, a vertical error bar (group
//    error-bars) spans q +- dq at its mark, the largest dq of a mark's
//    rows. Past 5000 marks, or where the marks would take more than 800 kB,
//    the rows are drawn instead as densities: cells of 10 by 5 units, each
//    that holds a row a <rect> whose opacity rises with the logarithm of
//    its rows, titled with their number, filled blue for the counted rows
//    without a warning (density) and outlined red for the others
//    (density-marked), and a note in the legend. So the figure stays under
//    1 MB, however many rows. Rows whose count is below 1 have no place:
//    a note under the plot names the first three by line, with why, and
//    how many more. With no counted row the axes stand empty (but for
//    excluded rows) with a note.
// 2. The score of the session's quantum estimate: L against the trial
//    quantum e in units of 1e-19 C, on a linear axis from 0 past both the
//    searched range and 1.602e-19 (ticks score-x-tick and score-y-tick), L
//    from its greatest value (at least 1) down to its least, or to as far
//    below 0 as the greatest (at least 5) is above it, lower points drawn
//    at the bottom; the score as a <polyline> (class score) of its points
//    in ascending e; vertical lines at elementary_charge (dashed,
//    score-reference), at each rival (dotted, rival, with its mass P) and
//    at e-hat (solid red, estimate, labelled with e-hat +- sigma_e as the
//    text report rounds them), each with its e in coulombs, to nine
//    significant digits, as data-electron. Above the plot, the status, P where there is a peak,
//    and each reason, in words. Without a score the plot says so.
// 3. The charges alone, which need no count: the counted rows (is_counted)
//    in bins 2 units wide on an axis of charge in units of 1e-19 C from 0
//    past the largest (ticks strip-x-tick), each bin that holds a row a
//    <rect> (group charges) as tall as its rows on an axis of drops
//    (strip-y-tick), titled with their number; and where there is a peak,
//    a line at each multiple k e-hat (data-multiple k) within the axis, at
//    most 400, labelled where there is room.
//
// Nothing is flushed.
void write_svg(std::ostream& output, const std::vector<row>& rows, const analysis& session);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_FIGURE_HPP
