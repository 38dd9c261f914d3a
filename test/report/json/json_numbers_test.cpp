// SPDX-License-Identifier: MIT
// The JSON's rows are written without nlohmann/json's documents, a row at a
// time: each double must still be what its dump writes, and each row the
// object it would dump, byte for byte, for the values that no session of
// the process tests holds as well as for those it does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ios>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "analysis.hpp"
#include "counted.hpp"
#include "json.hpp"
#include "rows.hpp"
#include "test_support.hpp"

namespace {

using oildrop::report::append_json_number;
using oildrop::test::operator<<;
using json = nlohmann::ordered_json;

constexpr double infinity = std::numeric_limits<double>::infinity();

double from_bits(std::uint64_t pattern) {
  double value = 0.0;
  std::memcpy(&value, &pattern, sizeof value);
  return value;
}

std::string appended(double value) {
  std::string text = "<";  // what is appended to stays
  append_json_number(text, value);
  return text;
}

struct number_case {
  std::string name;
  double value;
  std::string expected;
};

class JsonNumbers : public testing::TestWithParam<number_case> {};

// As nlohmann/json dumps the double, and as the manual page shows its forms.
TEST_P(JsonNumbers, AreWhatTheDocumentDumps) {
  const number_case& number = GetParam();
  EXPECT_EQ("<" + number.expected, appended(number.value));
  EXPECT_EQ("<" + json(number.value).dump(), appended(number.value));
}

const std::vector<number_case> numbers = {
    {"Whole", 150.0, "150.0"},
    {"TypedTime", 10.35, "10.35"},
    {"Zero", 0.0, "0.0"},
    {"NegativeZero", -0.0, "-0.0"},
    {"Charge", 1.602176634e-19, "1.602176634e-19"},
    {"Large", 1e300, "1e+300"},
    {"SmallestSubnormal", std::numeric_limits<double>::denorm_min(), "5e-324"},
    {"Infinity", infinity, "null"},
    {"NegativeInfinity", -infinity, "null"},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), "null"},
};
INSTANTIATE_TEST_SUITE_P(Values, JsonNumbers, testing::ValuesIn(numbers),
                         oildrop::test::case_name<number_case>);

// Doubles from bit patterns over all 2^64 and from the decimals a lab
// types, against nlohmann/json's dump of each.
TEST(JsonNumbersSweep, AreWhatTheDocumentDumpsForAnyBits) {
  std::uint64_t state = 0x9e3779b97f4a7c15U;
  std::size_t differences = 0;
  for (int i = 0; i < 200000; ++i) {
    state ^= state << 13U;
    state ^= state >> 7U;
    state ^= state << 17U;
    const double value = i % 2 == 0 ? from_bits(state)
                                    : static_cast<double>(state % 1000000U) /
                                          std::pow(10.0, static_cast<double>(state >> 60U));
    if (appended(value) != "<" + json(value).dump()) {
      ADD_FAILURE() << std::hexfloat << value << ": " << appended(value) << " against "
                    << json(value).dump();
      if (++differences == 10) {
        return;
      }
    }
  }
}

// The whole numbers of a lab's voltages and times, every one up to
// 200,000, a sample of those below 10^9, and the largest below it and
// those at it and past it, against nlohmann/json's dump of each.
TEST(JsonNumbersSweep, AreWhatTheDocumentDumpsForWholeNumbers) {
  std::vector<double> values;
  for (int n = -1000; n <= 200000; ++n) {
    values.push_back(static_cast<double>(n));
  }
  std::uint64_t state = 0x9e3779b97f4a7c15U;
  for (int i = 0; i < 100000; ++i) {
    state ^= state << 13U;
    state ^= state >> 7U;
    state ^= state << 17U;
    values.push_back(static_cast<double>(state % 1000000000U));
  }
  for (const double near : {999999999.0, 1e9, 1e9 + 1.0, 4294967296.0, 1e15, 1e16, 1e17}) {
    values.push_back(near);
    values.push_back(-near);
  }
  std::size_t differences = 0;
  for (const double value : values) {
    if (appended(value) != "<" + json(value).dump()) {
      ADD_FAILURE() << value << ": " << appended(value) << " against " << json(value).dump();
      if (++differences == 10) {
        return;
      }
    }
  }
}

// The row as the document of it dumps: its members in the manual page's
// order.
std::string dumped_row(const oildrop::report::row& each, const oildrop::report::analysis& session) {
  json object;
  object["line"] = each.drop.line;
  object["voltage"] = each.drop.voltage;
  object["time"] = each.drop.time;
  object["timings"] = each.drop.timings;
  object["time_deviation"] = each.drop.time_deviation;
  object["electric_charge"] = each.result.electric_charge;
  object["number"] = each.result.number;
  object["electron"] = each.result.electron;
  const std::optional<double> relative =
      relative_charge_error(each.drop, session.constants.correction_coefficient);
  object["charge_relative_error"] = relative ? json(*relative) : json(nullptr);
  object["counted"] = is_counted(each, session.excluded);
  return object.dump();
}

// Rows of every kind: counted, left out by --exclude, with no count, timed
// again, with charges that are not finite, with the largest line, and a
// count below zero; the rows' member of the report holds each as its
// document dumps it, one to a line.
TEST(JsonRows, AreTheDocumentsOfTheRows) {
  const std::vector<oildrop::report::row> rows = {
      {{1, 150.0, 10.5, 1, 0.0}, {4.8e-19, 3, 1.6e-19}},
      {{2, 160.0, 12.25, 3, 0.15}, {3.2e-19, 2, 1.6e-19}},
      {{3, 0.0, 10.0, 1, 0.0}, {infinity, 0, std::numeric_limits<double>::quiet_NaN()}},
      {{4, -170.0, 11.0, 1, 0.0}, {-4.8e-19, -3, 1.6e-19}},
      {{std::numeric_limits<std::size_t>::max(), 1e300, 5e-324, 2, 0.0}, {0.0, 0, -0.0}},
  };
  oildrop::report::analysis session;
  session.excluded = {{2, 2}};
  std::ostringstream output;
  oildrop::report::write_json(output, rows, session, "oildrop-report", "1");
  std::string expected = ",\n  \"rows\": [";
  const char* between = "\n    ";
  for (const oildrop::report::row& each : rows) {
    expected += between + dumped_row(each, session);
    between = ",\n    ";
  }
  expected += "\n  ]";
  EXPECT_NE(std::string::npos, output.str().find(expected)) << output.str();
}

}  // namespace
