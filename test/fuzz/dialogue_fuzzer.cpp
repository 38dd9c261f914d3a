// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the dialogue, through the program's input buffer,
// piped or typed, and checks what must hold for any input: it returns 0 or
// 1, and what it wrote is a whole number of cycles of the fixed form (a
// prompt repeated only where typed), then the prompts of the drop it stopped
// in, with no more cycles than the input had numbers for.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <sstream>
#include <string>
#include <utility>

#include "bounded_input.hpp"
#include "captions.hpp"
#include "dialogue.hpp"

namespace {

using oildrop::exit_status;
using oildrop::input_kind;

using oildrop::test::charge_label;
using oildrop::test::electron_label;
using oildrop::test::number_label;
using oildrop::test::time_prompt;
using oildrop::test::voltage_prompt;

[[noreturn]] void fail(const char* what, const std::string& output) {
  (void)std::fprintf(stderr, "%s\noutput was:\n%s\n", what, output.c_str());
  std::abort();
}

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Reads the text of one result up to its line break.
class transcript {
 public:
  explicit transcript(std::string text) : text_(std::move(text)) {}

  [[nodiscard]] bool at_end() const { return at_ == text_.size(); }

  // Moves past `piece` if it stands next.
  bool skip(const std::string& piece) {
    if (text_.compare(at_, piece.size(), piece) != 0) {
      return false;
    }
    at_ += piece.size();
    return true;
  }

  void expect(const std::string& piece, const char* what) {
    if (text_.compare(at_, piece.size(), piece) != 0) {
      fail(what, text_);
    }
    at_ += piece.size();
  }

  std::string line() {
    const std::size_t end = text_.find('\n', at_);
    if (end == std::string::npos) {
      fail("result line without a line break", text_);
    }
    std::string value = text_.substr(at_, end - at_);
    at_ = end + 1;
    return value;
  }

  [[noreturn]] void fail_here(const char* what) const { fail(what, text_); }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

// Moves `at` past the digits that stand there and returns how many.
std::size_t take_digits(const std::string& text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && is_digit(text[at])) {
    ++at;
  }
  return at - start;
}

// The digits of a mantissa but its leading zeros.
std::size_t significant_digits(const std::string& mantissa) {
  const std::size_t first = mantissa.find_first_not_of("0.");
  if (first == std::string::npos) {
    return 0;
  }
  return static_cast<std::size_t>(
      std::count_if(mantissa.begin() + static_cast<std::ptrdiff_t>(first), mantissa.end(),
                    [](char c) { return is_digit(c); }));
}

// A double as the stream writes it by default: inf or nan with an optional
// sign, or -?d[.ddd][e±dd…] with six significant digits at most and no
// trailing zero in the fraction.
bool is_default_double(const std::string& text) {
  std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
  const std::string magnitude = text.substr(at);
  if (magnitude == "inf" || magnitude == "nan") {
    return true;
  }
  const std::size_t mantissa_start = at;
  if (take_digits(text, at) == 0) {
    return false;
  }
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (take_digits(text, at) == 0 || text[at - 1] == '0') {
      return false;
    }
  }
  if (significant_digits(text.substr(mantissa_start, at - mantissa_start)) > 6) {
    return false;
  }
  if (at < text.size() && text[at] == 'e') {
    ++at;
    if (at == text.size() || (text[at] != '+' && text[at] != '-')) {
      return false;
    }
    ++at;
    if (take_digits(text, at) < 2) {
      return false;
    }
  }
  return at == text.size();
}

// A 32-bit count in plain decimal.
bool is_count(const std::string& text) {
  const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  const std::size_t digits = text.size() - start;
  if (digits == 0 || digits > 10 || (digits > 1 && text[start] == '0')) {
    return false;
  }
  for (std::size_t at = start; at < text.size(); ++at) {
    if (!is_digit(text[at])) {
      return false;
    }
  }
  const long long value = std::stoll(text);
  return value >= INT32_MIN && value <= INT32_MAX;
}

// Every number the stream reads takes at least one whole run of digits, and
// no two numbers share one, so the runs bound the numbers read.
std::size_t digit_runs(const std::string& input) {
  std::size_t runs = 0;
  for (std::size_t at = 0; at < input.size(); ++at) {
    if (is_digit(input[at]) && (at == 0 || !is_digit(input[at - 1]))) {
      ++runs;
    }
  }
  return runs;
}

// Checks that `text` is whole cycles of the fixed form, then the prompts of
// the drop the dialogue stopped in; returns how many cycles there were.
std::size_t checked_cycles(const std::string& text, input_kind kind, exit_status status) {
  transcript written(text);
  std::size_t cycles = 0;
  for (;;) {
    written.expect(voltage_prompt, "expected the voltage prompt");
    // A slip at a terminal asks again, and only then.
    while (kind == input_kind::typed && written.skip(voltage_prompt)) {
    }
    if (written.at_end()) {
      break;
    }
    written.expect(time_prompt, "expected the time prompt");
    while (kind == input_kind::typed && written.skip(time_prompt)) {
    }
    if (written.at_end()) {
      if (status != exit_status::input_failed) {
        written.fail_here("stopped inside a drop with a status other than 1");
      }
      break;
    }
    written.expect(charge_label, "expected the charge label");
    if (!is_default_double(written.line())) {
      written.fail_here("malformed charge");
    }
    written.expect(number_label, "expected the number label");
    if (!is_count(written.line())) {
      written.fail_here("malformed count");
    }
    written.expect(electron_label, "expected the electron label");
    if (!is_default_double(written.line())) {
      written.fail_here("malformed electron");
    }
    written.expect("\n", "expected the empty line");
    ++cycles;
  }
  return cycles;
}

// The dialogue as main runs it, on `file` in place of standard input.
exit_status run_on(std::FILE* file, std::ostream& output, input_kind kind) {
  oildrop::bounded_input buffer(file);
  std::istream input(&buffer);
  return oildrop::run_dialogue(input, output, kind);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return -1;
  }
  // The first byte says whether the rest is typed at a terminal or piped;
  // the rest reaches the dialogue through the program's own input buffer.
  const input_kind kind = (data[0] & 1U) != 0 ? input_kind::typed : input_kind::data;
  const std::string typed(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string bytes = typed;
  std::FILE* const file =
      bytes.empty() ? std::tmpfile() : fmemopen(bytes.data(), bytes.size(), "rb");
  if (file == nullptr) {
    fail("cannot open the input", "");
  }
  std::ostringstream output;
  const exit_status status = run_on(file, output, kind);
  (void)std::fclose(file);
  if (status != exit_status::finished && status != exit_status::input_failed) {
    fail("status other than finished or input_failed", output.str());
  }

  const std::size_t cycles = checked_cycles(output.str(), kind, status);
  if (2 * cycles > digit_runs(typed)) {
    fail("more cycles than the input had numbers for", output.str());
  }
  return 0;
}
