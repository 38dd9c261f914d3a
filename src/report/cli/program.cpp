// SPDX-License-Identifier: MIT
#include "program.hpp"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "analysis.hpp"
#include "console.hpp"
#include "csv.hpp"
#include "figure.hpp"
#include "file_output.hpp"
#include "json.hpp"
#include "measurements.hpp"
#include "number_format.hpp"
#include "summary.hpp"
#include "text.hpp"
#include "texts.hpp"

namespace oildrop::report {

using text::append_shortest;

namespace {

// The length of the printable character that `text` starts with, 0 when
// its first byte is unprintable: printable ASCII, or a character of
// well-formed UTF-8 beyond ASCII but a C1 control.
std::size_t printable_length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  if (lead < 0x80U) {
    return lead >= 0x20U && lead < 0x7fU ? 1 : 0;
  }
  // The lead byte gives the length, and the least code point that a
  // sequence of that length may stand for: below it is an overlong spelling
  // of a shorter one or, for two bytes, a C1 control.
  std::size_t length = 0;
  unsigned least = 0;
  if (lead >= 0xc2U && lead < 0xe0U) {
    length = 2;
    least = 0xa0U;  // U+0080 to U+009F are the C1 controls
  } else if (lead >= 0xe0U && lead < 0xf0U) {
    length = 3;
    least = 0x800U;
  } else if (lead >= 0xf0U && lead < 0xf5U) {
    length = 4;
    least = 0x10000U;
  } else {
    return 0;  // a continuation byte, or a lead that no well-formed UTF-8 has
  }
  if (text.size() < length) {
    return 0;
  }
  unsigned code_point = lead & (0x7fU >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xc0U) != 0x80U) {
      return 0;
    }
    code_point = (code_point << 6U) | (byte & 0x3fU);
  }
  const bool surrogate = code_point >= 0xd800U && code_point < 0xe000U;
  return code_point < least || surrogate || code_point > 0x10ffffU ? 0 : length;
}

// What a POSIX shell reads specially in a word, white space apart.
constexpr std::string_view shell_specials = "!\"#$&'()*;<=>?[\\]^`{|}~";

bool needs_quoting(std::string_view name) {
  if (name.empty()) {
    return true;
  }
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = printable_length(name.substr(at));
    if (length == 0 || name[at] == ' ' || shell_specials.find(name[at]) != std::string_view::npos) {
      return true;
    }
    at += length;
  }
  return false;
}

// `value` in the shortest form that reads back to it.
std::string shortest(double value) {
  std::string text;
  append_shortest(text, value);
  return text;
}

// Starts a message about `place`, which is as the message shows it.
std::ostream& complain(std::ostream& standard_error, const std::string& place) {
  return standard_error << program_name << ": " << place << ": ";
}

// Whether the figure's file is, or may be, the session or the file that
// standard output writes; if so, says so and gives the status to end
// with, else exit_status::finished.
exit_status figure_clash(const report_options& options, bool from_standard_input,
                         std::ostream& standard_error) {
  const std::filesystem::path figure = path_of(options.svg_path);
  // Named, not made in one arm of the choice, where GCC would give its
  // destruction branches of its own.
  const std::filesystem::path input = path_of(options.input_path);
  const file_match over_session =
      from_standard_input ? same_file_as_standard_input(figure) : same_file(figure, input);
  if (over_session == file_match::same) {
    complain(standard_error, quote_if_needed(options.svg_path))
        << "is the session itself; the figure would take the place of the measurements\n";
    return exit_status::input_failed;
  }
  if (over_session == file_match::unknown) {
    complain(standard_error, quote_if_needed(options.svg_path))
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
    complain(standard_error, quote_if_needed(options.svg_path))
        << what
        << "; the figure would take its place, and what goes to standard output would be "
           "lost -- give the figure another name, or send standard output elsewhere\n";
    return exit_status::output_failed;
  }
  return exit_status::finished;
}

// Writes the figure to `path`, whole or not at all.
bool write_figure_file(const std::string& path, const std::vector<row>& rows,
                       const analysis& session, std::ostream& standard_error) {
  const std::optional<write_failure> failure =
      write_file_whole(path_of(path), [&](std::ostream& file) {
        write_svg(file, rows, session);
        return true;
      });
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
  const std::string where = quote_if_needed(options.input_path);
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

// Says why `doubt` deserves a second look, and what to do, in one write:
// standard error is unbuffered, and a session of a million drops may have
// thousands of warnings.
void warn(std::ostream& standard_error, const std::string& place, const doubtful_row& doubt) {
  std::ostringstream text;
  std::ostream& warning = complain(text, place) << "warning: ";
  if (doubt.why == doubtful_row::kind::undecidable_count) {
    warning << "a count this large cannot be decided: "
            << (doubt.from_timings ? "from the spread of its timings" : "at 1 % in the fall time")
            << " the charge is uncertain by " << doubt.measure
            << " elementary charges -- a smaller drop (a higher balancing voltage) gives a "
               "count that can be";
  } else {
    warning << "electron lies " << doubt.measure
            << " median absolute deviations from the median -- check the line for a typo";
  }
  warning << "; --exclude " << doubt.line << " leaves it out\n";
  standard_error << text.str();
}

}  // namespace

std::string escape_unprintable(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::size_t length = printable_length(text);
    if (length > 0) {
      out += text.substr(0, length);
      text.remove_prefix(length);
      continue;
    }
    // The escapes of C, which the shell's $'...' reads too.
    const auto byte = static_cast<unsigned char>(text.front());
    constexpr std::string_view named = "abtnvfr";
    out += '\\';
    if (byte >= '\a' && byte <= '\r') {
      out += named[static_cast<std::size_t>(byte - '\a')];
    } else {
      out += static_cast<char>('0' + (byte >> 6U));
      out += static_cast<char>('0' + ((byte >> 3U) & 7U));
      out += static_cast<char>('0' + (byte & 7U));
    }
    text.remove_prefix(1);
  }
  return out;
}

std::string quote_always(std::string_view name) {
  if (name.empty()) {
    return "''";
  }
  std::string out;
  while (!name.empty()) {
    if (name.front() == '\'') {
      out += "\\'";
      name.remove_prefix(1);
      continue;
    }
    // A run of printable characters but the single quote, or of unprintable
    // bytes, each in quotes of its own kind.
    const bool printable = printable_length(name) > 0;
    std::size_t run = 0;
    while (run < name.size() && name[run] != '\'') {
      const std::size_t length = printable_length(name.substr(run));
      if ((length > 0) != printable) {
        break;
      }
      run += printable ? length : 1;
    }
    out += printable ? "'" : "$'";
    out += escape_unprintable(name.substr(0, run));
    out += '\'';
    name.remove_prefix(run);
  }
  return out;
}

std::string quote_if_needed(std::string_view name) {
  if (needs_quoting(name)) {
    return quote_always(name);
  }
  return std::string(name);
}

exit_status run_report(const report_options& options, std::istream& standard_input,
                       std::ostream& standard_output, std::ostream& standard_error) {
  const bool from_standard_input = options.input_path == standard_stream_name;
  const bool figure_to_output = options.svg_path == standard_stream_name;
  std::ifstream file;
  if (!from_standard_input) {
    file.open(path_of(options.input_path), std::ios::binary);
    if (!file) {
      complain(standard_error, quote_if_needed(options.input_path))
          << "cannot open: " << std::strerror(errno) << '\n';
      return exit_status::input_failed;
    }
  }
  // The rows are made as the session is read, so that no drop is held twice.
  const row_table session =
      read_rows(from_standard_input ? standard_input : file, options.constants);
  if (!session.error.empty()) {
    std::string where = quote_if_needed(options.input_path);
    if (session.error_line > 0) {
      where += ':' + std::to_string(session.error_line);
    }
    complain(standard_error, where) << session.error << '\n';
    return exit_status::input_failed;
  }

  if (!options.svg_path.empty() && !figure_to_output) {
    const exit_status clash = figure_clash(options, from_standard_input, standard_error);
    if (clash != exit_status::finished) {
      return clash;
    }
  }

  const std::vector<row>& rows = session.rows;
  if (!excluded_lines_hold_drops(options, rows, standard_error)) {
    return exit_status::input_failed;
  }
  const bool csv_alone = options.csv && options.svg_path.empty();
  const analysis found = analyze(rows, options.constants, options.excluded, !csv_alone);
  // Warnings, not faults: the report is still written, and the status is
  // still 0, but a reader of the terminal learns which drops to recheck.
  for (const doubtful_row& doubt : found.doubtful) {
    warn(standard_error, quote_if_needed(options.input_path) + ':' + std::to_string(doubt.line),
         doubt);
  }
  if (figure_to_output) {
    write_svg(standard_output, rows, found);
    return flush_standard_output(standard_output, standard_error);
  }
  if (!options.svg_path.empty() &&
      !write_figure_file(options.svg_path, rows, found, standard_error)) {
    return exit_status::output_failed;
  }
  if (options.csv) {
    write_csv(standard_output, rows);
  } else if (options.json) {
    write_json(standard_output, rows, found, program_name, options.version);
  } else {
    write_text_report(standard_output, rows, found);
    if (options.constants_given) {
      // Every digit, as given, so that the report says which apparatus.
      standard_output << texts::apparatus_label
                      << ": charge_constant = " << shortest(options.constants.charge_constant)
                      << ", correction_coefficient = "
                      << shortest(options.constants.correction_coefficient) << '\n';
    }
  }
  return flush_standard_output(standard_output, standard_error);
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
