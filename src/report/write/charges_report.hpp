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

// Writes the figure of `session` and `estimate` (estimate_quantum of its
// charges in their order) to `output` as write_svg (figure.hpp) writes a
// session's, with its three panels in the unit of the input: the charges
// against the counts that the estimate gives them, with the line of count
// times e-hat (a note in place of both without a peak); the score of each
// trial quantum; the charges alone with the multiples of e-hat and the
// drops off the comb. Their axes are in 10^k of the input's unit, k the
// place of e-hat's first digit (of the smallest charge without e-hat), and
// say so, a power of ten in the unit folded in ("10⁻¹⁹ C" for charges in C
// near 1.6e-19); nothing of 1.602e-19 or of a fit is drawn. Nothing is
// flushed.
void write_charges_svg(std::ostream& output, const charge_session& session,
                       const quantum_estimate& estimate);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_CHARGES_REPORT_HPP
