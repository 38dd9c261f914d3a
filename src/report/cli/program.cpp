// SPDX-License-Identifier: MIT
#include "program.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "analysis.hpp"
#include "charges.hpp"
#include "charges_report.hpp"
#include "console.hpp"
#include "csv.hpp"
#include "figure.hpp"
#include "file_output.hpp"
#include "json.hpp"
#include "measurements.hpp"
#include "number_format.hpp"
#include "options.hpp"
#include "output_block.hpp"
#include "quote.hpp"
#include "report_texts.hpp"
#include "rows.hpp"
#include "summary.hpp"
#include "text.hpp"

namespace oildrop::report {

using text::escape_unprintable;
using text::quote_if_needed;

using text::append_general6;
using text::append_integer;

namespace {

// Starts a message about `place`, which is as the message shows it.
std::ostream& complain(std::ostream& standard_error, const std::string& place) {
  return standard_error << program_name << ": " << place << ": ";
}

// Whether the figure's file is, or may be, the session or the file that
// standard output writes; if so, says so and gives the status to end
// with, else exit_status::finished.
exit_status figure_clash(const std::string& figure_file, const std::string& session,
                         bool from_standard_input, std::ostream& standard_error) {
  const std::filesystem::path figure = path_of(figure_file);
  const std::filesystem::path input = path_of(session);
  const file_match over_session =
      from_standard_input ? same_file_as_standard_input(figure) : same_file(figure, input);
  if (over_session == file_match::same) {
    complain(standard_error, quote_if_needed(figure_file))
        << "is the session itself; the figure would take the place of the measurements\n";
    return exit_status::input_failed;
  }
  if (over_session == file_match::unknown) {
    complain(standard_error, quote_if_needed(figure_file))
        << "cannot be told apart from the session, whose file cannot be looked at; the "
           "figure could take the place of the measurements -- give the figure a name that "
           "no file has yet, or the session by its name\n";
    return exit_status::input_failed;
  }
  const file_match over_output = same_file_as_standard_output(figure);
  if (over_output != file_match::different) {
    std::string what = "is standard output's file too";
    // GCOVR_EXCL_START: on Linux standard output's identity is always known,
    // so only Windows comes here.
    if (over_output == file_match::unknown) {
      what = "cannot be told apart from standard output's file, which cannot be looked at";
    }
    // GCOVR_EXCL_STOP
    complain(standard_error, quote_if_needed(figure_file))
        << what
        << "; the figure would take its place, and what goes to standard output would be "
           "lost -- give the figure another name, or send standard output elsewhere\n";
    return exit_status::output_failed;
  }
  return exit_status::finished;
}

// Whether the figure was written to `path`: if `failure` says it was not,
// says why.
bool figure_written(const std::string& path, const std::optional<write_failure>& failure,
                    std::ostream& standard_error) {
  if (failure && !failure->kind.empty()) {
    complain(standard_error, quote_if_needed(path))
        << "is " << failure->kind
        << ", not a regular file; the figure replaces only a regular file -- to write it to a "
           "device or a FIFO, give --svg - and redirect standard output there\n";
  } else if (failure) {
    complain(standard_error, quote_if_needed(path))
        << "cannot " << failure->step << ": " << escape_unprintable(failure->reason) << '\n';
  }
  return !failure;
}

// Writes the figure to `path`, whole or not at all.
bool write_figure_file(const std::string& path, const std::vector<row>& rows,
                       const analysis& session, std::ostream& standard_error) {
  return figure_written(path,
                        write_file_whole(path_of(path),
                                         [&](std::ostream& file) {
                                           write_svg(file, rows, session);
                                           return true;
                                         }),
                        standard_error);
}

// Writes the figure of a session of charges to `path`, whole or not at all.
bool write_charges_figure_file(const std::string& path, const charge_session& session,
                               const quantum_estimate& estimate, std::ostream& standard_error) {
  return figure_written(path,
                        write_file_whole(path_of(path),
                                         [&](std::ostream& file) {
                                           write_charges_svg(file, session, estimate);
                                           return true;
                                         }),
                        standard_error);
}

// The first range of `excluded` that holds no drop of `rows` (whose lines
// rise), or none.
const line_range* excluded_without_drop(const line_ranges& excluded, const std::vector<row>& rows) {
  for (const line_range& range : excluded) {
    const auto first =
        std::lower_bound(rows.begin(), rows.end(), range.first,
                         [](const row& each, std::size_t line) { return each.drop.line < line; });
    if (first == rows.end() || first->drop.line > range.last) {
      return &range;
    }
  }
  return nullptr;
}

// Whether every line and range of options.excluded holds a drop of `rows`;
// if not, says which does not.
bool excluded_lines_hold_drops(const report_options& options, const std::vector<row>& rows,
                               std::ostream& standard_error) {
  const line_range* const wrong = excluded_without_drop(options.excluded, rows);
  if (wrong == nullptr) {
    return true;
  }
  const std::string where = quote_if_needed(options.session);
  if (wrong->first == wrong->last) {
    complain(standard_error, where + ':' + std::to_string(wrong->first))
        << "--exclude names a line without a drop; give the line that the table shows for it\n";
  } else {
    complain(standard_error, where)
        << "--exclude " << wrong->first << '-' << wrong->last
        << " holds no drop; give the lines that the table shows for the drops\n";
  }
  return false;
}

// Appends to `out` the line that says why `doubt` deserves a second look,
// and what to do, about the session named `where` (as a message shows it).
void append_warning(std::string& out, const std::string& where, const doubtful_row& doubt) {
  out += program_name;
  out += ": ";
  out += where;
  out += ':';
  append_integer(out, doubt.line);
  out += ": warning: ";
  if (doubt.why == doubtful_row::kind::undecidable_count) {
    out += "a count this large cannot be decided: ";
    out += doubt.from_timings ? "from the spread of its timings" : "at 1 % in the fall time";
    out += " the charge is uncertain by ";
    append_general6(out, doubt.measure);
    out +=
        " elementary charges -- a smaller drop (a higher balancing voltage) gives a count that "
        "can be";
  } else if (doubt.why == doubtful_row::kind::outlier) {
    out += "electron lies ";
    append_general6(out, doubt.measure);
    out += " median absolute deviations from the median -- check the line for a typo";
  } else {
    const double below = std::floor(doubt.measure);
    out += "the charge is ";
    append_general6(out, doubt.measure);
    out += " elementary charges, between the counts ";
    append_general6(out, below);
    out += " and ";
    append_general6(out, below + 1.0);
    out += ", so that neither is sure -- check the line for a typo, and the apparatus constants";
  }
  out += "; --exclude ";
  append_integer(out, doubt.line);
  out += " leaves it out\n";
}

// Writes the warnings of `doubtful` about the session named `where`, in
// blocks of about output_block_size bytes, each in one write: standard error
// is unbuffered, and a session of a million drops may have hundreds of
// thousands of warnings.
void warn(std::ostream& standard_error, const std::string& where,
          const std::vector<doubtful_row>& doubtful) {
  std::string block;
  for (const doubtful_row& doubt : doubtful) {
    append_warning(block, where, doubt);
    if (block.size() >= output_block_size) {
      standard_error << block;
      block.clear();
    }
  }
  if (!block.empty()) {
    standard_error << block;
  }
}

// Says the lines of the session `session_name` that `notes` name as left
// out, in one write: standard error is unbuffered.
void say_notes(std::ostream& standard_error, const std::string& session_name,
               const std::vector<read_note>& notes) {
  std::string said;
  for (const read_note& note : notes) {
    said += std::string(program_name) + ": " + quote_if_needed(session_name) + ':' +
            std::to_string(note.line) + ": " + note.what + '\n';
  }
  standard_error << said;
}

// The session to read: standard input, or its file opened into `file`; none,
// having said why, when the file cannot be opened.
std::istream* open_session(const report_options& options, std::istream& standard_input,
                           std::ifstream& file, std::ostream& standard_error) {
  if (options.session == standard_stream_name) {
    return &standard_input;
  }
  file.open(path_of(options.session), std::ios::binary);
  if (!file) {
    complain(standard_error, quote_if_needed(options.session))
        << "cannot open: " << std::strerror(errno) << '\n';
    return nullptr;
  }
  return &file;
}

// Reads `input` as a session of charges (--charges) and writes its figure
// file, if asked for, then its report in its format, or its figure in place
// of it, to `standard_output`.
exit_status run_charges(const report_options& options, std::istream& input,
                        std::ostream& standard_output, std::ostream& standard_error) {
  const charge_session session = read_charges(input);
  say_notes(standard_error, options.session, session.notes);
  if (!session.error.empty()) {
    std::string where = quote_if_needed(options.session);
    if (session.error_line > 0) {
      where += ':' + std::to_string(session.error_line);
    }
    complain(standard_error, where) << session.error << '\n';
    return exit_status::input_failed;
  }
  std::vector<double> charges(session.charges.size());
  std::transform(session.charges.begin(), session.charges.end(), charges.begin(),
                 [](const charge_line& each) { return each.charge; });
  const report_to_output* const report = std::get_if<report_to_output>(&options.output);
  const std::string* const figure_file =
      report != nullptr && report->figure_file ? &*report->figure_file : nullptr;
  if (figure_file != nullptr) {
    const exit_status clash = figure_clash(*figure_file, options.session,
                                           options.session == standard_stream_name, standard_error);
    if (clash != exit_status::finished) {
      return clash;
    }
  }
  const quantum_estimate estimate = estimate_quantum(charges);
  if (report == nullptr) {
    write_charges_svg(standard_output, session, estimate);
    return flush_standard_output(standard_output, standard_error);
  }
  if (figure_file != nullptr &&
      !write_charges_figure_file(*figure_file, session, estimate, standard_error)) {
    return exit_status::output_failed;
  }
  if (report->format == output_format::csv) {
    write_charges_csv(standard_output, session, estimate);
  } else if (report->format == output_format::json) {
    write_charges_json(standard_output, session, estimate, program_name, options.version);
  } else {
    write_charges_text(standard_output, session, estimate);
  }
  return flush_standard_output(standard_output, standard_error);
}

}  // namespace

exit_status run_report(const report_options& options, std::istream& standard_input,
                       std::ostream& standard_output, std::ostream& standard_error) {
  const bool from_standard_input = options.session == standard_stream_name;
  std::ifstream file;
  std::istream* const input = open_session(options, standard_input, file, standard_error);
  if (input == nullptr) {
    return exit_status::input_failed;
  }
  if (options.charges) {
    return run_charges(options, *input, standard_output, standard_error);
  }
  const apparatus constants = options.constants.value_or(apparatus{});
  // The rows are made as the session is read, so that no drop is held twice.
  const row_table session = read_rows(*input, constants, options.columns);
  say_notes(standard_error, options.session, session.notes);
  if (!session.error.empty()) {
    std::string where = quote_if_needed(options.session);
    if (session.error_line > 0) {
      where += ':' + std::to_string(session.error_line);
    }
    complain(standard_error, where) << session.error << '\n';
    return exit_status::input_failed;
  }

  // None when the figure goes to standard output in place of the report.
  const report_to_output* const report = std::get_if<report_to_output>(&options.output);
  const std::string* const figure_file =
      report != nullptr && report->figure_file ? &*report->figure_file : nullptr;
  if (figure_file != nullptr) {
    const exit_status clash =
        figure_clash(*figure_file, options.session, from_standard_input, standard_error);
    if (clash != exit_status::finished) {
      return clash;
    }
  }

  const std::vector<row>& rows = session.rows;
  if (!excluded_lines_hold_drops(options, rows, standard_error)) {
    return exit_status::input_failed;
  }
  const bool csv_alone =
      report != nullptr && report->format == output_format::csv && figure_file == nullptr;
  const bool figure = report == nullptr || figure_file != nullptr;
  const analysis found =
      analyze(rows, constants, options.excluded, !csv_alone, session.own, figure);
  // Warnings, not faults: the report is still written, and the status is
  // still 0, but a reader of the terminal learns which drops to recheck.
  warn(standard_error, quote_if_needed(options.session), found.doubtful);
  write_own_warnings(standard_error,
                     std::string(program_name) + ": " + quote_if_needed(options.session),
                     found.own_differences);
  if (report == nullptr) {
    write_svg(standard_output, rows, found);
    return flush_standard_output(standard_output, standard_error);
  }
  if (figure_file != nullptr && !write_figure_file(*figure_file, rows, found, standard_error)) {
    return exit_status::output_failed;
  }
  if (report->format == output_format::csv) {
    write_csv(standard_output, rows);
  } else if (report->format == output_format::json) {
    write_json(standard_output, rows, found, program_name, options.version);
  } else {
    write_text_report(standard_output, rows, found);
    if (options.constants) {
      write_apparatus_line(standard_output, constants);
    }
  }
  return flush_standard_output(standard_output, standard_error);
}

void hint_keyboard(const report_options& options, bool input_is_terminal,
                   std::ostream& standard_error) {
  if (!input_is_terminal || options.session != standard_stream_name) {
    return;
  }
#if defined(_WIN32)
  constexpr const char* hint = texts::utf8::keyboard_hint_windows;
#else
  constexpr const char* hint = texts::utf8::keyboard_hint;
#endif
  standard_error << program_name << ": " << hint << '\n';
}

void use_standard_output_for(const report_options& options) {
  const report_to_output* const report = std::get_if<report_to_output>(&options.output);
  const bool utf8 = report == nullptr || report->format == output_format::json;
  use_console_for_standard_output(utf8 ? utf8_code_page : texts::code_page);
  if (utf8 || report->format == output_format::csv) {
    use_binary_standard_output();
  }
}

exit_status flush_standard_output(std::ostream& standard_output, std::ostream& standard_error) {
  standard_output.flush();
  if (!standard_output) {
    // Not a name: no quotes.
    complain(standard_error, "standard output") << "write error\n";
    return exit_status::output_failed;
  }
  return exit_status::finished;
}

}  // namespace oildrop::report
