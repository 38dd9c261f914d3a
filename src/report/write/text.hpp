// SPDX-License-Identifier: MIT
// The report for a console: the table of every drop, then the summary.

#ifndef OILDROP_REPORT_TEXT_HPP
#define OILDROP_REPORT_TEXT_HPP

#include <ostream>
#include <string>
#include <vector>

#include "analysis.hpp"
#include "apparatus.hpp"

namespace oildrop::report {

// Writes the report of `rows` (in input order) and `session` to `output`,
// in the texts' encoding: the table, one line a drop, right-aligned for a
// console where a Chinese character takes two columns (with the columns of
// repeated timings where a drop has them, within 80 columns); the summary's
// statistics, each row left out and why; the result lines rounded to their
// uncertainty (round_to_uncertainty), e in 10^-19 C and the relative error
// in two digits, or, where session.guard withholds them, how many counted
// drops are doubtful; the likely cause where the guard has one, with the
// median quotient q / elementary_charge; last, the estimate from the
// charges alone, in label_of's words. Lines end with '\n'; nothing is
// flushed.
void write_text_report(std::ostream& output, const std::vector<row>& rows, const analysis& session);

// Writes the line that names the apparatus constants in use, for a report
// made with constants given: "LABEL: charge_constant = K,
// correction_coefficient = C\n", LABEL texts::apparatus_label, each
// constant in the shortest form that reads back to it, so that every digit
// given is there.
void write_apparatus_line(std::ostream& output, const apparatus& constants);

// Writes, for a warning in ASCII, how the student's own value `difference`
// stands beside the report's and its likely cause: "your charge 5.1e-19 C
// is not the report's 4.8e-19 C -- likely ...", with the charge constant
// that would make them agree where that is the cause. No line end.
void write_own_difference(std::ostream& output, const own_difference& difference);

// Writes a line for each of `differences` in turn, "PLACE:LINE: warning: "
// and write_own_difference's words, gathered into blocks of about 64 KB,
// each in one write, as standard error is unbuffered and a session may
// have a difference on most of its rows. `place` is the message's start,
// such as
// "oildrop-report: session.csv".
void write_own_warnings(std::ostream& output, const std::string& place,
                        const std::vector<own_difference>& differences);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_TEXT_HPP
