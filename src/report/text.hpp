// SPDX-License-Identifier: MIT
// The report for a console: the table of every drop, then the summary.

#ifndef OILDROP_REPORT_TEXT_HPP
#define OILDROP_REPORT_TEXT_HPP

#include <ostream>
#include <vector>

#include "summary.hpp"

namespace oildrop::report {

// Writes a table of `rows` in their order to `output`: the line number, the
// voltage, the time, the charge, the count and the charge per elementary
// charge under headers that carry the dialogue's captions (in the texts'
// encoding) and the variable names, right-aligned in columns for a
// console, where a Chinese character takes two columns. Numbers are written
// as the dialogue writes them (six significant digits). Then the statistics
// of `statistics`, each with six significant digits, "not available" where
// a statistic needs more counted rows, and every left-out row by its line. Lines
// end with '\n'; nothing is flushed.
void write_text_report(std::ostream& output, const std::vector<row>& rows,
                       const summary& statistics);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_TEXT_HPP
