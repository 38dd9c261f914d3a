// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstddef>
#include <ios>
#include <istream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "measurements.hpp"
#include "test_support.hpp"

namespace {

using oildrop::report::measurement;
using oildrop::test::operator<<;

// Reads text held in memory, with no column roles given. It suits every case whose input ends; the
// endless ones need a stream buffer that counts, and build it in the test.
oildrop::report::read_result read(const std::string& text) {
  std::istringstream input(text);
  return oildrop::report::read_measurements(input);
}

// Input that gives `text` and then `fill` as if for ever, one byte a read,
// and counts the bytes it has given. It ends only after far more than a
// bounded reader takes, so that a reader that would not stop fails the test
// rather than hanging it.
class endless_input : public std::streambuf {
 public:
  // Sets no get area, so the very first read finds it empty and calls underflow.
  endless_input(std::string text, char fill) : text_(std::move(text)), fill_(fill) {}
  // Because bytes are handed over singly, this is exactly how far the reader went, a byte it only
  // peeked at included.
  [[nodiscard]] std::size_t taken() const { return taken_; }

 protected:
  // The stream calls this whenever the get area is used up, which here is after every byte. It
  // offers the next byte without consuming it, so a peek and the read that follows count once.
  int_type underflow() override {
    if (taken_ == gives_out) {
      return traits_type::eof();
    }
    // The count of bytes given doubles as the index into the text; once past its end, the fill
    // byte is given.
    byte_ = taken_ < text_.size() ? text_[taken_] : fill_;
    ++taken_;
    // A window of one byte. A larger one would count bytes that the reader never asked for.
    setg(&byte_, &byte_, &byte_ + 1);
    // The conversion goes through unsigned char, so that a byte such as 0xff is not mistaken for
    // the end of input.
    return traits_type::to_int_type(byte_);
  }

 private:
  // 1048576 bytes, about 256 times the 4096 a line may have.
  static constexpr std::size_t gives_out = std::size_t{1} << 20U;
  std::string text_;
  char fill_;
  char byte_ = '\0';
  std::size_t taken_ = 0;
};

// Filled in by position, like the tables that use it, so the fields with defaults stay last. The
// expected values are of the reader's own measurement type, of which the test compares line,
// voltage and time.
struct reading_case {
  std::string name;
  std::string input;
  std::vector<measurement> measurements;  // what is read, if it is
  std::size_t error_line = 0;
  std::string error{};  // a part of the message, if it is not
  // With a byte here, `input` is followed by it without end, and the reader
  // must stop having taken `taken` bytes in all.
  std::optional<char> forever{};
  // Compared only if a fill byte is given. That byte is optional rather than a plain char with a
  // special value, since '\0' is itself one of the bytes tried.
  std::size_t taken = 0;
};

class ReadMeasurements : public testing::TestWithParam<reading_case> {};

// Picks the stream by whether the input ends, then checks both kinds alike. For endless input the
// count of bytes taken is checked as well, since the right message alone would not show that the
// reader stopped in time.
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
  // Ends the test on a mismatch, as the loop relies on equal sizes.
  ASSERT_EQ(reading.measurements.size(), result.measurements.size());
  for (std::size_t i = 0; i < reading.measurements.size(); ++i) {
    EXPECT_EQ(reading.measurements[i].line, result.measurements[i].line);
    // Compared exactly: each drop has one voltage and one time, so nothing is averaged and the
    // parsed double must equal the literal.
    EXPECT_EQ(reading.measurements[i].voltage, result.measurements[i].voltage);
    EXPECT_EQ(reading.measurements[i].time, result.measurements[i].time);
  }
}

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
    {"NegativeZeroAndTiny", "-0 4.9e-324\n", {{1, -0.0, 4.9e-324}}},
};
INSTANTIATE_TEST_SUITE_P(InputForms, ReadMeasurements, testing::ValuesIn(input_forms),
                         oildrop::test::case_name<reading_case>);

const std::vector<reading_case> faults = {
    {"OneField", "200 20\n200\n", {}, 2, "found 1 field: \"200\""},
    {"ThreeFields", "200 20\n200 20 5\n", {}, 2, "found 3 fields"},
    {"TrailingComma", "200,20\n200,20,\n", {}, 2, "found 3 fields"},
    {"EmptyField", "200 20\n200,,20\n", {}, 2, "found 3 fields"},
    {"LeadingComma", "200 20\n,20\n", {}, 2, "empty field in \",20\""},
    {"Letters", "200 20\n200 abc\n", {}, 2, "\"abc\" is not a number"},
    {"Unit", "200 20\n200V 20\n", {}, 2, "\"200V\" is not a number"},
    {"Infinity", "200 20\ninf 20\n", {}, 2, "\"inf\" is not a number"},
    {"NotANumber", "200 20\n200 nan\n", {}, 2, "\"nan\" is not a number"},
    {"Hexadecimal", "200 20\n0x10 20\n", {}, 2, "\"0x10\" is not a number"},
    {"TwoSigns", "200 20\n+-200 20\n", {}, 2, "\"+-200\" is not a number"},
    {"TooLarge", "200 20\n1e400 20\n", {}, 2, "\"1e400\" is beyond the range of a double"},
    {"DecimalComma", "200 20\n200 20,5\n", {}, 2, "found 3 fields"},
    {"SecondHeader", "voltage time\n200 20\nvoltage time\n", {}, 3, "\"voltage\" is not"},
    {"HeaderThenBadLine", "voltage time\nabc def\n", {}, 2, "\"abc\" is not a number"},
    {"QuotesEscaped", "200 20\n2\"0 \\x\n", {}, 2, R"("2\"0" is not a number)"},
    {"OutOfRangeWithMore", "200 20\n1e400x 20\n", {}, 2, R"("1e400x" is not a number)"},
    {"ControlBytesQuoted", "200 20\n200 \x1b[31m\n", {}, 2, R"("\x1b[31m" is not a number)"},
    {"LongLineCut",
     "200 20\n" + std::string(100, 'x') + " 20\n",
     {},
     2,
     "\"" + std::string(60, 'x') + "\"..."},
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
    // The CR of a CR LF is no part of the line; any other CR is.
    {"LongestLineCrLf",
     "200 " + std::string(4096 - 6, ' ') + "20\r\n100 25\r\n",
     {{1, 200, 20}, {2, 100, 25}}},
    {"LineOneTooLongCrLf",
     "200 20\r\n200 " + std::string(4096 - 5, ' ') + "20\r\n200 20\r\n",
     {},
     2,
     "line longer than 4096 bytes"},
    {"LongestLineCrCrLf",
     "200 " + std::string(4096 - 6, ' ') + "20\r\r\n",
     {},
     1,
     "line longer than 4096 bytes"},
    {"LongestLastLineCrWithoutBreak",
     "200 " + std::string(4096 - 6, ' ') + "20\r",
     {},
     1,
     "line longer than 4096 bytes"},
    // A line without end is refused with nothing read past its first byte
    // beyond the bound, or past the byte after a CR there.
    {"EndlessLine", "", {}, 1, "line longer than 4096 bytes", '7', 4097},
    {"EndlessNulBytesAfterADrop", "200 20\n", {}, 2, "line longer than 4096 bytes", '\0', 7 + 4097},
    {"EndlessCarriageReturns", "", {}, 1, "line longer than 4096 bytes", '\r', 4098},
    {"NulBytes", std::string("200 20\n2\0 20\n", 12), {}, 2, R"("2\x00" is not a number)"},
    {"Empty", "", {}, 0, "no measurements"},
    {"HeaderAlone", "voltage,time\n", {}, 0, "no measurements"},
    {"CommentsAlone", "# nothing yet\n\n", {}, 0, "no measurements"},
};
INSTANTIATE_TEST_SUITE_P(Faults, ReadMeasurements, testing::ValuesIn(faults),
                         oildrop::test::case_name<reading_case>);

// Input that fails to read after its first line: a read error, not the end.
class failing_after_first_line : public std::streambuf {
 public:
  // Offers the first line at once, without the literal's closing zero byte, so the stream reads 7
  // good bytes before underflow is called.
  failing_after_first_line() { setg(line_, line_, line_ + sizeof line_ - 1); }

 protected:
  // An istream catches this in its reading functions and sets badbit, whereas returning eof would
  // look like a normal end.
  int_type underflow() override { throw std::ios_base::failure("read error"); }

 private:
  // Seven characters and the closing zero. The array is not const because setg takes pointers to
  // char that is not const.
  char line_[8] = "200 20\n";
};

// The first line is a good drop, yet no measurement may be returned: part of a session must not
// pass for the whole. The line is 0 because the fault lies in the reading and not in the text.
TEST(ReadMeasurementsErrors, ReadErrorIsAFaultNotTheEnd) {
  failing_after_first_line broken;
  std::istream input(&broken);
  const oildrop::report::read_result result = oildrop::report::read_measurements(input);
  EXPECT_EQ("read error", result.error);
  EXPECT_EQ(0U, result.error_line);
  EXPECT_TRUE(result.measurements.empty());
}

}  // namespace
