// SPDX-License-Identifier: MIT
// The figure of a session: each drop's charge against its count.

#ifndef OILDROP_REPORT_FIGURE_HPP
#define OILDROP_REPORT_FIGURE_HPP

#include <ostream>
#include <vector>

#include "summary.hpp"

namespace oildrop::report {

// Writes a standalone SVG 1.1 document (UTF-8) to `output`: the charge of
// each counted row, in units of 1e-19 C, against its `number`, each a
// <circle>; the least-squares line charge = number * e_fit, solid, and the
// line number * elementary_charge, dashed; axes from 0 with ticks and
// labels, a legend and a title, in Chinese and English, in fonts found on
// a Chinese Windows and on Linux, falling back to sans-serif. Every
// coordinate is plain decimal without any locale. With no counted row the
// axes stand empty with a note. Nothing is flushed.
void write_svg(std::ostream& output, const std::vector<row>& rows, const summary& statistics);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_FIGURE_HPP
