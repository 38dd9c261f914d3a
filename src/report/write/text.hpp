// SPDX-License-Identifier: MIT
// The report for a console: the table of every drop, then the summary.

#ifndef OILDROP_REPORT_TEXT_HPP
#define OILDROP_REPORT_TEXT_HPP

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis.hpp"

namespace oildrop::report {

// A result and its uncertainty as a lab report gives them, in decimal.
struct rounded_result {
  std::string value;
  std::string uncertainty;
};

// `value` and `uncertainty` in units of 10^`unit_exponent`, rounded so:
// the uncertainty to two significant digits when its first digit is 1 or
// 2 and to one otherwise, the value to the same decimal place. Rounding
// works on the shortest decimal digits that read back to the double (those
// --csv writes), never on a product with a power of ten, and is half to
// even on them, the lab's rule (1.25 -> 1.2, 1.35 -> 1.4). Where rounding
// carries into a new first digit, the rule holds for the rounded
// uncertainty: 0.0996 -> 0.10, 2.96 -> 3. An uncertainty of 0 leaves the
// value with six significant digits and gives "0". Empty when either is not
// finite or the uncertainty is negative. `unit_exponent` lies within
// +-1000, so that no exponent overflows; the texts are as long as the
// places between the value's first digit and the uncertainty's last.
[[nodiscard]] std::optional<rounded_result> round_to_uncertainty(double value, double uncertainty,
                                                                 int unit_exponent);

// Writes a table of `rows` in their order to `output`: the line number, the
// voltage, the time, the charge, the count and the charge per elementary
// charge, right-aligned in columns for a console, where a Chinese character
// takes two columns, under two header lines: the Chinese of the dialogue's
// captions, then their variable names (in the texts' encoding). Where a
// drop was timed more than once, every line also gives, after the time, how
// many times its time is the mean of and their standard deviation, and
// after the charge its uncertainty from that spread (relative_charge_error
// under the session's constants), "-" where a drop has none; the columns
// are then one space apart rather than two, so that the table fits an
// 80-column console. Numbers are written as the dialogue writes them (six
// significant digits), the spreads and uncertainties in two. Then the
// statistics of the session's summary, each labelled in Chinese and then in English
// (in the texts' encoding) with six significant digits, "not available"
// where a statistic needs more counted rows, and every left-out row by its
// line and the reason; then the result lines for a lab report,
// e = (x ± u) × 10^-19 C with round_to_uncertainty and the relative error
// from elementary_charge in two significant digits, for the mean and for
// the fit, and which of them the program recommends; last, the section on
// e from the charges alone (the session's quantum estimate): its status,
// its result line, P, how many of its counts agree with those from
// elementary_charge, and each reason it gives, in words that say what to
// do. Lines end with '\n'; nothing is flushed.
void write_text_report(std::ostream& output, const std::vector<row>& rows, const analysis& session);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_TEXT_HPP
