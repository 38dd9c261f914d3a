// SPDX-License-Identifier: MIT
#include "bounded_input.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <istream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "captions.hpp"
#include "dialogue.hpp"
#include "test_support.hpp"

#if defined(__GLIBC__)
#include <sys/types.h>  // ssize_t, for fopencookie
#endif

namespace {

using oildrop::exit_status;
using oildrop::input_kind;
using oildrop::max_entry_length;
using oildrop::test::charge_label;
using oildrop::test::electron_label;
using oildrop::test::number_label;
using oildrop::test::operator<<;
using oildrop::test::time_prompt;
using oildrop::test::voltage_prompt;
using file_pointer = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A C stream holding `bytes`, as standard input would.
file_pointer stream_of(const std::string& bytes) {
  file_pointer file(std::tmpfile(), &std::fclose);
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
      std::fseek(file.get(), 0, SEEK_SET) != 0) {
    ADD_FAILURE() << "cannot make a temporary file";
  }
  return file;
}

// Everything the buffer hands on for `bytes`.
std::string passed_on(const std::string& bytes) {
  const auto file = stream_of(bytes);
  oildrop::bounded_input buffer(file.get());
  return {std::istreambuf_iterator<char>(&buffer), std::istreambuf_iterator<char>()};
}

struct filter_case {
  std::string name;
  std::string input;
  std::string output;
};

class BoundedInput : public testing::TestWithParam<filter_case> {};

TEST_P(BoundedInput, HandsOnThis) { EXPECT_EQ(GetParam().output, passed_on(GetParam().input)); }

const std::string longest(max_entry_length, '7');
const std::string too_long = longest + "7";

const std::vector<filter_case> filters = {
    {"Empty", "", ""},
    {"DropsAndWhiteSpace", " 200\t20\r\n\v\f100 25", " 200\t20\r\n\v\f100 25"},
    {"OtherBytesAsTheyAre", std::string("\0\x01\x7f\x80\xff", 5),
     std::string("\0\x01\x7f\x80\xff", 5)},
    {"LongestEntry", longest + "\n" + longest, longest + "\n" + longest},
    {"EntryOneTooLong", "200 " + too_long + " 20\n", std::string("200 \0 20\n", 9)},
    {"TooLongAtTheEnd", "200 " + too_long, std::string("200 \0", 5)},
    {"TooLongTwice", too_long + "\t" + too_long + too_long + "\n", std::string("\0\t\0\n", 4)},
    {"TooLongAfterNumberWithoutBlank", "200" + too_long + "\n20\n", std::string("\0\n20\n", 5)},
};
INSTANTIATE_TEST_SUITE_P(Entries, BoundedInput, testing::ValuesIn(filters),
                         oildrop::test::case_name<filter_case>);

// The bound as the dialogue meets it: a number of max_entry_length
// characters still reads, one more character makes it unreadable.
TEST(BoundedInputNumbers, LongestNumberReadsOneMoreDoesNot) {
  const std::string digits = "200";
  const std::string longest_number = std::string(max_entry_length - digits.size(), '0') + digits;
  const auto file = stream_of(longest_number + "\n0" + longest_number + "\n20\n");
  oildrop::bounded_input buffer(file.get());
  std::istream input(&buffer);
  double value = 0.0;
  EXPECT_TRUE(input >> value);
  EXPECT_EQ(200.0, value);
  EXPECT_FALSE(input >> value);
  EXPECT_FALSE(input.bad());
  EXPECT_FALSE(input.eof());
}

const std::string results_200_20 =
    charge_label + "3.15867e-19\n" + number_label + "2\n" + electron_label + "1.57933e-19\n\n";
const std::string drop_200_20 = voltage_prompt + time_prompt + results_200_20;

struct dialogue_case {
  std::string name;
  std::string input;
  input_kind kind;
  std::string output;
  exit_status status;
};

class BoundedInputDialogue : public testing::TestWithParam<dialogue_case> {};

TEST_P(BoundedInputDialogue, WritesThisAndEnds) {
  const dialogue_case& dialogue = GetParam();
  const auto file = stream_of(dialogue.input);
  oildrop::bounded_input buffer(file.get());
  std::istream input(&buffer);
  std::ostringstream output;
  EXPECT_EQ(dialogue.status, oildrop::run_dialogue(input, output, dialogue.kind));
  EXPECT_EQ(dialogue.output, output.str());
}

// Typed, an over-long entry is a slip like any other: the rest of it and of
// its line is dropped, and the dialogue goes on.
const std::vector<dialogue_case> over_long_entries = {
    {"TypedForTheVoltage", too_long + "777 300 4\n200 20\n", input_kind::typed,
     voltage_prompt + drop_200_20 + voltage_prompt, exit_status::finished},
    {"TypedForTheTimeKeepsTheVoltage", "200 " + too_long + "\n20\n", input_kind::typed,
     voltage_prompt + time_prompt + time_prompt + results_200_20 + voltage_prompt,
     exit_status::finished},
    {"TypedAtTheEnd", "200 20 " + too_long, input_kind::typed,
     drop_200_20 + voltage_prompt + voltage_prompt, exit_status::finished},
    {"Piped", too_long + "777 300 4\n200 20\n", input_kind::data, voltage_prompt,
     exit_status::input_failed},
};
INSTANTIATE_TEST_SUITE_P(OverLongEntries, BoundedInputDialogue,
                         testing::ValuesIn(over_long_entries),
                         oildrop::test::case_name<dialogue_case>);

#if defined(__GLIBC__)
// What a C stream made by open_scripted gives: `prefix`, then `then` (a
// byte, or read_error) as if for ever, counting the bytes it has given. It
// ends only after far more than any bounded reader takes, so that a reader
// that would not stop fails the test rather than hanging it.
struct scripted_source {
  static constexpr int read_error = -1;
  static constexpr std::size_t gives_out = std::size_t{1} << 20U;
  std::string prefix;
  int then;
  std::size_t taken = 0;
};

// Gives one byte a read, so that `taken` is what getc took, however much the
// stream's buffering would read ahead.
ssize_t read_scripted(void* cookie, char* bytes, std::size_t size) {
  scripted_source& source = *static_cast<scripted_source*>(cookie);
  if (size == 0 || source.taken == scripted_source::gives_out) {
    return 0;
  }
  if (source.taken < source.prefix.size()) {
    bytes[0] = source.prefix[source.taken];
  } else if (source.then == scripted_source::read_error) {
    errno = EIO;
    return -1;
  } else {
    bytes[0] = static_cast<char>(source.then);
  }
  ++source.taken;
  return 1;
}

// glibc's own streams over any source; Windows' runtime has none, and there
// the process tests give the program endless input.
file_pointer open_scripted(scripted_source& source) {
  file_pointer file(fopencookie(&source, "r", {&read_scripted, nullptr, nullptr, nullptr}),
                    &std::fclose);
  if (file == nullptr) {
    ADD_FAILURE() << "cannot open a scripted stream";
  }
  return file;
}

struct endless_case {
  std::string name;
  std::string prefix;
  char fill;
  std::string handed_on;  // up to and with the over-long entry's NUL
  std::size_t taken;
};

class BoundedInputEndless : public testing::TestWithParam<endless_case> {};

// The NUL comes with the first byte past the bound, and nothing more is read
// for it, however long the entry would go on.
TEST_P(BoundedInputEndless, HandsOnNulAtTheFirstBytePastTheBound) {
  const endless_case& endless = GetParam();
  scripted_source source{endless.prefix, endless.fill};
  const auto file = open_scripted(source);
  ASSERT_NE(nullptr, file);
  oildrop::bounded_input buffer(file.get());
  std::string handed_on;
  while (handed_on.size() < endless.handed_on.size()) {
    const auto byte = buffer.sbumpc();
    ASSERT_NE(std::char_traits<char>::eof(), byte) << "after " << handed_on.size() << " bytes";
    handed_on += std::char_traits<char>::to_char_type(byte);
  }
  EXPECT_EQ(endless.handed_on, handed_on);
  EXPECT_EQ(endless.taken, source.taken);
}

const std::size_t bound_passed = max_entry_length + 1;
const std::vector<endless_case> endless_entries = {
    {"Digits", "", '7', std::string(1, '\0'), bound_passed},
    {"NulBytes", "", '\0', std::string(1, '\0'), bound_passed},
    {"AfterADrop", "200 20\n", '7', std::string("200 20\n\0", 8), 7 + bound_passed},
    {"JoinedToANumber", "200", '7', std::string(1, '\0'), bound_passed},
};
INSTANTIATE_TEST_SUITE_P(Entries, BoundedInputEndless, testing::ValuesIn(endless_entries),
                         oildrop::test::case_name<endless_case>);

struct scripted_dialogue_case {
  std::string name;
  std::string prefix;
  int then;
  input_kind kind;
  std::string output;
  std::size_t taken;
};

class BoundedInputScriptedDialogue : public testing::TestWithParam<scripted_dialogue_case> {};

// Piped, an entry without end ends the dialogue once its bound is passed;
// a read error met while a typed slip's rest is dropped ends it too.
TEST_P(BoundedInputScriptedDialogue, FailsHavingTakenThis) {
  const scripted_dialogue_case& dialogue = GetParam();
  scripted_source source{dialogue.prefix, dialogue.then};
  const auto file = open_scripted(source);
  ASSERT_NE(nullptr, file);
  oildrop::bounded_input buffer(file.get());
  std::istream input(&buffer);
  std::ostringstream output;
  EXPECT_EQ(exit_status::input_failed, oildrop::run_dialogue(input, output, dialogue.kind));
  EXPECT_EQ(dialogue.output, output.str());
  EXPECT_EQ(dialogue.taken, source.taken);
}

const std::vector<scripted_dialogue_case> scripted_dialogues = {
    {"NulBytesForTheVoltage", "", '\0', input_kind::data, voltage_prompt, bound_passed},
    {"DigitsAfterADrop", "200 20\n", '7', input_kind::data, drop_200_20 + voltage_prompt,
     7 + bound_passed},
    {"DigitsForTheTime", "200 ", '7', input_kind::data, voltage_prompt + time_prompt,
     4 + bound_passed},
    {"ReadErrorInATypedSlipsRest", too_long + "7", scripted_source::read_error, input_kind::typed,
     voltage_prompt, bound_passed + 1},
};
INSTANTIATE_TEST_SUITE_P(Sources, BoundedInputScriptedDialogue,
                         testing::ValuesIn(scripted_dialogues),
                         oildrop::test::case_name<scripted_dialogue_case>);
#endif

#if !defined(_WIN32)
// Reading a directory fails with EISDIR: not the end of the input but a
// read error, which the stream reports as bad.
TEST(BoundedInputErrors, ReadErrorMakesTheStreamBad) {
  const file_pointer directory(std::fopen("/", "r"), &std::fclose);
  ASSERT_NE(nullptr, directory);
  oildrop::bounded_input buffer(directory.get());
  std::istream input(&buffer);
  double value = 0.0;
  EXPECT_FALSE(input >> value);
  EXPECT_TRUE(input.bad());
}
#endif

}  // namespace
