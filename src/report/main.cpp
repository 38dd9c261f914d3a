// SPDX-License-Identifier: MIT
// oildrop-report: a session's measurements to the table, the elementary
// charge with its uncertainty, and a figure.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <iostream>
#include <new>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "console.hpp"
#include "encoding.hpp"
#include "exit_status.hpp"
#include "program.hpp"

namespace {

using oildrop::exit_status;
using oildrop::report::program_name;
using oildrop::report::quote_always;

// Says what is wrong with the command line, in coreutils' words, and where
// to learn what is right.
int usage_error(const std::string& what) {
  std::cerr << program_name << ": " << what << "\nTry '" << program_name
            << " --help' for more information.\n";
  return static_cast<int>(exit_status::input_failed);
}

// Whether CLI11 reads the value that counts of the flag `option`, the last
// it was given, as true or false, by its own conversion. A flag not given
// has none to refuse.
bool reads_its_value(const CLI::Option& option) {
  bool value = false;
  return option.count() == 0 || CLI::detail::lexical_cast(option.results().back(), value);
}

// The option of `reversed` (the arguments last first) that stands last
// without the argument it takes: what CLI11 refused without naming it. It
// refuses one only when there is one.
std::string lacking_argument(const std::vector<std::string>& reversed) { return reversed.at(0); }

// What is wrong with the options that take an argument, once CLI11 has
// refused one: given more than once, or given last without its argument.
std::string mismatch(std::initializer_list<const CLI::Option*> taking_arguments,
                     const std::vector<std::string>& reversed) {
  const auto* const repeated =
      std::find_if(taking_arguments.begin(), taking_arguments.end(),
                   [](const CLI::Option* option) { return option->count() > 1; });
  if (repeated != taking_arguments.end()) {
    return "option '" + (*repeated)->get_name() + "' given more than once";
  }
  return "option '" + lacking_argument(reversed) + "' requires an argument";
}

// Reads `text` into `value` as a constant of the formula: a whole decimal
// number, positive and finite, read without any locale.
bool read_constant(const std::string& text, double& value) {
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && std::isfinite(value) && value > 0.0;
}

// Reads the constants given for `constant` and `coefficient`, as `constant_text`
// and `coefficient_text`, into `options`. Returns what is wrong with one, or
// nothing.
std::string read_constants(const CLI::Option& constant, const std::string& constant_text,
                           const CLI::Option& coefficient, const std::string& coefficient_text,
                           oildrop::report::report_options& options) {
  for (const auto& [given, text, value] :
       {std::tuple{&constant, &constant_text, &options.constants.charge_constant},
        std::tuple{&coefficient, &coefficient_text, &options.constants.correction_coefficient}}) {
    if (given->count() > 0 && !read_constant(*text, *value)) {
      return "invalid argument " + quote_always(*text) + " for '" + given->get_name() +
             "': a positive number is needed";
    }
    options.constants_given = options.constants_given || given->count() > 0;
  }
  return {};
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
bool read_lines(const std::string& text, oildrop::report::line_ranges& excluded) {
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  while (true) {
    oildrop::report::line_range range{};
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

// What is wrong with `options` when two of the outputs that they ask for
// would go to standard output, or nothing.
std::string standard_output_clash(const oildrop::report::report_options& options) {
  const bool figure_to_output = options.svg_path == oildrop::report::standard_stream_name;
  if (figure_to_output && options.csv) {
    return "'--csv' and '--svg -' would both write to standard output";
  }
  if (options.csv && options.json) {
    return "'--csv' and '--json' would both write to standard output";
  }
  if (figure_to_output && options.json) {
    return "'--json' and '--svg -' would both write to standard output";
  }
  return {};
}

int run(int argc, char** argv) {
  // The streams' own buffers: a read error then shows as a bad stream, and
  // a whole session is read and written in large blocks.
  std::ios::sync_with_stdio(false);
  oildrop::use_binary_standard_input();
  // The messages are ASCII but for the file names, whose characters beyond
  // ASCII are shown as they are only in well-formed UTF-8.
  oildrop::use_console_for_standard_error(oildrop::utf8_code_page);

  oildrop::report::report_options options;
  CLI::App app{
      "Reads a session of oil drops, one line each with the balancing voltage and the fall\n"
      "time, and writes a table of every drop with its charge, count of elementary charges and\n"
      "charge per elementary charge, then the elementary charge estimated from them all, with\n"
      "its uncertainty, and found again from the charges alone, without presupposing it.",
      program_name};
  // Options are GNU style everywhere: on Windows a path such as /data/a.csv
  // is a path, not an option.
  app.allow_windows_style_options(false);
  // CLI11's own complaint about an argument it does not take names them all,
  // options and operands mixed, last first; left over, they are named below
  // one at a time, in the order given.
  app.allow_extras();
  const CLI::Option* const csv = app.add_flag(
      "--csv", options.csv, "Write the table alone, as CSV with every bit of each number");
  const CLI::Option* const json =
      app.add_flag("--json", options.json,
                   "Write the whole report as JSON in place of the text, every number with "
                   "every bit");
  const CLI::Option* const svg =
      app.add_option("--svg", options.svg_path,
                     "Also write the figure (charge against count, the score of each trial "
                     "quantum, the charges alone) to FILE, as SVG; with - to standard output in "
                     "place of the report")
          ->type_name("FILE");
  // The constants are read here, without any locale, rather than by CLI11.
  std::string charge_constant;
  std::string correction_coefficient;
  const CLI::Option* const constant =
      app.add_option("--charge-constant", charge_constant,
                     "The constant K of the formula for another apparatus (6.636e-15 unless given)")
          ->type_name("K");
  const CLI::Option* const coefficient =
      app.add_option("--correction-coefficient", correction_coefficient,
                     "The coefficient C of sqrt(t) in the formula (0.0253 unless given)")
          ->type_name("C");
  std::vector<std::string> excluded;
  const CLI::Option* const exclude =
      app.add_option("--exclude", excluded,
                     "Leave the drops on LINES out of the summary: line numbers as the table "
                     "shows them, such as 7 or 4,9-11; may be given again")
          ->type_name("LINES")
          ->expected(1)
          ->allow_extra_args(false)
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("SESSION", options.input_path, "The session; standard input if absent or -")
      ->type_name("");
  const CLI::Option* const version =
      app.set_version_flag("--version", std::string(program_name) + " " + OILDROP_VERSION);
  // CLI11 takes them last first.
  std::vector<std::string> arguments = oildrop::command_line_arguments(argc, argv);
  std::reverse(arguments.begin(), arguments.end());
  const std::vector<std::string> reversed = arguments;  // CLI11 takes them from `arguments`
  std::string refused;  // what is wrong with an option that CLI11 refused
  try {
    app.parse(arguments);
  } catch (const CLI::Success& request) {  // GCOVR_EXCL_BR_LINE: other exceptions, see main
    // --help or --version: the text goes to standard output, and the status
    // is that of writing it.
    (void)app.exit(request);
    return static_cast<int>(oildrop::report::flush_standard_output(std::cout, std::cerr));
  } catch (const CLI::ArgumentMismatch&) {
    // CLI11 refuses an option that takes an argument without one as it
    // parses, or given twice once all is parsed.
    refused = mismatch({svg, constant, coefficient}, reversed);
  } catch (const CLI::ConversionError&) {
    // Only the flags convert what they are given: CLI11 takes a value after
    // "--csv=", "--json=" or "--version=" that reads as true or false, and
    // refuses any other in the last of each, the one that counts. It reads
    // them in that order.
    const CLI::Option& flag = !reads_its_value(*csv)    ? *csv
                              : !reads_its_value(*json) ? *json
                                                        : *version;
    refused = "invalid argument " + quote_always(flag.results().back()) + " for '" +
              flag.get_name() + "'";
  }
  // Coreutils name a bad option before a bad operand: every option is
  // parsed before the operands are counted. After "--" all are operands.
  std::vector<std::string> left = app.remaining();
  const auto options_end = std::find(left.begin(), left.end(), "--");
  const auto unknown = std::find_if(left.begin(), options_end, [](const std::string& argument) {
    return argument.size() > 1 && argument.front() == '-';
  });
  if (unknown != options_end) {
    return usage_error("unrecognized option " + quote_always(*unknown));
  }
  if (!refused.empty()) {
    return usage_error(refused);
  }
  if (options_end != left.end()) {
    left.erase(options_end);
  }
  if (!left.empty()) {
    return usage_error("extra operand " + quote_always(left.front()));
  }
  const bool figure_to_output = options.svg_path == oildrop::report::standard_stream_name;
  if (svg->count() > 0 && options.svg_path.empty()) {
    return usage_error("option '--svg' requires a file name, or - for standard output");
  }
  if (const std::string clash = standard_output_clash(options); !clash.empty()) {
    return usage_error(clash);
  }
  if (const std::string wrong =
          read_constants(*constant, charge_constant, *coefficient, correction_coefficient, options);
      !wrong.empty()) {
    return usage_error(wrong);
  }
  const auto unreadable = std::find_if(
      excluded.begin(), excluded.end(),
      [&options](const std::string& lines) { return !read_lines(lines, options.excluded); });
  if (unreadable != excluded.end()) {
    return usage_error("invalid argument " + quote_always(*unreadable) + " for '" +
                       exclude->get_name() + "': line numbers are needed, such as 7 or 4,9-11");
  }
  // The report's texts are in the build's code page; the figure and the
  // JSON are UTF-8.
  const bool utf8_output = figure_to_output || options.json;
  oildrop::use_console_for_standard_output(utf8_output ? oildrop::utf8_code_page
                                                       : oildrop::texts::code_page);
  if (options.csv || utf8_output) {
    // CSV records end in CR LF of their own; the figure and the JSON are a
    // file's bytes, the same on every system.
    oildrop::use_binary_standard_output();
  }
  options.version = OILDROP_VERSION;
  return static_cast<int>(oildrop::report::run_report(options, std::cin, std::cout, std::cerr));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {  // GCOVR_EXCL_START: nothing in the tests throws this far
    (void)std::fprintf(stderr, "%s: out of memory\n", program_name);
  } catch (const std::exception& error) {
    (void)std::fprintf(stderr, "%s: %s\n", program_name,
                       oildrop::report::escape_unprintable(error.what()).c_str());
  } catch (...) {
    (void)std::fprintf(stderr, "%s: unexpected error\n", program_name);
  }
  // Neither the input's fault nor the output's but the program's own: the
  // status is 1, that of every fault but a failed write, so that 2 keeps
  // meaning that the output is incomplete.
  return 1;
}  // GCOVR_EXCL_STOP
