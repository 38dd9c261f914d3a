// SPDX-License-Identifier: MIT
// oildrop-report: a session's measurements to the table, the elementary
// charge with its uncertainty, and a figure.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "program.hpp"
#include "texts.hpp"

namespace {

int run(int argc, char** argv) {
  using oildrop::report::report_status;
  // The streams' own buffers: a read error then shows as a bad stream, and
  // a whole session is read and written in large blocks.
  std::ios::sync_with_stdio(false);
  oildrop::use_binary_standard_input();
  oildrop::use_console_for_standard_output(oildrop::texts::code_page);
  // The messages are ASCII but for the file names, which are UTF-8.
  oildrop::use_console_for_standard_error(oildrop::utf8_code_page);

  oildrop::report::report_options options;
  CLI::App app{
      "Reads a session of oil drops, one line each with the balancing voltage and the fall\n"
      "time, and writes a table of every drop with its charge, count of elementary charges and\n"
      "charge per elementary charge, then the elementary charge estimated from them all, with\n"
      "its uncertainty.",
      oildrop::report::program_name};
  // Options are GNU style everywhere: on Windows a path such as /data/a.csv
  // is a path, not an option.
  app.allow_windows_style_options(false);
  app.add_flag("--csv", options.csv, "Write the table alone, as CSV with every bit of each number");
  app.add_option("--svg", options.svg_path,
                 "Also write a figure of charge against count to FILE, as SVG")
      ->type_name("FILE");
  app.add_option("FILE", options.input_path, "The session; standard input if absent or -")
      ->type_name("");
  app.set_version_flag("--version",
                       std::string(oildrop::report::program_name) + " " + OILDROP_VERSION);
  // CLI11 takes them last first.
  std::vector<std::string> arguments = oildrop::command_line_arguments(argc, argv);
  std::reverse(arguments.begin(), arguments.end());
  try {
    app.parse(arguments);
  } catch (const CLI::ParseError& error) {  // GCOVR_EXCL_BR_LINE: other exceptions, see main
    // --help and --version come this way too, and exit with 0.
    const int status = app.exit(error);
    if (status != 0) {
      return static_cast<int>(report_status::input_failed);
    }
    return static_cast<int>(oildrop::report::flush_standard_output(std::cout, std::cerr));
  }
  if (options.csv) {
    oildrop::use_binary_standard_output();  // CSV records end in CR LF of their own
  }
  return static_cast<int>(oildrop::report::run_report(options, std::cin, std::cout, std::cerr));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (...) {  // GCOVR_EXCL_START: memory does not run out in the tests
    // Only memory running out can bring an exception here.
    (void)std::fprintf(stderr, "%s: out of memory\n", oildrop::report::program_name);
    return 1;
  }  // GCOVR_EXCL_STOP
}
