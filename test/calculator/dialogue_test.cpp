// SPDX-License-Identifier: MIT
#include "dialogue.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <ios>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "captions.hpp"
#include "test_support.hpp"

namespace oildrop {
// Statuses by name in GoogleTest's messages.
void PrintTo(exit_status status, std::ostream* out) {
  switch (status) {
    case exit_status::finished:
      *out << "finished";
      return;
    case exit_status::input_failed:
      *out << "input_failed";
      return;
    case exit_status::output_failed:
      *out << "output_failed";
      return;
  }
  *out << "exit_status " << static_cast<int>(status);
}
}  // namespace oildrop

namespace {

using oildrop::exit_status;
using oildrop::input_kind;
using oildrop::test::charge_label;
using oildrop::test::electron_label;
using oildrop::test::number_label;
using oildrop::test::operator<<;
using oildrop::test::time_prompt;
using oildrop::test::voltage_prompt;

// What one finished drop writes, from its first prompt to its empty line.
std::string cycle(const std::string& electric_charge, const std::string& number,
                  const std::string& electron) {
  return voltage_prompt + time_prompt + charge_label + electric_charge + "\n" + number_label +
         number + "\n" + electron_label + electron + "\n\n";
}

const std::string drop_200_20 = cycle("3.15867e-19", "2", "1.57933e-19");
// The same drop from its time prompt on.
const std::string results_200_20 = drop_200_20.substr(voltage_prompt.size() + time_prompt.size());

constexpr double infinity = std::numeric_limits<double>::infinity();

struct session_case {
  std::string name;
  std::string input;
  std::string output;
  exit_status status;
  input_kind kind = input_kind::data;
  // Whether reading past `input` fails (a read error) rather than ending.
  bool read_error_after = false;
};

// Input that hands on `text` and then fails to read, as a buffer over a
// broken device does: its read throws, which the stream turns into badbit.
class failing_input : public std::streambuf {
 public:
  explicit failing_input(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override { throw std::ios_base::failure("read error"); }

 private:
  std::string text_;
};

class Dialogue : public testing::TestWithParam<session_case> {};

TEST_P(Dialogue, WritesThisAndEnds) {
  const session_case& session = GetParam();
  std::stringbuf text(session.input);
  failing_input broken(session.input);
  std::istream input(session.read_error_after ? static_cast<std::streambuf*>(&broken) : &text);
  std::ostringstream output;
  const exit_status status = oildrop::run_dialogue(input, output, session.kind);
  EXPECT_EQ(session.output, output.str());
  EXPECT_EQ(session.status, status);
}

// The worked drops, one number a line, spelled out byte for byte, a cycle a
// line.
// clang-format off
const std::string golden_session =
    voltage_prompt + time_prompt + charge_label + "3.15867e-19\n" + number_label + "2\n" + electron_label + "1.57933e-19\n\n" +
    voltage_prompt + time_prompt + charge_label + "4.44017e-19\n" + number_label + "3\n" + electron_label + "1.48006e-19\n\n" +
    voltage_prompt + time_prompt + charge_label + "2.56767e-18\n" + number_label + "16\n" + electron_label + "1.60479e-19\n\n" +
    voltage_prompt + time_prompt + charge_label + "2.09953e-20\n" + number_label + "0\n" + electron_label + "inf\n\n" +
    voltage_prompt + time_prompt + charge_label + "-3.15867e-19\n" + number_label + "-1\n" + electron_label + "3.15867e-19\n\n" +
    voltage_prompt;
// clang-format on

const std::vector<session_case> sessions = {
    {"WorkedDrops", "200\n20\n100\n25\n300\n4\n1000\n40\n-200\n20\n", golden_session,
     exit_status::finished},
    {"BothNumbersOnOneLine", "200 20\n", drop_200_20 + voltage_prompt, exit_status::finished},
    {"SeveralDropsOnOneLine", "200 20 100 25 200 20\n",
     drop_200_20 + cycle("4.44017e-19", "3", "1.48006e-19") + drop_200_20 + voltage_prompt,
     exit_status::finished},
    {"CrLfLineBreaks", "200\r\n20\r\n100\r\n25\r\n",
     drop_200_20 + cycle("4.44017e-19", "3", "1.48006e-19") + voltage_prompt,
     exit_status::finished},
    {"BlankLinesAndTabs", "\n\n\t200\t\n\n  20  \n\n", drop_200_20 + voltage_prompt,
     exit_status::finished},
    {"NoFinalLineBreak", "200 20", drop_200_20 + voltage_prompt, exit_status::finished},
    {"SignsFractionsExponents", "+2e2 2.0E+1\n", drop_200_20 + voltage_prompt,
     exit_status::finished},
    // A number ends where its digits end: 20.5, and then .3 for the next drop.
    {"NumberEndsWhereItsDigitsEnd", "200 20.5.3 300\n",
     cycle("3.03806e-19", "2", "1.51903e-19") + cycle("2.46814e-18", "15", "1.64543e-19") +
         voltage_prompt,
     exit_status::finished},
    {"ZeroVoltage", "0 20\n", cycle("inf", "0", "inf") + voltage_prompt, exit_status::finished},
    {"ZeroTime", "-200 0\n", cycle("-inf", "0", "-inf") + voltage_prompt, exit_status::finished},
    {"LargestCount", "1.8362904414779384e-07 20\n",
     cycle("3.44027e-10", "2147483647", "1.602e-19") + voltage_prompt, exit_status::finished},
    {"AboveLargestCount", "1.836290441477938e-07 20\n",
     cycle("3.44027e-10", "0", "inf") + voltage_prompt, exit_status::finished},
};
INSTANTIATE_TEST_SUITE_P(Sessions, Dialogue, testing::ValuesIn(sessions),
                         oildrop::test::case_name<session_case>);

// Every way the input can give out, and where the dialogue stops for it.
const std::vector<session_case> endings = {
    {"NoInput", "", voltage_prompt, exit_status::finished},
    {"OnlyWhiteSpace", " \n\t\r\n\n", voltage_prompt, exit_status::finished},
    {"EndAfterVoltage", "200", voltage_prompt + time_prompt, exit_status::input_failed},
    {"EndAfterVoltageAndWhiteSpace", "200\n \n", voltage_prompt + time_prompt,
     exit_status::input_failed},
    {"LettersForVoltage", "abc\n", voltage_prompt, exit_status::input_failed},
    {"LettersForTime", "200\nabc\n", voltage_prompt + time_prompt, exit_status::input_failed},
    {"UnitAfterVoltage", "200V\n20\n", voltage_prompt + time_prompt, exit_status::input_failed},
    {"LettersAfterDrop", "200 20 x\n", drop_200_20 + voltage_prompt, exit_status::input_failed},
    {"NulForVoltage", std::string("\0\n", 2), voltage_prompt, exit_status::input_failed},
    {"NulForTime", std::string("200 \0 20\n", 9), voltage_prompt + time_prompt,
     exit_status::input_failed},
    {"LoneSignAtEnd", "200 20\n-", drop_200_20 + voltage_prompt, exit_status::input_failed},
    {"LoneExponentAtEnd", "1e", voltage_prompt, exit_status::input_failed},
    {"VoltageTooLargeForDouble", "1e400 20\n", voltage_prompt, exit_status::input_failed},
    {"HighBytes", "\xc6\xbd\n", voltage_prompt, exit_status::input_failed},
};
INSTANTIATE_TEST_SUITE_P(Endings, Dialogue, testing::ValuesIn(endings),
                         oildrop::test::case_name<session_case>);

// A typing slip at a terminal: the rest of its line is dropped and the same
// quantity asked for again, with nothing else written. In data the same
// entries end the dialogue (the Endings above).
const std::string typed_voltage_again = voltage_prompt + voltage_prompt;
const std::vector<session_case> slips = {
    {"LettersForVoltage", "abc\n200 20\n", voltage_prompt + drop_200_20 + voltage_prompt,
     exit_status::finished, input_kind::typed},
    {"LettersForTimeKeepTheVoltage", "200\nabc\n20\n",
     voltage_prompt + time_prompt + time_prompt + results_200_20 + voltage_prompt,
     exit_status::finished, input_kind::typed},
    {"UnitAfterVoltageIsASlipAtTheTime", "200V\n20\n",
     voltage_prompt + time_prompt + time_prompt + results_200_20 + voltage_prompt,
     exit_status::finished, input_kind::typed},
    {"RestOfTheLineIsDropped", "abc 100 25\n200 20\n",
     voltage_prompt + drop_200_20 + voltage_prompt, exit_status::finished, input_kind::typed},
    {"TooLargeForDouble", "1e400\n200\n1e400 5\n20\n",
     typed_voltage_again + time_prompt + time_prompt + results_200_20 + voltage_prompt,
     exit_status::finished, input_kind::typed},
    {"SlipAfterDrop", "200 20 x\n", drop_200_20 + typed_voltage_again, exit_status::finished,
     input_kind::typed},
    {"SeveralSlipsInARow", std::string("a\nb\n\0\n200 20\n", 13),
     typed_voltage_again + voltage_prompt + drop_200_20 + voltage_prompt, exit_status::finished,
     input_kind::typed},
    {"EndAfterSlipAtVoltage", "abc", typed_voltage_again, exit_status::finished, input_kind::typed},
    {"EndAfterSlipAtTime", "200\nabc", voltage_prompt + time_prompt + time_prompt,
     exit_status::input_failed, input_kind::typed},
    {"EndInsideTheNumber", "200 1e", voltage_prompt + time_prompt, exit_status::input_failed,
     input_kind::typed},
};
INSTANTIATE_TEST_SUITE_P(Slips, Dialogue, testing::ValuesIn(slips),
                         oildrop::test::case_name<session_case>);

// A read error ends the dialogue at once, wherever it comes, typed or not,
// and a number it cuts short is not used.
const std::vector<session_case> read_errors = {
    {"AtFirstRead", "", voltage_prompt, exit_status::input_failed, input_kind::data, true},
    {"AtFirstReadTyped", "", voltage_prompt, exit_status::input_failed, input_kind::typed, true},
    {"InsideTheTime", "200 2", voltage_prompt + time_prompt, exit_status::input_failed,
     input_kind::data, true},
    {"InsideTheTimeTyped", "200 2", voltage_prompt + time_prompt, exit_status::input_failed,
     input_kind::typed, true},
    {"AfterADrop", "200 20\n", drop_200_20 + voltage_prompt, exit_status::input_failed,
     input_kind::data, true},
    {"WhileDroppingASlip", "abc ", voltage_prompt, exit_status::input_failed, input_kind::typed,
     true},
};
INSTANTIATE_TEST_SUITE_P(ReadErrors, Dialogue, testing::ValuesIn(read_errors),
                         oildrop::test::case_name<session_case>);

struct results_case {
  std::string name;
  oildrop::charge_result result;
  std::string output;
};

class WriteResults : public testing::TestWithParam<results_case> {};

TEST_P(WriteResults, WritesTheThreeLinesAndAnEmptyOne) {
  const results_case& drop = GetParam();
  std::ostringstream output;
  oildrop::write_results(output, drop.result);
  EXPECT_EQ(drop.output, output.str());
}

const std::vector<results_case> results = {
    {"WorkedDrop", oildrop::compute_charge(200.0, 20.0), results_200_20},
    {"SixSignificantDigits",
     {1.234567891e-18, 8, 1.5432098e-19},
     charge_label + "1.23457e-18\n" + number_label + "8\n" + electron_label + "1.54321e-19\n\n"},
    {"NoCount",
     {2.0e-20, 0, infinity},
     charge_label + "2e-20\n" + number_label + "0\n" + electron_label + "inf\n\n"},
    {"NegativeCharge",
     {-3.2e-19, -2, 1.6e-19},
     charge_label + "-3.2e-19\n" + number_label + "-2\n" + electron_label + "1.6e-19\n\n"},
};
INSTANTIATE_TEST_SUITE_P(Drops, WriteResults, testing::ValuesIn(results),
                         oildrop::test::case_name<results_case>);

// Output that counts its flushes.
class counting_flushes : public std::stringbuf {
 public:
  [[nodiscard]] int flushes() const { return flushes_; }

 protected:
  int sync() override {
    ++flushes_;
    return 0;
  }

 private:
  int flushes_ = 0;
};

TEST(WriteResultsFlushing, FlushesEachLineAsItEnds) {
  counting_flushes sink;
  std::ostream output(&sink);
  oildrop::write_results(output, oildrop::compute_charge(200.0, 20.0));
  EXPECT_EQ(4, sink.flushes());
  EXPECT_EQ(results_200_20, sink.str());
}

TEST(DialogueNan, PrintsNanForNegativeTime) {
  std::istringstream input("200 -20\n");
  std::ostringstream output;
  EXPECT_EQ(exit_status::finished, oildrop::run_dialogue(input, output));
  // Whether a NaN shows a sign is the C library's choice.
  const std::string text = output.str();
  const std::string unsigned_nan = cycle("nan", "0", "nan") + voltage_prompt;
  const std::string signed_nan = cycle("-nan", "0", "-nan") + voltage_prompt;
  EXPECT_TRUE(text == unsigned_nan || text == signed_nan) << text;
}

// Input that never ends: "200 20 " over and over. Counts what was taken.
class endless_drops : public std::streambuf {
 public:
  [[nodiscard]] std::size_t taken() const { return taken_; }

 protected:
  int_type underflow() override {
    setg(drop_, drop_, drop_ + sizeof drop_ - 1);
    taken_ += sizeof drop_ - 1;
    return traits_type::to_int_type(*gptr());
  }

 private:
  char drop_[8] = "200 20 ";
  std::size_t taken_ = 0;
};

// Output that takes `capacity` bytes and then fails, either at once (a
// closed pipe) or only when flushed (a full disk behind a buffer).
class failing_output : public std::streambuf {
 public:
  failing_output(std::size_t capacity, bool fails_on_flush)
      : capacity_(capacity), fails_on_flush_(fails_on_flush) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
      return traits_type::not_eof(c);
    }
    if (written_ == capacity_) {
      full_ = true;
      if (!fails_on_flush_) {
        return traits_type::eof();
      }
    } else {
      ++written_;
    }
    return c;
  }
  int sync() override { return full_ ? -1 : 0; }

 private:
  std::size_t capacity_;
  bool fails_on_flush_;
  std::size_t written_ = 0;
  bool full_ = false;
};

struct failure_case {
  std::string name;
  std::size_t capacity;
  bool fails_on_flush;
  std::size_t taken;  // input a dialogue that stops at once has read by then
};

class DialogueOutputFailure : public testing::TestWithParam<failure_case> {};

// However much got out, the dialogue stops with status 2 before it reads
// another drop, although the input would go on for ever.
TEST_P(DialogueOutputFailure, StopsWithStatus2) {
  const failure_case& failure = GetParam();
  endless_drops drops;
  std::istream input(&drops);
  failing_output sink(failure.capacity, failure.fails_on_flush);
  std::ostream output(&sink);
  EXPECT_EQ(exit_status::output_failed, oildrop::run_dialogue(input, output));
  EXPECT_EQ(failure.taken, drops.taken());
}

// One read of the input takes a whole "200 20 " (7 bytes): the first drop
// needs one, and a second would mean the dialogue read on after the failure.
const std::size_t one_cycle = drop_200_20.size();
const std::size_t in_results = voltage_prompt.size() + time_prompt.size() + 5;
const std::vector<failure_case> failures = {
    {"AtFirstPrompt", 0, false, 0},
    {"InFirstPrompt", 3, false, 0},
    {"AtTimePrompt", voltage_prompt.size(), false, 7},
    {"InResults", in_results, false, 7},
    {"AtEmptyLine", one_cycle - 1, false, 7},
    {"AtSecondPrompt", one_cycle, false, 7},
    {"FlushAtFirstPrompt", 0, true, 0},
    {"FlushInResults", in_results, true, 7},
    {"FlushAtSecondPrompt", one_cycle, true, 7},
};

INSTANTIATE_TEST_SUITE_P(Failures, DialogueOutputFailure, testing::ValuesIn(failures),
                         oildrop::test::case_name<failure_case>);

}  // namespace
