// SPDX-License-Identifier: MIT
#include "quote.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.hpp"

namespace {

using oildrop::test::operator<<;

// A text from the input in a message, and what it shows.
struct quoted_case {
  std::string name;
  std::string text;
  std::string shown;
};

class Quoted : public testing::TestWithParam<quoted_case> {};

TEST_P(Quoted, ShowsValidTextEscapesTheRest) {
  const quoted_case& each = GetParam();
  EXPECT_EQ(each.shown, oildrop::text::quoted(each.text));
}

const std::vector<quoted_case> quoted_texts = {
    {"Ascii", "200 abc", "\"200 abc\""},
    {"Empty", "", "\"\""},
    {"QuoteAndBackslash", "a\"b\\c", R"("a\"b\\c")"},
    {"ControlBytes", "\x1b\x7f\t", R"("\x1b\x7f\x09")"},
    {"C1Control", "\xc2\x85", R"("\xc2\x85")"},
    // C2 9B is CSI: after a byte that starts nothing, still escaped.
    {"C1AfterAStrayByte",
     "x\x81\xc2\x9b"
     "A",
     R"("x\x81\xc2\x9bA")"},
    {"ValidUtf8", "\xc2\xa3\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\xf1\x80\x80\x80",
     "\"\xc2\xa3\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\xf1\x80\x80\x80\""},
    {"Overlong", "\xc0\x80\xe0\x80\x80", R"("\xc0\x80\xe0\x80\x80")"},
    {"Surrogate", "\xed\xa0\x80", R"("\xed\xa0\x80")"},
    {"BeyondUnicode", "\xf4\x90\x80\x80\xf8", R"("\xf4\x90\x80\x80\xf8")"},
    {"BadContinuation", "\xe4\xb8\x41", R"("\xe4\xb8A")"},
    {"CutCharacter", "a\xe4\xb8", R"("a\xe4\xb8")"},
    {"NotUtf8", "\x80\xff\x81\x7f", R"("\x80\xff\x81\x7f")"},
    // 电压 in GBK. Read as UTF-8, its last two bytes happen to be U+0479.
    {"Gbk", "\xb5\xe7\xd1\xb9", "\"\\xb5\\xe7\xd1\xb9\""},
    {"CutBetweenCharacters", std::string(59, 'x') + "\xe4\xb8\xad",
     "\"" + std::string(59, 'x') + "\"..."},
    {"LongestShown", std::string(57, 'x') + "\xe4\xb8\xad",
     "\"" + std::string(57, 'x') + "\xe4\xb8\xad\""},
    {"CutAtAnEscape", std::string(60, 'x') + "\x01", "\"" + std::string(60, 'x') + "\"..."},
};
INSTANTIATE_TEST_SUITE_P(Texts, Quoted, testing::ValuesIn(quoted_texts),
                         oildrop::test::case_name<quoted_case>);

// Where UTF-8 reads a control character (C0, DEL or C1) in `bytes`, taken
// up at any byte, as a terminal that lost step may: the offset of the
// first, else npos. C0 and DEL are one byte each, C1 (U+0080 to U+009F) is
// C2 80 to C2 9F, and no other well-formed sequence is a control.
std::size_t utf8_control_at(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte < 0x20U || byte == 0x7fU) {
      return at;
    }
    if (byte == 0xc2U && at + 1 < bytes.size()) {
      const auto next = static_cast<unsigned char>(bytes[at + 1]);
      if (next >= 0x80U && next <= 0x9fU) {
        return at;
      }
    }
  }
  return std::string_view::npos;
}

std::string in_hex(std::string_view bytes) {
  constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += hex[byte >> 4U];
    out += hex[byte & 0xfU];
    out += ' ';
  }
  return out;
}

// Every text of two bytes, or of three, then `after`: quoted, none may
// show a control to a UTF-8 terminal. A control is at most two bytes, so it
// lies within one character written or across two that meet; here every
// pair of bytes meets every byte after it, at the end and before an ASCII
// letter.
struct sweep_case {
  std::string name;
  bool three_bytes;
  std::string after;
};

class QuotedSweep : public testing::TestWithParam<sweep_case> {};

TEST_P(QuotedSweep, ShowsNoUtf8Control) {
  const sweep_case& each = GetParam();
  const unsigned texts = each.three_bytes ? 0x1000000U : 0x10000U;
  std::string text(each.three_bytes ? 3 : 2, '\0');
  text += each.after;
  std::string first_shown;
  for (unsigned bytes = 0; bytes < texts && first_shown.empty(); ++bytes) {
    for (std::size_t i = 0; i < (each.three_bytes ? 3U : 2U); ++i) {
      text[i] = static_cast<char>((bytes >> (8U * i)) & 0xffU);
    }
    const std::string shown = oildrop::text::quoted(text);
    if (utf8_control_at(shown) != std::string_view::npos) {
      first_shown = in_hex(text) + "shown as " + in_hex(shown);
    }
  }
  EXPECT_EQ("", first_shown);
}

const std::vector<sweep_case> sweeps = {
    {"Pairs", false, ""},
    {"PairBeforeAByte", true, ""},
    {"PairBeforeAByteAndA", true, "A"},
};
INSTANTIATE_TEST_SUITE_P(Texts, QuotedSweep, testing::ValuesIn(sweeps),
                         oildrop::test::case_name<sweep_case>);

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

// A stand-in for the system's conversion: 电 and U+0080 (a control) in
// GB18030; an empty conversion for the ideographic space; none for the
// rest.
bool convert(std::string_view character, std::string& out) {
  if (character == "\xb5\xe7") {
    out += "\xe7\x94\xb5";
    return true;
  }
  if (character == "\x81\x30\x81\x30") {
    out += "\xc2\x80";
    return true;
  }
  return character == "\xa1\xa1";
}

struct in_utf8_case {
  std::string name;
  std::string text;
  std::string shown;
};

class QuotedInUtf8 : public testing::TestWithParam<in_utf8_case> {};

TEST_P(QuotedInUtf8, ConvertsWhatIsNoUtf8) {
  EXPECT_EQ(GetParam().shown, oildrop::text::quoted_in_utf8(GetParam().text, convert));
}

const std::string dian = "\xe7\x94\xb5";  // 电 in UTF-8

const std::vector<in_utf8_case> in_utf8_texts = {
    {"Utf8AsItIs", "\xe7\x94\xb5\xc2\x85\"", "\"" + dian + R"(\xc2\x85\"")"},
    {"Converted", "a\xb5\xe7", "\"a" + dian + "\""},
    {"NotConverted", "\xb5\xe7\xd1\xb9", "\"" + dian + R"(\xd1\xb9")"},
    {"FourBytesNotConverted", "\xb5\xe7\x81\x30\x89\x37", "\"" + dian + R"(\x81\x30\x89\x37")"},
    {"ConvertedToAControl", "\xb5\xe7\x81\x30\x81\x30", "\"" + dian + R"(\x81\x30\x81\x30")"},
    {"ConvertedToNothing", "\xb5\xe7\xa1\xa1", "\"" + dian + R"(\xa1\xa1")"},
    {"AsciiBeside", "\xb5\xe7\x01\"\\z", "\"" + dian + R"(\x01\"\\z")"},
    {"LeadByteAtTheEnd", "\xb5\xe7\xb5", "\"" + dian + "\\xb5\""},
    {"ByteOfNeither", "\x80\xb5\xe7\xff", "\"\\x80" + dian + "\\xff\""},
    {"LongestShown", std::string(58, 'x') + "\xb5\xe7", "\"" + std::string(58, 'x') + dian + "\""},
    {"CutBetweenCharacters", std::string(59, 'x') + "\xb5\xe7",
     "\"" + std::string(59, 'x') + "\"..."},
};
INSTANTIATE_TEST_SUITE_P(Texts, QuotedInUtf8, testing::ValuesIn(in_utf8_texts),
                         oildrop::test::case_name<in_utf8_case>);

// Words that are not a name: each unprintable byte as its escape.
TEST(EscapeUnprintable, EscapesOnlyWhatIsNotPrintable) {
  EXPECT_EQ("No such file\\n\\033[31m \xe4\xb8\xad \\302\\205",
            oildrop::text::escape_unprintable("No such file\n\033[31m \xe4\xb8\xad \xc2\x85"));
  EXPECT_EQ("", oildrop::text::escape_unprintable(""));
}

}  // namespace
