// SPDX-License-Identifier: MIT
#include "console.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "test_support.hpp"

#if !defined(_WIN32)

namespace {

using oildrop::test::operator<<;
using oildrop::gbk_code_page;

// What `text`, written in `code_page` in pieces of `piece` bytes and
// flushed after each, reaches the terminal as.
std::string shown(unsigned code_page, const std::string& text, std::size_t piece) {
  std::stringbuf terminal;
  const std::unique_ptr<std::streambuf> converter = oildrop::utf8_output(code_page, terminal);
  std::ostream output(converter.get());
  for (std::size_t at = 0; at < text.size(); at += piece) {
    output << text.substr(at, piece) << std::flush;
  }
  EXPECT_TRUE(output);
  return terminal.str();
}

struct conversion_case {
  std::string name;
  unsigned code_page;
  std::string written;
  std::string shown;
  std::size_t piece = std::string::npos;  // bytes written before each flush
};

class Utf8Output : public testing::TestWithParam<conversion_case> {};

TEST_P(Utf8Output, ShowsThis) {
  const conversion_case& conversion = GetParam();
  EXPECT_EQ(conversion.shown, shown(conversion.code_page, conversion.written, conversion.piece));
}

// 平衡电压voltage= in GBK and in UTF-8.
const std::string gbk_prompt = "\xc6\xbd\xba\xe2\xb5\xe7\xd1\xb9voltage=";
const std::string utf8_prompt =
    "\xe5\xb9\xb3\xe8\xa1\xa1\xe7\x94\xb5\xe5\x8e\x8b"
    "voltage=";

const std::vector<conversion_case> conversions = {
    {"CaptionAndNumber", gbk_code_page, gbk_prompt + "200\n", utf8_prompt + "200\n"},
    // The stream buffer holds 4096 bytes: a character across its end is
    // kept whole.
    {"CharacterAcrossTheBuffer", gbk_code_page, std::string(4095, '1') + gbk_prompt,
     std::string(4095, '1') + utf8_prompt},
    {"CharacterAcrossTwoFlushes", gbk_code_page, gbk_prompt, utf8_prompt, 1},
    // Bytes that are no text in code page 936 pass as they are: 0xFF, a
    // lead byte with no trail byte that GBK allows. (0x80 is the euro sign
    // there.)
    {"BytesThatAreNoText", gbk_code_page, "\x80|\xff|\x81\x7f|", "\xe2\x82\xac|\xff|\x81\x7f|"},
    {"OtherCodePage", 1252, "\x80 1", "\xe2\x82\xac 1"},
    // A code page the C library cannot convert: every byte as it is.
    {"CodePageTheLibraryLacks", 4, gbk_prompt, gbk_prompt},
};
INSTANTIATE_TEST_SUITE_P(Conversions, Utf8Output, testing::ValuesIn(conversions),
                         oildrop::test::case_name<conversion_case>);

// A terminal that takes `capacity` bytes and then fails, and whose flushes
// fail.
class failing_terminal : public std::streambuf {
 public:
  explicit failing_terminal(std::size_t capacity) : capacity_(capacity) {}

 protected:
  int_type overflow(int_type c) override {
    if (capacity_ == 0) {
      return traits_type::eof();
    }
    --capacity_;
    return c;
  }
  int sync() override { return -1; }

 private:
  std::size_t capacity_;
};

struct failure_case {
  std::string name;
  std::size_t capacity;
  std::string written;
  bool flushed;
};

class Utf8OutputFailure : public testing::TestWithParam<failure_case> {};

// However the terminal fails, the stream goes bad, as for any failed write.
TEST_P(Utf8OutputFailure, MakesTheStreamBad) {
  const failure_case& failure = GetParam();
  failing_terminal terminal(failure.capacity);
  const std::unique_ptr<std::streambuf> converter = oildrop::utf8_output(gbk_code_page, terminal);
  std::ostream output(converter.get());
  output << failure.written;
  if (failure.flushed) {
    output << std::flush;
  }
  EXPECT_TRUE(output.bad());
}

const std::vector<failure_case> failures = {
    {"WriteAtFlush", 0, gbk_prompt, true},
    {"WriteBeforeAByteThatIsNoText", 0, "1\xff", true},
    {"WriteOfAByteThatIsNoText", 1, "1\xff", true},
    {"WriteOfAFullBuffer", 0, std::string(5000, '1'), false},
    {"FlushAlone", 100, gbk_prompt, true},
};
INSTANTIATE_TEST_SUITE_P(Failures, Utf8OutputFailure, testing::ValuesIn(failures),
                         oildrop::test::case_name<failure_case>);

}  // namespace

#endif
