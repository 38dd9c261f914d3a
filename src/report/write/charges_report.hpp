// SPDX-License-Identifier: MIT
// The report of a session of charges (--charges): the table of each charge
// with the count that the estimate from the charges alone gives it, and that
// estimate, in the unit of the input.

#ifndef OILDROP_REPORT_CHARGES_REPORT_HPP
#define OILDROP_REPORT_CHARGES_REPORT_HPP

#include <ostream>

#include "charges.hpp"
#include "quantum.hpp"

namespace oildrop::report {

// Writes, in the texts' encoding, the table of `session` (line, charge,
// count n_i of `estimate`'s peak and charge per count, "-" for both without
// a peak), the unit of the charges (session.unit, or "in the unit of the
// input"), then the estimate: its status, its result rounded to its
// uncertainty (or, where it cannot decide, the best quantum), its P and the
// drops on its comb, the drops off it by their lines, and each reason, in
// label_of's words. Every charge and quantum is in the unit of the input.
// Lines end with '\n'; nothing is flushed.
void write_charges_text(std::ostream& output, const charge_session& session,
                        const quantum_estimate& estimate);

// Writes the table of `session` as CSV, every number with every bit:
// "line,charge,count,charge_per_count", then a row a charge, the last two
// empty without a peak. Lines end with CR LF.
void write_charges_csv(std::ostream& output, const charge_session& session,
                       const quantum_estimate& estimate);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_CHARGES_REPORT_HPP
