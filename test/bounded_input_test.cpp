// SPDX-License-Identifier: MIT
#include "bounded_input.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <istream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using oildrop::max_entry_length;

// A C stream holding `bytes`, as standard input would.
std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream_of(const std::string& bytes) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
  // The rewind after writing is needed because the position stands at the end of the bytes, and C
  // requires a repositioning or flush between writing and reading one stream.
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
      std::fseek(file.get(), 0, SEEK_SET) != 0) {
    // ADD_FAILURE rather than FAIL, which returns without a value and so compiles only in a void
    // function.
    ADD_FAILURE() << "cannot make a temporary file";
  }
  return file;
}

// Everything the buffer hands on for `bytes`.
std::string passed_on(const std::string& bytes) {
  const auto file = stream_of(bytes);
  oildrop::bounded_input buffer(file.get());
  // Reads the buffer directly, without formatted extraction, so white space and NUL bytes reach
  // the comparison.
  return {std::istreambuf_iterator<char>(&buffer), std::istreambuf_iterator<char>()};
}

struct filter_case {
  std::string name;
  std::string input;
  std::string output;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name instead of the
// struct's raw bytes.
void PrintTo(const filter_case& filter, std::ostream* out) { *out << filter.name; }

class BoundedInput : public testing::TestWithParam<filter_case> {};

TEST_P(BoundedInput, HandsOnThis) { EXPECT_EQ(GetParam().output, passed_on(GetParam().input)); }

// GoogleTest needs these names unique within the suite and free of blanks and punctuation.
std::string case_name(const testing::TestParamInfo<filter_case>& info) { return info.param.name; }

const std::string longest(max_entry_length, '7');
const std::string too_long = longest + "7";

// Outputs holding a NUL give their length, since a plain literal would end there: "200 \0 20\n" is
// 9 bytes. An over-long entry becomes one NUL, while the white space around it stays. In the last
// case "200" joins the digits after it, so it vanishes into the same NUL.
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
INSTANTIATE_TEST_SUITE_P(Entries, BoundedInput, testing::ValuesIn(filters), case_name);

// The bound as the dialogue meets it: a number of max_entry_length
// characters still reads, one more character makes it unreadable.
TEST(BoundedInputNumbers, LongestNumberReadsOneMoreDoesNot) {
  const std::string digits = "200";
  // Leading zeros fill the entry to exactly the bound and leave its value at 200; the second
  // entry's extra "0" takes it one past.
  const std::string longest_number = std::string(max_entry_length - digits.size(), '0') + digits;
  const auto file = stream_of(longest_number + "\n0" + longest_number + "\n20\n");
  oildrop::bounded_input buffer(file.get());
  std::istream input(&buffer);
  double value = 0.0;
  EXPECT_TRUE(input >> value);
  EXPECT_EQ(200.0, value);
  // The NUL is no numeral, so only failbit is set; "\n20\n" is still unread, hence no eof.
  EXPECT_FALSE(input >> value);
  EXPECT_FALSE(input.bad());
  EXPECT_FALSE(input.eof());
}

#if !defined(_WIN32)
// Reading a directory fails with EISDIR: not the end of the input but a
// read error, which the stream reports as bad.
TEST(BoundedInputErrors, ReadErrorMakesTheStreamBad) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> directory(std::fopen("/", "r"),
                                                                  &std::fclose);
  ASSERT_NE(nullptr, directory);
  oildrop::bounded_input buffer(directory.get());
  std::istream input(&buffer);
  double value = 0.0;
  EXPECT_FALSE(input >> value);
  // A plain end of input would also fail the extraction, but leave bad() false.
  EXPECT_TRUE(input.bad());
}
#endif

}  // namespace
