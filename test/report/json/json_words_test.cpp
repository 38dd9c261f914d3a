// SPDX-License-Identifier: MIT
// The JSON where the process tests cannot reach it: the words that --json
// gives for the report's choices, an interface, each held to its name here,
// also for the reasons that no session of the process tests reaches; and
// the values that no session gives.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis.hpp"
#include "json.hpp"
#include "quantum.hpp"
#include "summary.hpp"
#include "test_support.hpp"

namespace {

using oildrop::report::doubt_cause;
using oildrop::report::doubtful_row;
using oildrop::report::left_out_reason;
using oildrop::report::own_cause;
using oildrop::report::own_difference;
using oildrop::report::quantum_reason;
using oildrop::report::quantum_status;
using oildrop::report::word_of;
using oildrop::test::operator<<;

// Holds the strings that word_of gives for enumerators, and parts of the text that write_json
// writes, to exact expected text. The table below pairs each result of word_of with a literal, and
// one parameterized test compares the two. The other tests skip the analysis step: they fill an
// analysis by hand, pass it to write_json with an empty list of rows, and search the text of a
// string stream for fragments. Such a search is by bytes, so a change of spacing, member order or
// number format in the writer fails here even if the JSON still means the same.
struct word_case {
  std::string name;
  // A view owns no characters, so what word_of returns must stay valid until the tests run, well
  // after the table is filled.
  std::string_view word;  // what word_of gives
  std::string_view expected;
};

class JsonWords : public testing::TestWithParam<word_case> {};

// Comparing two string views compares length and characters, not addresses, so equal words in
// different storage pass.
TEST_P(JsonWords, AreTheManualPages) { EXPECT_EQ(GetParam().expected, GetParam().word); }

// The word_of calls run while this table is initialized, and the test body only compares what they
// gave. Each cast near the end takes the number of rows listed for its enumeration, such as 5
// after the five rows of left_out_reason, which is one past the last enumerator if they count from
// 0. A new enumerator thus needs a row of its own and a higher number in the cast.
const std::vector<word_case> words = {
    {"NotFinite", word_of(left_out_reason::not_finite), "not_finite"},
    {"Negative", word_of(left_out_reason::negative), "negative"},
    {"CountOfZero", word_of(left_out_reason::count_of_zero), "count_of_zero"},
    {"CountTooLarge", word_of(left_out_reason::count_too_large), "count_too_large"},
    {"Excluded", word_of(left_out_reason::excluded), "excluded"},
    {"UndecidableCount", word_of(doubtful_row::kind::undecidable_count), "undecidable_count"},
    {"Outlier", word_of(doubtful_row::kind::outlier), "outlier"},
    {"BetweenCounts", word_of(doubtful_row::kind::between_counts), "between_counts"},
    {"NoCause", word_of(doubt_cause::none), "none"},
    {"VoltageInKilovolts", word_of(doubt_cause::voltage_in_kilovolts), "voltage_in_kilovolts"},
    {"TimeInMilliseconds", word_of(doubt_cause::time_in_milliseconds), "time_in_milliseconds"},
    {"ApparatusConstants", word_of(doubt_cause::apparatus_constants), "apparatus_constants"},
    {"HeavyDrops", word_of(doubt_cause::counts_too_large), "counts_too_large"},
    {"Unclear", word_of(doubt_cause::unclear), "unclear"},
    {"OwnCount", word_of(own_difference::quantity::count), "count"},
    {"OwnCharge", word_of(own_difference::quantity::charge), "charge"},
    {"OwnPerCount", word_of(own_difference::quantity::per_count), "per_count"},
    {"AnotherChargeConstant", word_of(own_cause::charge_constant), "charge_constant"},
    {"MissingExponent", word_of(own_cause::missing_exponent), "missing_exponent"},
    {"FormulaSlip", word_of(own_cause::formula), "formula"},
    {"Determined", word_of(quantum_status::determined), "determined"},
    {"Tentative", word_of(quantum_status::tentative), "tentative"},
    {"CannotDecide", word_of(quantum_status::cannot_decide), "cannot_decide"},
    {"TooFewDrops", word_of(quantum_reason::too_few_drops), "too_few_drops"},
    {"ChargeNotPositive", word_of(quantum_reason::charge_not_positive), "charge_not_positive"},
    {"NoPeak", word_of(quantum_reason::no_peak), "no_peak"},
    {"PeakTooWide", word_of(quantum_reason::peak_too_wide), "peak_too_wide"},
    {"EvidenceTooWeak", word_of(quantum_reason::evidence_too_weak), "evidence_too_weak"},
    {"CountsTooLarge", word_of(quantum_reason::counts_too_large), "counts_too_large"},
    {"OneCountOnly", word_of(quantum_reason::one_count_only), "one_count_only"},
    {"ProbabilityTooLow", word_of(quantum_reason::probability_too_low), "probability_too_low"},
    // Only an analysis made elsewhere than analyze can hold these.
    {"ReasonOutsideItsEnum", word_of(static_cast<left_out_reason>(5)), "unknown"},
    {"KindOutsideItsEnum", word_of(static_cast<doubtful_row::kind>(3)), "unknown"},
    {"CauseOutsideItsEnum", word_of(static_cast<doubt_cause>(6)), "unknown"},
    {"QuantityOutsideItsEnum", word_of(static_cast<own_difference::quantity>(3)), "unknown"},
    {"OwnCauseOutsideItsEnum", word_of(static_cast<own_cause>(3)), "unknown"},
    {"StatusOutsideItsEnum", word_of(static_cast<quantum_status>(3)), "unknown"},
    {"QuantumReasonOutsideItsEnum", word_of(static_cast<quantum_reason>(8)), "unknown"},
};

// GoogleTest needs a distinct name for each case of an instantiation. Two enumerations have a
// counts_too_large, and their rows are told apart as HeavyDrops and CountsTooLarge.
INSTANTIATE_TEST_SUITE_P(Enumerators, JsonWords, testing::ValuesIn(words),
                         oildrop::test::case_name<word_case>);

// No session that the program reads has a statistic or an error that is
// not finite, but an analysis made elsewhere can: its number is null, and
// so is the result line that round_to_uncertainty cannot give.
TEST(JsonReport, HasNoResultLineWhereTheErrorIsNotFinite) {
  oildrop::report::analysis session;
  session.statistics.read = 2;
  session.statistics.counted = 2;
  session.statistics.mean_electron = 1.6e-19;
  // Only this error is infinite; the mean beside it and both numbers of the fit are finite, so a
  // null elsewhere would not come from them.
  session.statistics.standard_error_of_mean = std::numeric_limits<double>::infinity();
  session.statistics.fitted_charge = 1.6e-19;
  session.statistics.fitted_charge_error = 1e-21;
  std::ostringstream output;
  oildrop::report::write_json(output, {}, session, "oildrop-report", "1");
  const std::string written = output.str();
  // The comma in the pattern shows that null is the whole value of the member.
  EXPECT_NE(std::string::npos, written.find(R"("standard_error_of_mean":null,)")) << written;
  EXPECT_NE(std::string::npos, written.find(R"("mean_result":null,)")) << written;
  // The fit keeps its result line although the mean has lost its own. In units of 10^-19 the
  // charge 1.6e-19 is 1.6 and the error 1e-21 is 0.01; the error is written with two significant
  // digits as 0.010, and the value to the same three decimals as 1.600.
  EXPECT_NE(std::string::npos,
            written.find(R"("fit_result":{"value":"1.600","uncertainty":"0.010",)"
                         R"("unit_exponent":-19})"))
      << written;
}

// The student's own results that differ, each with its cause, and a
// result withheld: the JSON's members for them, with null for a charge
// constant that is not the cause and for a recommendation withheld.
TEST(JsonReport, NamesTheOwnResultsThatDifferAndTheResultWithheld) {
  oildrop::report::analysis session;
  session.statistics.read = 3;
  session.statistics.counted = 3;
  session.guard = {true, 2, 3, doubt_cause::voltage_in_kilovolts, 4000.5};
  session.own_differences = {
      {4, own_difference::quantity::charge, 5.5e-19, 5e-19, own_cause::charge_constant, 7.3e-15},
      {4, own_difference::quantity::count, 4.0, 3.0, own_cause::formula, 6.636e-15}};
  std::ostringstream output;
  oildrop::report::write_json(output, {}, session, "oildrop-report", "1");
  const std::string written = output.str();
  // With the guard withholding, recommended is null even though three drops are counted. The two
  // closing braces pin result_guard as the last member of the object around it.
  EXPECT_NE(std::string::npos,
            written.find(R"("recommended":null,"result_guard":{"withheld":true,)"
                         R"("doubtful_drops":2,"counted":3,"cause":"voltage_in_kilovolts",)"
                         R"("median_quotient":4000.5}})"))
      << written;
  // The key is followed by a space, but the entries are compact. A count is held as a double here,
  // so it appears as 4.0 and not 4.
  EXPECT_NE(std::string::npos,
            written.find("\"own_results\": ["
                         R"({"line":4,"quantity":"charge","own":5.5e-19,"computed":5e-19,)"
                         R"("cause":"charge_constant","charge_constant":7.3e-15},)"
                         R"({"line":4,"quantity":"count","own":4.0,"computed":3.0,)"
                         R"("cause":"formula","charge_constant":null}])"))
      << written;
  // Only the guard is reset, to its defaults; the statistics stay, and the recommendation returns
  // as the mean. The fresh stream below keeps the first report out of this search.
  session.guard = {};
  std::ostringstream given;
  oildrop::report::write_json(given, {}, session, "oildrop-report", "1");
  EXPECT_NE(std::string::npos,
            given.str().find(R"("recommended":"mean","result_guard":{"withheld":false,)"
                             R"("doubtful_drops":0,"counted":0,"cause":"none",)"
                             R"("median_quotient":null}})"))
      << given.str();
}

// The warnings and the differences of the student's own results, enough
// of each to be written in several blocks, each entry as nlohmann/json
// dumps the object of its members.
TEST(JsonReport, WritesEachWarningAndOwnResultAsItsObjectDumps) {
  oildrop::report::analysis session;
  nlohmann::ordered_json warnings = nlohmann::ordered_json::array();
  nlohmann::ordered_json own = nlohmann::ordered_json::array();
  const doubtful_row::kind kinds[] = {doubtful_row::kind::undecidable_count,
                                      doubtful_row::kind::outlier,
                                      doubtful_row::kind::between_counts};
  // The remainders by 2, 3 and 5 repeat together every 30 entries, so each kind of warning occurs
  // both with and without from_timings.
  for (std::size_t i = 0; i < 3000; ++i) {
    // The added third gives measures with long decimal forms, such as 0.3333333333333333 for the
    // first entry, so the digits are tested as well as the layout.
    const doubtful_row doubt{i + 1, kinds[i % 3], 0.1 * static_cast<double>(i) + 1.0 / 3.0,
                             i % 2 == 0};
    session.doubtful.push_back(doubt);
    // An ordered_json keeps its members in the order of assignment, so the order of these lines is
    // the order demanded of the writer.
    nlohmann::ordered_json entry;
    entry["line"] = doubt.line;
    entry["kind"] = word_of(doubt.why);
    entry["measure"] = doubt.measure;
    entry["from_timings"] = doubt.from_timings;
    warnings.push_back(entry);
    const bool constant = i % 2 == 1;
    // At i = 0 the own value is 0.0, a count, set against 3.0; at i = 1 it is the charge 4.8e-19
    // with the constant 7.301e-15.
    const own_difference difference{
        i + 2,
        i % 3 == 0 ? own_difference::quantity::count : own_difference::quantity::charge,
        4.8e-19 * static_cast<double>(i),
        i % 5 == 0 ? 3.0 : 1.6e-19 / 3.0,
        constant ? own_cause::charge_constant : own_cause::missing_exponent,
        7.3e-15 + static_cast<double>(i) * 1e-18};
    session.own_differences.push_back(difference);
    nlohmann::ordered_json own_entry;
    own_entry["line"] = difference.line;
    own_entry["quantity"] = word_of(difference.what);
    own_entry["own"] = difference.own;
    own_entry["computed"] = difference.computed;
    own_entry["cause"] = word_of(difference.cause);
    // Each difference holds a constant, but only the odd entries, whose cause is charge_constant,
    // may show it; the others must give null.
    own_entry["charge_constant"] =
        constant ? nlohmann::ordered_json(difference.charge_constant) : nullptr;
    own.push_back(own_entry);
  }
  std::ostringstream output;
  oildrop::report::write_json(output, {}, session, "oildrop-report", "1");
  const std::string written = output.str();
  const std::string expected_warnings = "\"warnings\": " + warnings.dump() + ",\n";
  const std::string expected_own = "\"own_results\": " + own.dump() + ",\n";
  // Guards the test itself: the warnings must exceed 2^17 = 131072 bytes, about 44 for each of the
  // 3000 entries, or they might no longer span several blocks.
  EXPECT_LT(std::size_t{1} << 17U, expected_warnings.size());
  // A failure shows the first 300 characters only, as the whole text is too long to read.
  EXPECT_NE(std::string::npos, written.find(expected_warnings)) << expected_warnings.substr(0, 300);
  EXPECT_NE(std::string::npos, written.find(expected_own)) << expected_own.substr(0, 300);
}

// A peak too wide for the second pass has no noise, no guards and no
// doubted drops: they are null, the doubted list empty.
TEST(JsonQuantum, GivesNullWhereThePeakHasNoSecondPass) {
  oildrop::report::analysis session;
  session.quantum.status = quantum_status::cannot_decide;
  session.quantum.reasons = {quantum_reason::peak_too_wide};
  // The peak must be assigned before the next two lines reach into it through the arrow. What they
  // do not set keeps its default.
  session.quantum.peak = oildrop::report::quantum_peak{};
  session.quantum.peak->estimate = 1.6e-19;
  session.quantum.peak->estimate_error = 1e-21;
  std::ostringstream output;
  oildrop::report::write_json(output, {}, session, "oildrop-report", "1");
  const std::string text = output.str();
  for (const char* member :
       {"\"noise\":null", "\"median_count\":null", "\"guard\":null", "\"modal_count\":null",
        "\"second\":null", "\"doubted\":[]", "\"result\":null", "\"deviation_percent\":null",
        "\"charge_constant_to_agree\":null", "\"evidence\":null"}) {
    // The opening quote in each pattern matters: "result":null cannot be met by
    // "mean_result":null, where an underscore stands before the word.
    EXPECT_NE(std::string::npos, text.find(member)) << member << "\n" << text;
  }
}

}  // namespace
