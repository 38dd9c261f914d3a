// SPDX-License-Identifier: MIT
// The table for a spreadsheet or a script, every bit of it.

#ifndef OILDROP_REPORT_CSV_HPP
#define OILDROP_REPORT_CSV_HPP

#include <ostream>
#include <vector>

#include "rows.hpp"

namespace oildrop::report {

// Writes `rows` as CSV (RFC 4180: ASCII, CR LF after every record) to
// `output`, which must not translate line ends: the header
// "voltage,time,electric_charge,number,electron", then a record per row in
// their order. Each double is in the shortest form that reads back to the
// same bits (std::to_chars): an infinity is "inf" or "-inf", a NaN "nan" or
// "-nan". Nothing is flushed.
void write_csv(std::ostream& output, const std::vector<row>& rows);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_CSV_HPP
