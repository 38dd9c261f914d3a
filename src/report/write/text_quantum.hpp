// SPDX-License-Identifier: MIT
// The text report's section "e from the charges alone". Between text.cpp
// and text_quantum.cpp; not for other writers.

#ifndef OILDROP_REPORT_TEXT_QUANTUM_HPP
#define OILDROP_REPORT_TEXT_QUANTUM_HPP

#include <ostream>
#include <vector>

#include "analysis.hpp"
#include "rows.hpp"

namespace oildrop::report {

// Writes the section of `session`'s estimate (made from `rows`): its
// heading and status; determined or tentative, its result as e = (x +- u)
// with its relative error (a tentative one marked so), P and the counts
// that agree; cannot decide, what it found and why it cannot decide,
// without a result; the drops off its comb by line, each with what the
// summary makes of it, and the summary's outliers that it keeps; a
// determined quantum far from 1.602e-19 with the charge constant that
// would make them agree; and its reason in words that say what to do.
void write_quantum_section(std::ostream& output, const std::vector<row>& rows,
                           const analysis& session);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_TEXT_QUANTUM_HPP
