// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <ios>
#include <istream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "encoding.hpp"
#include "input_text.hpp"
#include "measurements.hpp"
#include "report_texts.hpp"
#include "test_support.hpp"

namespace {

using oildrop::report::measurement;
using oildrop::test::operator<<;

oildrop::report::read_result read(const std::string& text) {
  std::istringstream input(text);
  return oildrop::report::read_measurements(input);
}

// `utf8` as UTF-16 with its byte order mark, as Excel saves "Unicode text".
std::string utf16(const std::string& utf8, bool big_endian) {
  std::string out = big_endian ? "\xfe\xff" : "\xff\xfe";
  const auto put = [&out, big_endian](unsigned long unit) {
    const char high = static_cast<char>(unit >> 8U);
    const char low = static_cast<char>(unit & 0xffU);
    out += big_endian ? high : low;
    out += big_endian ? low : high;
  };
  for (std::size_t at = 0; at < utf8.size();) {
    const auto first = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = first < 0x80 ? 1 : first < 0xe0 ? 2 : first < 0xf0 ? 3 : 4;
    unsigned long code = length == 1 ? first : first & (0x3fU >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) {
      code = (code << 6U) | (static_cast<unsigned char>(utf8[at + i]) & 0x3fU);
    }
    if (code >= 0x10000) {
      put(0xd800 + ((code - 0x10000) >> 10U));
      put(0xdc00 + ((code - 0x10000) & 0x3ffU));
    } else {
      put(code);
    }
    at += length;
  }
  return out;
}

// The sample standard deviation (N - 1) of `times`, the two-pass way.
double deviation_of(const std::vector<double>& times) {
  double sum = 0.0;
  for (const double time : times) {
    sum += time;
  }
  const double mean = sum / static_cast<double>(times.size());
  double squares = 0.0;
  for (const double time : times) {
    squares += (time - mean) * (time - mean);
  }
  return std::sqrt(squares / static_cast<double>(times.size() - 1));
}

// Input that gives `text` and then `fill` as if for ever, one byte a read,
// and counts the bytes it has given. It ends only after far more than a
// bounded reader takes, so that a reader that would not stop fails the test
// rather than hanging it.
class endless_input : public std::streambuf {
 public:
  endless_input(std::string text, char fill) : text_(std::move(text)), fill_(fill) {}
  [[nodiscard]] std::size_t taken() const { return taken_; }

 protected:
  int_type underflow() override {
    if (taken_ == gives_out) {
      return traits_type::eof();
    }
    byte_ = taken_ < text_.size() ? text_[taken_] : fill_;
    ++taken_;
    setg(&byte_, &byte_, &byte_ + 1);
    return traits_type::to_int_type(byte_);
  }

 private:
  static constexpr std::size_t gives_out = std::size_t{1} << 20U;
  std::string text_;
  char fill_;
  char byte_ = '\0';
  std::size_t taken_ = 0;
};

struct reading_case {
  std::string name;
  std::string input;
  std::vector<measurement> measurements;  // what is read, if it is
  std::size_t error_line = 0;
  std::string error{};  // a part of the message, if it is not
  // With a byte here, `input` is followed by it without end, and the reader
  // must stop having taken `taken` bytes in all.
  std::optional<char> forever{};
  std::size_t taken = 0;
};

class ReadMeasurements : public testing::TestWithParam<reading_case> {};

TEST_P(ReadMeasurements, ReadsThisOrNamesTheFault) {
  const reading_case& reading = GetParam();
  oildrop::report::read_result result;
  if (reading.forever) {
    endless_input endless(reading.input, *reading.forever);
    std::istream input(&endless);
    result = oildrop::report::read_measurements(input);
    EXPECT_EQ(reading.taken, endless.taken());
  } else {
    result = read(reading.input);
  }
  if (reading.error.empty()) {
    EXPECT_EQ("", result.error);
  } else {
    EXPECT_NE(std::string::npos, result.error.find(reading.error)) << result.error;
  }
  EXPECT_EQ(reading.error_line, result.error_line);
  ASSERT_EQ(reading.measurements.size(), result.measurements.size());
  for (std::size_t i = 0; i < reading.measurements.size(); ++i) {
    const measurement& expected = reading.measurements[i];
    const measurement& got = result.measurements[i];
    EXPECT_EQ(expected.line, got.line);
    EXPECT_EQ(expected.timings, got.timings);
    if (expected.timings == 1) {
      // One timing a line: the values as they were written, to the bit.
      EXPECT_TRUE(oildrop::test::same_double(expected.voltage, got.voltage));
      EXPECT_TRUE(oildrop::test::same_double(expected.time, got.time));
      EXPECT_TRUE(oildrop::test::same_double(0.0, got.time_deviation));
    } else {
      EXPECT_DOUBLE_EQ(expected.voltage, got.voltage);
      EXPECT_DOUBLE_EQ(expected.time, got.time);
      // Welford's running spread and the two-pass one differ in rounding.
      EXPECT_NEAR(expected.time_deviation, got.time_deviation, 1e-12 * expected.time_deviation);
    }
  }
}

// 电压, 时间, 序号, 次数, 备注 and a comment in UTF-8.
const std::string voltage_utf8 = "\xe7\x94\xb5\xe5\x8e\x8b";
const std::string time_utf8 = "\xe6\x97\xb6\xe9\x97\xb4";
const std::string drop_utf8 = "\xe5\xba\x8f\xe5\x8f\xb7";
const std::string trial_utf8 = "\xe6\xac\xa1\xe6\x95\xb0";
const std::string notes_utf8 = "\xe5\xa4\x87\xe6\xb3\xa8";
// A tab-separated sheet with a Chinese header, full-width digits, a comment
// beyond the basic plane and CR LF, as Excel saves "Unicode text".
const std::string unicode_text = "# \xf0\x9f\x98\x80 caf\xc3\xa9 " + notes_utf8 + "\r\n" +
                                 voltage_utf8 + "/V\t" + time_utf8 +
                                 "/s\r\n174\t21.60\r\n"
                                 "\xef\xbc\x91\xef\xbc\x99\xef\xbc\x93\t21.49\r\n";
const std::vector<measurement> unicode_text_drops = {{3, 174, 21.60}, {4, 193, 21.49}};

const std::vector<reading_case> input_forms = {
    {"WhiteSpace", "200 20\n100  25\n", {{1, 200, 20}, {2, 100, 25}}},
    {"Tab", "200\t20\n", {{1, 200, 20}}},
    {"Comma", "200,20\n", {{1, 200, 20}}},
    {"Semicolon", "200;20\n", {{1, 200, 20}}},
    {"SeparatorWithWhiteSpace", "  200 , 20  \n100 ;\t25\n", {{1, 200, 20}, {2, 100, 25}}},
    {"Header", "voltage,time\n200,20\n", {{2, 200, 20}}},
    {"ChineseHeader",
     "\xe5\xb9\xb3\xe8\xa1\xa1\xe7\x94\xb5\xe5\x8e\x8b,time\n200,20\n",
     {{2, 200, 20}}},
    {"CommentsAndBlankLines", "# session 1\n\n   \n  # 200 20\n200 20\n\t\n", {{5, 200, 20}}},
    {"HeaderAfterComment", "# exported\nU/V;t/s\n200;20\n", {{3, 200, 20}}},
    {"ByteOrderMark", "\xef\xbb\xbfvoltage,time\r\n200,20\r\n", {{2, 200, 20}}},
    {"ByteOrderMarkBeforeData",
     "\xef\xbb\xbf"
     "200 20\n",
     {{1, 200, 20}}},
    {"CrLf", "200 20\r\n100 25\r\n", {{1, 200, 20}, {2, 100, 25}}},
    {"NoFinalLineBreak", "200 20", {{1, 200, 20}}},
    {"SignsFractionsExponents", "+2e2 -2.0E+1\n.5 5.\n", {{1, 200, -20}, {2, 0.5, 5}}},
    {"PointsAndSignsFirst", ".5 5.\n-.5 +.5\n", {{1, 0.5, 5}, {2, -0.5, 0.5}}},
    {"TitleOfSignsAndPoints", "Group A - test . +\n200 20\n", {{2, 200, 20}}},
    {"ManyDigits",
     "1" + std::string(300, '0') + " 0." + std::string(330, '0') + "1\n",
     {{1, 1e300, 0.0}}},
    // After a first drop, lines of plain numbers and others, each as on it.
    {"PlainAfterADrop",
     "200 20\n  100   25  25.5 \n150 .5\n150 5.\n150 -20\n150 0." + std::string(400, '0') + "1\n",
     {{1, 200, 20},
      {2, 100, 25.25, 2, 0.3535533905932738},
      {3, 150, 0.5},
      {4, 150, 5},
      {5, 150, -20},
      {6, 150, 0.0}}},
    {"NegativeZeroAndTiny", "-0 4.9e-324\n", {{1, -0.0, 4.9e-324}}},
    // Below the smallest double, a number reads as 0 with its sign.
    {"BelowTheSmallestDouble",
     "1e-400 -1e-400\n.00001e-320 1e-99999999999999999999999\n0.5e-99999 100e-326\n",
     {{1, 0.0, -0.0}, {2, 0.0, 0.0}, {3, 0.0, 0.0}}},
    {"Units", "174V 21.60s\n174v,21.60s\n", {{1, 174, 21.60}, {2, 174, 21.60}}},
    {"RepeatedTimings",
     "193 21.49 21.58 21.91\n174 21.60\n",
     {{1, 193, (21.49 + 21.58 + 21.91) / 3, 3, deviation_of({21.49, 21.58, 21.91})},
      {2, 174, 21.60}}},
    {"QuotedFields",
     "\"voltage \"\"U\"\"\",\"time\"\n\"174\",\"21.60\"\n\"193\" \"21.49\"\n",
     {{2, 174, 21.60}, {3, 193, 21.49}}},
    {"ExcelEmptyCells", "174,21.60,,\n,,,\n;;\n193,21.49,\n", {{1, 174, 21.60}, {4, 193, 21.49}}},
    {"FullWidthForms",
     "\xef\xbc\x91\xef\xbc\x97\xef\xbc\x94\xef\xbc\x8c\xef\xbc\x92\xef\xbc\x91\xef\xbc\x8e"
     "\xef\xbc\x96\xef\xbc\x90\n"
     "\xef\xbc\x8b\xef\xbc\x91\xef\xbc\x99\xef\xbc\x93\xe3\x80\x80\xef\xbc\x8d\xef\xbc\x92"
     "\xef\xbc\x91\xef\xbc\x9b\n"
     "193\xef\xbc\x9b"
     "21.49\n",
     {{1, 174, 21.60}, {2, 193, -21}, {3, 193, 21.49}}},
    {"GbkFullWidthForms",
     "\xa3\xb1\xa3\xb7\xa3\xb4\xa3\xac\xa3\xb2\xa3\xb1\xa3\xae\xa3\xb6\xa3\xb0\n"
     "\xa3\xab\xa3\xb1\xa3\xb9\xa3\xb3\xa1\xa1\xa3\xad\xa3\xb2\xa3\xb1\n",
     {{1, 174, 21.60}, {2, 193, -21}}},
    {"GbkHeaderAndComment",
     "# \xc6\xbd\xba\xe2\xb5\xe7\xd1\xb9\n\xca\xb1\xbc\xe4(s),\xb5\xe7\xd1\xb9(V)\n21.60,174\n",
     {{3, 174, 21.60}}},
    {"OwnCsvOutput",
     "voltage,time,electric_charge,number,electron\r\n"
     "174,21.6,3.2e-19,2,1.6e-19\r\n193,21.49,4.8e-19,3,1.6e-19\r\n",
     {{2, 174, 21.6}, {3, 193, 21.49}}},
    {"NamedColumnsInAnyOrder", "t/s,U/V\n21.60,174\n", {{2, 174, 21.60}}},
    // Two voltage columns are averaged, two drop columns are one label; a
    // name in quotes may have white space around it; a unit alone names
    // nothing, and a column of text under it is read past.
    {"TwoColumnsOfOneRole",
     ",,,\n\" voltage \",\"\ttime\",U,drop,No.,(notes)\n200,20,100,1,2,x\n",
     {{3, 150, 20}}},
    {"TitleAboveTheHeader",
     "Millikan oil drop, group 3\nvoltage (V);time (s);notes\n200;20;ok\n",
     {{3, 200, 20}}},
    {"RowsOfOneDrop",
     drop_utf8 + "," + trial_utf8 + "," + voltage_utf8 + "/V," + time_utf8 + "/s," + notes_utf8 +
         "\n1,1,193,21.49,\n1,2,194,21.58,ok\n2,1,174,21.60,\n",
     {{2, (193.0 + 194.0) / 2, (21.49 + 21.58) / 2, 2, deviation_of({21.49, 21.58})},
      {4, 174, 21.60}}},
    {"TimeColumns",
     "No.,U (V),t1 (s),t2 (s),t3 (s)\n1,193,21.49,21.58,21.91\n2,174V,21.60s,,\n",
     {{2, 193, (21.49 + 21.58 + 21.91) / 3, 3, deviation_of({21.49, 21.58, 21.91})},
      {3, 174, 21.60}}},
    {"DropNumbersInAnyOrder",
     "Drop,Voltage,Time,Trial\n4,200,20,1\n4,200,20,2\n2,100,25,1\n",
     {{2, 200, 20, 2, 0.0}, {4, 100, 25}}},
    // A line of words that names nothing known is a title (with a note).
    {"TitleOfUnknownWords", "a b c\n200 20 21\n", {{2, 200, 20.5, 2, deviation_of({20, 21})}}},
    // Where ';' or tabs separate the fields, a comma is a decimal point.
    {"DecimalCommaAfterSemicolons", "200;20,5\n", {{1, 200, 20.5}}},
    {"DecimalCommasBetweenSemicolons", "200,5;20\n", {{1, 200.5, 20}}},
    {"QuotedDecimalCommaAfterSemicolons", "\"174\";\"21,60\"\n", {{1, 174, 21.60}}},
    {"DecimalCommaAfterTab", "U\tt\n174\t21,60\n", {{2, 174, 21.60}}},
    {"HeaderAgain", "voltage time\n200 20\nvoltage time\n", {{2, 200, 20}}},
    // Drop labels are any text.
    {"DropLabelsOfText",
     "drop,U,t\n1.5,200,20\nA,100,25\nA,100,27\n99999999999999999999,200,20\n",
     {{2, 200, 20}, {3, 100, 26, 2, deviation_of({25, 27})}, {5, 200, 20}}},
    {"Utf16LittleEndian", utf16(unicode_text, false), unicode_text_drops},
    {"Utf16BigEndian", utf16(unicode_text, true), unicode_text_drops},
    {"Utf16LongestLine",
     utf16("200 " + std::string(4096 - 6, ' ') + "20\r\n100 25", false),
     {{1, 200, 20}, {2, 100, 25}}},
    // A lone surrogate is read as U+FFFD, in a comment as anywhere.
    {"Utf16LoneSurrogates",
     std::string("\xff\xfe#\x00\x00\xd8\n\x00#\x00\x00\xdc\n\x00"
                 "2\x00 \x00"
                 "2\x00\n\x00#\x00\x00\xd8\x11\xff\n\x00#\x00\x00\xd8",
                 34),
     {{3, 2, 2}}},
};
INSTANTIATE_TEST_SUITE_P(InputForms, ReadMeasurements, testing::ValuesIn(input_forms),
                         oildrop::test::case_name<reading_case>);

const std::vector<reading_case> faults = {
    {"OneField", "200 20\n200\n", {}, 2, "found 1 number in \"200\" -- a drop needs both"},
    {"TrailingEmptyFieldsThenOneNumber", "200,,,\n", {}, 1, "found 1 number"},
    {"EmptyField", "200 20\n200,,20\n", {}, 2, "empty field in \"200,,20\""},
    {"LeadingComma", "200 20\n,20\n", {}, 2, "empty field in \",20\""},
    {"Letters", "200 20\n200 abc\n", {}, 2, R"("abc" is not a number in "200 abc")"},
    {"TimeUnitOnAVoltage", "200 20\n200s 20\n", {}, 2, "\"200s\" is not a number"},
    {"Infinity", "200 20\ninf 20\n", {}, 2, "\"inf\" is not a number"},
    {"NotANumber", "200 20\n200 nan\n", {}, 2, "\"nan\" is not a number"},
    {"Hexadecimal", "200 20\n0x10 20\n", {}, 2, "\"0x10\" is not a number"},
    {"TwoSigns", "200 20\n+-200 20\n", {}, 2, "\"+-200\" is not a number"},
    {"TooLarge", "200 20\n1e+400 20\n", {}, 2, "\"1e+400\" is beyond the range of a double"},
    // After a first drop, as on it.
    {"TwoPointsAfterADrop", "200 20\n200 1.2.3\n", {}, 2, R"("1.2.3" is not a number in)"},
    {"TooLargeAfterADrop",
     "200 20\n1" + std::string(309, '0') + " 20\n",
     {},
     2,
     "is beyond the range of a double"},
    {"TooLargeWithoutExponent",
     "1" + std::string(309, '0') + " 20\n",
     {},
     1,
     "is beyond the range of a double"},
    {"TooLargeWithANegativeExponent",
     "200 20\n1000e-2 1e-99999999999999999999999 1e9999999\n",
     {},
     2,
     "\"1e9999999\" is beyond the range"},
    {"DecimalComma",
     "200 20\n200 20,5\n",
     {},
     2,
     R"("200 20" holds more than one number in "200 20,5" -- a decimal comma? Where commas )"
     "separate the fields, a comma cannot be a decimal point"},
    {"QuotedDecimalComma",
     "\"174\",\"21,60\"\n",
     {},
     1,
     R"("21,60" is not a number in "\"174\",\"21,60\"" -- a decimal comma? Where commas )"
     "separate the fields"},
    {"QuoteNotClosed", "200 20\n\"200\",\"20\n", {}, 2, "a quote is not closed"},
    {"TextAfterAClosingQuote", "\"200\"20\n", {}, 1, "text after a closing quote"},
    {"QuotedTitlesWithBlanksAndComma",
     "\"U\" \"V\",t\n",
     {},
     1,
     R"(text after a closing quote in "\"U\" \"V\",t")"},
    {"TitleThenHeaderAlone", "voltage time\nabc def\n", {}, 0, "no measurements"},
    // On the first line, what is not a header reads or is a fault.
    {"LetterO", "200 2O\n", {}, 1, R"("2O" is not a number in "200 2O" -- a letter O for a zero?)"},
    {"LetterOAtFirst", "o.5 20\n", {}, 1, "-- a letter O for a zero?"},
    {"UnitAndWord", "174V abc\n", {}, 1, R"("abc" is not a number in "174V abc")"},
    {"FullWidthCommaAndWord",
     "174\xef\xbc\x8c\xe4\xb8\xad\n",
     {},
     1,
     "\"\xe4\xb8\xad\" is not a number in \"174,\xe4\xb8\xad\""},
    {"QuotesEscaped", "200 20\n2\"0 \\x\n", {}, 2, R"("2\"0" is not a number)"},
    {"OutOfRangeWithMore", "200 20\n1e400x 20\n", {}, 2, R"("1e400x" is not a number)"},
    {"ControlBytesQuoted", "200 20\n200 \x1b[31m\n", {}, 2, R"("\x1b[31m" is not a number)"},
    {"LongLineCut",
     "200 20\n" + std::string(100, 'x') + " 20\n",
     {},
     2,
     "\"" + std::string(60, 'x') + "\"..."},
    // By name: a drop label, a voltage and a time on every row.
    {"DropLabelMissing",
     "drop,U,t\n1,200,20\n,200,20\n",
     {},
     3,
     "no drop label in \",200,20\" -- give every row its drop's label"},
    {"VoltageMissing", "drop,U,t\n1,,20\n", {}, 2, "no voltage in \"1,,20\""},
    {"VoltageNotANumber", "U,t1,t2\n2OO,20,21\n", {}, 2, "\"2OO\" is not a number"},
    {"TimeMissing", "U;t1;t2\n200\n", {}, 2, "no time in \"200\""},
    {"MoreFieldsThanTitles",
     "U t\n200 20\n200 20 21\n",
     {},
     3,
     "3 fields in \"200 20 21\" under a header of 2 -- give each column a name"},
    {"SecondTimeNotANumber", "U,t1,t2,t3\n200,20,x,21\n", {}, 2, "\"x\" is not a number"},
    {"DropAgain",
     "drop,U,t\n3,200,20\n3,200,20\n4,200,20\n3,200,20\n",
     {},
     5,
     "drop 3 again after drop 4 -- keep the rows of one drop together"},
    // A number seen again is the fault on its drop's line, whatever the order
    // of the numbers, and before any fault on a later line.
    {"DropAgainOutOfOrder",
     "drop,U,t\n5,200,20\n2,200,20\n9,200,20\n2,200,20\n7,200,20\n",
     {},
     5,
     "drop 2 again after drop 9 -- keep the rows of one drop together"},
    {"DropAgainBeforeALaterFault",
     "drop,U,t\n5,200,20\n2,200,20\n5,200,20\nx,200,20\n",
     {},
     4,
     "drop 5 again after drop 2"},
    {"OpenDropAgainBeforeALaterFault",
     "drop,U,t\n1,200,20\n2,200,20\n1,200,20\n1,x,20\n",
     {},
     4,
     "drop 1 again after drop 2"},
    {"DropAgainBeforeALaterDropTooLarge",
     "drop,U,t\n1,200,20\n2,200,20\n1,200,20\n3,1.7e308,20\n3,1.7e308,20\n4,200,20\n",
     {},
     4,
     "drop 1 again after drop 2"},
    {"DropAgainBeforeAnEndlessLine",
     "drop,U,t\n2,200,20\n1,200,20\n2,200,20\n",
     {},
     4,
     "drop 2 again after drop 1",
     '7',
     36 + 4097},
    {"FaultBeforeDropAgain", "drop,U,t\n5,200,20\n4,,20\n5,200,20\n", {}, 3, "no voltage"},
    {"DropTooLargeBeforeDropAgain",
     "drop,U,t\n1,1.7e308,20\n1,1.7e308,20\n2,200,20\n1,200,20\n",
     {},
     2,
     "too large to average"},
    {"TimesTooLargeToAverage", "200 1.7e308 1.7e308\n200 20\n", {}, 1, "too large to average"},
    {"VoltagesTooLargeToAverage",
     "drop,U,t\n1,1.7e308,20\n1,1.7e308,20\n",
     {},
     2,
     "too large to average"},
    {"SpreadTooLarge", "200 1e308 -1e308\n", {}, 1, "too large to average"},
    {"LastDropTooLargeToAverage", "200 20\n200 1.7e308 1.7e308", {}, 2, "too large to average"},
    {"LongestLine", "200 " + std::string(4096 - 6, ' ') + "20\n", {{1, 200, 20}}},
    {"LongestLastLine",
     "200 20\n200 " + std::string(4096 - 6, ' ') + "20",
     {{1, 200, 20}, {2, 200, 20}}},
    {"LineOneTooLong",
     "200 20\n200 " + std::string(4096 - 5, ' ') + "20\n200 20\n",
     {},
     2,
     "line longer than 4096 bytes"},
    {"HugeLineWithoutBreak", std::string(1 << 20, '7'), {}, 1, "line longer than 4096 bytes"},
    // A CR ends a line, alone or before its LF, and is no part of it.
    {"LongestLineCrLf",
     "200 " + std::string(4096 - 6, ' ') + "20\r\n100 25\r\n",
     {{1, 200, 20}, {2, 100, 25}}},
    {"LineOneTooLongCrLf",
     "200 20\r\n200 " + std::string(4096 - 5, ' ') + "20\r\n200 20\r\n",
     {},
     2,
     "line longer than 4096 bytes"},
    {"LongestLineCrCrLf", "200 " + std::string(4096 - 6, ' ') + "20\r\r\n", {{1, 200, 20}}},
    {"LongestLastLineCrWithoutBreak", "200 " + std::string(4096 - 6, ' ') + "20\r", {{1, 200, 20}}},
    {"LongestLineCr",
     "200 " + std::string(4096 - 6, ' ') + "20\r100 25\r",
     {{1, 200, 20}, {2, 100, 25}}},
    {"Utf16LineOneTooLong",
     utf16("200 20\n200 " + std::string(4096 - 5, ' ') + "20\n", true),
     {},
     2,
     "line longer than 4096 bytes"},
    {"Utf16LineTwoTooLong",
     utf16("200 " + std::string(4096 - 4, ' ') + "20\n", false),
     {},
     1,
     "line longer than 4096 bytes"},
    {"Utf16HalfACharacter",
     utf16("200 20\n200 20", false) + "\n",
     {},
     2,
     "the UTF-16 text ends in half a character"},
    {"Utf16HalfACharacterAfterASurrogate",
     std::string("\xff\xfe\x00\xd8\x32", 5),
     {},
     1,
     "half a character"},
    // A line without end is refused with nothing read past its first byte
    // beyond the bound.
    {"EndlessLine", "", {}, 1, "line longer than 4096 bytes", '7', 4097},
    {"EndlessNulBytesAfterADrop", "200 20\n", {}, 2, "line longer than 4096 bytes", '\0', 7 + 4097},
    {"EndlessLineAfterACr", "200 20\r", {}, 2, "line longer than 4096 bytes", '7', 7 + 4097},
    // In UTF-16, U+3737 a unit, three bytes of UTF-8: a bound past 4097 bytes.
    {"EndlessUtf16Line", "\xff\xfe", {}, 1, "line longer than 4096 bytes", '\x37', 2 + 2 * 1366},
    {"NulBytes", std::string("200 20\n2\0 20\n", 12), {}, 1, "not a text file: it holds NUL bytes"},
    {"Empty", "", {}, 0, "no measurements"},
    {"HeaderAlone", "voltage,time\n", {}, 0, "no measurements"},
    {"CommentsAlone", "# nothing yet\n\n", {}, 0, "no measurements"},
    {"Utf16Empty", "\xfe\xff", {}, 0, "no measurements"},
    {"ByteOrderMarkHalves", "\xff\n\xfe\n", {}, 0, "no measurements"},
    {"HalfAByteOrderMarkAlone", "\xff", {}, 0, "no measurements"},
};
INSTANTIATE_TEST_SUITE_P(Faults, ReadMeasurements, testing::ValuesIn(faults),
                         oildrop::test::case_name<reading_case>);

struct text_case {
  std::string name;
  std::string text;
  std::string shown;
};

// A fault quotes the input in UTF-8, as every message is: 电压 in GBK shows
// as its characters in every build.
TEST(Quoted, ShowsGbkInUtf8) {
  EXPECT_EQ("\"\xe7\x94\xb5\xe5\x8e\x8b\"", oildrop::report::quoted("\xb5\xe7\xd1\xb9"));
}

class AsciiForms : public testing::TestWithParam<text_case> {};

TEST_P(AsciiForms, ReadsFullWidthFormsAsAscii) {
  EXPECT_EQ(GetParam().shown, oildrop::report::ascii_forms(GetParam().text));
}

const std::vector<text_case> full_width_texts = {
    {"Utf8FirstAndLast", "\xef\xbc\x81\xef\xbd\x9e\xe3\x80\x80", "!~ "},
    {"Utf8Neighbours", "\xef\xbc\x80\xef\xbd\x9f\xe3\x80\x81\xc3\xa9",
     "\xef\xbc\x80\xef\xbd\x9f\xe3\x80\x81\xc3\xa9"},
    {"GbkFirstAndLast", "\xa3\xa1\xa3\xfe\xa1\xa1", "!~ "},
    {"GbkNeighbours", "\xa3\xa0\xa1\xa2\xb5\xe7\x81\x7f\x81",
     "\xa3\xa0\xa1\xa2\xb5\xe7\x81\x7f\x81"},
    {"GbkBesideInvalidBytes", "\xff\xa3\xb1\x80\x81\x30",
     "\xff"
     "1\x80\x81"
     "0"},
};
INSTANTIATE_TEST_SUITE_P(Texts, AsciiForms, testing::ValuesIn(full_width_texts),
                         oildrop::test::case_name<text_case>);

// Input that fails to read after its text: a read error, not the end.
class failing_after : public std::streambuf {
 public:
  explicit failing_after(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override { throw std::ios_base::failure("read error"); }

 private:
  std::string text_;
};

struct read_error_case {
  std::string name;
  std::string text;   // what reads before the error
  std::string error;  // the message's first part, before any " -- "
  std::size_t error_line;
};

class ReadMeasurementsErrors : public testing::TestWithParam<read_error_case> {};

// A read error is a fault, not the end; but a drop number seen again
// before it was found first.
TEST_P(ReadMeasurementsErrors, ReadErrorIsAFaultNotTheEnd) {
  const read_error_case& each = GetParam();
  failing_after broken(each.text);
  std::istream input(&broken);
  const oildrop::report::read_result result = oildrop::report::read_measurements(input);
  EXPECT_EQ(each.error, result.error.substr(0, result.error.find(" -- "))) << result.error;
  EXPECT_EQ(each.error_line, result.error_line);
  EXPECT_TRUE(result.measurements.empty());
}

const std::vector<read_error_case> read_errors = {
    {"AfterADrop", "200 20\n", "read error", 0},
    {"AfterADropAgain", "drop,U,t\n1,200,20\n2,200,20\n1,200,20\n", "drop 1 again after drop 2", 4},
};
INSTANTIATE_TEST_SUITE_P(Inputs, ReadMeasurementsErrors, testing::ValuesIn(read_errors),
                         oildrop::test::case_name<read_error_case>);

}  // namespace
