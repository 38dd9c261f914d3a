// SPDX-License-Identifier: MIT
#include "charges_report.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "charges.hpp"
#include "quantum.hpp"
#include "report_texts.hpp"
#include "test_support.hpp"

namespace {

using oildrop::report::charge_session;
using oildrop::report::quantum_estimate;
using oildrop::report::quantum_peak;
using oildrop::report::quantum_reason;
using oildrop::report::quantum_status;

charge_session session_of(const std::vector<double>& charges, const std::string& unit) {
  charge_session session;
  for (std::size_t i = 0; i < charges.size(); ++i) {
    session.charges.push_back({i + 2, charges[i]});
  }
  session.unit = unit;
  return session;
}

quantum_estimate estimate_of(quantum_status status, std::vector<quantum_reason> reasons,
                             double quantum, double error, std::vector<std::int32_t> counts,
                             std::vector<std::size_t> flagged = {}) {
  quantum_estimate estimate;
  estimate.status = status;
  estimate.reasons = std::move(reasons);
  estimate.drops = counts.size();
  quantum_peak peak{quantum, error, 0.995, 0.01, std::move(counts), std::move(flagged), {}, {}};
  peak.rivals = {{quantum / 2.0, 0.003}, {quantum / 3.0, 0.002}};
  estimate.peak = peak;
  return estimate;
}

struct text_case {
  std::string name;
  charge_session session;
  quantum_estimate estimate;
  std::vector<std::string> parts;  // what the text holds, in this order
};

class WriteChargesText : public testing::TestWithParam<text_case> {};

TEST_P(WriteChargesText, WritesTheTableAndTheEstimate) {
  const text_case& each = GetParam();
  std::ostringstream output;
  oildrop::report::write_charges_text(output, each.session, each.estimate);
  const std::string text = output.str();
  std::size_t from = 0;
  for (const std::string& part : each.parts) {
    const std::size_t at = text.find(part, from);
    ASSERT_NE(std::string::npos, at) << part << "\nin\n" << text;
    from = at + part.size();
  }
}

const std::vector<text_case> texts = {
    {"NoPeak",
     session_of({1.6}, ""),
     [] {
       quantum_estimate estimate;
       estimate.drops = 1;
       estimate.reasons = {quantum_reason::too_few_drops};
       return estimate;
     }(),
     {"line       charge  number     electron", "   2          1.6       -            -",
      " in the unit of the input", "status: ", "(N = 1; ", ": 6)"}},
    {"NoCharges",
     session_of({}, ""),
     [] {
       quantum_estimate estimate;
       estimate.reasons = {quantum_reason::too_few_drops};
       return estimate;
     }(),
     {"line       charge  number     electron\n\n", "(N = 0; "}},
    {"RivalsWithoutAPeak",
     session_of({1.6, 3.2}, ""),
     [] {
       quantum_estimate estimate;
       estimate.drops = 2;
       estimate.reasons = {quantum_reason::probability_too_low};
       return estimate;
     }(),
     {"   3          3.2       -            -", "reason: ", "P):\n"}},
    {"DeterminedInPowersOfTen",
     session_of({1.6, 3.2, 4.8}, "10^-19 C"),
     estimate_of(quantum_status::determined, {}, 1.6, 0.004, {1, 2, 3}),
     {"   3          3.2       2          1.6", "unit of the charges: 10^-19 C",
      "e = (1.600" + std::string(oildrop::texts::plus_minus) + "0.004)" +
          oildrop::texts::times_ten_to + "-19 C\n",
      "the share of the evidence on this quantum: 0.995",
      "drops on the comb of the quantum found: 3 / 3"}},
    {"TentativeInTheUnitOfTheInputAtPowerZero",
     session_of({1.6, 3.2}, ""),
     estimate_of(quantum_status::tentative, {quantum_reason::probability_too_low}, 1.6, 0.04,
                 {1, 2}),
     {"e = (1.60" + std::string(oildrop::texts::plus_minus) + "0.04) (",
      "e = 0.8 (P = 0.003), e = 0.533333 (P = 0.002)"}},
    {"LargeQuantumInCoulombsWithAnUnknownError",
     session_of({16.0, 32.0}, "C"),
     estimate_of(quantum_status::determined, {}, 16.0, std::numeric_limits<double>::infinity(),
                 {1, 2}),
     {"   2           16       1           16", "e = 16 C\n"}},
    {"CannotDecideOffTheComb",
     session_of({1.6, 2.4, 3.2}, "esu"),
     estimate_of(quantum_status::cannot_decide, {quantum_reason::one_count_only}, 1.6, 0.004,
                 {1, 2, 2}, {1}),
     {"e = 1.6 esu (P = 0.995)", ": line 3 (2.4 esu)"}},
    {"ManyOffTheComb",
     session_of(std::vector<double>(12, 2.5), ""),
     estimate_of(quantum_status::cannot_decide, {quantum_reason::no_peak}, 1.0, 0.1,
                 std::vector<std::int32_t>(12, 3), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
     {", line 11 (2.5) and 2 more"}},
};
INSTANTIATE_TEST_SUITE_P(Estimates, WriteChargesText, testing::ValuesIn(texts),
                         oildrop::test::case_name<text_case>);

TEST(WriteChargesCsv, WritesEveryBitAndNoCountWithoutAPeak) {
  std::ostringstream with_peak;
  oildrop::report::write_charges_csv(
      with_peak, session_of({0.1, 0.30000000000000004}, "C"),
      estimate_of(quantum_status::determined, {}, 0.1, 1e-4, {1, 3}));
  EXPECT_EQ(
      "line,charge,count,charge_per_count\r\n2,0.1,1,0.1\r\n3,0.30000000000000004,3,0."
      "10000000000000002\r\n",
      with_peak.str());
  std::ostringstream without_peak;
  oildrop::report::write_charges_csv(without_peak, session_of({0.1}, ""), quantum_estimate{});
  EXPECT_EQ("line,charge,count,charge_per_count\r\n2,0.1,,\r\n", without_peak.str());
}

}  // namespace
