// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "oildrop/charge.hpp"
#include "report/csv.hpp"
#include "report/measurements.hpp"
#include "report/summary.hpp"
#include "report/text.hpp"

namespace {

using oildrop::charge_result;
using oildrop::report::left_out_reason;
using oildrop::report::measurement;
using oildrop::report::row;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// For input that ends. The stream reads a copy of the string by its length, so NUL bytes inside it
// reach the reader like any other byte.
oildrop::report::read_result read(const std::string& text) {
  std::istringstream input(text);
  return oildrop::report::read_measurements(input);
}

// --- Reading a session ---------------------------------------------------

// Input that gives `text` and then `fill` as if for ever, one byte a read,
// and counts the bytes it has given. It ends only after far more than a
// bounded reader takes, so that a reader that would not stop fails the test
// rather than hanging it.
class endless_input : public std::streambuf {
 public:
  endless_input(std::string text, char fill) : text_(std::move(text)), fill_(fill) {}
  // Counts a byte as soon as the buffer hands it over, even if the reader only peeks at it, so a
  // look ahead shows up in the total.
  [[nodiscard]] std::size_t taken() const { return taken_; }

 protected:
  // Called whenever the get area is used up. The area holds a single byte, so each byte the reader
  // moves on to costs one call here, and `taken_` stays exact. A larger area would hide how far
  // the reader had really gone.
  int_type underflow() override {
    if (taken_ == gives_out) {
      return traits_type::eof();
    }
    // The prefix comes first, then the fill byte. With the prefix "200 20\n", calls 1 to 7 give
    // the prefix and call 8 onwards the fill. The byte is kept in a member because `setg` stores
    // pointers to it that must outlive this call.
    byte_ = taken_ < text_.size() ? text_[taken_] : fill_;
    ++taken_;
    setg(&byte_, &byte_, &byte_ + 1);
    // `to_int_type` keeps a byte such as 0xff distinct from the end-of-file value, which returning
    // a plain signed char would not.
    return traits_type::to_int_type(byte_);
  }

 private:
  // 1,048,576 bytes, against the 4,104 that the longest endless case expects to be taken.
  static constexpr std::size_t gives_out = std::size_t{1} << 20U;
  std::string text_;
  char fill_;
  char byte_ = '\0';
  std::size_t taken_ = 0;
};

// One input with its expected outcome. An empty `error` means the input must be read, and then
// `measurements` is compared; otherwise the fault is expected and `measurements` stays empty, even
// where good lines come before the bad one.
struct reading_case {
  std::string name;
  std::string input;
  std::vector<measurement> measurements;  // what is read, if it is
  // Counted from 1 over the lines of the input, with blank lines, comments and the header
  // included. It stays 0 on success and for faults that belong to no single line, such as input
  // with no measurements.
  std::size_t error_line = 0;
  std::string error{};  // a part of the message, if it is not
  // With a byte here, `input` is followed by it without end, and the reader
  // must stop having taken `taken` bytes in all.
  std::optional<char> forever{};
  // Checked only when `forever` is set. The bytes of `input` are part of it: seven bytes of a good
  // line and then 4097 fill bytes make 4104.
  std::size_t taken = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const reading_case& reading, std::ostream* out) { *out << reading.name; }

class ReadMeasurements : public testing::TestWithParam<reading_case> {};

// Runs one case from either table below. Input is fed through a string or the endless buffer, and
// the result then goes through the same checks, so a success is also checked for having no error
// and a fault for having returned no measurements.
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
  // The empty case needs its own check: searching for an empty string succeeds in every message,
  // so the `find` below would accept an error where none is expected.
  if (reading.error.empty()) {
    EXPECT_EQ("", result.error);
  } else {
    EXPECT_NE(std::string::npos, result.error.find(reading.error)) << result.error;
  }
  EXPECT_EQ(reading.error_line, result.error_line);
  // Fatal, because the loop indexes both vectors by the expected size.
  ASSERT_EQ(reading.measurements.size(), result.measurements.size());
  for (std::size_t i = 0; i < reading.measurements.size(); ++i) {
    EXPECT_EQ(reading.measurements[i].line, result.measurements[i].line);
    // Compared without tolerance: the text must give exactly the double that the compiler gives
    // for the same literal, down to 4.9e-324.
    EXPECT_EQ(reading.measurements[i].voltage, result.measurements[i].voltage);
    EXPECT_EQ(reading.measurements[i].time, result.measurements[i].time);
  }
}

// Gives each case a readable test name in place of its index. GoogleTest takes only letters,
// digits and underscores here, and names must not repeat within one instantiation.
std::string reading_name(const testing::TestParamInfo<reading_case>& info) {
  return info.param.name;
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
                         reading_name);

// Cases with an empty error must succeed; they pin the accepted side of the line bound. "200 " is
// 4 bytes and "20" is 2, so 4096 - 6 spaces make a line of exactly 4096 bytes, and 4096 - 5 make
// 4097, which is refused. An endless line is refused at byte 4097. If that byte is a CR, one more
// must be read to see whether an LF follows, hence 4098 for endless carriage returns. `NulBytes`
// passes its length, since a plain literal would be cut at the NUL.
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
INSTANTIATE_TEST_SUITE_P(Faults, ReadMeasurements, testing::ValuesIn(faults), reading_name);

// Input that fails to read after its first line: a read error, not the end.
class failing_after_first_line : public std::streambuf {
 public:
  // Offers the seven bytes of the line and leaves out the terminating NUL. The first request
  // beyond them reaches `underflow`.
  failing_after_first_line() { setg(line_, line_, line_ + sizeof line_ - 1); }

 protected:
  // Throws where a normal buffer would return end of file. The standard extraction functions of
  // `std::istream` catch this and set badbit, which is what tells a failure from an ordinary end.
  int_type underflow() override { throw std::ios_base::failure("read error"); }

 private:
  char line_[8] = "200 20\n";
};

TEST(ReadMeasurementsErrors, ReadErrorIsAFaultNotTheEnd) {
  failing_after_first_line broken;
  std::istream input(&broken);
  const oildrop::report::read_result result = oildrop::report::read_measurements(input);
  EXPECT_EQ("read error", result.error);
  EXPECT_EQ(0U, result.error_line);
  // The first line was complete and valid, yet it is not handed back: a partly read session must
  // not pass for a whole one.
  EXPECT_TRUE(result.measurements.empty());
}

// --- The table's bits ----------------------------------------------------

std::uint64_t bits(double value) {
  std::uint64_t representation = 0;
  // Comparing bits is stricter than `==`, which takes 0.0 and -0.0 as equal. `memcpy` reads the
  // representation without breaking the aliasing rules.
  std::memcpy(&representation, &value, sizeof value);
  return representation;
}

double read_double(const std::string& text) {
  double value = 0.0;
  if (text == "inf" || text == "-inf") {
    return text[0] == '-' ? -inf : inf;
  }
  if (text == "nan" || text == "-nan") {
    return text[0] == '-' ? -nan : nan;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole field must be used up, so "20x" fails even though 20 parses. This is an EXPECT
  // because the fatal ASSERT macros need a function returning void; after a failure the value is
  // still returned.
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
  return value;
}

// Keeps empty parts: "a,,b" gives three, and text ending in the separator gives a last empty one.
// The separator must not be empty, or `start` would never advance and the loop would not end.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string::npos;
       at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  parts.push_back(text.substr(start));
  return parts;
}

// Every number of the CSV reads back to the bits of compute_charge, at the
// edges too: a count of 0, a negative charge, infinities and NaN.
TEST(Csv, EveryNumberReadsBackToTheComputedBits) {
  // Drop 4 gives a count of 0 and drop 5 a negative charge. Drops 6 and 7 give results that are
  // not finite, and drop 8 a count that the summary finds too large. The CSV must still hold a row
  // for each of them.
  const std::vector<measurement> drops = {
      {1, 200, 20}, {2, 100, 25},  {3, 102, 17.2},   {4, 1000, 40},       {5, -200, 20},
      {6, 0, 20},   {7, 200, -20}, {8, 1.8e-07, 20}, {9, 1e-300, 1e-300}, {10, 0.1, 0.3}};
  const std::vector<row> rows = oildrop::report::compute_rows(drops);
  std::ostringstream output;
  oildrop::report::write_csv(output, rows);
  const std::vector<std::string> records = split(output.str(), "\r\n");
  ASSERT_EQ(drops.size() + 2, records.size());  // the header, the rows, and after the last CR LF
  EXPECT_EQ("voltage,time,electric_charge,number,electron", records.front());
  EXPECT_EQ("", records.back());
  for (std::size_t i = 0; i < drops.size(); ++i) {
    const std::vector<std::string> fields = split(records[i + 1], ",");
    ASSERT_EQ(5U, fields.size()) << records[i + 1];
    const charge_result expected = oildrop::compute_charge(drops[i].voltage, drops[i].time);
    EXPECT_EQ(bits(drops[i].voltage), bits(read_double(fields[0])));
    EXPECT_EQ(bits(drops[i].time), bits(read_double(fields[1])));
    // Text does not carry the payload of a NaN, so only its being a NaN is checked. All other
    // values must match bit for bit.
    if (std::isnan(expected.electric_charge)) {
      EXPECT_TRUE(std::isnan(read_double(fields[2])));
    } else {
      EXPECT_EQ(bits(expected.electric_charge), bits(read_double(fields[2])));
    }
    EXPECT_EQ(std::to_string(expected.number), fields[3]);
    if (std::isnan(expected.electron)) {
      EXPECT_TRUE(std::isnan(read_double(fields[4])));
    } else {
      EXPECT_EQ(bits(expected.electron), bits(read_double(fields[4])));
    }
  }
}

// --- The summary ---------------------------------------------------------

// A row as compute_charge would give it for a charge and a count.
row counted_row(std::size_t line, double charge, std::int32_t number) {
  // Voltage and time are left at 0, so the expected figures can only come from the charge and the
  // count. The number must not be 0, as it divides the charge: 3.2e-19 with a count of 2 gives an
  // electron of 1.6e-19.
  return {{line, 0.0, 0.0}, {charge, number, charge / static_cast<double>(number)}};
}

struct expected_figures {
  // Filled by position in the cases below, so the order matters. A value of nullopt means the
  // figure must be absent, not zero.
  std::optional<double> mean, deviation, error_of_mean, fit, fit_error, mean_deviation,
      fit_deviation;
};

struct summary_case {
  std::string name;
  std::vector<row> rows;
  std::size_t counted;
  std::vector<oildrop::report::left_out_row> left_out;
  expected_figures expected;
};

void PrintTo(const summary_case& session, std::ostream* out) { *out << session.name; }

class Summarize : public testing::TestWithParam<summary_case> {};

void expect_figure(const char* name, const std::optional<double>& expected,
                   const std::optional<double>& actual) {
  // Must come before the dereferences below. A fatal failure here leaves only this helper, so the
  // caller still checks the remaining figures.
  ASSERT_EQ(expected.has_value(), actual.has_value()) << name;
  if (expected) {
    // The tolerance is relative, since charges near 1.6e-19 would pass any ordinary absolute one.
    // For 1.6e-19 it is 1.6e-31; an expected value of 0 would demand equality.
    EXPECT_NEAR(*expected, *actual, std::fabs(*expected) * 1e-12) << name;
  }
}

TEST_P(Summarize, GivesTheseFigures) {
  const summary_case& session = GetParam();
  const oildrop::report::summary figures = oildrop::report::summarize(session.rows);
  EXPECT_EQ(session.rows.size(), figures.read);
  EXPECT_EQ(session.counted, figures.counted);
  ASSERT_EQ(session.left_out.size(), figures.left_out.size());
  // Rows left out are expected in the order they were read, each with its line number and one
  // reason.
  for (std::size_t i = 0; i < session.left_out.size(); ++i) {
    EXPECT_EQ(session.left_out[i].line, figures.left_out[i].line);
    EXPECT_EQ(session.left_out[i].reason, figures.left_out[i].reason);
  }
  expect_figure("mean", session.expected.mean, figures.mean_electron);
  expect_figure("deviation", session.expected.deviation, figures.standard_deviation);
  expect_figure("error of mean", session.expected.error_of_mean, figures.standard_error_of_mean);
  expect_figure("fit", session.expected.fit, figures.fitted_charge);
  expect_figure("fit error", session.expected.fit_error, figures.fitted_charge_error);
  expect_figure("mean deviation", session.expected.mean_deviation, figures.mean_deviation_percent);
  expect_figure("fit deviation", session.expected.fit_deviation, figures.fit_deviation_percent);
}

std::string summary_name(const testing::TestParamInfo<summary_case>& info) {
  return info.param.name;
}

// The figures from test/summary_values.py, in exact arithmetic.
const std::vector<summary_case> sessions = {
    {"ThreeCounted",
     {counted_row(1, 3.2e-19, 2), counted_row(2, 4.7e-19, 3), counted_row(3, 1.6e-19, 1)},
     3,
     {},
     {0x1.772a70ab4cc58p-63, 0x1.22d285bb3376fp-69, 0x1.4fd00eebae555p-70, 0x1.74bac9b4295d3p-63,
      0x1.5555ec2d24d90p-70, -0x1.a30821ce7f581p-1, -0x1.76639fc12cf90p+0}},
    {"OneCounted",
     {counted_row(4, 3.2e-19, 2)},
     1,
     {},
     {0x1.79ca10c924223p-63, std::nullopt, std::nullopt, 0x1.79ca10c924223p-63, std::nullopt,
      -0x1.ff5c5d52c6dd5p-4, -0x1.ff5c5d52c6dd5p-4}},
    {"NoneCounted",
     {{{1, 1000, 40}, oildrop::compute_charge(1000, 40)},
      {{2, -200, 20}, oildrop::compute_charge(-200, 20)}},
     0,
     {{1, left_out_reason::count_of_zero}, {2, left_out_reason::negative}},
     {}},
    {"CountedAmongLeftOut",
     {{{1, 200, 20}, oildrop::compute_charge(200, 20)},
      {{2, 0, 20}, oildrop::compute_charge(0, 20)},
      {{3, -200, 20}, oildrop::compute_charge(-200, 20)},
      {{4, 200, -20}, oildrop::compute_charge(200, -20)},
      {{5, 1.8e-07, 20}, oildrop::compute_charge(1.8e-07, 20)},
      {{6, 1000, 40}, oildrop::compute_charge(1000, 40)},
      {{7, 300, 4}, oildrop::compute_charge(300, 4)}},
     2,
     {{2, left_out_reason::not_finite},
      {3, left_out_reason::negative},
      {4, left_out_reason::not_finite},
      {5, left_out_reason::count_too_large},
      {6, left_out_reason::count_of_zero}},
     {0x1.77ea501bbe55cp-63, 0x1.100d608a29545p-69, 0x1.80bd6fd640700p-70, 0x1.7ad41dd8f740fp-63,
      0x1.7ad227395b03fp-72, -0x1.3d94fb3be1574p-1, 0x1.33004edabb377p-3}},
};
// In `ThreeCounted` the electrons are 1.6e-19, 1.5667e-19 and 1.6e-19, so the mean is about
// 1.5889e-19. The fit is a line through the origin, the sum of count times charge over the sum of
// squared counts: (6.4 + 14.1 + 1.6) / 14 gives about 1.5786e-19. Deviations are signed
// percentages from 1.602e-19, so 1.6e-19 in `OneCounted` gives about -0.125.
INSTANTIATE_TEST_SUITE_P(Sessions, Summarize, testing::ValuesIn(sessions), summary_name);

// --- The text report -----------------------------------------------------

TEST(TextReport, ShowsNotAvailableForOneCountedAndSaysWhenNoneIs) {
  // With one value the N - 1 divisor is 0, so the spread has no value while the mean still has
  // one: 3.2e-19 / 2 prints as 1.6e-19.
  const std::vector<row> one = {counted_row(1, 3.2e-19, 2)};
  std::ostringstream one_report;
  oildrop::report::write_text_report(one_report, one, oildrop::report::summarize(one));
  EXPECT_NE(std::string::npos, one_report.str().find("mean electron: 1.6e-19 C\n"));
  EXPECT_NE(std::string::npos,
            one_report.str().find("sample standard deviation (N - 1): not available"));

  const std::vector<row> none = {{{7, 1000, 40}, oildrop::compute_charge(1000, 40)}};
  std::ostringstream none_report;
  oildrop::report::write_text_report(none_report, none, oildrop::report::summarize(none));
  EXPECT_NE(std::string::npos, none_report.str().find("left out: line 7 (count of 0)\n"));
  EXPECT_NE(std::string::npos, none_report.str().find("no measurement is counted"));
  // No mean may appear at all when nothing is counted, not even as unavailable.
  EXPECT_EQ(std::string::npos, none_report.str().find("mean electron"));

  std::ostringstream empty_report;
  // Both the summary and the report must accept a session without rows, although the reader
  // refuses such input with an error.
  oildrop::report::write_text_report(empty_report, {}, oildrop::report::summarize({}));
  EXPECT_NE(std::string::npos, empty_report.str().find("measurements read: 0\n"));
}

}  // namespace
