// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "column_names.hpp"
#include "gbk_text.hpp"
#include "measurements.hpp"
#include "test_support.hpp"
#include "utf8.hpp"

namespace {

using oildrop::report::column;
using oildrop::test::operator<<;

using oildrop::test::gbk;

// Checks how a table's captions are turned into the roles of its columns. Each caption is
// normalised, read for its role and its unit's size, and then looked up again in GBK, so that both
// encodings must lead to the same role. A caption that names no role, or two at once as "Ut" does,
// must give none. The tests after the table cover the words that mark a summary row and the list
// of roles shown in messages.
struct caption_case {
  std::string name;
  std::string caption;
  std::string normalised;
  std::optional<column> role;
  // The size of the caption's unit in coulombs: 1e-19 for "q/10^-19 C". It is also 1.0 where no
  // usable power of ten is found, as in "q/nC" or "q/10 C", so 1.0 does not prove that the caption
  // said coulombs.
  double coulombs = 1.0;
};

class Captions : public testing::TestWithParam<caption_case> {};

// Each caption as students write them, normalised, and the role it names.
TEST_P(Captions, NormaliseToTheirRole) {
  const caption_case& each = GetParam();
  EXPECT_EQ(each.normalised, oildrop::report::normalised_caption(each.caption));
  const oildrop::report::caption_meaning meaning = oildrop::report::read_caption(each.caption);
  EXPECT_EQ(each.role, meaning.role);
  // An exact comparison: the factor must be the same double as the literal 1e-19, so one built up
  // by repeated division could miss it by a rounding.
  EXPECT_EQ(each.coulombs, meaning.coulombs);
  // GBK has no macron: t̄ is UTF-8's alone.
  if (each.caption.find("\xcc\x84") == std::string::npos) {
    // This lookup gives a role alone, so the unit's size is checked for the caption as written and
    // not for its GBK form.
    EXPECT_EQ(each.role, oildrop::report::column_named(gbk(each.caption)));
  }
}

// "平衡电压U/V" loses its unit from the slash on and has its letters lowered, which leaves "平衡电压u". A
// number at the end goes too, so "U2" is "u" and "t_3" is "t", but a mean word among the units is
// kept: "t/s(平均)" becomes "t平均" and so a mean time, not a timing. "V/V" keeps the symbol before
// its slash. "(V)" and "12" leave nothing and name no role. 1e-400 is below the smallest double,
// so "q/10^-400 C" falls back to 1.0. Bytes that cannot be read become U+FFFD.
const std::vector<caption_case> captions = {
    {"VoltageWithSlashUnit", "平衡电压U/V", "平衡电压u", column::voltage},
    {"VoltageWithBracketUnit", "平衡电压U(V)", "平衡电压u", column::voltage},
    {"ShortVoltage", "电压U/V", "电压u", column::voltage},
    {"VoltageWithASpace", "平衡电压 U/V", "平衡电压u", column::voltage},
    {"SymbolAndUnit", "U(V)", "u", column::voltage},
    {"SquareBrackets", "电压[V]", "电压", column::voltage},
    {"VoltsAsSymbol", "V/V", "v", column::voltage},
    {"EnglishVoltage", "Balancing voltage", "balancingvoltage", column::voltage},
    {"UnitAfterASpace", "Voltage V", "voltage", column::voltage},
    {"TraditionalVoltage", "電壓", "电压", column::voltage},
    {"NumberedVoltage", "U2", "u", column::voltage},
    {"FallTimeWithBracketUnit", "下落时间t(s)", "下落时间t", column::time},
    {"OtherWordForFall", "下降时间", "下降时间", column::time},
    {"TimeWithSubscript", "tg/s", "tg", column::time},
    {"TimeWithUnderscore", "t_g/s", "t_g", column::time},
    {"TraditionalTime", "時間", "时间", column::time},
    {"EnglishFallTime", "Fall time (s)", "falltime", column::time},
    {"NumberedTiming", "t3", "t", column::time},
    {"NumberedTimingWithUnit", "t1/s", "t", column::time},
    {"NumberedTimingWithUnderscore", "t_3", "t", column::time},
    {"TimingNumberAfterASpace", "time 2", "time", column::time},
    {"UnitWordAfterASpace", "time s", "time", column::time},
    {"MeanWordInTheUnits", "t/s(平均)", "t平均", column::mean_time},
    {"MeanWordFirst", "平均时间", "平均时间", column::mean_time},
    {"MeanWithMacron", "t\xcc\x84/s", "t\xcc\x84", column::mean_time},
    {"EnglishMean", "mean (s)", "mean", column::mean_time},
    {"MeanOfAVoltage", "平均电压", "平均电压", std::nullopt},
    {"DropNumber", "序号", "序号", column::drop},
    {"DropHash", "#", "#", column::drop},
    {"DropNo", "No.", "no.", column::drop},
    {"DropWordBesideAnother", "油滴编号", "油滴编号", column::drop},
    {"DropBesideCharge", "油滴电荷q/C", "油滴电荷q", column::charge, 1.0},
    {"Trial", "次数", "次数", column::trial},
    {"ChargeInCoulombs", "电荷q/C", "电荷q", column::charge, 1.0},
    {"ChargeInTenToTheMinus19", "q/10^-19 C", "q", column::charge, 1e-19},
    {"ChargeTimesTenToTheMinus19", "q(×10^-19C)", "q", column::charge, 1e-19},
    {"ChargeWithSuperscripts", "Q (10⁻¹⁹ C)", "q", column::charge, 1e-19},
    {"ChargeInExponentForm", "charge [1e-19 C]", "charge", column::charge, 1e-19},
    {"ChargeWithParenthesisedExponent", "q/10^(-18) C", "q", column::charge, 1e-18},
    {"ChargeInAnUnknownUnit", "q/nC", "q", column::charge, 1.0},
    {"ChargeWithAMinusSign", "q/10^\u221219 C", "q", column::charge, 1e-19},
    {"ChargeWithoutItsC", "q/10^-19", "q", column::charge, 1e-19},
    {"ChargeInAUnitOfNoDigits", "q/×", "q", column::charge, 1.0},
    {"ChargeWithAPositiveExponent", "q/10+19 C", "q", column::charge, 1.0},
    {"ChargeWithAnExponentAlone", "q/-19 C", "q", column::charge, 1.0},
    {"ChargeBelowTheSmallestDouble", "q/10^-400 C", "q", column::charge, 1.0},
    {"ChargeWithAnExponentOfLetters", "q/10^-ab C", "q", column::charge, 1.0},
    {"ChargeWithoutAnExponent", "q/10 C", "q", column::charge, 1.0},
    {"ChargeWithAnUnreadableExponent", "q/10^-1-9 C", "q", column::charge, 1.0},
    {"Count", "电子数n", "电子数n", column::count},
    {"EnglishCount", "number", "number", column::count},
    {"PerCount", "e/C", "e", column::per_count, 1.0},
    {"PerCountInTenToTheMinus19", "电荷值e/(10^-19C)", "电荷值e", column::per_count, 1e-19},
    {"OwnCsvCharge", "electric_charge", "electric_charge", column::charge},
    {"OwnCsvPerCount", "electron", "electron", column::per_count},
    {"Notes", "备注", "备注", column::notes},
    {"TraditionalNotes", "備註", "备注", column::notes},
    {"QuotesInACaption", "voltage \"U\"", "voltageu", column::voltage},
    {"TwoRolesInOne", "Ut", "ut", std::nullopt},
    {"UnknownWord", "Spannung", "spannung", std::nullopt},
    {"UnknownChinese", "实验", "实验", std::nullopt},
    {"UnitAlone", "(V)", "", std::nullopt},
    {"DigitsAlone", "12", "", std::nullopt},
    {"AGbkPairNotInTheTable", "\xb0\xa1/V", "\xef\xbf\xbd", std::nullopt},
    {"ALoneHighByte", "\xff", "\xef\xbf\xbd", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Vocabulary, Captions, testing::ValuesIn(captions),
                         oildrop::test::case_name<caption_case>);

// A row's first cell that sums up the rows above it, and cells that do not.
TEST(SummaryRowWords, AreMeansTotalsAndResults) {
  // Case does not matter, and a word may mix scripts: "總计" has a traditional character followed by
  // a simplified one.
  for (const char* word : {"平均", "平均值", "Mean", "average", "合计", "總计", "结果", "Total"}) {
    EXPECT_TRUE(oildrop::report::is_summary_row_word(word)) << word;
    EXPECT_TRUE(oildrop::report::is_summary_row_word(gbk(word))) << word;
  }
  // The whole cell must match: "平" is only the first half of "平均", and "meant" merely starts with
  // "mean". An empty cell is no summary either, or a row with its label left out would be taken
  // for one.
  for (const char* word : {"1", "A", "油滴1", "平", "meant", ""}) {
    EXPECT_FALSE(oildrop::report::is_summary_row_word(word)) << word;
  }
}

// The list of roles in a message names each role with its words, in the
// texts' encoding.
TEST(RolesText, NamesEachRoleWithItsWords) {
  const std::string roles = oildrop::report::roles_text();
  // UTF-8 in every build, as standard error is: t-bar too, which GBK lacks.
  EXPECT_NE(std::string::npos, roles.find("time: 下落时间, "));
  // The leading "; " shows that this role follows another, parted from it by a semicolon.
  EXPECT_NE(std::string::npos, roles.find("; charge per count: "));
  EXPECT_NE(std::string::npos, roles.find("t\xcc\x84"));
  // Position 0, not merely found: the drop's role must open the list.
  EXPECT_EQ(0U, roles.find("drop: "));
}

}  // namespace
