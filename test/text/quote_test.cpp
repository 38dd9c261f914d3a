// SPDX-License-Identifier: MIT
#include "quote.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.hpp"
#include "utf8.hpp"

namespace {

using oildrop::test::operator<<;
using oildrop::text::text_encoding;

// A text from the input in a message: what it shows with the texts in
// UTF-8, and with them in GBK, where bytes that are not UTF-8 may be GBK.
struct quoted_case {
  std::string name;
  std::string text;
  std::string shown;
  std::string shown_in_gbk{};  // where it differs
};

class Quoted : public testing::TestWithParam<quoted_case> {};

TEST_P(Quoted, ShowsValidTextEscapesTheRest) {
  const quoted_case& each = GetParam();
  EXPECT_EQ(each.shown, oildrop::text::quoted(each.text, text_encoding::utf8));
  EXPECT_EQ(each.shown_in_gbk.empty() ? each.shown : each.shown_in_gbk,
            oildrop::text::quoted(each.text, text_encoding::gbk));
}

const std::vector<quoted_case> quoted_texts = {
    {"Ascii", "200 abc", "\"200 abc\""},
    {"Empty", "", "\"\""},
    {"QuoteAndBackslash", "a\"b\\c", R"("a\"b\\c")"},
    {"ControlBytes", "\x1b\x7f\t", R"("\x1b\x7f\x09")"},
    {"C1Control", "\xc2\x85", R"("\xc2\x85")"},
    {"ValidUtf8", "\xc2\xa3\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\xf1\x80\x80\x80",
     "\"\xc2\xa3\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\xf1\x80\x80\x80\""},
    {"Overlong", "\xc0\x80\xe0\x80\x80", R"("\xc0\x80\xe0\x80\x80")", "\"\xc0\x80\xe0\x80\\x80\""},
    {"Surrogate", "\xed\xa0\x80", R"("\xed\xa0\x80")", "\"\xed\xa0\\x80\""},
    {"BeyondUnicode", "\xf4\x90\x80\x80\xf8", R"("\xf4\x90\x80\x80\xf8")",
     "\"\xf4\x90\\x80\\x80\\xf8\""},
    {"BadContinuation", "\xe4\xb8\x41", R"("\xe4\xb8A")",
     "\"\xe4\xb8"
     "A\""},
    {"CutCharacter", "a\xe4\xb8", R"("a\xe4\xb8")", "\"a\xe4\xb8\""},
    {"NeitherUtf8NorGbk", "\x80\xff\x81\x7f", R"("\x80\xff\x81\x7f")"},
    // 电压 in GBK. Read as UTF-8, its last two bytes happen to be U+0479.
    {"Gbk", "\xb5\xe7\xd1\xb9", "\"\\xb5\\xe7\xd1\xb9\"", "\"\xb5\xe7\xd1\xb9\""},
    {"CutBetweenCharacters", std::string(59, 'x') + "\xe4\xb8\xad",
     "\"" + std::string(59, 'x') + "\"..."},
    {"LongestShown", std::string(57, 'x') + "\xe4\xb8\xad",
     "\"" + std::string(57, 'x') + "\xe4\xb8\xad\""},
    {"CutAtAnEscape", std::string(60, 'x') + "\x01", "\"" + std::string(60, 'x') + "\"..."},
};
INSTANTIATE_TEST_SUITE_P(Texts, Quoted, testing::ValuesIn(quoted_texts),
                         oildrop::test::case_name<quoted_case>);

// A name as a message shows it: as it is where it needs no quotes, else
// as a POSIX shell reads it back.
struct name_case {
  std::string name;
  std::string text;
  std::string if_needed;
  std::string always;
};

class QuotedName : public testing::TestWithParam<name_case> {};

TEST_P(QuotedName, ReadsBackInAShell) {
  const name_case& each = GetParam();
  EXPECT_EQ(each.if_needed, oildrop::text::quote_if_needed(each.text));
  EXPECT_EQ(each.always, oildrop::text::quote_always(each.text));
}

const std::vector<name_case> names = {
    {"Plain", "session.csv", "session.csv", "'session.csv'"},
    {"Empty", "", "''", "''"},
    {"Space", "my session.csv", "'my session.csv'", "'my session.csv'"},
    {"ShellSpecial", "a$b", "'a$b'", "'a$b'"},
    {"SingleQuote", "it's", "'it'\\''s'", "'it'\\''s'"},
    {"QuoteFirstAndLast", "'a'", "\\''a'\\'", "\\''a'\\'"},
    {"Escape", "a\033b.csv", "'a'$'\\033''b.csv'", "'a'$'\\033''b.csv'"},
    {"NamedEscapes", "\a\b\t\n\v\f\r", R"($'\a\b\t\n\v\f\r')", R"($'\a\b\t\n\v\f\r')"},
    {"ChineseNeedsNone", "\xe7\x94\xb5\xe5\x8e\x8b.csv", "\xe7\x94\xb5\xe5\x8e\x8b.csv",
     "'\xe7\x94\xb5\xe5\x8e\x8b.csv'"},
    {"C1Control", "a\xc2\x85", "'a'$'\\302\\205'", "'a'$'\\302\\205'"},
    {"InvalidUtf8", "\xff\xfe", "$'\\377\\376'", "$'\\377\\376'"},
    {"Delete", "\x7f", "$'\\177'", "$'\\177'"},
};
INSTANTIATE_TEST_SUITE_P(Names, QuotedName, testing::ValuesIn(names),
                         oildrop::test::case_name<name_case>);

// Words that are not a name: each unprintable byte as its escape.
TEST(EscapeUnprintable, EscapesOnlyWhatIsNotPrintable) {
  EXPECT_EQ("No such file\\n\\033[31m \xe4\xb8\xad \\302\\205",
            oildrop::text::escape_unprintable("No such file\n\033[31m \xe4\xb8\xad \xc2\x85"));
  EXPECT_EQ("", oildrop::text::escape_unprintable(""));
}

}  // namespace
