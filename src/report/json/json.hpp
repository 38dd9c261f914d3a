// SPDX-License-Identifier: MIT
// The whole report as one JSON object, for scripts: every number as its
// double, every choice the report makes as a word that stays the same.

#ifndef OILDROP_REPORT_JSON_HPP
#define OILDROP_REPORT_JSON_HPP

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis.hpp"
#include "charges.hpp"
#include "doubts.hpp"
#include "own_check.hpp"
#include "quantum.hpp"
#include "rows.hpp"
#include "summary.hpp"

namespace oildrop::report {

// The words that the JSON gives for the report's choices: each enumerator's
// own name, such as "count_of_zero", "undecidable_count", "cannot_decide"
// or "too_few_drops". They are an interface (the manual page lists them):
// a new enumerator adds a word, and none is ever renamed. A value outside
// the enum, which only an analysis made elsewhere than analyze can hold, is
// "unknown".
[[nodiscard]] std::string_view word_of(left_out_reason reason);
[[nodiscard]] std::string_view word_of(doubtful_row::kind kind);
[[nodiscard]] std::string_view word_of(doubt_cause cause);
[[nodiscard]] std::string_view word_of(own_difference::quantity what);
[[nodiscard]] std::string_view word_of(own_cause cause);
[[nodiscard]] std::string_view word_of(quantum_status status);
[[nodiscard]] std::string_view word_of(quantum_reason reason);

// Appends `value` as nlohmann/json writes a double: its Grisu2 digits in
// the form it gives them ("150.0", "1.6021766e-19", "-0.0"), or null for a
// value that is not finite.
void append_json_number(std::string& out, double value);

// Writes the report of `rows` (in input order) and `session` (their
// analysis, with its quantum estimate) to `output` as one JSON object
// (RFC 8259, ASCII, '\n' after each member of the object and each row, the
// last line ending in '\n'): the name of the `program` and its `version`, the
// apparatus's constants, the excluded lines, every row, the summary with
// its result lines and their guard, the warnings, the student's own
// results that differ from the report's, and the estimate from the charges alone,
// with the keys and words that the manual page lists. Numbers are written
// by nlohmann/json, each in a form that reads back to the same bits (its
// Grisu2 gives the shortest such form for all but about one double in
// 1,800, which get a digit more), and one that is not finite, which JSON
// cannot write, as null; so is a statistic that the report does not have,
// and a result line (value and uncertainty as round_to_uncertainty gives
// them, in 10^-19 C) where it gives none. The rows, the warnings and the
// quantum's counts are written one at a time, in one pass, so that a
// session of a million drops needs no second copy of itself. Nothing is
// flushed.
void write_json(std::ostream& output, const std::vector<row>& rows, const analysis& session,
                std::string_view program, std::string_view version);

// Writes the report of a session of charges (--charges) and `estimate`,
// estimate_quantum of its charges in their order, to `output` as one JSON
// object, as write_json writes one: the `program` and its `version`, the
// unit of the charges (session.unit, or null where the input names none),
// a row a charge (its line, its charge in the unit of the input, and the
// count that `estimate` gives it with the charge per count, null for both
// without a peak), and the estimate with the keys of write_json's, but for
// those that compare it with 1.602e-19 or with the formula's counts: its
// drops off the comb by their line, charge and probability of being so,
// and its result line in units of 10^k of the input's unit, k the place of
// e-hat's first digit, as the text report writes it. Nothing is flushed.
void write_charges_json(std::ostream& output, const charge_session& session,
                        const quantum_estimate& estimate, std::string_view program,
                        std::string_view version);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_JSON_HPP
