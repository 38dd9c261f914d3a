// SPDX-License-Identifier: MIT
// The JSON of a session of charges (--charges), read back: its keys in the
// manual page's order, every row with its line, its charge in the unit of
// the input and the count that the estimate gives it, the unit, and the
// estimate with its drops off the comb and its result line in the power of
// ten that the text report writes it in; in C and in 10^-19 C alike.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "charges.hpp"
#include "json.hpp"
#include "quantum.hpp"
#include "test_support.hpp"

namespace {

using json = nlohmann::ordered_json;
using oildrop::report::charge_session;
using oildrop::report::estimate_quantum;
using oildrop::report::quantum_estimate;
using oildrop::test::operator<<;

const std::vector<std::string> top_keys = {"program", "version", "unit", "rows", "quantum"};
const std::vector<std::string> row_keys = {"line", "charge", "number", "electron"};
const std::vector<std::string> quantum_keys = {"status",      "reasons",   "drops", "binned",
                                               "grid_points", "score_max", "peak"};
const std::vector<std::string> peak_keys = {
    "electron", "electron_error", "probability", "evidence",    "noise",
    "width",    "median_count",   "guard",       "modal_count", "second",
    "counts",   "lines",          "doubted",     "rivals",      "result"};

std::vector<std::string> keys_of(const json& object) {
  std::vector<std::string> keys;
  for (const auto& member : object.items()) {
    keys.push_back(member.key());
  }
  return keys;
}

// A session whose charges are on lines 2, 3, ... (below a header).
charge_session session_of(const std::vector<double>& charges, const std::string& unit) {
  charge_session session;
  for (std::size_t i = 0; i < charges.size(); ++i) {
    session.charges.push_back({i + 2, charges[i]});
  }
  session.unit = unit;
  return session;
}

std::vector<double> charges_of(const charge_session& session) {
  std::vector<double> charges;
  for (const auto& each : session.charges) {
    charges.push_back(each.charge);
  }
  return charges;
}

json document_of(const charge_session& session, const quantum_estimate& estimate) {
  std::ostringstream output;
  oildrop::report::write_charges_json(output, session, estimate, "oildrop-report", "1.2.3");
  return json::parse(output.str());
}

// A student's session: counts 1 to 5, each charge off by 0.4 % at most,
// in 10^-19 C, times `scale`.
const std::vector<std::int32_t> student_counts = {1, 2, 3, 2, 4, 3, 5, 2, 3, 1};
std::vector<double> student(double scale) {
  std::vector<double> charges;
  for (std::size_t i = 0; i < student_counts.size(); ++i) {
    const double off = 0.004 * (static_cast<double>(i % 3) - 1.0);
    charges.push_back(1.6 * student_counts[i] * (1.0 + off) * scale);
  }
  return charges;
}

// Ten drops about 1.6 and one stray at 2.5 of them (the last): the
// method's session V6, tentative for its rivals, the stray off the comb.
const std::vector<double> with_stray = {1.623185, 3.227657, 4.947917, 3.253557, 6.418959, 4.722474,
                                        7.898087, 3.181433, 4.866061, 1.612135, 4.005000};

struct charges_json_case {
  std::string name;
  std::vector<double> charges;
  std::string unit;
  std::string status;
  std::vector<std::string> reasons;
  std::vector<std::int32_t> counts;   // empty: no peak
  std::vector<std::size_t> off_comb;  // lines
  int result_exponent;                // of the result line; 0 where there is none
};

class ChargesJson : public testing::TestWithParam<charges_json_case> {};

TEST_P(ChargesJson, HoldsEveryChargeItsCountAndTheEstimate) {
  const charges_json_case& each = GetParam();
  const charge_session session = session_of(each.charges, each.unit);
  const json document = document_of(session, estimate_quantum(each.charges));
  EXPECT_EQ(top_keys, keys_of(document));
  EXPECT_EQ("oildrop-report", document["program"]);
  EXPECT_EQ("1.2.3", document["version"]);
  EXPECT_EQ(each.unit.empty() ? json(nullptr) : json(each.unit), document["unit"]);
  const json& rows = document["rows"];
  ASSERT_EQ(each.charges.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(row_keys, keys_of(rows[i]));
    EXPECT_EQ(i + 2, rows[i]["line"].get<std::size_t>());
    EXPECT_EQ(each.charges[i], rows[i]["charge"].get<double>());
    if (each.counts.empty()) {
      EXPECT_TRUE(rows[i]["number"].is_null());
      EXPECT_TRUE(rows[i]["electron"].is_null());
    } else {
      EXPECT_EQ(each.counts[i], rows[i]["number"].get<std::int32_t>()) << i;
      EXPECT_EQ(each.charges[i] / each.counts[i], rows[i]["electron"].get<double>()) << i;
    }
  }
  const json& quantum = document["quantum"];
  EXPECT_EQ(quantum_keys, keys_of(quantum));
  EXPECT_EQ(each.status, quantum["status"]);
  EXPECT_EQ(each.reasons, quantum["reasons"].get<std::vector<std::string>>());
  EXPECT_EQ(each.charges.size(), quantum["drops"].get<std::size_t>());
  const json& peak = quantum["peak"];
  if (each.counts.empty()) {
    EXPECT_TRUE(peak.is_null());
    return;
  }
  EXPECT_EQ(peak_keys, keys_of(peak));
  EXPECT_EQ(each.counts, peak["counts"].get<std::vector<std::int32_t>>());
  std::vector<std::size_t> lines;
  for (std::size_t i = 0; i < each.charges.size(); ++i) {
    lines.push_back(i + 2);
  }
  EXPECT_EQ(lines, peak["lines"].get<std::vector<std::size_t>>());
  std::vector<std::size_t> off_comb;
  for (const json& drop : peak["doubted"]) {
    EXPECT_EQ((std::vector<std::string>{"line", "charge", "off", "off_comb"}), keys_of(drop));
    off_comb.push_back(drop["line"].get<std::size_t>());
    EXPECT_EQ(each.charges[off_comb.back() - 2], drop["charge"].get<double>());
    EXPECT_GT(drop["off"].get<double>(), 0.5);
    EXPECT_EQ(true, drop["off_comb"]);
  }
  EXPECT_EQ(each.off_comb, off_comb);
  if (each.status == "cannot_decide") {
    EXPECT_TRUE(peak["result"].is_null());
  } else {
    EXPECT_EQ(each.result_exponent, peak["result"]["unit_exponent"].get<int>());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, ChargesJson,
    testing::ValuesIn(std::vector<charges_json_case>{
        {"StudentInCoulombs", student(1e-19), "C", "determined", {}, student_counts, {}, -19},
        {"StudentIn1e19Coulombs",
         student(1.0),
         "10^-19 C",
         "determined",
         {},
         student_counts,
         {},
         0},
        {"StudentInThousandsOfTheInputsUnit",
         student(1e3),
         "",
         "determined",
         {},
         student_counts,
         {},
         3},
        {"StrayDropWithoutUnit",
         with_stray,
         "",
         "tentative",
         {"probability_too_low"},
         {1, 2, 3, 2, 4, 3, 5, 2, 3, 1, 2},
         {12},
         0},
        {"OneChargeInEsu", {4.8e-10}, "esu", "cannot_decide", {"too_few_drops"}, {}, {}, 0}}),
    oildrop::test::case_name<charges_json_case>);

// The same charges in C and in 10^-19 C: one status, one set of counts, and
// one quantum to rounding, one result line but for its power of ten.
TEST(ChargesJson, GivesOneResultInEveryUnit) {
  const charge_session coulombs = session_of(student(1e-19), "C");
  const charge_session tenths = session_of(student(1.0), "10^-19 C");
  const json in_coulombs = document_of(coulombs, estimate_quantum(charges_of(coulombs)));
  const json in_tenths = document_of(tenths, estimate_quantum(charges_of(tenths)));
  const json& one = in_coulombs["quantum"]["peak"];
  const json& other = in_tenths["quantum"]["peak"];
  EXPECT_EQ(in_coulombs["quantum"]["status"], in_tenths["quantum"]["status"]);
  EXPECT_EQ(one["counts"], other["counts"]);
  EXPECT_EQ(one["result"]["value"], other["result"]["value"]);
  EXPECT_EQ(one["result"]["uncertainty"], other["result"]["uncertainty"]);
  EXPECT_NEAR(1.6, std::stod(other["result"]["value"].get<std::string>()), 0.01);
  EXPECT_NEAR(1e-19, one["electron"].get<double>() / other["electron"].get<double>(), 1e-28);
}

// A peak too wide for the second pass: its guards null, no drop off the
// comb, no result line.
TEST(ChargesJson, GivesAPeakWithoutItsSecondPass) {
  const charge_session session = session_of({1.6, 2.9, 4.1}, "esu");
  quantum_estimate estimate;
  estimate.drops = 3;
  estimate.reasons = {oildrop::report::quantum_reason::peak_too_wide};
  estimate.peak = oildrop::report::quantum_peak{1.4, 0.3, 0.6, 0.3, {1, 2, 3}, {}, {}, {}};
  const json document = document_of(session, estimate);
  const json& peak = document["quantum"]["peak"];
  EXPECT_EQ(peak_keys, keys_of(peak));
  for (const char* key : {"noise", "median_count", "guard", "modal_count", "second", "result"}) {
    EXPECT_TRUE(peak[key].is_null()) << key;
  }
  EXPECT_EQ(json::array(), peak["doubted"]);
  EXPECT_EQ(json::array(), peak["rivals"]);
  EXPECT_EQ((std::vector<std::int32_t>{1, 2, 3}), peak["counts"].get<std::vector<std::int32_t>>());
  EXPECT_EQ(2.9 / 2, document["rows"][1]["electron"].get<double>());
  EXPECT_EQ("esu", document["unit"]);
}

// A session too long to be gathered in one write: every row and line, in
// order, with its count where the estimate has a peak (one count alone)
// and without one where it has none.
struct long_session_case {
  std::string name;
  std::size_t drops;
  bool with_peak;
};

class LongChargesJson : public testing::TestWithParam<long_session_case> {};

TEST_P(LongChargesJson, WritesEveryRowAndLine) {
  const long_session_case& each = GetParam();
  const charge_session session = session_of(std::vector<double>(each.drops, 1.6), "");
  quantum_estimate estimate;
  estimate.drops = each.drops;
  estimate.reasons = {oildrop::report::quantum_reason::one_count_only};
  if (each.with_peak) {
    estimate.peak = oildrop::report::quantum_peak{1.6, 0.01, 0.99, 0.01, {}, {}, {}, {}};
    estimate.peak->counts.assign(each.drops, 1);
  }
  const json document = document_of(session, estimate);
  const json& rows = document["rows"];
  ASSERT_EQ(each.drops, rows.size());
  for (std::size_t i = 0; i < each.drops; ++i) {
    EXPECT_EQ(i + 2, rows[i]["line"].get<std::size_t>());
    if (each.with_peak) {
      EXPECT_EQ(1, rows[i]["number"].get<int>());
    } else {
      EXPECT_TRUE(rows[i]["number"].is_null());
    }
  }
  EXPECT_EQ("one_count_only", document["quantum"]["reasons"][0]);
  const json& peak = document["quantum"]["peak"];
  if (!each.with_peak) {
    EXPECT_TRUE(peak.is_null());
    return;
  }
  const std::vector<std::size_t> lines = peak["lines"];
  ASSERT_EQ(each.drops, lines.size());
  for (std::size_t i = 0; i < each.drops; ++i) {
    EXPECT_EQ(i + 2, lines[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(Sessions, LongChargesJson,
                         testing::ValuesIn(std::vector<long_session_case>{
                             {"WithAPeak", 15000, true},
                             {"WithoutAPeak", 3000, false},
                         }),
                         oildrop::test::case_name<long_session_case>);

}  // namespace
