// SPDX-License-Identifier: MIT
// oildrop-report's command line as a value: what to read, what to write
// where, with which constants, leaving out which lines; or the text it asks
// for in place of a report; or what is wrong with it.

#ifndef OILDROP_REPORT_OPTIONS_HPP
#define OILDROP_REPORT_OPTIONS_HPP

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "exit_status.hpp"
#include "rows.hpp"
#include "summary.hpp"

namespace oildrop::report {

// The name that stands for standard input or standard output.
inline constexpr std::string_view standard_stream_name = "-";

// The form of the report on standard output: the text, the table alone as
// CSV (--csv), or the whole report as JSON (--json).
enum class output_format { text, csv, json };

// The report on standard output in `format`; before it, when
// `figure_file` is given, the figure written to that file.
struct report_to_output {
  output_format format = output_format::text;
  std::optional<std::string> figure_file;
};

// The figure on standard output in place of the report (--svg -).
struct figure_to_output {};

struct report_options {
  // The session's file; standard_stream_name for standard input.
  std::string session{standard_stream_name};
  std::variant<report_to_output, figure_to_output> output;
  // The formula's two constants when either was given, the other then
  // being compute_charge's own: a report with constants of its own names
  // them, one without does not.
  std::optional<apparatus> constants;
  // The lines to leave out of the summary (--exclude), each a drop's line
  // as the table shows it, in the order given.
  line_ranges excluded;
  // Each column's role (--columns), in the order of the columns; empty to
  // take them by the session's header, or by position without one.
  std::vector<column> columns;
  // Whether the session is of charges, one a drop (--charges), in place of
  // voltages and times.
  bool charges = false;
  // Not an option: the program's version, which the JSON names.
  std::string version;
};

// What a command line asks to have written to standard output in place of
// a report: the help (--help, -h) or the version (--version).
struct printout {
  std::string text;
};

// A command line that cannot run: `what` is wrong with it, in coreutils'
// words, such as "extra operand 'b.csv'".
struct usage_error {
  std::string what;
};

using command_line = std::variant<report_options, printout, usage_error>;

// Reads `arguments`, the program's arguments after its name, GNU style:
// options anywhere, "--opt=value" or "--opt value", and after "--" only
// operands. `version` is the program's version, for --version and the JSON.
// An option is misused when it takes an argument and is given more than
// once, or last without its argument, or when it is a flag whose value
// ("--csv=maybe") reads as neither true nor false. Returns:
// - when no option is misused, a printout of the version if --version
//   reads as true, else of the help if -h or --help is given (with any
//   value): unknown options and operands are then no fault;
// - else a usage_error for the first of, in this order: an unknown option
//   (before "--", any argument that begins with '-' but "-", "---csv"
//   too); a misused option (when one lacks its argument, the first of
//   --svg, --charge-constant and --correction-coefficient given more than
//   once, else that one, named as given, "--exclude=", but for "--svg=",
//   an empty name; otherwise the first in the order of --help); an operand
//   too many; --svg with an empty name; two outputs that would both go to
//   standard output; a constant that is not a positive finite number, one
//   '+' before it allowed; --exclude with what is not a list of lines such
//   as "7" or "4,9-11"; --columns with what is not a list of roles (a
//   word of column_names.hpp's vocabulary, or - to ignore a column) naming
//   a voltage and a time; --charges with --charge-constant or
//   --correction-coefficient (no formula makes the charges), or with
//   --columns or --exclude (a session of charges is read in full by its
//   caption);
// - else the report_options.
[[nodiscard]] command_line parse_options(const std::vector<std::string>& arguments,
                                         const std::string& version);

// Writes `error` to `standard_error` as two lines, "oildrop-report: WHAT"
// and where to learn what is right. Returns input_failed, the status of a
// command line that cannot run.
exit_status write_usage_error(std::ostream& standard_error, const usage_error& error);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_OPTIONS_HPP
