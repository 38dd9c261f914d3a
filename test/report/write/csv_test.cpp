// SPDX-License-Identifier: MIT
#include "csv.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "oildrop/charge.hpp"
#include "rows.hpp"
#include "test_support.hpp"

namespace {

using oildrop::charge_result;
using oildrop::report::measurement;
using oildrop::report::row;
using oildrop::test::bits;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Reads a whole field back. The infinities and NaN are matched as words first, and from_chars
// reads the rest without regard to the locale.
double read_double(const std::string& text) {
  double value = 0.0;
  if (text == "inf" || text == "-inf") {
    return text[0] == '-' ? -inf : inf;
  }
  if (text == "nan" || text == "-nan") {
    return text[0] == '-' ? -nan : nan;
  }
  // Checking the end as well rejects a field with anything after its number, such as "1.5x". The
  // check is not fatal, so a bad field is reported and the test goes on with the value left.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
  return value;
}

// Keeps empty parts, so n separators give n + 1 parts: "a\r\n" splits into "a" and "". The
// separator must not be empty, or start would never advance and the loop would not end.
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
  const std::vector<measurement> drops = {
      {1, 200, 20}, {2, 100, 25},  {3, 102, 17.2},   {4, 1000, 40},       {5, -200, 20},
      {6, 0, 20},   {7, 200, -20}, {8, 1.8e-07, 20}, {9, 1e-300, 1e-300}, {10, 0.1, 0.3}};
  const std::vector<row> rows = oildrop::report::compute_rows(drops);
  std::ostringstream output;
  oildrop::report::write_csv(output, rows);
  const std::vector<std::string> records = split(output.str(), "\r\n");
  // Fatal, since the loop below reads records[i + 1] for each drop.
  ASSERT_EQ(drops.size() + 2, records.size());  // the header, the rows, and after the last CR LF
  EXPECT_EQ("voltage,time,electric_charge,number,electron", records.front());
  EXPECT_EQ("", records.back());
  for (std::size_t i = 0; i < drops.size(); ++i) {
    const std::vector<std::string> fields = split(records[i + 1], ",");
    ASSERT_EQ(5U, fields.size()) << records[i + 1];
    // Computed anew from the input and not taken from rows, so the test covers compute_rows as
    // well as the writer.
    const charge_result expected = oildrop::compute_charge(drops[i].voltage, drops[i].time);
    EXPECT_EQ(bits(drops[i].voltage), bits(read_double(fields[0])));
    EXPECT_EQ(bits(drops[i].time), bits(read_double(fields[1])));
    // A NaN is checked only for being one, as its text cannot carry all of its bits.
    if (std::isnan(expected.electric_charge)) {
      EXPECT_TRUE(std::isnan(read_double(fields[2])));
    } else {
      EXPECT_EQ(bits(expected.electric_charge), bits(read_double(fields[2])));
    }
    // Compared as text, so the count must be a plain integer without a decimal point or padding.
    EXPECT_EQ(std::to_string(expected.number), fields[3]);
    if (std::isnan(expected.electron)) {
      EXPECT_TRUE(std::isnan(read_double(fields[4])));
    } else {
      EXPECT_EQ(bits(expected.electron), bits(read_double(fields[4])));
    }
  }
}

}  // namespace
