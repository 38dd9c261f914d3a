// SPDX-License-Identifier: MIT
// A session of charges (--charges): one charge a line, or a column of a
// header captioned as a charge, in any unit, for the estimate from the
// charges alone.

#ifndef OILDROP_REPORT_CHARGES_HPP
#define OILDROP_REPORT_CHARGES_HPP

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "notes.hpp"

namespace oildrop::report {

// A drop's charge and the line it is on.
struct charge_line {
  std::size_t line;
  double charge;
};

struct charge_session {
  std::vector<charge_line> charges;  // in the order of the lines
  // The unit the caption names: "C", "10^-19 C" (any power of ten) or
  // "esu"; empty where it names none or there is no header.
  std::string unit;
  // The comment lines, in line order, each named.
  std::vector<read_note> notes;
  // The fault, in UTF-8, and its line (0 for none); empty where all read.
  std::string error;
  std::size_t error_line = 0;
};

// Reads `input` (opened in binary mode) as the session reader reads its
// lines (line_reader, ascii_forms), skipping blank lines, and comments ('#',
// "//", '%') with a note. Without a header each line is one number; with one (a first
// line of words) the column captioned as a charge (column_names.hpp) holds
// them, columns of drop labels and notes being read past, and a number
// under any other caption is a fault. A charge that is not a positive
// finite number, a line of several numbers without a header, two charge
// columns, a header without one, a row without a charge, a file that is
// no text, a read error (input.bad(), line 0) and a session without a
// charge are faults; reading stops at the first, and a fault leaves no
// charges.
[[nodiscard]] charge_session read_charges(std::istream& input);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_CHARGES_HPP
