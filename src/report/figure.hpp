// SPDX-License-Identifier: MIT
// The figure of a session: each drop's charge against its count.

#ifndef OILDROP_REPORT_FIGURE_HPP
#define OILDROP_REPORT_FIGURE_HPP

#include <ostream>
#include <vector>

#include "analysis.hpp"

namespace oildrop::report {

// Writes a standalone SVG 1.1 document (UTF-8) to `output`: the charge of
// each counted row, in units of 1e-19 C, against its `number`. Each
// distinct position (as its coordinates are written, to 0.01) is one
// <circle>, in the order of its first row, titled "line L" for one row and
// "N drops: lines L1, L2, L3" for more, with " and M more" past three;
// beyond 5000 distinct positions the rows are drawn instead as a density:
// cells of 10 by 5 units, each that holds a row a <rect> whose opacity rises
// with the logarithm of its rows, titled with their number, and a note in
// the legend. So the figure stays under 1 MB, however many rows. Then the
// least-squares line charge = number * e_fit, solid, and the
// line number * elementary_charge, dashed; axes from 0 with ticks and
// labels, a legend and a title, in Chinese and English, in fonts found on
// a Chinese Windows and on Linux, falling back to sans-serif. Every
// coordinate is plain decimal without any locale. With no counted row the
// axes stand empty with a note. Nothing is flushed.
void write_svg(std::ostream& output, const std::vector<row>& rows, const analysis& session);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_FIGURE_HPP
