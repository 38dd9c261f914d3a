// SPDX-License-Identifier: MIT
// A session's measurements as a lab keeps them: a text with one drop a
// line, its balancing voltage and its fall time.

#ifndef OILDROP_REPORT_MEASUREMENTS_HPP
#define OILDROP_REPORT_MEASUREMENTS_HPP

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace oildrop::report {

// One drop as it was measured, with the line of the input that held it.
struct measurement {
  std::size_t line;  // counted from 1
  double voltage;    // volts
  double time;       // seconds
};

// What reading a session gave: its measurements, or the first fault found.
struct read_result {
  std::vector<measurement> measurements;
  // Empty when the input was read; else what is wrong, for a message
  // "FILE:LINE: what" (or "FILE: what" where `error_line` is 0).
  std::string error;
  std::size_t error_line = 0;
};

// Reads every line of `input` (opened in binary mode) before anything is
// used, so that a fault anywhere is found before any output is written:
// - A line holds two fields, the voltage and the time, separated by white
//   space (spaces, tabs), or by one comma or one semicolon with optional
//   white space around it.
// - A field is a decimal number: an optional sign, digits with an optional
//   point and fraction, an optional exponent, read without any locale
//   (std::from_chars); the whole field must be the number. "inf", "nan",
//   hexadecimal and numbers outside the range of a double are not numbers.
// - Blank lines, and lines whose first character but white space is '#',
//   are skipped. If the first line that is neither is not two numbers, it
//   is a header (column titles in any language) and is skipped too.
// - A UTF-8 byte order mark at the start, and a CR before each line break,
//   are ignored.
// - A line longer than 4096 bytes (its line break, and a CR right before
//   it, not counted) is a fault, found as soon as the bound is passed, with
//   nothing more of the line read, so that input without a line break
//   cannot keep the reader going for ever.
// Any other line is a fault: `error` says what was found there (printable
// ASCII as it is, other bytes as \xNN, cut short when long) and
// `error_line` names the line. A read error on `input` is a fault with
// `error_line` 0; so is input with no measurement at all.
[[nodiscard]] read_result read_measurements(std::istream& input);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_MEASUREMENTS_HPP
