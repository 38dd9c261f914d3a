// SPDX-License-Identifier: MIT
// oildrop-report as a function of its options and streams, so that main
// only parses the command line and hands over the console.

#ifndef OILDROP_REPORT_PROGRAM_HPP
#define OILDROP_REPORT_PROGRAM_HPP

#include <iosfwd>
#include <string>
#include <string_view>

#include "exit_status.hpp"
#include "options.hpp"
#include "rows.hpp"
#include "summary.hpp"

namespace oildrop::report {

// The name the program's messages begin with.
inline constexpr char program_name[] = "oildrop-report";

// Every message is one line on standard error, "oildrop-report: " and then
// what is wrong. A usage error (an option that is unknown, lacks its
// argument or has one it cannot take, --svg twice, an operand too many) is
// followed by the line "Try 'oildrop-report --help' for more information."
// Names in a message follow the rule of coreutils:
// - a name that stands within the sentence is always quoted (quote_always):
//   "extra operand 'b.csv'", "cannot rename 'figure.svg.partial' to it";
// - a name before the colon that begins the message, the place that it is
//   about ("FILE: what", "FILE:LINE: what"), is written as it is when it
//   needs no quoting, as compilers and editors write such places, and is
//   quoted only when it does (quote_if_needed):
//   "session.csv:2: ...", "'my session.csv':2: ...", "-: no measurements".
// The quoting itself, and escape_unprintable for other words, are those of
// quote.hpp.

// Reads the session named by `options` (or `standard_input`, opened in
// binary mode, for "-") and checks all of it before anything is written.
// A figure file that would be written over the session itself (the same
// file by device and inode, under any name) is refused then too, with
// input_failed. Then writes the figure file, if asked for, through
// write_file_whole (file_output.hpp): whole or not at all, never through a
// link or a file that someone else put beside it; then the report in its
// format, or the figure in place of it, to `standard_output`, flushed.
// Returns finished, input_failed or output_failed; a fault is one line on
// `standard_error`, "oildrop-report: FILE:LINE: what" or
// "oildrop-report: FILE: what". Each drop that doubtful_rows (doubts.hpp)
// names, and each of the student's own results that check_own_results
// (own_check.hpp) finds to differ, is one line there too,
// "oildrop-report: FILE:LINE: warning: what", written before the figure
// and the report, which it changes in nothing (but the guard of the
// result lines), nor the status. A line of `excluded` that holds no drop, or a range that
// holds none, is a fault too, found before anything is written: the user
// meant a drop that the table does not have.
[[nodiscard]] exit_status run_report(const report_options& options, std::istream& standard_input,
                                     std::ostream& standard_output, std::ostream& standard_error);

// Where `options` read the session from standard input and
// `input_is_terminal` (standard_input_is_terminal, console.hpp), one line
// on `standard_error`: "oildrop-report: " and that the session is read from
// the keyboard and how to end it (Ctrl+D; on Windows Ctrl+Z, then Enter).
// Nothing for a file, or for standard input that is a pipe or a file.
void hint_keyboard(const report_options& options, bool input_is_terminal,
                   std::ostream& standard_error);

// Readies the process's standard output for what `options` write there:
// the report's text shown in the build's code page; CSV records, which end
// in CR LF of their own, and the figure and the JSON, UTF-8 bytes the same
// on every system, written in binary mode. Call it once, before anything
// is written to std::cout.
void use_standard_output_for(const report_options& options);

// Flushes `standard_output`: finished when all of it was written, else
// output_failed after a line on `standard_error` that says so.
[[nodiscard]] exit_status flush_standard_output(std::ostream& standard_output,
                                                std::ostream& standard_error);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_PROGRAM_HPP
