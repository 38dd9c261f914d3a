// SPDX-License-Identifier: MIT
#include "labels.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "quantum.hpp"
#include "report_texts.hpp"
#include "summary.hpp"
#include "test_support.hpp"

namespace {

using oildrop::report::label_of;
using oildrop::report::left_out_reason;
using oildrop::report::outcome_label;
using oildrop::report::quantum_reason;
using oildrop::report::quantum_status;
using oildrop::test::operator<<;

// Each outcome's words in the three outputs: the text report's by the
// name of its text, the JSON's word and the figure's words, whose bytes
// the figure writes as they are here; and the words of a value outside its
// enum, which only an analysis made elsewhere than analyze can hold.
struct label_case {
  std::string name;
  const outcome_label* label;
  const char* text;
  std::string_view json;
  std::string figure;
};

class OutcomeLabels : public testing::TestWithParam<label_case> {};

TEST_P(OutcomeLabels, AreTheWordsOfEachOutput) {
  const label_case& each = GetParam();
  EXPECT_STREQ(each.text, each.label->text);
  EXPECT_EQ(each.json, each.label->json);
  EXPECT_EQ(each.figure, each.label->figure);
}

namespace texts = oildrop::texts;

// The texts that hold a number of the method or of its advice, whole.
constexpr char too_few_drops_words[] =
    "油滴太少 too few drops: fewer than 7 can never decide it, however well measured; measure more "
    "drops";
constexpr char noise_too_large_words[] =
    "离散太大 the best quantum is spread over more than 25 % in e: time each fall several times";
constexpr char counts_too_large_words[] =
    "电荷太大 the counts cannot be resolved: the drops are too highly charged for the noise, or "
    "all on one count with a spread beyond timing noise; choose smaller drops, balanced at around "
    "200 V or higher, and drops of different sizes";

const std::vector<label_case> labels = {
    {"Determined", &label_of(quantum_status::determined), texts::determined_text, "determined",
     "确定 determined"},
    {"Tentative", &label_of(quantum_status::tentative), texts::tentative_text, "tentative",
     "暂定 tentative"},
    {"CannotDecide", &label_of(quantum_status::cannot_decide), texts::cannot_decide_text,
     "cannot_decide", "无法判定 cannot decide"},
    {"StatusOutsideItsEnum", &label_of(static_cast<quantum_status>(3)), texts::cannot_decide_text,
     "unknown", "无法判定 cannot decide"},
    {"TooFewDrops", &label_of(quantum_reason::too_few_drops),
     texts::in_chosen_encoding<too_few_drops_words>, "too_few_drops",
     "油滴太少 too few drops: measure more (fewer than 7 never decide)"},
    {"ChargeNotPositive", &label_of(quantum_reason::charge_not_positive),
     texts::charge_not_positive_text, "charge_not_positive",
     "电荷不为正 a charge is zero, negative or not a number"},
    {"NoPeak", &label_of(quantum_reason::no_peak), texts::no_peak_text, "no_peak",
     "没有量子化 not quantised: no trial quantum fits"},
    {"PeakTooWide", &label_of(quantum_reason::peak_too_wide),
     texts::in_chosen_encoding<noise_too_large_words>, "peak_too_wide",
     "离散太大 noise too large: time each fall several times"},
    {"EvidenceTooWeak", &label_of(quantum_reason::evidence_too_weak), texts::weak_evidence_text,
     "evidence_too_weak",
     "证据不足 weak evidence: not clearly better than no comb; measure more drops"},
    {"CountsTooLarge", &label_of(quantum_reason::counts_too_large),
     texts::in_chosen_encoding<counts_too_large_words>, "counts_too_large",
     "电荷太大 counts too large: smaller drops (200 V or higher), of different sizes"},
    {"OneCountOnly", &label_of(quantum_reason::one_count_only), texts::one_count_only_text,
     "one_count_only", "只有一个电子数 one count only: measure drops of different sizes"},
    {"ProbabilityTooLow", &label_of(quantum_reason::probability_too_low), texts::rivals_text,
     "probability_too_low", "另有竞争值 rivals: other quanta (dotted) share the evidence"},
    {"QuantumReasonOutsideItsEnum", &label_of(static_cast<quantum_reason>(8)),
     texts::weak_evidence_text, "unknown",
     "证据不足 weak evidence: not clearly better than no comb; measure more drops"},
    {"NotFinite", &label_of(left_out_reason::not_finite), texts::not_finite_text, "not_finite",
     "not finite"},
    {"Negative", &label_of(left_out_reason::negative), texts::negative_text, "negative",
     "negative"},
    {"CountOfZero", &label_of(left_out_reason::count_of_zero), texts::count_of_zero_text,
     "count_of_zero", "count of 0"},
    {"CountTooLarge", &label_of(left_out_reason::count_too_large), texts::count_too_large_text,
     "count_too_large", "count too large"},
    {"Excluded", &label_of(left_out_reason::excluded), texts::excluded_text, "excluded",
     "excluded"},
    {"LeftOutOutsideItsEnum", &label_of(static_cast<left_out_reason>(5)), "unknown reason",
     "unknown", "unknown reason"},
};
INSTANTIATE_TEST_SUITE_P(Outcomes, OutcomeLabels, testing::ValuesIn(labels),
                         oildrop::test::case_name<label_case>);

// The JSON's words are an interface, which each manual page lists: in bold,
// as the manual's macros write a word (.B, .BR or .RB, after an opening
// parenthesis or not, \% before one that must not be hyphenated).
TEST_P(OutcomeLabels, AreListedInTheManualPages) {
  const std::string_view word = GetParam().json;
  if (word == "unknown") {
    return;  // no session that the program reads has it
  }
  const std::regex listed("^\\.(B|BR|RB) (\\( |（ )?(\\\\%)?" + std::string(word) + "( |$)");
  for (const char* page : {"/man/oildrop-report.1.in", "/man/zh_CN/oildrop-report.1.in"}) {
    std::ifstream file(std::string(OILDROP_SOURCE_DIR) + page);
    ASSERT_TRUE(file.is_open()) << page;
    bool found = false;
    for (std::string line; !found && std::getline(file, line);) {
      found = std::regex_search(line, listed);
    }
    EXPECT_TRUE(found) << word << " in " << page;
  }
}

// The numbers in the words are those of the constants.
TEST(OutcomeLabels, NameTheMethodsNumbers) {
  const auto fewest = std::to_string(oildrop::report::quantum_fewest_drops_determined);
  const outcome_label& too_few = label_of(quantum_reason::too_few_drops);
  EXPECT_NE(std::string::npos,
            std::string(too_few.text).find("fewer than " + fewest + " can never decide"))
      << too_few.text;
  EXPECT_NE(std::string::npos,
            std::string(too_few.figure).find("(fewer than " + fewest + " never decide)"))
      << std::string(too_few.figure);
  const auto widest = std::to_string(std::lround(oildrop::report::quantum_width_max * 100.0));
  const outcome_label& too_wide = label_of(quantum_reason::peak_too_wide);
  EXPECT_NE(std::string::npos, std::string(too_wide.text).find("more than " + widest + " % in e"))
      << too_wide.text;
}

// P and the rivals' masses in four significant digits.
TEST(ShareText, HasFourSignificantDigits) {
  EXPECT_EQ("0.9917", oildrop::report::share_text(0.991676));
  EXPECT_EQ("1", oildrop::report::share_text(1.0));
  EXPECT_EQ("1.235e-05", oildrop::report::share_text(1.23456e-5));
}

}  // namespace
