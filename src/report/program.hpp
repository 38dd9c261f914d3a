// SPDX-License-Identifier: MIT
// oildrop-report as a function of its options and streams, so that main
// only parses the command line and hands over the console.

#ifndef OILDROP_REPORT_PROGRAM_HPP
#define OILDROP_REPORT_PROGRAM_HPP

#include <iosfwd>
#include <string>

namespace oildrop::report {

// The name the program's messages begin with.
inline constexpr char program_name[] = "oildrop-report";

// How oildrop-report ended; the value is its exit status.
enum class report_status : int {
  done = 0,           // the report was written (even with no drop counted)
  input_failed = 1,   // a bad option, or input that cannot be opened, read or used
  output_failed = 2,  // standard output or the figure could not be written
};

struct report_options {
  bool csv = false;              // the table alone, as CSV, in place of the report
  std::string svg_path;          // where to write the figure too; empty for none
  std::string input_path = "-";  // "-" for standard input
};

// Reads the session named by `options` (or `standard_input`, opened in
// binary mode, for "-") and checks all of it before anything is written.
// Then writes the figure, if asked for, to a temporary file beside
// `svg_path` that is renamed to it once complete, so that no half-written
// figure is ever left under its name; then the report, or the CSV, to
// `standard_output`, flushed. A fault is one line on `standard_error`,
// "oildrop-report: FILE:LINE: what" or "oildrop-report: FILE: what".
[[nodiscard]] report_status run_report(const report_options& options, std::istream& standard_input,
                                       std::ostream& standard_output, std::ostream& standard_error);

// Flushes `standard_output`: done when all of it was written, else
// output_failed after a line on `standard_error` that says so.
[[nodiscard]] report_status flush_standard_output(std::ostream& standard_output,
                                                  std::ostream& standard_error);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_PROGRAM_HPP
