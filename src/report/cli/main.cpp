// SPDX-License-Identifier: MIT
// oildrop-report: a session's measurements to the table, the elementary
// charge with its uncertainty, and a figure.
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <variant>

#include "console.hpp"
#include "exit_status.hpp"
#include "options.hpp"
#include "program.hpp"
#include "quote.hpp"

namespace {

using oildrop::report::program_name;

oildrop::exit_status run(int argc, char** argv) {
  // The streams' own buffers: a read error then shows as a bad stream, and
  // a whole session is read and written in large blocks.
  std::ios::sync_with_stdio(false);
  oildrop::use_binary_standard_input();
  // The messages are ASCII but for the file names, whose characters beyond
  // ASCII are shown as they are only in well-formed UTF-8.
  oildrop::use_console_for_standard_error(oildrop::utf8_code_page);

  const oildrop::report::command_line given =
      oildrop::report::parse_options(oildrop::command_line_arguments(argc, argv), OILDROP_VERSION);
  if (const auto* const error = std::get_if<oildrop::report::usage_error>(&given)) {
    return oildrop::report::write_usage_error(std::cerr, *error);
  }
  if (const auto* const asked = std::get_if<oildrop::report::printout>(&given)) {
    // The help or the version: the status is that of writing it.
    std::cout << asked->text;
    return oildrop::report::flush_standard_output(std::cout, std::cerr);
  }
  const auto& options = std::get<oildrop::report::report_options>(given);
  oildrop::report::use_standard_output_for(options);
  oildrop::report::hint_keyboard(options, oildrop::standard_input_is_terminal(), std::cerr);
  return oildrop::report::run_report(options, std::cin, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return static_cast<int>(run(argc, argv));
  } catch (const std::bad_alloc&) {  // GCOVR_EXCL_START: nothing in the tests throws this far
    (void)std::fprintf(stderr, "%s: out of memory\n", program_name);
  } catch (const std::exception& error) {
    (void)std::fprintf(stderr, "%s: %s\n", program_name,
                       oildrop::text::escape_unprintable(error.what()).c_str());
  } catch (...) {
    (void)std::fprintf(stderr, "%s: unexpected error\n", program_name);
  }
  // Neither the input's fault nor the output's but the program's own: the
  // status is 1, that of every fault but a failed write, so that 2 keeps
  // meaning that the output is incomplete.
  return 1;
}  // GCOVR_EXCL_STOP
