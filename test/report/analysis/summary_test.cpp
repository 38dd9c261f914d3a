// SPDX-License-Identifier: MIT
#include "summary.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "analysis.hpp"
#include "encoding.hpp"
#include "oildrop/charge.hpp"
#include "report_rows.hpp"
#include "report_texts.hpp"
#include "rows.hpp"
#include "test_support.hpp"
#include "text.hpp"

namespace {

using oildrop::report::left_out_reason;
using oildrop::report::quantum_reason;
using oildrop::report::quantum_status;
using oildrop::report::row;
using oildrop::test::counted_row;
using oildrop::test::operator<<;

// An empty field is a demand, not a gap: the summary must then give no value for that statistic.
// NoneCounted's {} leaves all seven empty.
struct expected_statistics {
  // Worked from ThreeCounted: the charges per count are 1.6e-19, 1.5667e-19 and 1.6e-19, so the
  // mean is 1.5889e-19. The deviation divides by one less than the count, which is why OneCounted
  // expects none. The fit weights by count: (3.2*2 + 4.7*3 + 1.6*1) / (4 + 9 + 1) = 1.5786, times
  // 1e-19. The last two are signed percentages.
  std::optional<double> mean, deviation, error_of_mean, fit, fit_error, mean_deviation,
      fit_deviation;
};

struct summary_case {
  std::string name;
  std::vector<row> rows;
  // Rows that enter the statistics; in these cases it makes up the number of rows together with
  // left_out.
  std::size_t counted;
  std::vector<oildrop::report::left_out_row> left_out;
  expected_statistics expected;
  // The mean and the fit are the exact values rounded once, to the bit.
  bool to_the_bit;
};

class Summarize : public testing::TestWithParam<summary_case> {};

// The ASSERT ends only this helper, so after one statistic fails the caller still checks the
// others, and the name tells them apart.
void expect_statistic(const char* name, const std::optional<double>& expected,
                      const std::optional<double>& actual, bool to_the_bit = false) {
  // Must come first: it returns when only one side has a value, so that *actual below is not read
  // from an empty optional.
  ASSERT_EQ(expected.has_value(), actual.has_value()) << name;
  if (expected && to_the_bit) {
    EXPECT_EQ(*expected, *actual) << name;
  } else if (expected) {
    // The tolerance is relative, since charges near 1e-19 would pass any ordinary absolute one.
    // fabs keeps it from being negative for the deviations below zero, which would fail even on
    // equal values. An expected 0 gives a tolerance of 0, so IdenticalRows demands a spread of
    // exactly 0.
    EXPECT_NEAR(*expected, *actual, std::fabs(*expected) * 1e-12) << name;
  }
}

TEST_P(Summarize, GivesTheseStatistics) {
  const summary_case& session = GetParam();
  const oildrop::report::summary statistics = oildrop::report::summarize(session.rows);
  EXPECT_EQ(session.rows.size(), statistics.read);
  EXPECT_EQ(session.counted, statistics.counted);
  // An ASSERT, because the loop indexes both lists by the length of the expected one.
  ASSERT_EQ(session.left_out.size(), statistics.left_out.size());
  for (std::size_t i = 0; i < session.left_out.size(); ++i) {
    EXPECT_EQ(session.left_out[i].line, statistics.left_out[i].line);
    EXPECT_EQ(session.left_out[i].reason, statistics.left_out[i].reason);
  }
  // Only the mean and the fit take to_the_bit; the spreads and percentages keep the relative
  // tolerance even in cases that set it.
  expect_statistic("mean", session.expected.mean, statistics.mean_electron, session.to_the_bit);
  expect_statistic("deviation", session.expected.deviation, statistics.standard_deviation);
  expect_statistic("error of mean", session.expected.error_of_mean,
                   statistics.standard_error_of_mean);
  expect_statistic("fit", session.expected.fit, statistics.fitted_charge, session.to_the_bit);
  expect_statistic("fit error", session.expected.fit_error, statistics.fitted_charge_error);
  expect_statistic("mean deviation", session.expected.mean_deviation,
                   statistics.mean_deviation_percent);
  expect_statistic("fit deviation", session.expected.fit_deviation,
                   statistics.fit_deviation_percent);
}

// The statistics from test/summary_values.py, in exact arithmetic.
const std::vector<summary_case> sessions = {
    {"ThreeCounted",
     {counted_row(1, 3.2e-19, 2), counted_row(2, 4.7e-19, 3), counted_row(3, 1.6e-19, 1)},
     3,
     {},
     {0x1.772a70ab4cc58p-63, 0x1.22d285bb3376fp-69, 0x1.4fd00eebae555p-70, 0x1.74bac9b4295d3p-63,
      0x1.5555ec2d24d90p-70, -0x1.a30821ce7f581p-1, -0x1.76639fc12cf90p+0},
     false},
    {"OneCounted",
     {counted_row(4, 3.2e-19, 2)},
     1,
     {},
     {0x1.79ca10c924223p-63, std::nullopt, std::nullopt, 0x1.79ca10c924223p-63, std::nullopt,
      -0x1.ff5c5d52c6dd5p-4, -0x1.ff5c5d52c6dd5p-4},
     false},
    {"NoneCounted",
     {{{1, 1000, 40}, oildrop::compute_charge(1000, 40)},
      {{2, -200, 20}, oildrop::compute_charge(-200, 20)}},
     0,
     {{1, left_out_reason::count_of_zero}, {2, left_out_reason::negative}},
     {},
     false},
    {"CountedAmongLeftOut",
     {{{1, 200, 20}, oildrop::compute_charge(200, 20)},
      {{2, 0, 20}, oildrop::compute_charge(0, 20)},
      {{3, -200, 20}, oildrop::compute_charge(-200, 20)},
      {{4, 200, -20}, oildrop::compute_charge(200, -20)},
      {{5, 1.8e-07, 20}, oildrop::compute_charge(1.8e-07, 20)},
      {{6, 1000, 40}, oildrop::compute_charge(1000, 40)},
      {{7, 300, 4}, oildrop::compute_charge(300, 4)}},
     2,
     {{2, left_out_reason::not_finite},
      {3, left_out_reason::negative},
      {4, left_out_reason::not_finite},
      {5, left_out_reason::count_too_large},
      {6, left_out_reason::count_of_zero}},
     {0x1.77ea501bbe55cp-63, 0x1.100d608a29545p-69, 0x1.80bd6fd640700p-70, 0x1.7ad41dd8f740fp-63,
      0x1.7ad227395b03fp-72, -0x1.3d94fb3be1574p-1, 0x1.33004edabb377p-3},
     false},
    // A spread that rounding could leave at 1e-34 is exactly 0.
    {"IdenticalRows",
     std::vector<row>(100, {{1, 200, 20}, oildrop::compute_charge(200, 20)}),
     100,
     {},
     {0x1.74e8d53c11d4ep-63, 0x0.0p+0, 0x0.0p+0, 0x1.74e8d53c11d4ep-63, 0x0.0p+0,
      -0x1.6a3762c9cd511p+0, -0x1.6a3762c9cd511p+0},
     true},
    // Sums rounded at each step miss this mean and this fit by an ulp.
    {"NaiveSumLosesDigits",
     {counted_row(1, 4.857e-19, 3), counted_row(2, 1.626e-19, 1), counted_row(3, 8.239e-19, 5),
      counted_row(4, 3.239e-19, 2), counted_row(5, 8.009e-19, 5)},
     5,
     {},
     {0x1.7f2d732e91e67p-63, 0x1.f58d1f1351d5ap-70, 0x1.c099e069e8817p-71, 0x1.7f60f14f1df4bp-63,
      0x1.3525e0fe83bc9p-70, 0x1.4cb44132d1062p+0, 0x1.5a512db3ef628p+0},
     true},
};
// The prefix makes this suite Sessions/Summarize, apart from the plain Summarize of the TEST
// below. GoogleTest wants one fixture class per suite, and the two differ.
INSTANTIATE_TEST_SUITE_P(Sessions, Summarize, testing::ValuesIn(sessions),
                         oildrop::test::case_name<summary_case>);

// Lines 2 and 3 and 6 excluded: the summary is that of lines 1, 4 and 5
// alone, and line 6, whose count is 0, keeps its own reason.
TEST(Summarize, LeavesOutTheExcludedLines) {
  const std::vector<row> rows = {
      counted_row(1, 4.857e-19, 3), counted_row(2, 1.626e-19, 1),
      counted_row(3, 8.239e-19, 5), counted_row(4, 3.239e-19, 2),
      counted_row(5, 8.009e-19, 5), {{6, 1000, 40}, oildrop::compute_charge(1000, 40)}};
  const oildrop::report::summary statistics = oildrop::report::summarize(rows, {{2, 3}, {6, 6}});
  // The same rows without any exclusion give the reference, so no expected figures need to be
  // written out here.
  const std::vector<row> kept = {rows[0], rows[3], rows[4]};
  const oildrop::report::summary alone = oildrop::report::summarize(kept);
  EXPECT_EQ(3U, statistics.counted);
  // Excluded rows still count as read: 3 counted and 3 left out make 6.
  EXPECT_EQ(6U, statistics.read);
  ASSERT_EQ(3U, statistics.left_out.size());
  EXPECT_EQ(left_out_reason::excluded, statistics.left_out[0].reason);
  EXPECT_EQ(3U, statistics.left_out[1].line);
  EXPECT_EQ(left_out_reason::excluded, statistics.left_out[1].reason);
  EXPECT_EQ(left_out_reason::count_of_zero, statistics.left_out[2].reason);
  // Three counted rows give both statistics a value, so they are dereferenced without a check; the
  // error of the fit would be absent with one row, as in OneCounted.
  EXPECT_TRUE(oildrop::test::same_double(*alone.mean_electron, *statistics.mean_electron));
  EXPECT_TRUE(
      oildrop::test::same_double(*alone.fitted_charge_error, *statistics.fitted_charge_error));
}

}  // namespace
