// SPDX-License-Identifier: MIT
#include "program.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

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

}  // namespace
