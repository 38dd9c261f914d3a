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
using oildrop::test::operator<<;

charge_session session_of(const std::vector<double>& charges, const std::string& unit) {
  charge_session session;
  for (std::size_t i = 0; i < charges.size(); ++i) {
    session.charges.push_back({i + 2, charges[i]});
  }
  session.unit = unit;
  return session;
}

// Builds an estimate that has a peak, without running the search for one. The counts must be as
// many as the session's charges and in the same order. The flagged drops are given as indices into
// the charges, not as lines.
quantum_estimate estimate_of(quantum_status status, std::vector<quantum_reason> reasons,
                             double quantum, double error, std::vector<std::int32_t> counts,
                             std::vector<std::size_t> flagged = {}) {
  quantum_estimate estimate;
  estimate.status = status;
  estimate.reasons = std::move(reasons);
  // Read here because the next statement moves counts away and leaves it empty.
  estimate.drops = counts.size();
  // The members are set by position. The 0.995 is the probability that the expected texts show as
  // P.
  quantum_peak peak{quantum, error, 0.995, 0.01, std::move(counts), std::move(flagged), {}, {}};
  // The rivals are a half and a third of the quantum, so a quantum of 1.6 gives the 0.8 and
  // 0.533333 that the tentative case looks for, with P of 0.003 and 0.002.
  peak.rivals = {{quantum / 2.0, 0.003}, {quantum / 3.0, 0.002}};
  estimate.peak = peak;
  return estimate;
}

// A session, an estimate made for it, and the pieces of text to look for. The pieces leave out the
// wording between them, so only what they spell out is fixed.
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
  // Each search starts where the last match ended, so the parts must come in their order and may
  // not overlap. A part listed twice would need two places in the text.
  std::size_t from = 0;
  for (const std::string& part : each.parts) {
    const std::size_t at = text.find(part, from);
    // Fatal, since the step below would compute the next start from npos.
    ASSERT_NE(std::string::npos, at) << part << "\nin\n" << text;
    from = at + part.size();
  }
}

const std::vector<text_case> texts = {
    {"NoPeak",
     session_of({1.6}, ""),
     [] {
       // The peak stays unset, which estimate_of cannot do, so the table must show a dash for the
       // number and the electron. The count of drops is set by hand, since there are no counts to
       // take it from.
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
       // The count of drops keeps its default, which the text must show as N = 0. The blank line
       // expected right after the header shows that the table has no rows.
       quantum_estimate estimate;
       estimate.reasons = {quantum_reason::too_few_drops};
       return estimate;
     }(),
     {"line       charge  number     electron\n\n", "(N = 0; "}},
    {"RivalsWithoutAPeak",
     session_of({1.6, 3.2}, ""),
     [] {
       // The probability is too low but no peak is there to list rivals from, so the reason must
       // end at its colon, with a line break straight after it.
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
  // 0.1 + 0.2 in doubles is 0.30000000000000004, and a third of it is 0.10000000000000002. Fewer
  // digits would read back as other doubles, so these values show whether the writer rounds.
  oildrop::report::write_charges_csv(
      with_peak, session_of({0.1, 0.30000000000000004}, "C"),
      estimate_of(quantum_status::determined, {}, 0.1, 1e-4, {1, 3}));
  // The two literals join in the middle of the last number, giving 0.10000000000000002. Records
  // end in CR LF, the last one too.
  EXPECT_EQ(
      "line,charge,count,charge_per_count\r\n2,0.1,1,0.1\r\n3,0.30000000000000004,3,0."
      "10000000000000002\r\n",
      with_peak.str());
  std::ostringstream without_peak;
  // Without a peak the count and the charge per count are empty, but their commas stay, so the
  // record still has four fields.
  oildrop::report::write_charges_csv(without_peak, session_of({0.1}, ""), quantum_estimate{});
  EXPECT_EQ("line,charge,count,charge_per_count\r\n2,0.1,,\r\n", without_peak.str());
}

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa". The parts counted here cannot overlap themselves.
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++found;
  }
  return found;
}

// The figure of a session of charges: its axes in the unit of the input,
// a power of ten of it folded into the captions, e-hat labelled in it, the
// counts' line that of e-hat, the drops off its comb marked hollow red and
// named in their titles, and nothing of 1.602e-19 or of a fit.
struct figure_case {
  std::string name;
  charge_session session;
  quantum_estimate estimate;
  std::vector<std::string> parts;  // what the figure holds
  std::size_t circles;             // a mark a charge, and the legend's of each kind
};

class WriteChargesFigure : public testing::TestWithParam<figure_case> {};

TEST_P(WriteChargesFigure, DrawsThePanelsInTheUnitOfTheInput) {
  const figure_case& each = GetParam();
  std::ostringstream output;
  oildrop::report::write_charges_svg(output, each.session, each.estimate);
  const std::string figure = output.str();
  // Finding the declaration at 0 means that nothing is written before it, as XML requires.
  EXPECT_EQ(0U, figure.find("<?xml version='1.0' encoding='UTF-8' standalone='no'?>\n<svg "));
  // The closing text is 12 characters long, so its last occurrence must start 12 before the end,
  // with nothing after it.
  EXPECT_EQ(figure.size() - 12, figure.rfind("</g>\n</svg>\n"));
  // Each part is searched for from the start, so unlike in the text report their order does not
  // matter.
  for (const std::string& part : each.parts) {
    EXPECT_NE(std::string::npos, figure.find(part)) << part << "\nin\n" << figure;
  }
  // Three charges on the comb make 4 circles, one of them the legend's. With a drop off the comb
  // the legend has a second kind, so three charges make 5. Without a peak no mark is drawn and the
  // count is 0.
  EXPECT_EQ(each.circles, occurrences(figure, "<circle "));
  // "score-reference" is spelled out in full because the Coulombs case does expect
  // class='reference', which must not be caught here.
  for (const char* absent : {"1.602", "score-reference", "class='fit'", "elementary_charge"}) {
    EXPECT_EQ(std::string::npos, figure.find(absent)) << absent;
  }
}

// Must stay above figures, whose initializers read this string when the program starts.
const std::string coulombs = "10\u207b\u00b9\u2079 C";  // 10^-19 C, as the figure writes it

// The power of ten of the charges and that of their unit are added: 1.6e6 in 10^-19 C is 1.6 x
// 10^-13 C, and 1600 in the input's own unit is 1.6 x 10^3 of it. The first two cases hold the
// same charges written in two ways and must give the same captions.
const std::vector<figure_case> figures = {
    {"Coulombs",
     session_of({1.6e-19, 3.2e-19, 4.8e-19}, "C"),
     estimate_of(quantum_status::determined, {}, 1.6e-19, 4e-22, {1, 2, 3}),
     {">电荷 charge / " + coulombs + "</text>",
      ">试探量子 trial quantum e / " + coulombs + "</text>",
      ">ê = (1.600 ± 0.004) × " + coulombs + "</text>",
      ">电子数 × ê count × ê (ê = 1.6 × " + coulombs + ")</text>",
      ">电子数 count (from ê, the quantum found)</text>", "<title>line 4</title>",
      "data-multiple='3'", "class='reference'"},
     4},
    {"PowersOfTenOfCoulombs",
     session_of({1.6, 3.2, 4.8}, "10^-19 C"),
     estimate_of(quantum_status::determined, {}, 1.6, 0.004, {1, 2, 3}),
     {">电荷 charge / " + coulombs + "</text>", ">ê = (1.600 ± 0.004) × " + coulombs + "</text>"},
     4},
    {"MillionsOfPowersOfTenOfCoulombs",
     session_of({1.6e6, 3.2e6}, "10^-19 C"),
     estimate_of(quantum_status::determined, {}, 1.6e6, 4e3, {1, 2}),
     {">电荷 charge / 10\u207b\u00b9\u00b3 C</text>",
      ">ê = (1.600 ± 0.004) × 10\u207b\u00b9\u00b3 C</text>"},
     3},
    {"Esu",
     session_of({4.8e-10, 9.6e-10}, "esu"),
     estimate_of(quantum_status::determined, {}, 4.8e-10, 2e-12, {1, 2}),
     {">电荷 charge / 10\u207b\u00b9\u2070 esu</text>",
      ">ê = (4.800 ± 0.020) × 10\u207b\u00b9\u2070 esu</text>"},
     3},
    {"TheUnitOfTheInput",
     session_of({1.6, 3.2}, ""),
     estimate_of(quantum_status::tentative, {quantum_reason::probability_too_low}, 1.6, 0.04,
                 {1, 2}),
     {">电荷 charge / 原单位 unit of the input</text>", ">ê = (1.60 ± 0.04)</text>",
      ">判定 status: 暂定 tentative, P = 0.995</text>", "class='rival'"},
     3},
    {"ThousandsOfTheUnitOfTheInput",
     session_of({1600.0, 3200.0}, ""),
     estimate_of(quantum_status::determined, {}, 1600.0, 40.0, {1, 2}),
     {">电荷 charge / 10\u00b3 (原单位 unit of the input)</text>",
      ">ê = (1.60 ± 0.04) × 10\u00b3</text>"},
     3},
    {"CannotDecideOffTheComb",
     session_of({1.6, 2.4, 3.2}, "esu"),
     estimate_of(quantum_status::cannot_decide, {quantum_reason::one_count_only}, 1.6, 0.004,
                 {1, 2, 2}, {1}),
     {">ê ≈ 1.6 esu, 无结果 no result</text>", "data-line='3'",
      ">偏离梳齿 off the comb at ê, line 3</text>", "class='reason'>原因 why: ",
      "<g class='doubtful' fill='none' stroke='#c0392b' stroke-width='2'>\n<circle cx='",
      "r='4'><title>line 3: 偏离梳齿 off the comb at ê</title></circle>\n</g>\n",
      ">偏离梳齿 off the comb at ê (its title names its line)</text>"},
     5},
    {"NoPeak",
     session_of({1.6}, "C"),
     [] {
       // One drop without a peak: the panels are still drawn, but they say in words that there are
       // no counts and no score.
       quantum_estimate estimate;
       estimate.drops = 1;
       estimate.reasons = {quantum_reason::too_few_drops};
       return estimate;
     }(),
     {">电荷 charge / C</text>", ">没有电子数 no counts: the charges alone found no quantum",
      "没有得分 no score", "<title>1 drop</title>"},
     0},
};
// The prefix Estimates is used for the text cases as well. The full names still differ, because
// the suite's name is part of them.
INSTANTIATE_TEST_SUITE_P(Estimates, WriteChargesFigure, testing::ValuesIn(figures),
                         oildrop::test::case_name<figure_case>);

}  // namespace
