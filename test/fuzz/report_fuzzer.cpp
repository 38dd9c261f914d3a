// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to oildrop-report's reader and checks what must hold
// for any input: either a fault with no measurement, or measurements on
// lines of the input that rise (the drops of a table across on columns that
// rise, within its longest line), finite, each of at least one timing with a
// finite spread; in an input of plain numbers and separators alone, a drop
// timed once has the two fields of its line, read again by strtod, as its
// values; their rows agree with compute_charge to the bit; and the summary
// and all three writers run on them.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "analysis.hpp"
#include "bits.hpp"
#include "csv.hpp"
#include "figure.hpp"
#include "measurements.hpp"
#include "oildrop/charge.hpp"
#include "summary.hpp"
#include "text.hpp"

namespace {

[[noreturn]] void fail(const char* what) {
  (void)std::fprintf(stderr, "%s\n", what);
  std::abort();
}

using oildrop::test::same_bits;

// The input's lines, counted from 1, as the reader counts them: each ends
// at LF, CR LF or a CR alone.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines(1);
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
      continue;  // CR LF is one line break
    }
    if (c == '\n' || c == '\r') {
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

// The line's two fields as strtod reads them, separators turned into
// blanks, a byte order mark dropped; where semicolons or tabs separate
// them, a comma is a decimal point.
bool fields_are(std::string line, double voltage, double time) {
  if (line.rfind("\xef\xbb\xbf", 0) == 0) {
    line.erase(0, 3);
  }
  // Separators at the end separate nothing, as the reader takes them.
  const std::size_t kept = line.find_last_not_of(" \t,;\r");
  line.erase(kept == std::string::npos ? 0 : kept + 1);
  bool commas_between_digits = true;
  for (std::size_t at = 0; at < line.size(); ++at) {
    commas_between_digits =
        commas_between_digits && (line[at] != ',' || (at > 0 && std::isdigit(line[at - 1]) != 0 &&
                                                      std::isdigit(line[at + 1]) != 0));
  }
  if (line.find(';') != std::string::npos ||
      (line.find('\t') != std::string::npos && commas_between_digits)) {
    std::replace(line.begin(), line.end(), ',', '.');
  }
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == ',' || c == ';' || c == '\r'; }, ' ');
  std::istringstream words(line);
  std::string first;
  std::string second;
  std::string third;
  words >> first >> second;
  if (words >> third) {
    return false;
  }
  char* end = nullptr;
  const double read_voltage = std::strtod(first.c_str(), &end);
  if (*end != '\0') {
    return false;
  }
  const double read_time = std::strtod(second.c_str(), &end);
  return *end == '\0' && same_bits(read_voltage, voltage) && same_bits(read_time, time);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream input(text);
  const oildrop::report::read_result session = oildrop::report::read_measurements(input);
  if (session.error.empty() == session.measurements.empty()) {
    fail("a fault with measurements, or neither");
  }
  if (!session.error.empty()) {
    return 0;
  }
  const std::vector<std::string> lines = lines_of(text);
  // No header, unit, quote, full-width form or UTF-16 can be in such input.
  const bool plain = text.find_first_not_of("0123456789+-.eE ,;\t\r\n") == std::string::npos;
  std::size_t longest = 0;
  for (const std::string& line : lines) {
    longest = std::max(longest, line.size());
  }
  // Column N of a line follows N - 1 separators, a byte each at least.
  const std::size_t last = session.by_column ? longest : lines.size();
  std::size_t previous = 0;
  for (const oildrop::report::measurement& drop : session.measurements) {
    if (drop.line <= previous || drop.line > last) {
      fail("measurement on a line or column out of order or beyond the input");
    }
    previous = drop.line;
    if (drop.timings == 0 || !std::isfinite(drop.voltage) || !std::isfinite(drop.time) ||
        !std::isfinite(drop.time_deviation) || drop.time_deviation < 0.0 ||
        (drop.timings == 1 && !same_bits(0.0, drop.time_deviation))) {
      fail("a measurement that is not finite, or a spread that is not one");
    }
    if (plain && !session.by_column && drop.timings == 1 &&
        !fields_are(lines[drop.line - 1], drop.voltage, drop.time)) {
      fail("the line's fields do not read as the measurement's values");
    }
  }
  const std::vector<oildrop::report::row> rows =
      oildrop::report::compute_rows(session.measurements);
  for (const oildrop::report::row& each : rows) {
    const oildrop::charge_result expected =
        oildrop::compute_charge(each.drop.voltage, each.drop.time);
    if (!same_bits(expected.electric_charge, each.result.electric_charge) ||
        expected.number != each.result.number ||
        !same_bits(expected.electron, each.result.electron)) {
      fail("a row that disagrees with compute_charge");
    }
  }
  const oildrop::report::summary statistics = oildrop::report::summarize(rows);
  if (statistics.read != rows.size() ||
      statistics.counted + statistics.left_out.size() != rows.size()) {
    fail("the summary miscounts the rows");
  }
  std::ostringstream output;
  const oildrop::report::analysis found = oildrop::report::analyze(rows);
  oildrop::report::write_text_report(output, rows, found);
  oildrop::report::write_csv(output, rows);
  oildrop::report::write_svg(output, rows, found);
  return 0;
}
