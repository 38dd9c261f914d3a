// SPDX-License-Identifier: MIT
#include "charges.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <ios>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "test_support.hpp"

namespace {

using oildrop::report::charge_session;

// Runs read_charges on short texts and compares what it gives back: the charges with their lines,
// the unit, the fault with its line, and the lines noted as skipped. Each row of the tables forms
// and faults becomes one run of the same parameterised test, so a new case is a new row. The
// members with defaults come last, so that a row may stop after its charges. A separate test reads
// from a stream that throws, which no string of input can bring about.
struct charges_case {
  std::string name;
  std::string input;
  // Empty wherever a fault is expected: a fault drops the charges read before it, such as a 1.6 on
  // the line above a 0.
  std::vector<std::pair<std::size_t, double>> charges;  // line and charge, if it reads
  std::string unit{};
  std::size_t error_line = 0;
  std::string error{};               // the message's start, if it does not
  std::vector<std::size_t> noted{};  // the lines named as skipped
};

class ReadCharges : public testing::TestWithParam<charges_case> {};

// `count` lines of a comment.
std::string comment_lines(std::size_t count) {
  std::string lines;
  for (std::size_t i = 0; i < count; ++i) {
    lines += "# again\n";
  }
  return lines;
}

// The lines 1 to `last`.
std::vector<std::size_t> lines_up_to(std::size_t last) {
  // Round brackets give `last` elements; braces would make a list of the one number `last`.
  std::vector<std::size_t> lines(last);
  for (std::size_t i = 0; i < last; ++i) {
    lines[i] = i + 1;
  }
  return lines;
}

TEST_P(ReadCharges, ReadsThisOrNamesTheFault) {
  const charges_case& each = GetParam();
  std::istringstream input(each.input);
  const charge_session result = oildrop::report::read_charges(input);
  std::vector<std::pair<std::size_t, double>> read;
  for (const oildrop::report::charge_line& charge : result.charges) {
    read.emplace_back(charge.line, charge.charge);
  }
  // Doubles are compared exactly, so "1.6" must read as the very double that the compiler makes of
  // 1.6.
  EXPECT_EQ(each.charges, read);
  EXPECT_EQ(each.unit, result.unit);
  // Only the message's start is compared, so an empty expectation matches any message; BadQuotes
  // and Workbook rest on their error line and lack of charges instead.
  EXPECT_EQ(each.error, result.error.substr(0, each.error.size())) << result.error;
  EXPECT_EQ(each.error_line, result.error_line);
  std::vector<std::size_t> noted;
  for (const oildrop::report::read_note& note : result.notes) {
    noted.push_back(note.line);
  }
  EXPECT_EQ(each.noted, noted);
}

const std::vector<charges_case> forms = {
    {"OneALine", "1.6\n3.2\n", {{1, 1.6}, {2, 3.2}}},
    {"BlanksCommentsAndRules",
     "# a title\n\n   \n% matlab\n// c\n1.6\n,,,\n\t4.8\n",
     {{6, 1.6}, {8, 4.8}},
     "",
     0,
     "",
     {1, 4, 5}},
    {"CrLineEnds", "1.6\r\n3.2\r\n", {{1, 1.6}, {2, 3.2}}},
    {"Exponents", "1.6e-19\n3.2E-19\n", {{1, 1.6e-19}, {2, 3.2e-19}}},
    {"FullWidthDigits", "\xef\xbc\x91.6\n", {{1, 1.6}}},
    {"CaptionAlone", "q\n1.6\n", {{2, 1.6}}},
    {"CaptionInCoulombs", "q (C)\n1.6e-19\n", {{2, 1.6e-19}}, "C"},
    {"CaptionInBracketedCoulombs", "charge [c]\n1.6e-19\n", {{2, 1.6e-19}}, "C"},
    {"CaptionWithUnitWord", "q C,note\n1.6e-19,x\n", {{2, 1.6e-19}}, "C"},
    {"LeadingTab", "\t1.6\n", {{1, 1.6}}},
    {"TwoValuesAfterATab", "\t1.6\t3.2\n", {}, "", 1, R"("\x091.6\x093.2" holds more than one)"},
    {"CaptionInEsu", "q (esu)\n4.8e-10\n", {{2, 4.8e-10}}, "esu"},
    {"CaptionInEsuCapitals", "q/ESU\n4.8e-10\n", {{2, 4.8e-10}}, "esu"},
    {"CaptionInPowerOfTen", "q (10^-19 C)\n1.6\n", {{2, 1.6}}, "10^-19 C"},
    {"CaptionInSuperscripts",
     "q(\xc3\x97"
     "10\xe2\x81\xbb\xc2\xb9\xe2\x81\xb9"
     "C)\n1.6\n",
     {{2, 1.6}},
     "10^-19 C"},
    {"CaptionWithBlanksInItsBrackets", "q ( C ),note\n1.6e-19,x\n", {{2, 1.6e-19}}, "C"},
    {"CaptionWithAnUnopenedBracket", "q/C),note\n1.6e-19,x\n", {{2, 1.6e-19}}},
    {"CaptionWithBlankBrackets", "q ( ),note\n1.6,x\n", {{2, 1.6}}},
    {"HashAloneIsAComment", "#\n1.6\n", {{2, 1.6}}, "", 0, "", {1}},
    {"HashAsTheDropsCaption", "#,q\n1,1.6\n", {{2, 1.6}}},
    {"EmptyNoteBeforeTheCharge", "note,q\n,1.6\n", {{2, 1.6}}},
    {"CaptionInAnotherUnit", "q (a.u.)\n1.6\n", {{2, 1.6}}},
    {"CaptionUnclosed", "q (C\n1.6\n", {{2, 1.6}}},
    {"CaptionInGbk", "\xb5\xe7\xba\xc9\n1.6\n", {{2, 1.6}}},
    {"LabelsAndNotesReadPast",
     "drop,q (10^-19 C),note\n1,1.6,clean\n2,3.2,\n",
     {{2, 1.6}, {3, 3.2}},
     "10^-19 C"},
    {"TextUnderAnUnknownCaption", "q,who\n1.6,anna\n", {{2, 1.6}}},
    {"DecimalCommas", "q;note\n1,6;x\n", {{2, 1.6}}},
    {"HeaderAgainIsNoCharge", "q\n1.6\nq\n", {}, "", 3, "\"q\" is not a number"},
};
INSTANTIATE_TEST_SUITE_P(Forms, ReadCharges, testing::ValuesIn(forms),
                         oildrop::test::case_name<charges_case>);

// The error line is 0 where the session as a whole lacks a charge. A first line may be a header,
// so "inf" there is faulted for its missing charge column, but after a charge for being no number.
// 1e-400 is too small for a double and is refused as not positive. HalfACharacter gives its
// length, 7, because its NUL bytes would end a plain literal, and splits the literal so that \x00
// does not take in the 2 after it.
const std::vector<charges_case> faults = {
    {"Zero", "1.6\n0\n", {}, "", 2, "the charge \"0\" is not positive"},
    {"Negative", "1.6\n-3.2\n", {}, "", 2, "the charge \"-3.2\" is not positive"},
    {"TooSmallForADouble", "1e-400\n", {}, "", 1, "the charge \"1e-400\" is not positive"},
    {"TooLargeForADouble", "1e400\n", {}, "", 1, "\"1e400\" is beyond the range of a double"},
    {"Infinite", "inf\n", {}, "", 1, "no column is captioned as a charge"},
    {"InfiniteAfterACharge", "1.6\ninf\n", {}, "", 2, "\"inf\" is not a number"},
    {"NotANumber", "1.6\n1.6.1\n", {}, "", 2, "\"1.6.1\" is not a number"},
    {"TwoValues", "1.6 3.2\n", {}, "", 1, "\"1.6 3.2\" holds more than one value"},
    {"BadQuotes", "\"1.6\n", {}, "", 1, ""},
    {"VoltageColumn", "U,q\n200,1.6\n", {}, "", 2, R"(column 1 "U" holds "200" in "200,1.6")"},
    {"UnknownColumn", "q,foo\n1.6,7\n", {}, "", 2, R"(column 2 "foo" holds "7")"},
    {"ColumnPastTheHeader", "q\n1.6,7\n", {}, "", 2, "column 2 holds \"7\""},
    {"NoChargeColumn", "U,t\n200,20\n", {}, "", 1, "no column is captioned as a charge"},
    {"TwoChargeColumns", "q,charge\n1,2\n", {}, "", 1, "two columns are captioned as a charge"},
    {"RowWithoutCharge", "drop,q\n1,\n", {}, "", 2, "no charge in \"1,\""},
    {"EmptyChargeBeforeANote", "q,note\n,x\n", {}, "", 2, "no charge in \",x\""},
    {"RowShorterThanTheHeader", "note,q\nx\n", {}, "", 2, "no charge in \"x\""},
    {"Empty", "", {}, "", 0, "no charge in the session"},
    {"CommentsAlone", "# q\n", {}, "", 0, "no charge in the session", {1}},
    // The first hundred named, the next said to stand for more.
    {"ManyComments", comment_lines(102) + "1.6\n", {{103, 1.6}}, "", 0, "", lines_up_to(101)},
    {"HeaderAlone", "q (C)\n", {}, "C", 0, "no charge in the session"},
    {"TooLong", std::string(5000, '1') + "\n", {}, "", 1, "line longer than 4096 bytes"},
    {"HalfACharacter",
     std::string("\xff\xfe"
                 "1\x00\n\x00"
                 "2",
                 7),
     {},
     "",
     2,
     "the UTF-16 text ends in half a character"},
    {"Workbook", std::string("PK\x03\x04", 4) + "rest", {}, "", 1, ""},
};
INSTANTIATE_TEST_SUITE_P(Faults, ReadCharges, testing::ValuesIn(faults),
                         oildrop::test::case_name<charges_case>);

// Input that fails to read after its text.
class failing_after : public std::streambuf {
 public:
  // The get area points into the member text_, since the parameter has been moved from; text_ must
  // not change afterwards.
  explicit failing_after(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  // Called once the whole text has been taken. Returning eof() here would look like a normal end
  // of input.
  int_type underflow() override { throw std::ios_base::failure("read error"); }

 private:
  std::string text_;
};

TEST(ReadChargesErrors, ReadErrorIsAFaultNotTheEnd) {
  failing_after broken("1.6\n3.2\n");
  std::istream input(&broken);
  const charge_session result = oildrop::report::read_charges(input);
  // Where the message holds no " -- ", find gives npos and the whole message is compared.
  EXPECT_EQ("read error", result.error.substr(0, result.error.find(" -- ")));
  EXPECT_EQ(0U, result.error_line);
  EXPECT_TRUE(result.charges.empty());
}

}  // namespace
