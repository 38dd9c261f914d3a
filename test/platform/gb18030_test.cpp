// SPDX-License-Identifier: MIT
#include "gb18030.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.hpp"

namespace {

using oildrop::test::operator<<;

struct conversion_case {
  std::string name;
  std::string character;
  std::string utf8;  // empty where it does not convert
};

class Gb18030 : public testing::TestWithParam<conversion_case> {};

// One character in, its UTF-8 appended; anything else leaves `out` as it
// was. A system without the four-byte sequences (Wine) refuses them rather
// than take their bytes for other characters.
TEST_P(Gb18030, ConvertsOneWholeCharacter) {
  const conversion_case& each = GetParam();
  const bool unknown = each.character.size() == 4 && !oildrop::converts_four_bytes();
  const std::string utf8 = unknown ? "" : each.utf8;
  std::string out = "x";
  EXPECT_EQ(!utf8.empty(), oildrop::append_gb18030_as_utf8(each.character, out));
  EXPECT_EQ("x" + utf8, out);
}

const std::vector<conversion_case> conversions = {
    {"Ascii", "A", "A"},
    {"GbkPair", "\xb5\xe7", "\xe7\x94\xb5"},                          // 电
    {"FullWidthDigit", "\xa3\xb1", "\xef\xbc\x91"},                   // １
    {"EmDash", "\xa1\xaa", "\xe2\x80\x94"},                           // —
    {"FourBytes", "\x81\x30\x89\x37", "\xc3\x9e"},                    // Þ
    {"NoBreakSpace", "\x81\x30\x84\x32", "\xc2\xa0"},                 // U+00A0
    {"BeyondTheBasicPlane", "\x90\x30\x81\x30", "\xf0\x90\x80\x80"},  // U+10000
    {"Empty", "", ""},
    {"LeadByteAlone", "\xb5", ""},
    {"PairOf7F", "\x81\x7f", ""},
    {"FourBytesCutShort", "\x81\x30\x89", ""},
    {"TwoCharacters", "\xb5\xe7\xd1\xb9", ""},
    {"TooLong", "\xb5\xe7\xd1\xb9\x41", ""},
};
INSTANTIATE_TEST_SUITE_P(Characters, Gb18030, testing::ValuesIn(conversions),
                         oildrop::test::case_name<conversion_case>);

}  // namespace
