// SPDX-License-Identifier: MIT
// A session's measurements as a lab keeps them: a text with one drop a
// line, its balancing voltage and its fall time.

#ifndef OILDROP_REPORT_MEASUREMENTS_HPP
#define OILDROP_REPORT_MEASUREMENTS_HPP

#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace oildrop::report {

// One drop as it was measured, with the first line of the input that held
// it. A drop timed several times (several times on its line, or several rows
// with its number) has the mean of its voltages and the mean of its times.
struct measurement {
  std::size_t line;             // counted from 1
  double voltage;               // volts
  double time;                  // seconds
  std::size_t timings = 1;      // how many fall times the mean is of
  double time_deviation = 0.0;  // their sample standard deviation (N - 1), 0 for one
};

// What reading a session gave: its measurements, or the first fault found.
struct read_result {
  std::vector<measurement> measurements;
  // Empty when the input was read; else what is wrong and what to do, for
  // a message "FILE:LINE: what" (or "FILE: what" where `error_line` is 0).
  std::string error;
  std::size_t error_line = 0;
};

// Reads every line of `input` (opened in binary mode) before anything is
// used, so that a fault anywhere is found before any output is written, and
// drops no measurement: a line that does not read is a fault.
// - The text is UTF-8 (a byte order mark at the start ignored), UTF-16LE or
//   UTF-16BE with a byte order mark, or GBK. Full-width forms of ASCII
//   (U+FF01 to U+FF5E, GBK A3A1 to A3FE) and the ideographic space read as
//   their ASCII forms. A CR before each line break is ignored.
// - Fields are separated by white space (spaces, tabs), or by commas, or by
//   semicolons, with optional white space around each; one line uses one
//   kind (so that "200 20,5" is a fault: a decimal comma). A field may be
//   quoted as in CSV ("174", with "" for a quote inside); empty fields at
//   the end of a line are ignored, so a line of separators alone is blank.
// - Blank lines, and lines whose first character but white space is '#',
//   are skipped. So are the lines before the first measurement none of
//   whose fields begins like a number (a digit, or a sign or a point before
//   a digit): titles and headers. A header that names a voltage and a time
//   column (column_names.hpp) makes the columns be taken by name; else a
//   line is "voltage time [time ...]". A row with more fields than the
//   header has titles is a fault: the field past them could be a timing.
// - A number is a decimal: an optional sign, digits with an optional point
//   and fraction, an optional exponent, read without any locale
//   (std::from_chars), the whole field; a voltage may end in V or v, a time
//   in s. One too small for a double reads as 0 (with its sign); "inf",
//   "nan", hexadecimal and numbers beyond the largest double are faults.
// - The rows of a drop number column that has the same number one after
//   another are one drop; a number seen again after another drop is a
//   fault, which keeps a drop's rows together and the memory bounded (a
//   measurement and a number per drop, and one line).
// - A line longer than 4096 bytes (its line break, and a CR right before
//   it, not counted) is a fault, found as soon as the bound is passed.
// A fault's `error` quotes what was found there (as quoted() in
// input_text.hpp shows it) and mostly says what to do; `error_line` names
// the line. A read error on `input` is a fault with
// `error_line` 0; so is input with no measurement at all.
[[nodiscard]] read_result read_measurements(std::istream& input);

// Reads `input` as read_measurements above does, but keeps none of the
// measurements: each is handed to `take` as soon as it is complete (its
// last row read), in input order, for a caller that keeps them in a form of
// its own. The result's `measurements` is always empty. On a fault, those
// handed over before it was found are to be thrown away, as
// read_measurements above would.
[[nodiscard]] read_result read_measurements(std::istream& input,
                                            const std::function<void(const measurement&)>& take);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_MEASUREMENTS_HPP
