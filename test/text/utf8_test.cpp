// SPDX-License-Identifier: MIT
#include "utf8.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace {

using oildrop::test::operator<<;
using oildrop::text::text_encoding;

// A character at the start of `text` (0 for no well-formed one), and
// whether it is printable.
struct decode_case {
  std::string name;
  std::string text;
  std::size_t length;
  // Checked only where length is above 0; the zeros in the malformed rows are never compared.
  char32_t code;
  bool printable;
};

class DecodeUtf8 : public testing::TestWithParam<decode_case> {};

// Two functions are held to one row: decode_utf8 accepts control characters, while
// printable_length gives 0 for them as it does for malformed bytes. C2 9F therefore has length 2
// but printable length 0, and C2 A0 has 2 for both.
TEST_P(DecodeUtf8, ReadsWellFormedCharactersOnly) {
  const decode_case& each = GetParam();
  const oildrop::text::utf8_character character = oildrop::text::decode_utf8(each.text);
  EXPECT_EQ(each.length, character.length);
  if (each.length > 0) {
    EXPECT_EQ(each.code, character.code);
  }
  EXPECT_EQ(each.printable ? each.length : 0, oildrop::text::printable_length(each.text));
}

// The malformed rows sit just past a limit. E0 9F BF would carry 0x7ff, which fits in two bytes;
// ED A0 80 would be 0xd800, the first surrogate; F4 90 80 80 would be 0x110000, one beyond the
// last code point.
const std::vector<decode_case> characters = {
    {"Ascii", "A", 1, U'A', true},
    {"Space", " ", 1, U' ', true},
    {"Tab", "\t", 1, U'\t', false},
    {"Delete", "\x7f", 1, 0x7f, false},
    {"LeastOfTwoBytes", "\xc2\x80", 2, 0x80, false},
    {"LastC1Control", "\xc2\x9f", 2, 0x9f, false},
    {"FirstPrintableOfTwoBytes", "\xc2\xa0", 2, 0xa0, true},
    {"Chinese", "\xe4\xb8\xad", 3, 0x4e2d, true},
    {"LeastOfThreeBytes", "\xe0\xa0\x80", 3, 0x800, true},
    {"LastBeforeSurrogates", "\xed\x9f\xbf", 3, 0xd7ff, true},
    {"FullWidthA", "\xef\xbc\xa1", 3, 0xff21, true},
    {"Emoji", "\xf0\x9f\x98\x80", 4, 0x1f600, true},
    {"LastCodePoint", "\xf4\x8f\xbf\xbf", 4, 0x10ffff, true},
    {"ContinuationByte", "\x80", 0, 0, false},
    {"OverlongTwo", "\xc0\x80", 0, 0, false},
    {"OverlongThree", "\xe0\x9f\xbf", 0, 0, false},
    {"OverlongFour", "\xf0\x8f\xbf\xbf", 0, 0, false},
    {"Surrogate", "\xed\xa0\x80", 0, 0, false},
    {"BeyondUnicode", "\xf4\x90\x80\x80", 0, 0, false},
    {"NoLead", "\xf8\x88\x80\x80\x80", 0, 0, false},
    {"CutShort", "\xe4\xb8", 0, 0, false},
    {"BadThirdByte", "\xe4\xb8\x41", 0, 0, false},
};
INSTANTIATE_TEST_SUITE_P(Characters, DecodeUtf8, testing::ValuesIn(characters),
                         oildrop::test::case_name<decode_case>);

// A character found after others: `at` counts from the start, and the end
// of the text is where a sequence is cut short.
TEST(DecodeUtf8, ReadsAtAnOffset) {
  // The letter is byte 0, a whole character takes bytes 1 to 3, and bytes 4 and 5 begin another
  // that lacks its third byte.
  const std::string text = "a\xe4\xb8\xad\xe4\xb8";
  EXPECT_EQ(3U, oildrop::text::decode_utf8(text, 1).length);
  EXPECT_EQ(0U, oildrop::text::decode_utf8(text, 4).length);
}

// Each length of UTF-8, and a surrogate as the three bytes of its unit.
struct encode_case {
  std::string name;
  char32_t code;
  std::string bytes;
};

class AppendUtf8 : public testing::TestWithParam<encode_case> {};

TEST_P(AppendUtf8, WritesTheBytesOfTheCodePoint) {
  // Starting from a text that is not empty shows that the bytes are added after what is there, not
  // written over it.
  std::string out = "x";
  oildrop::text::append_utf8(out, GetParam().code);
  EXPECT_EQ("x" + GetParam().bytes, out);
}

// The rows take both sides of each change of length: 0x7f is one byte and 0x80 two, 0x7ff is two
// and 0x800 three.
const std::vector<encode_case> code_points = {
    {"Ascii", U'A', "A"},
    {"LastOfOneByte", 0x7f, "\x7f"},
    {"FirstOfTwoBytes", 0x80, "\xc2\x80"},
    {"LastOfTwoBytes", 0x7ff, "\xdf\xbf"},
    {"FirstOfThreeBytes", 0x800, "\xe0\xa0\x80"},
    {"Replacement", 0xfffd, "\xef\xbf\xbd"},
    {"LoneSurrogate", 0xd800, "\xed\xa0\x80"},
    {"FirstOfFourBytes", 0x10000, "\xf0\x90\x80\x80"},
    {"LastCodePoint", 0x10ffff, "\xf4\x8f\xbf\xbf"},
};
INSTANTIATE_TEST_SUITE_P(CodePoints, AppendUtf8, testing::ValuesIn(code_points),
                         oildrop::test::case_name<encode_case>);

// Every well-formed character reads back as what was written.
TEST(AppendUtf8, ReadsBackThroughDecodeUtf8) {
  // All one-byte and two-byte characters are tried, then each seventh code point, to keep the run
  // short. As 7 shares no factor with 64, the last byte still takes all its 64 values. The stride
  // steps over 0x10ffff, which the tables cover.
  for (char32_t code = 0; code < 0x110000; code += code < 0x800 ? 1 : 7) {
    // append_utf8 writes a surrogate as three bytes, but decode_utf8 gives length 0 for them, so
    // these cannot read back.
    if (code >= 0xd800 && code < 0xe000) {
      continue;
    }
    std::string text;
    oildrop::text::append_utf8(text, code);
    const oildrop::text::utf8_character character = oildrop::text::decode_utf8(text);
    // An assertion that ends the test keeps one fault from being reported for thousands of code
    // points.
    ASSERT_EQ(text.size(), character.length) << code;
    ASSERT_EQ(code, character.code);
  }
}

struct gbk_case {
  std::string name;
  std::string text;
  std::size_t at;
  std::size_t length;
};

class GbkLength : public testing::TestWithParam<gbk_case> {};

// Bytes that start no two-byte or four-byte sequence give 1, even a lead byte at the end of the
// text, so a caller that steps by the result moves on.
TEST_P(GbkLength, TellsADoubleByteCharacter) {
  EXPECT_EQ(GetParam().length, oildrop::text::gbk_length(GetParam().text, GetParam().at));
}

// Two bytes are a lead of 81 to FE and a trail of 40 to FE except 7F. Four bytes alternate such a
// lead with a digit, 30 to 39; digits lie below 40, so the second byte alone tells the two forms
// apart. One wrong byte among the four makes the length 1.
const std::vector<gbk_case> gbk_texts = {
    {"Ascii", "ab", 0, 1},
    {"Chinese", "\xb5\xe7", 0, 2},
    {"LeastLeadAndTrail", "\x81\x40", 0, 2},
    {"LastLeadAndTrail", "\xfe\xfe", 0, 2},
    {"TrailOf7F", "\x81\x7f", 0, 1},
    {"TrailBelow40", "\x81\x39", 0, 1},
    {"TrailOfFF", "\x81\xff", 0, 1},
    {"LeadOf80", "\x80\x40", 0, 1},
    {"LeadOfFF", "\xff\x40", 0, 1},
    {"LeadAtTheEnd", "a\xb5", 1, 1},
    {"AfterASingleByte", "a\xb5\xe7", 1, 2},
    // GB18030's four-byte sequences: U+00A0, and the least and last of them.
    {"FourBytes", "\x81\x30\x84\x32", 0, 4},
    {"LeastOfFourBytes", "\x81\x30\x81\x30", 0, 4},
    {"LastOfFourBytes", "\xfe\x39\xfe\x39", 0, 4},
    {"FourBytesAfterOthers", "1\x81\x36\xa5\x33", 1, 4},
    {"FourBytesCutShort", "\x81\x30\x84", 0, 1},
    {"ThirdByteAscii", "\x81\x30\x41\x32", 0, 1},
    {"ThirdByteOf80", "\x81\x30\x80\x32", 0, 1},
    {"ThirdByteOfFF", "\x81\x30\xff\x32", 0, 1},
    {"FourthByteNoDigit", "\x81\x30\x84\x3a", 0, 1},
    {"FourthByteBelowDigits", "\x81\x30\x84\x2f", 0, 1},
    {"SecondByteBelowDigits", "\x81\x2f\x84\x32", 0, 1},
    {"SecondByteAboveDigits", "\x81\x3a\x84\x32", 0, 1},
};
INSTANTIATE_TEST_SUITE_P(Texts, GbkLength, testing::ValuesIn(gbk_texts),
                         oildrop::test::case_name<gbk_case>);

// 电压voltage in each encoding: two Chinese characters of two columns and
// seven ASCII of one.
TEST(DisplayWidth, CountsAChineseCharacterAsTwoColumns) {
  EXPECT_EQ(11U,
            oildrop::text::display_width("\xe7\x94\xb5\xe5\x8e\x8bvoltage", text_encoding::utf8));
  // The encoding has to be passed in: D1 B9 is one GBK character here, but is also well-formed as
  // UTF-8.
  EXPECT_EQ(11U, oildrop::text::display_width("\xb5\xe7\xd1\xb9voltage", text_encoding::gbk));
  EXPECT_EQ(2U, oildrop::text::display_width("\xf0\x9f\x98\x80", text_encoding::utf8));
  EXPECT_EQ(0U, oildrop::text::display_width("", text_encoding::utf8));
}

// A text is UTF-8 only where every character is: each case of the table
// above, alone and after ASCII.
TEST(IsUtf8, EveryCharacterWellFormed) {
  for (const decode_case& each : characters) {
    // The comparison works because no row holds more than one character: a good one fills its
    // text, and a malformed one has length 0 beside a text that is not empty. A row with a second
    // character would break it.
    EXPECT_EQ(each.length == each.text.size(), oildrop::text::is_utf8(each.text)) << each.name;
    // The prefix puts a malformed sequence past the start, so checking only the first character
    // would not pass.
    EXPECT_EQ(each.length == each.text.size(), oildrop::text::is_utf8("ab" + each.text))
        << each.name;
  }
  EXPECT_TRUE(oildrop::text::is_utf8(""));
}

// The arguments are code points, taken on both sides of the edges at 0x20, 0x7f and 0xa0.
TEST(IsControl, IsC0DeleteAndC1) {
  EXPECT_TRUE(oildrop::text::is_control(0x00));
  EXPECT_TRUE(oildrop::text::is_control(0x1f));
  EXPECT_FALSE(oildrop::text::is_control(0x20));
  EXPECT_FALSE(oildrop::text::is_control(0x7e));
  EXPECT_TRUE(oildrop::text::is_control(0x7f));
  EXPECT_TRUE(oildrop::text::is_control(0x9f));
  EXPECT_FALSE(oildrop::text::is_control(0xa0));
}

}  // namespace
