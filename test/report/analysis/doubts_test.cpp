// SPDX-License-Identifier: MIT
#include "doubts.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "oildrop/charge.hpp"
#include "rows.hpp"
#include "test_support.hpp"

namespace {

using oildrop::report::row;

// A row as compute_charge would give it for a charge and a count.
row counted_row(std::size_t line, double charge, std::int32_t number) {
  return {{line, 0.0, 0.0}, {charge, number, charge / static_cast<double>(number)}};
}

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

// A drop's own spread decides its count where it is wider than the floor
// of timing by hand: 10 charges timed loosely are not decided; 40 timed
// closely, or with identical timings, are not either, at the floor.
TEST(DoubtfulRows, TakesTheSpreadOfTheTimingsAboveTheFloor) {
  // Every electron alike, so that none is an outlier.
  const auto timed = [](std::size_t line, std::size_t count, double deviation,
                        std::int32_t number) {
    row drop = counted_row(line, number * 1.6e-19, number);
    drop.drop = {line, 200, 20, count, deviation};
    return drop;
  };
  const std::vector<row> rows = {timed(1, 4, 0.02, 40), timed(2, 3, 1.5, 10), timed(3, 3, 0.0, 40)};
  const std::vector<oildrop::report::doubtful_row> doubtful = oildrop::report::doubtful_rows(rows);
  ASSERT_EQ(3U, doubtful.size());
  EXPECT_EQ(1U, doubtful[0].line);
  EXPECT_FALSE(doubtful[0].from_timings);
  EXPECT_EQ(40 * oildrop::report::least_charge_error, doubtful[0].measure);
  EXPECT_EQ(2U, doubtful[1].line);
  EXPECT_TRUE(doubtful[1].from_timings);
  EXPECT_EQ(
      10 * *oildrop::report::relative_charge_error(rows[1].drop, oildrop::correction_coefficient),
      doubtful[1].measure);
  EXPECT_EQ(3U, doubtful[2].line);
  EXPECT_FALSE(doubtful[2].from_timings);
  EXPECT_EQ(40 * 0.015, doubtful[2].measure);
}

// One drop of `quotient` elementary charges, timed `timings` times with
// the sample deviation `deviation` about 20 s, counted as compute_charge
// counts it.
row drop_of(double quotient, std::size_t timings = 1, double deviation = 0.0) {
  const double charge = quotient * oildrop::elementary_charge;
  const auto number = static_cast<std::int32_t>(std::floor(quotient + 0.5));
  row drop = counted_row(1, charge, number);
  drop.drop = {1, 200, 20, timings, deviation};
  return drop;
}

// A drop alone (so never an outlier) and the doubts it gets, in the order
// of their kinds.
struct doubt_case {
  std::string name;
  row drop;
  std::vector<oildrop::report::doubtful_row::kind> expected;
};

class DoubtsOfOneDrop : public testing::TestWithParam<doubt_case> {};

TEST_P(DoubtsOfOneDrop, AreThese) {
  std::vector<oildrop::report::doubtful_row::kind> kinds;
  for (const oildrop::report::doubtful_row& doubt :
       oildrop::report::doubtful_rows({GetParam().drop})) {
    EXPECT_EQ(1U, doubt.line);
    kinds.push_back(doubt.why);
  }
  EXPECT_EQ(GetParam().expected, kinds);
}

using kind = oildrop::report::doubtful_row::kind;

const std::vector<doubt_case> doubt_cases = {
    // Counts of 35, however closely five timings agree: the floor of 1.5 %
    // makes 0.525 of an elementary charge.
    {"CountOf35TimedOnce", drop_of(35.0), {kind::undecidable_count}},
    {"CountOf35TimedClosely", drop_of(35.0, 5, 0.001), {kind::undecidable_count}},
    {"CountOf35TimedIdentically", drop_of(35.0, 5, 0.0), {kind::undecidable_count}},
    {"CountOf33TimedClosely", drop_of(33.0, 5, 0.001), {}},
    // Timed loosely, a count of 20 is not decided either.
    {"CountOf20TimedLoosely", drop_of(20.0, 3, 1.0), {kind::undecidable_count}},
    // Quotients more than 0.3 from a whole number lie between two counts.
    {"Quotient7_5", drop_of(7.5), {kind::between_counts}},
    {"Quotient9_52", drop_of(9.52), {kind::between_counts}},
    {"Quotient9_49", drop_of(9.49), {kind::between_counts}},
    {"Quotient9_31", drop_of(9.31), {kind::between_counts}},
    {"Quotient9_69", drop_of(9.69), {kind::between_counts}},
    {"Quotient9_29", drop_of(9.29), {}},
    {"Quotient9_71", drop_of(9.71), {}},
    {"Quotient1_4", drop_of(1.4), {kind::between_counts}},
    {"QuotientWhole", drop_of(9.0), {}},
    // A count that cannot be decided is not called between counts too.
    {"Quotient40_5", drop_of(40.5), {kind::undecidable_count}},
};

INSTANTIATE_TEST_SUITE_P(Table, DoubtsOfOneDrop, testing::ValuesIn(doubt_cases),
                         oildrop::test::case_name<doubt_case>);

// The measure of a drop between counts is its quotient.
TEST(DoubtfulRows, GivesTheQuotientOfADropBetweenCounts) {
  const row drop = drop_of(7.5);
  const std::vector<oildrop::report::doubtful_row> doubtful =
      oildrop::report::doubtful_rows({drop});
  ASSERT_EQ(1U, doubtful.size());
  EXPECT_EQ(drop.result.electric_charge / oildrop::elementary_charge, doubtful[0].measure);
  EXPECT_FALSE(doubtful[0].from_timings);
}

}  // namespace
