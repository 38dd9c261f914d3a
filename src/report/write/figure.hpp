// SPDX-License-Identifier: MIT
// The figure of a session: each drop's charge against its count, the
// score of each trial quantum, and the charges alone.

#ifndef OILDROP_REPORT_FIGURE_HPP
#define OILDROP_REPORT_FIGURE_HPP

#include <ostream>
#include <vector>

#include "analysis.hpp"

namespace oildrop::report {

// Writes a standalone SVG 1.1 document (UTF-8) of `rows` (in input order)
// and `session` to `output`, under 1 MB however many rows: three panels on
// a page 760 units wide, each text in Chinese and then English, every
// coordinate in plain decimal without any locale. The panels are each
// described where they are drawn (figure_panels.hpp). Nothing is flushed.
void write_svg(std::ostream& output, const std::vector<row>& rows, const analysis& session);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_FIGURE_HPP
