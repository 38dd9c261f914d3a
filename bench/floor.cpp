// SPDX-License-Identifier: MIT
// The floor that oildrop-report's speed is measured against: the least a
// program can do to give the same table or CSV, or the JSON's rows. It
// reads the whole session
// at once, reads each line's two numbers with from_chars, computes the drop
// with compute_charge, writes every row into one buffer with to_chars and
// writes that at once. It knows nothing of headers, comments, encodings or
// faults: its input is lines of "voltage time".
//
//   oildrop_floor csv                 the CSV, header and all
//   oildrop_floor json                the rows of the JSON, each an object
//                                     with the report's keys, its numbers
//                                     as to_chars writes them
//   oildrop_floor table END...        the table's rows alone: the line, the
//                                     voltage, the time, the charge, the
//                                     count and the charge per elementary
//                                     charge, each right-aligned to end in
//                                     the column END (counted from 1)

#include <unistd.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "oildrop/charge.hpp"

namespace {

std::string read_everything(int fd) {
  std::string text;
  std::array<char, 1 << 16> block{};
  for (;;) {
    const ssize_t got = ::read(fd, block.data(), block.size());
    if (got <= 0) {
      return text;
    }
    text.append(block.data(), static_cast<std::size_t>(got));
  }
}

void write_everything(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written <= 0) {
      std::perror("write");
      std::exit(1);
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// `text` right-aligned to end at the column `end` of the line that starts
// at `line_start` in `out`.
void append_aligned(std::string& out, std::size_t line_start, std::size_t end,
                    std::string_view text) {
  const std::size_t length = out.size() - line_start;
  if (end > length + text.size()) {
    out.append(end - length - text.size(), ' ');
  }
  out.append(text);
}

template <typename... Format>
std::string_view formatted(std::array<char, 32>& text, Format... format) {
  const std::to_chars_result written =
      std::to_chars(text.data(), text.data() + text.size(), format...);
  return {text.data(), static_cast<std::size_t>(written.ptr - text.data())};
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const bool csv = !arguments.empty() && arguments[0] == "csv";
  const bool json = !arguments.empty() && arguments[0] == "json";
  std::vector<std::size_t> ends;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    ends.push_back(std::strtoul(std::string(arguments[i]).c_str(), nullptr, 10));
  }
  if (!csv && !json && ends.size() != 6) {
    (void)std::fprintf(stderr, "usage: oildrop_floor csv | json | table END END END END END END\n");
    return 2;
  }
  const std::string input = read_everything(0);
  std::string out;
  // About what each line's output takes, so that it is not grown.
  out.reserve(input.size() * (json ? 24 : 8));
  if (csv) {
    out += "voltage,time,electric_charge,number,electron\r\n";
  }
  std::array<char, 32> text{};
  const char* at = input.data();
  const char* const end = input.data() + input.size();
  for (std::size_t line = 1; at < end; ++line) {
    double voltage = 0.0;
    double time = 0.0;
    at = std::from_chars(at, end, voltage).ptr + 1;
    at = std::from_chars(at, end, time).ptr + 1;
    const oildrop::charge_result result = oildrop::compute_charge(voltage, time);
    if (json) {
      out += line == 1 ? "\n    {\"line\":" : ",\n    {\"line\":";
      out += formatted(text, line);
      out += ",\"voltage\":";
      out += formatted(text, voltage);
      out += ",\"time\":";
      out += formatted(text, time);
      out += R"(,"timings":1,"time_deviation":0.0,"electric_charge":)";
      out += formatted(text, result.electric_charge);
      out += ",\"number\":";
      out += formatted(text, result.number);
      out += ",\"electron\":";
      out += formatted(text, result.electron);
      out += result.number >= 1 ? R"(,"charge_relative_error":null,"counted":true})"
                                : R"(,"charge_relative_error":null,"counted":false})";
      continue;
    }
    if (csv) {
      out += formatted(text, voltage);
      out += ',';
      out += formatted(text, time);
      out += ',';
      out += formatted(text, result.electric_charge);
      out += ',';
      out += formatted(text, result.number);
      out += ',';
      out += formatted(text, result.electron);
      out += "\r\n";
      continue;
    }
    const std::size_t start = out.size();
    constexpr auto general = std::chars_format::general;
    append_aligned(out, start, ends[0], formatted(text, line));
    append_aligned(out, start, ends[1], formatted(text, voltage, general, 6));
    append_aligned(out, start, ends[2], formatted(text, time, general, 6));
    append_aligned(out, start, ends[3], formatted(text, result.electric_charge, general, 6));
    append_aligned(out, start, ends[4], formatted(text, result.number));
    append_aligned(out, start, ends[5], formatted(text, result.electron, general, 6));
    out += '\n';
  }
  write_everything(1, out);
  return 0;
}
