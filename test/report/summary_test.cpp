// SPDX-License-Identifier: MIT
#include "summary.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "oildrop/charge.hpp"
#include "rows.hpp"
#include "test_support.hpp"
#include "text.hpp"

namespace {

using oildrop::report::left_out_reason;
using oildrop::report::row;
using oildrop::test::operator<<;

// A row as compute_charge would give it for a charge and a count.
row counted_row(std::size_t line, double charge, std::int32_t number) {
  // The electron is the charge over the count, so counted_row(1, 3.2e-19, 2) holds 1.6e-19. The
  // count must not be 0, or the division gives an infinity or NaN. Voltage and time stay 0.0, so
  // these rows suit only checks that read the charge, the count and the electron.
  return {{line, 0.0, 0.0}, {charge, number, charge / static_cast<double>(number)}};
}

// What summarize must give for one session. An empty optional means that the statistic must be
// absent, not that it goes unchecked. The cases fill the members by position, so their order
// matters. OneCounted leaves out the deviation, the error of the mean and the fit error, since a
// spread needs two rows, and NoneCounted expects no statistic at all.
struct expected_statistics {
  std::optional<double> mean, deviation, error_of_mean, fit, fit_error, mean_deviation,
      fit_deviation;
};

// One session and its expected summary. The number of rows read has no member here because the
// test takes it from rows.size(). The left_out entries stand in the order in which the summary
// must list them.
struct summary_case {
  std::string name;
  std::vector<row> rows;
  std::size_t counted;
  std::vector<oildrop::report::left_out_row> left_out;
  expected_statistics expected;
};

class Summarize : public testing::TestWithParam<summary_case> {};

// Compares presence first, so that neither optional is dereferenced while empty. A failed ASSERT
// returns from this helper only, so the caller still checks the remaining statistics.
void expect_statistic(const char* name, const std::optional<double>& expected,
                      const std::optional<double>& actual) {
  ASSERT_EQ(expected.has_value(), actual.has_value()) << name;
  if (expected) {
    // The tolerance is relative, because charges near 1.6e-19 would pass any everyday absolute
    // one. A mean of 1.6e-19 may be off by 1.6e-31. The fabs keeps the tolerance positive for the
    // deviations that are below zero.
    EXPECT_NEAR(*expected, *actual, std::fabs(*expected) * 1e-12) << name;
  }
}

TEST_P(Summarize, GivesTheseStatistics) {
  const summary_case& session = GetParam();
  const oildrop::report::summary statistics = oildrop::report::summarize(session.rows);
  // Rows left out count as read too: CountedAmongLeftOut reads 7 rows, counts 2 and leaves out 5.
  EXPECT_EQ(session.rows.size(), statistics.read);
  EXPECT_EQ(session.counted, statistics.counted);
  // Fatal on a mismatch, since the loop below indexes both vectors by the size of the expected
  // one.
  ASSERT_EQ(session.left_out.size(), statistics.left_out.size());
  for (std::size_t i = 0; i < session.left_out.size(); ++i) {
    EXPECT_EQ(session.left_out[i].line, statistics.left_out[i].line);
    EXPECT_EQ(session.left_out[i].reason, statistics.left_out[i].reason);
  }
  // The names matter in a failure message: the check sits in the helper, so its source position is
  // the same for each statistic.
  expect_statistic("mean", session.expected.mean, statistics.mean_electron);
  expect_statistic("deviation", session.expected.deviation, statistics.standard_deviation);
  expect_statistic("error of mean", session.expected.error_of_mean,
                   statistics.standard_error_of_mean);
  expect_statistic("fit", session.expected.fit, statistics.fitted_charge);
  expect_statistic("fit error", session.expected.fit_error, statistics.fitted_charge_error);
  // Both deviations are signed percentages of 1.602e-19. For OneCounted the electron is 1.6e-19,
  // and 100 * (1.6 - 1.602) / 1.602 is about -0.125.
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
      0x1.5555ec2d24d90p-70, -0x1.a30821ce7f581p-1, -0x1.76639fc12cf90p+0}},
    {"OneCounted",
     {counted_row(4, 3.2e-19, 2)},
     1,
     {},
     {0x1.79ca10c924223p-63, std::nullopt, std::nullopt, 0x1.79ca10c924223p-63, std::nullopt,
      -0x1.ff5c5d52c6dd5p-4, -0x1.ff5c5d52c6dd5p-4}},
    {"NoneCounted",
     {{{1, 1000, 40}, oildrop::compute_charge(1000, 40)},
      {{2, -200, 20}, oildrop::compute_charge(-200, 20)}},
     0,
     {{1, left_out_reason::count_of_zero}, {2, left_out_reason::negative}},
     {}},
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
      0x1.7ad227395b03fp-72, -0x1.3d94fb3be1574p-1, 0x1.33004edabb377p-3}},
};
// The vector is defined above this line because objects of one source file are initialized from
// top to bottom. gtest needs the name of each case to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Sessions, Summarize, testing::ValuesIn(sessions),
                         oildrop::test::case_name<summary_case>);

TEST(TextReport, ShowsNotAvailableForOneCountedAndSaysWhenNoneIs) {
  const std::vector<row> one = {counted_row(1, 3.2e-19, 2)};
  std::ostringstream one_report;
  oildrop::report::write_text_report(one_report, one, oildrop::report::summarize(one));
  // The line break belongs to the expected text: with one row there is no error to give, so
  // nothing may follow the value 3.2e-19 / 2 and its unit.
  EXPECT_NE(std::string::npos, one_report.str().find("mean electron: 1.6e-19 C\n"));
  EXPECT_NE(std::string::npos,
            one_report.str().find("sample standard deviation (N - 1): not available"));

  // 1000 and 40 give a count of 0, so the only row is left out and the statistics stay empty. The
  // report must then say so and drop the line of the mean altogether, not print it without a
  // value.
  const std::vector<row> none = {{{7, 1000, 40}, oildrop::compute_charge(1000, 40)}};
  std::ostringstream none_report;
  oildrop::report::write_text_report(none_report, none, oildrop::report::summarize(none));
  EXPECT_NE(std::string::npos, none_report.str().find("left out: line 7 (count of 0)\n"));
  EXPECT_NE(std::string::npos, none_report.str().find("no measurement is counted"));
  EXPECT_EQ(std::string::npos, none_report.str().find("mean electron"));

  // Without any rows the report is still written and states a count of 0 read.
  std::ostringstream empty_report;
  oildrop::report::write_text_report(empty_report, {}, oildrop::report::summarize({}));
  EXPECT_NE(std::string::npos, empty_report.str().find("measurements read: 0\n"));
}

TEST(TextReport, SaysWhyEachRowIsLeftOut) {
  const std::vector<row> rows = {{{2, 0, 20}, oildrop::compute_charge(0, 20)},
                                 {{3, -200, 20}, oildrop::compute_charge(-200, 20)},
                                 {{5, 1.8e-07, 20}, oildrop::compute_charge(1.8e-07, 20)},
                                 {{6, 1000, 40}, oildrop::compute_charge(1000, 40)},
                                 {{7, 200, 20}, oildrop::compute_charge(200, 20)}};
  std::ostringstream report;
  oildrop::report::write_text_report(report, rows, oildrop::report::summarize(rows));
  // One unbroken text pins the order of the reasons and that nothing stands between them. Ending
  // it with the start of the mean's line shows that no further row is listed as left out.
  EXPECT_NE(std::string::npos, report.str().find("counted (number >= 1): 1\n"
                                                 "left out: line 2 (not finite)\n"
                                                 "left out: line 3 (negative charge)\n"
                                                 "left out: line 5 (count too large)\n"
                                                 "left out: line 6 (count of 0)\n"
                                                 "mean electron: "))
      << report.str();
}

TEST(TextReport, SaysSoOfAReasonItHasNoWordsFor) {
  // The summary is filled by hand, with no rows passed to the report, so the line and the reason
  // can come only from left_out. The cast makes a value without words of its own. If a reason is
  // ever given the value 4, this test needs another number.
  oildrop::report::summary statistics;
  statistics.read = 1;
  statistics.left_out = {{9, static_cast<left_out_reason>(4)}};
  std::ostringstream report;
  oildrop::report::write_text_report(report, {}, statistics);
  EXPECT_NE(std::string::npos, report.str().find("left out: line 9 (unknown reason)\n"))
      << report.str();
}

}  // namespace
