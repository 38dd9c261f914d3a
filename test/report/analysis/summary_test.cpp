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
#include "oildrop/charge.hpp"
#include "rows.hpp"
#include "test_support.hpp"

namespace {

using oildrop::report::left_out_reason;
using oildrop::report::quantum_reason;
using oildrop::report::quantum_status;
using oildrop::report::row;
using oildrop::test::operator<<;

// A row as compute_charge would give it for a charge and a count.
row counted_row(std::size_t line, double charge, std::int32_t number) {
  return {{line, 0.0, 0.0}, {charge, number, charge / static_cast<double>(number)}};
}

struct expected_statistics {
  std::optional<double> mean, deviation, error_of_mean, fit, fit_error, mean_deviation,
      fit_deviation;
};

struct summary_case {
  std::string name;
  std::vector<row> rows;
  std::size_t counted;
  std::vector<oildrop::report::left_out_row> left_out;
  expected_statistics expected;
  // The mean and the fit are the exact values rounded once, to the bit.
  bool to_the_bit;
};

class Summarize : public testing::TestWithParam<summary_case> {};

void expect_statistic(const char* name, const std::optional<double>& expected,
                      const std::optional<double>& actual, bool to_the_bit = false) {
  ASSERT_EQ(expected.has_value(), actual.has_value()) << name;
  if (expected && to_the_bit) {
    EXPECT_EQ(*expected, *actual) << name;
  } else if (expected) {
    EXPECT_NEAR(*expected, *actual, std::fabs(*expected) * 1e-12) << name;
  }
}

TEST_P(Summarize, GivesTheseStatistics) {
  const summary_case& session = GetParam();
  const oildrop::report::summary statistics = oildrop::report::summarize(session.rows);
  EXPECT_EQ(session.rows.size(), statistics.read);
  EXPECT_EQ(session.counted, statistics.counted);
  ASSERT_EQ(session.left_out.size(), statistics.left_out.size());
  for (std::size_t i = 0; i < session.left_out.size(); ++i) {
    EXPECT_EQ(session.left_out[i].line, statistics.left_out[i].line);
    EXPECT_EQ(session.left_out[i].reason, statistics.left_out[i].reason);
  }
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
INSTANTIATE_TEST_SUITE_P(Sessions, Summarize, testing::ValuesIn(sessions),
                         oildrop::test::case_name<summary_case>);

// A count is decided up to 33 (33 x 1.5 % = 0.495 of an elementary charge)
// and not from 34 on (0.51); left-out rows are never doubtful.
TEST(DoubtfulRows, NamesCountsTooLargeToBeDecided) {
  const std::vector<row> rows = {counted_row(1, 33 * 1.6e-19, 33),
                                 counted_row(2, 34 * 1.6e-19, 34),
                                 {{3, 1000, 40}, oildrop::compute_charge(1000, 40)}};
  const std::vector<oildrop::report::doubtful_row> doubtful = oildrop::report::doubtful_rows(rows);
  ASSERT_EQ(1U, doubtful.size());
  EXPECT_EQ(2U, doubtful[0].line);
  EXPECT_EQ(oildrop::report::doubtful_row::kind::undecidable_count, doubtful[0].why);
  EXPECT_EQ(34 * 0.015, doubtful[0].measure);
}

// Electrons 1.58 to 1.62 (median 1.605 with the outlier among them, MAD
// 0.015 by hand, below the least deviation 0.6745 x 1.5 % x 1.605 =
// 0.01624) and one at 1.70: 5.85 of those out. 1.655 would be 3.08.
TEST(DoubtfulRows, NamesAnElectronFarFromTheMedian) {
  const std::vector<row> rows = {counted_row(1, 1.60e-19, 1), counted_row(2, 1.61e-19, 1),
                                 counted_row(3, 1.59e-19, 1), counted_row(4, 1.62e-19, 1),
                                 counted_row(5, 1.58e-19, 1), counted_row(6, 1.70e-19, 1)};
  const std::vector<oildrop::report::doubtful_row> doubtful = oildrop::report::doubtful_rows(rows);
  ASSERT_EQ(1U, doubtful.size());
  EXPECT_EQ(6U, doubtful[0].line);
  EXPECT_EQ(oildrop::report::doubtful_row::kind::outlier, doubtful[0].why);
  EXPECT_NEAR(0.095 / (0.6745 * 0.015 * 1.605), doubtful[0].measure, 1e-9);

  std::vector<row> near = rows;
  near.back() = counted_row(6, 1.655e-19, 1);
  EXPECT_TRUE(oildrop::report::doubtful_rows(near).empty());
}

// With most values alike the MAD is 0, and the least deviation stands in:
// 1.9 is 19 % out, 1.65 only 3.1 %.
TEST(DoubtfulRows, TakesTheLeastDeviationWhereDropsAgreeClosely) {
  const std::vector<row> rows = {counted_row(1, 1.6e-19, 1), counted_row(2, 1.6e-19, 1),
                                 counted_row(3, 1.6e-19, 1), counted_row(4, 1.9e-19, 1),
                                 counted_row(5, 1.65e-19, 1)};
  const std::vector<oildrop::report::doubtful_row> doubtful = oildrop::report::doubtful_rows(rows);
  ASSERT_EQ(1U, doubtful.size());
  EXPECT_EQ(4U, doubtful[0].line);
  EXPECT_NEAR(0.3 / (0.6745 * 0.015 * 1.6), doubtful[0].measure, 1e-9);
  EXPECT_TRUE(oildrop::report::doubtful_rows({}).empty());
}

// Lines 2 and 3 and 6 excluded: the summary is that of lines 1, 4 and 5
// alone, and line 6, whose count is 0, keeps its own reason.
TEST(Summarize, LeavesOutTheExcludedLines) {
  const std::vector<row> rows = {
      counted_row(1, 4.857e-19, 3), counted_row(2, 1.626e-19, 1),
      counted_row(3, 8.239e-19, 5), counted_row(4, 3.239e-19, 2),
      counted_row(5, 8.009e-19, 5), {{6, 1000, 40}, oildrop::compute_charge(1000, 40)}};
  const oildrop::report::summary statistics = oildrop::report::summarize(rows, {{2, 3}, {6, 6}});
  const std::vector<row> kept = {rows[0], rows[3], rows[4]};
  const oildrop::report::summary alone = oildrop::report::summarize(kept);
  EXPECT_EQ(3U, statistics.counted);
  EXPECT_EQ(6U, statistics.read);
  ASSERT_EQ(3U, statistics.left_out.size());
  EXPECT_EQ(left_out_reason::excluded, statistics.left_out[0].reason);
  EXPECT_EQ(3U, statistics.left_out[1].line);
  EXPECT_EQ(left_out_reason::excluded, statistics.left_out[1].reason);
  EXPECT_EQ(left_out_reason::count_of_zero, statistics.left_out[2].reason);
  EXPECT_TRUE(oildrop::test::same_double(*alone.mean_electron, *statistics.mean_electron));
  EXPECT_TRUE(
      oildrop::test::same_double(*alone.fitted_charge_error, *statistics.fitted_charge_error));
}

// A drop far out is no longer doubtful once excluded, and the median is
// taken without it.
TEST(DoubtfulRows, PassesOverTheExcludedLines) {
  const std::vector<row> rows = {counted_row(1, 1.60e-19, 1),     counted_row(2, 1.61e-19, 1),
                                 counted_row(3, 1.59e-19, 1),     counted_row(4, 1.62e-19, 1),
                                 counted_row(5, 1.58e-19, 1),     counted_row(6, 1.70e-19, 1),
                                 counted_row(7, 40 * 1.6e-19, 40)};
  ASSERT_EQ(2U, oildrop::report::doubtful_rows(rows).size());
  EXPECT_TRUE(oildrop::report::doubtful_rows(rows, {{6, 7}}).empty());
}

// The first order against the charge itself: (q(t - dt) - q(t + dt)) / 2
// over q, with dt the standard error of the mean time, agrees with it to
// the second order in dt/t.
struct timing_case {
  std::string name;
  oildrop::report::measurement drop;
};

class RelativeChargeError : public testing::TestWithParam<timing_case> {};

TEST_P(RelativeChargeError, IsTheFirstOrderOfTheCharge) {
  const oildrop::report::measurement& drop = GetParam().drop;
  const std::optional<double> relative =
      oildrop::report::relative_charge_error(drop, oildrop::correction_coefficient);
  ASSERT_TRUE(relative.has_value());
  const double step = drop.time_deviation / std::sqrt(static_cast<double>(drop.timings));
  const double below = oildrop::compute_charge(drop.voltage, drop.time - step).electric_charge;
  const double above = oildrop::compute_charge(drop.voltage, drop.time + step).electric_charge;
  const double charge = oildrop::compute_charge(drop.voltage, drop.time).electric_charge;
  const double difference = (below - above) / 2.0 / charge;
  EXPECT_NEAR(difference, *relative, *relative * 1e-4);
}

const std::vector<timing_case> timings = {
    {"ThreeTimingsOfAMiddleDrop", {1, 200, 20.1, 3, 0.2}},
    {"TwoTimingsOfAFastDrop", {1, 250, 5.3, 2, 0.05}},
    {"FiveTimingsOfASlowDrop", {1, 120, 48.0, 5, 0.4}},
};
INSTANTIATE_TEST_SUITE_P(Drops, RelativeChargeError, testing::ValuesIn(timings),
                         oildrop::test::case_name<timing_case>);

TEST(RelativeChargeError, IsNoneWithoutASpreadToTellIt) {
  const double c = oildrop::correction_coefficient;
  EXPECT_FALSE(oildrop::report::relative_charge_error({1, 200, 20, 1, 0.0}, c));
  EXPECT_FALSE(oildrop::report::relative_charge_error({1, 200, 0.0, 2, 0.1}, c));
  EXPECT_FALSE(oildrop::report::relative_charge_error({1, 200, -20, 2, 0.1}, c));
  EXPECT_FALSE(oildrop::report::relative_charge_error(
      {1, 200, 20, 2, std::numeric_limits<double>::infinity()}, c));
  EXPECT_FALSE(oildrop::report::relative_charge_error(
      {1, 200, std::numeric_limits<double>::infinity(), 2, 0.1}, c));
  EXPECT_EQ(0.0, oildrop::report::relative_charge_error({1, 200, 20, 3, 0.0}, c));
}

// A drop's own spread decides its count: 40 charges timed closely are
// decided where the 1.5 % of one timing would not be, 10 timed loosely are
// not; identical timings fall back on the 1.5 %.
TEST(DoubtfulRows, TakesTheSpreadOfTheTimings) {
  // Every electron alike, so that none is an outlier.
  const auto timed = [](std::size_t line, std::size_t count, double deviation,
                        std::int32_t number) {
    row drop = counted_row(line, number * 1.6e-19, number);
    drop.drop = {line, 200, 20, count, deviation};
    return drop;
  };
  const std::vector<row> rows = {timed(1, 4, 0.02, 40), timed(2, 3, 1.5, 10), timed(3, 3, 0.0, 40)};
  const std::vector<oildrop::report::doubtful_row> doubtful = oildrop::report::doubtful_rows(rows);
  ASSERT_EQ(2U, doubtful.size());
  EXPECT_EQ(2U, doubtful[0].line);
  EXPECT_TRUE(doubtful[0].from_timings);
  EXPECT_EQ(
      10 * *oildrop::report::relative_charge_error(rows[1].drop, oildrop::correction_coefficient),
      doubtful[0].measure);
  EXPECT_EQ(3U, doubtful[1].line);
  EXPECT_FALSE(doubtful[1].from_timings);
  EXPECT_EQ(40 * 0.015, doubtful[1].measure);
}

}  // namespace
