// SPDX-License-Identifier: MIT
#include "options.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "apparatus.hpp"
#include "column_names.hpp"
#include "program.hpp"
#include "quote.hpp"

namespace oildrop::report {

using text::quote_always;

namespace {

// What an empty name given to --svg, as "--svg=" or "--svg ''", is.
constexpr char empty_figure_name[] =
    "invalid argument '' for '--svg': a file name is needed, or - for standard output";

// --svg with nothing after its '=', which CLI11 takes for --svg without its
// argument, or for --svg before the next argument.
constexpr std::string_view svg_without_name = "--svg=";

// Whether "--svg=" stands among `arguments` as an option: before any "--"
// and not as the value of an option before it. It is an empty name, whatever
// follows it; taking the next argument for the figure's name would write the
// figure over what was meant as the session.
bool empty_figure_name_given(const std::vector<std::string>& arguments) {
  bool a_value = false;
  for (const std::string& argument : arguments) {
    if (!a_value && (argument == "--" || argument == svg_without_name)) {
      return argument == svg_without_name;
    }
    a_value = !a_value && (argument == "--svg" || argument == "--charge-constant" ||
                           argument == "--correction-coefficient" || argument == "--exclude" ||
                           argument == "--columns");
  }
  return false;
}

// The options as CLI11 declares them, for --help, and holds what it was
// given of each. None converts or checks anything as it is parsed: each
// keeps every argument given to it, as given, a flag given bare "true",
// so that CLI11 has nothing to refuse but an option left without its
// argument at the end, and what is wrong is judged here, with the option
// in hand.
struct declared_options {
  const CLI::Option* help;
  const CLI::Option* csv;
  const CLI::Option* json;
  const CLI::Option* charges;
  const CLI::Option* svg;
  const CLI::Option* charge_constant;
  const CLI::Option* correction_coefficient;
  const CLI::Option* exclude;
  const CLI::Option* columns;
  const CLI::Option* version;
};

// Declares on `app` the options, in the order that --help lists them, and
// the session only when `with_session`: parsed without it, CLI11 leaves
// every operand over, in its place among the unknown options, as getopt
// sees them.
declared_options declare(CLI::App& app, bool with_session) {
  // Options are GNU style everywhere: on Windows a path such as /data/a.csv
  // is a path, not an option.
  app.allow_windows_style_options(false);
  // Arguments that CLI11 does not take are left over, to be named one at a
  // time, in the order given.
  app.allow_extras();
  // CLI11's own help and version flags answer as the parse ends, before
  // anything is judged here; as plain flags they wait for it.
  app.set_help_flag();
  declared_options options{};
  options.help = app.add_flag("-h,--help", "Print this help message and exit");
  options.csv =
      app.add_flag("--csv", "Write the table alone, as CSV with every bit of each number");
  options.json = app.add_flag("--json",
                              "Write the whole report as JSON in place of the text, every number "
                              "with every bit");
  options.charges = app.add_flag("--charges",
                                 "Read a session of charges, one a line or in a column captioned "
                                 "as a charge, in any unit, in place of voltages and times");
  // Each of these keeps every argument given to it, one at each time it is
  // given.
  const auto every_time = CLI::MultiOptionPolicy::TakeAll;
  options.svg = app.add_option("--svg",
                               "Also write the figure (charge against count, the score of each "
                               "trial quantum, the charges alone) to FILE, as SVG; with - to "
                               "standard output in place of the report")
                    ->type_name("FILE")
                    ->multi_option_policy(every_time);
  options.charge_constant =
      app.add_option("--charge-constant",
                     "The constant K of the formula for another apparatus (6.636e-15 unless given)")
          ->type_name("K")
          ->multi_option_policy(every_time);
  options.correction_coefficient =
      app.add_option("--correction-coefficient",
                     "The coefficient C of sqrt(t) in the formula (0.0253 unless given)")
          ->type_name("C")
          ->multi_option_policy(every_time);
  options.exclude = app.add_option("--exclude",
                                   "Leave the drops on LINES out of the summary: line numbers as "
                                   "the table shows them, such as 7 or 4,9-11; may be given again")
                        ->type_name("LINES")
                        ->multi_option_policy(every_time);
  options.columns = app.add_option("--columns",
                                   "Give each column's role, in their order, in place of the "
                                   "header's captions: drop, trial, U, t, mean, q, n, e, note or "
                                   "- (ignored), such as drop,U,t,t,t,-")
                        ->type_name("ROLES")
                        ->multi_option_policy(every_time);
  if (with_session) {
    app.add_option("SESSION", "The session; standard input if absent or -")->type_name("");
  }
  options.version = app.add_flag("--version", "Display program version information and exit");
  return options;
}

// The value of `flag` as CLI11 reads the last it was given ("--csv=no"):
// false when it was not given, none when the value reads as neither true
// nor false.
std::optional<bool> flag_value(const CLI::Option& flag) {
  if (flag.count() == 0) {
    return false;
  }
  try {
    return flag.as<bool>();
  } catch (const CLI::ConversionError&) {  // GCOVR_EXCL_BR_LINE: as<bool> throws no other kind
    return std::nullopt;
  }
}

// What is wrong with `flag`, whose value is `value`, or nothing.
std::optional<std::string> unreadable(const CLI::Option& flag, std::optional<bool> value) {
  if (value) {
    return std::nullopt;
  }
  return "invalid argument " + quote_always(flag.results().back()) + " for '" + flag.get_name() +
         "'";
}

// The first of `options`, which take one argument, that was given more than
// once, said so, or nothing.
std::optional<std::string> repeated(std::initializer_list<const CLI::Option*> options) {
  const auto* const found =
      std::find_if(options.begin(), options.end(),
                   [](const CLI::Option* option) { return option->count() > 1; });
  if (found == options.end()) {
    return std::nullopt;
  }
  return "option '" + (*found)->get_name() + "' given more than once";
}

// What repeated(options) says, or else the empty figure name where
// `arguments` give one.
std::optional<std::string> repeated_or_empty_figure(
    std::initializer_list<const CLI::Option*> options, const std::vector<std::string>& arguments) {
  std::optional<std::string> misused = repeated(options);
  if (!misused && empty_figure_name_given(arguments)) {
    misused = empty_figure_name;
  }
  return misused;
}

// Reads the line number that `at` starts with into `line`, digits alone
// (from_chars would take a sign), and moves `at` past it. Returns whether
// there is one, from 1 and within a size_t.
bool read_line_number(const char*& at, const char* end, std::size_t& line) {
  if (at == end || *at < '0' || *at > '9') {
    return false;
  }
  const std::from_chars_result read = std::from_chars(at, end, line);
  at = read.ptr;
  return read.ec == std::errc() && line > 0;
}

// Reads a list of lines such as "7" or "4,9-11", line numbers and ranges
// that do not fall, into `excluded`. Returns whether all of `text` reads.
bool read_lines(const std::string& text, line_ranges& excluded) {
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  while (true) {
    line_range range{};
    if (!read_line_number(at, end, range.first)) {
      return false;
    }
    range.last = range.first;
    if (at != end && *at == '-' &&
        (!read_line_number(++at, end, range.last) || range.last < range.first)) {
      return false;
    }
    excluded.push_back(range);
    if (at == end) {
      return true;
    }
    if (*at != ',') {
      return false;
    }
    ++at;
  }
}

// Reads the constants given into `options`, each in place of
// compute_charge's own. Returns what is wrong with one, or nothing.
std::optional<std::string> read_constants(const declared_options& declared,
                                          report_options& options) {
  apparatus constants;
  bool given = false;
  for (const auto& [option, value] :
       {std::pair{declared.charge_constant, &constants.charge_constant},
        std::pair{declared.correction_coefficient, &constants.correction_coefficient}}) {
    if (option->count() == 0) {
      continue;
    }
    const std::string& text = option->results().front();
    const std::optional<double> read = read_constant(text);
    if (!read) {
      return "invalid argument " + quote_always(text) + " for '" + option->get_name() +
             "': a positive number is needed";
    }
    *value = *read;
    given = true;
  }
  if (given) {
    options.constants = constants;
  }
  return std::nullopt;
}

// Reads the lines given to --exclude into `options`. Returns what is wrong
// with the first that does not read, or nothing.
std::optional<std::string> read_excluded(const CLI::Option& exclude, report_options& options) {
  for (const std::string& lines : exclude.results()) {
    if (!read_lines(lines, options.excluded)) {
      return "invalid argument " + quote_always(lines) + " for '" + exclude.get_name() +
             "': line numbers are needed, such as 7 or 4,9-11";
    }
  }
  return std::nullopt;
}

// Reads the roles given to --columns into `options`. Returns what is
// wrong with them, or nothing.
std::optional<std::string> read_columns(const CLI::Option& columns, report_options& options) {
  if (columns.count() == 0) {
    return std::nullopt;
  }
  const std::string& text = columns.results().front();
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find(',', at), text.size());
    const std::string name = text.substr(at, end - at);
    const std::optional<column> role = name == "-" ? column::ignored : column_named(name);
    if (!role) {
      return "invalid argument " + quote_always(text) + " for '--columns': " + quote_always(name) +
             " is not a role; give one for each column, such as drop,U,t,t,t,- (drop, trial, U, "
             "t, mean, q, n, e, note, - to ignore)";
    }
    options.columns.push_back(*role);
    at = end + 1;
  }
  const auto has = [&options](column role) {
    return std::find(options.columns.begin(), options.columns.end(), role) != options.columns.end();
  };
  if (!has(column::voltage) || !(has(column::time) || has(column::mean_time))) {
    return "invalid argument " + quote_always(text) +
           " for '--columns': a voltage (U) and a time (t) column are needed";
  }
  return std::nullopt;
}

// What --charges, when `charges` is given, clashes with: the formula's
// constants, --columns or --exclude; or nothing.
std::optional<std::string> charges_clash(const declared_options& declared, bool charges) {
  if (!charges) {
    return std::nullopt;
  }
  if (declared.charge_constant->count() > 0) {
    return "'--charges' and '--charge-constant' clash: the charges are given, no formula makes "
           "them";
  }
  if (declared.correction_coefficient->count() > 0) {
    return "'--charges' and '--correction-coefficient' clash: the charges are given, no formula "
           "makes them";
  }
  if (declared.columns->count() > 0 || declared.exclude->count() > 0) {
    return std::string("'--charges' and '") +
           (declared.columns->count() > 0 ? "--columns" : "--exclude") +
           "' clash: a session of charges is read by its caption, in full";
  }
  return std::nullopt;
}

// The options given once each, with what they were given, flags that read
// and the operand if any, to report_options, or what is wrong with them.
command_line read_options(const declared_options& declared, bool csv, bool json, bool charges,
                          const std::vector<std::string>& operands, const std::string& version) {
  report_options options;
  options.version = version;
  options.charges = charges;
  if (!operands.empty()) {
    options.session = operands.front();
  }
  std::optional<std::string> figure;
  if (declared.svg->count() > 0) {
    figure = declared.svg->results().front();
    if (figure->empty()) {
      return usage_error{empty_figure_name};
    }
  }
  const bool figure_alone = figure == standard_stream_name;
  if (figure_alone && csv) {
    return usage_error{"'--csv' and '--svg -' would both write to standard output"};
  }
  if (csv && json) {
    return usage_error{"'--csv' and '--json' would both write to standard output"};
  }
  if (figure_alone && json) {
    return usage_error{"'--json' and '--svg -' would both write to standard output"};
  }
  if (std::optional<std::string> wrong = read_constants(declared, options)) {
    return usage_error{*wrong};
  }
  if (std::optional<std::string> wrong = charges_clash(declared, charges)) {
    return usage_error{*wrong};
  }
  if (std::optional<std::string> wrong = read_excluded(*declared.exclude, options)) {
    return usage_error{*wrong};
  }
  if (std::optional<std::string> wrong = read_columns(*declared.columns, options)) {
    return usage_error{*wrong};
  }
  if (figure_alone) {
    options.output = figure_to_output{};
  } else {
    const output_format format = csv    ? output_format::csv
                                 : json ? output_format::json
                                        : output_format::text;
    options.output = report_to_output{format, figure};
  }
  return options;
}

// The program's description, which --help gives first.
constexpr char description[] =
    "Reads a session of oil drops, one line each with the balancing voltage and the fall\n"
    "time, and writes a table of every drop with its charge, count of elementary charges and\n"
    "charge per elementary charge, then the elementary charge estimated from them all, with\n"
    "its uncertainty, and found again from the charges alone, without presupposing it.";

// The help, which names the session too.
std::string help() {
  CLI::App app{description, program_name};
  declare(app, true);
  return app.help();
}

}  // namespace

command_line parse_options(const std::vector<std::string>& arguments, const std::string& version) {
  CLI::App app{description, program_name};
  const declared_options declared = declare(app, false);
  // CLI11 takes the arguments last first, and refuses only an option left
  // without its argument, which it finds when it has taken all of them: the
  // option is then the last argument, written as it was given.
  std::vector<std::string> pending(arguments.rbegin(), arguments.rend());
  bool lacking_argument = false;
  try {
    app.parse(pending);
  } catch (const CLI::ArgumentMismatch&) {  // GCOVR_EXCL_BR_LINE: CLI11 is left no other fault
    lacking_argument = true;
  }
  const std::optional<bool> csv = flag_value(*declared.csv);
  const std::optional<bool> json = flag_value(*declared.json);
  const std::optional<bool> charges = flag_value(*declared.charges);
  const std::optional<bool> version_asked = flag_value(*declared.version);
  const std::initializer_list<const CLI::Option*> taking_one = {
      declared.svg, declared.charge_constant, declared.correction_coefficient, declared.columns};
  std::optional<std::string> misused;
  if (lacking_argument) {
    misused = repeated_or_empty_figure(taking_one, arguments);
    if (!misused) {
      misused = "option '" + arguments.back() + "' requires an argument";
    }
  } else {
    // In the order of --help.
    misused = unreadable(*declared.csv, csv);
    if (!misused) {
      misused = unreadable(*declared.json, json);
    }
    if (!misused) {
      misused = unreadable(*declared.charges, charges);
    }
    if (!misused) {
      misused = repeated_or_empty_figure(taking_one, arguments);
    }
    if (!misused) {
      misused = unreadable(*declared.version, version_asked);
    }
    if (!misused && *version_asked) {
      return printout{std::string(program_name) + " " + version + "\n"};
    }
    if (!misused && declared.help->count() > 0) {
      return printout{help()};
    }
  }
  // Coreutils name a bad option before a bad operand: every option is
  // parsed before the operands are counted. After "--" all are operands;
  // before it, each that begins with '-' but "-" is an option, "---csv"
  // too, which CLI11 would take for an operand.
  std::vector<std::string> left = app.remaining();
  const auto options_end = std::find(left.begin(), left.end(), "--");
  const auto unknown = std::find_if(left.begin(), options_end, [](const std::string& argument) {
    return argument.size() > 1 && argument.front() == '-';
  });
  if (unknown != options_end) {
    return usage_error{"unrecognized option " + quote_always(*unknown)};
  }
  if (misused) {
    return usage_error{*misused};
  }
  if (options_end != left.end()) {
    left.erase(options_end);
  }
  if (left.size() > 1) {
    return usage_error{"extra operand " + quote_always(left[1])};
  }
  return read_options(declared, *csv, *json, *charges, left, version);
}

exit_status write_usage_error(std::ostream& standard_error, const usage_error& error) {
  standard_error << program_name << ": " << error.what << "\nTry '" << program_name
                 << " --help' for more information.\n";
  return exit_status::input_failed;
}

}  // namespace oildrop::report
