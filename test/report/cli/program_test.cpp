// SPDX-License-Identifier: MIT
#include "program.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "analysis.hpp"
#include "options.hpp"
#include "report_texts.hpp"
#include "test_support.hpp"

namespace {

using oildrop::test::operator<<;

struct hint_case {
  std::string name;
  std::string session;
  bool terminal;
  bool hinted;
};

class KeyboardHint : public testing::TestWithParam<hint_case> {};

// One line, and only where the session is typed at a terminal.
TEST_P(KeyboardHint, OnlyWhereTheSessionIsTyped) {
  const hint_case& each = GetParam();
  oildrop::report::report_options options;
  options.session = each.session;
  std::ostringstream standard_error;
  oildrop::report::hint_keyboard(options, each.terminal, standard_error);
#if defined(_WIN32)
  const std::string hint = oildrop::texts::utf8::keyboard_hint_windows;
#else
  const std::string hint = oildrop::texts::utf8::keyboard_hint;
#endif
  EXPECT_EQ(each.hinted ? "oildrop-report: " + hint + "\n" : "", standard_error.str());
}

const std::vector<hint_case> hints = {
    {"StandardInputAtATerminal", "-", true, true},
    {"StandardInputFromAPipeOrAFile", "-", false, false},
    {"FileWhileAtATerminal", "session.csv", true, false},
    {"File", "session.csv", false, false},
};
INSTANTIATE_TEST_SUITE_P(Sessions, KeyboardHint, testing::ValuesIn(hints),
                         oildrop::test::case_name<hint_case>);

// How to end the input on each system, in both languages.
TEST(KeyboardHint, SaysHowToEndTheInput) {
  const std::string linux_hint = oildrop::texts::utf8::keyboard_hint;
  const std::string windows_hint = oildrop::texts::utf8::keyboard_hint_windows;
  EXPECT_NE(std::string::npos, linux_hint.find("按 Ctrl+D")) << linux_hint;
  EXPECT_NE(std::string::npos, linux_hint.find("end it with Ctrl+D")) << linux_hint;
  EXPECT_NE(std::string::npos, windows_hint.find("按 Ctrl+Z 再按 Enter")) << windows_hint;
  EXPECT_NE(std::string::npos, windows_hint.find("end it with Ctrl+Z, then Enter")) << windows_hint;
}

// A warning as a stream writes it, with its default six digits: the form
// that the program's own formatting must give byte for byte.
std::string streamed_warning(const oildrop::report::doubtful_row& doubt) {
  using kind = oildrop::report::doubtful_row::kind;
  std::ostringstream text;
  text << "oildrop-report: -:" << doubt.line << ": warning: ";
  if (doubt.why == kind::undecidable_count) {
    text << "a count this large cannot be decided: "
         << (doubt.from_timings ? "from the spread of its timings" : "at 1 % in the fall time")
         << " the charge is uncertain by " << doubt.measure
         << " elementary charges -- a smaller drop (a higher balancing voltage) gives a count "
            "that can be";
  } else if (doubt.why == kind::outlier) {
    text << "electron lies " << doubt.measure
         << " median absolute deviations from the median -- check the line for a typo";
  } else {
    const double below = std::floor(doubt.measure);
    text << "the charge is " << doubt.measure << " elementary charges, between the counts " << below
         << " and " << below + 1.0
         << ", so that neither is sure -- check the line for a typo, and the apparatus constants";
  }
  text << "; --exclude " << doubt.line << " leaves it out\n";
  return text.str();
}

// Hundreds of warnings of every kind, more than one block of them, each as
// a stream would write it, in the order of the drops, and nothing else on
// standard error.
TEST(Warnings, AsAStreamWritesThem) {
  std::string session;
  for (int i = 0; i < 400; ++i) {
    // Good drops, a count too large at 1 % and from the spread of its
    // timings, an electron far out between two counts, a charge between
    // two counts.
    session += "151 18.4\n161 12.6\n148 24.1\n153 15.2\n189 10.3\n116 21.7\n";
    session += "228 1.409\n228 1.2 1.6\n263 20\n";
    session += std::to_string(150 + i % 25 * 10) + ' ' + std::to_string(10.0 + i % 41 * 0.5) + '\n';
  }
  std::istringstream rows_input(session);
  const oildrop::report::row_table table = oildrop::report::read_rows(rows_input);
  ASSERT_TRUE(table.error.empty()) << table.error;
  const oildrop::report::analysis found =
      oildrop::report::analyze(table.rows, {}, {}, false, table.own);
  std::string expected;
  std::vector<int> kinds(3);
  for (const oildrop::report::doubtful_row& doubt : found.doubtful) {
    expected += streamed_warning(doubt);
    ++kinds[static_cast<std::size_t>(doubt.why)];
  }
  // Every kind is there, and the warnings fill more than one block.
  EXPECT_LT(0, kinds[0] * kinds[1] * kinds[2]) << kinds[0] << ' ' << kinds[1] << ' ' << kinds[2];
  EXPECT_LT(std::size_t{1} << 17U, expected.size());

  oildrop::report::report_options options;
  options.session = "-";
  options.output = oildrop::report::report_to_output{oildrop::report::output_format::csv, {}};
  std::istringstream input(session);
  std::ostringstream standard_output;
  std::ostringstream standard_error;
  EXPECT_EQ(oildrop::exit_status::finished,
            oildrop::report::run_report(options, input, standard_output, standard_error));
  EXPECT_EQ(expected, standard_error.str());
}

}  // namespace
