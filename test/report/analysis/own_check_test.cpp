// SPDX-License-Identifier: MIT
#include "own_check.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "apparatus.hpp"
#include "measurements.hpp"
#include "oildrop/charge.hpp"
#include "rows.hpp"
#include "test_support.hpp"

namespace {

using oildrop::report::own_cause;
using oildrop::report::own_difference;
using oildrop::report::own_results;
using oildrop::report::row;
using quantity = own_difference::quantity;

// Stands for a value the student left out. It goes into the own results but not into an expected
// difference: NaN is unequal even to itself, so an entry holding it would fail the exact
// comparisons below.
constexpr double none = std::numeric_limits<double>::quiet_NaN();

// Four drops as the formula gives them, on lines 2 to 5: counts of 3, 5, 2
// and 8 (checked below).
const std::vector<row> rows =
    oildrop::report::compute_rows({{2, 151, 18.4}, {3, 161, 12.6}, {4, 110, 28.5}, {5, 197, 8.2}});

// The student's results on each row: the report's own, each value times
// `charge_factor` and `per_count_factor` and the count plus `count_offset`.
std::vector<own_results> own_of(double charge_factor, double per_count_factor = 1.0,
                                double count_offset = 0.0) {
  // The braces below fill own_results in the order row index, input line, charge, count, charge
  // per count. The count is held as a double, so that it too can be set to none.
  std::vector<own_results> own;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const oildrop::charge_result& result = rows[i].result;
    own.push_back({i, rows[i].drop.line, result.electric_charge * charge_factor,
                   static_cast<double>(result.number) + count_offset,
                   result.electron * per_count_factor});
  }
  return own;
}

// A difference as the check gives it, the report's value from `rows`.
own_difference expected(std::size_t index, quantity what, double own, own_cause cause,
                        double constant = oildrop::charge_constant) {
  // Both sides of a comparison start from the same `rows`, so `computed` can be checked for exact
  // equality. The default constant means that a difference with any cause but another charge
  // constant is expected to carry the apparatus's own constant unchanged.
  const oildrop::charge_result& result = rows[index].result;
  const double computed = what == quantity::count    ? static_cast<double>(result.number)
                          : what == quantity::charge ? result.electric_charge
                                                     : result.electron;
  return {rows[index].drop.line, what, own, computed, cause, constant};
}

// One set of student results with the differences it should give. The order of the differences
// counts: by row, and within a row the count, then the charge, then the charge per count.
struct own_case {
  std::string name;
  std::vector<own_results> own;
  std::vector<own_difference> differences;
};

class OwnResults : public testing::TestWithParam<own_case> {};

TEST_P(OwnResults, DifferWithTheirLikelyCause) {
  const std::vector<own_difference> found =
      oildrop::report::check_own_results(rows, GetParam().own);
  // Fatal on purpose: the loop indexes both lists by the same i, so unequal lengths must end the
  // test before it.
  ASSERT_EQ(GetParam().differences.size(), found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    const own_difference& want = GetParam().differences[i];
    EXPECT_EQ(want.line, found[i].line) << i;
    EXPECT_EQ(want.what, found[i].what) << i;
    // Compared exactly, so the table has to form each value with the same multiplication as the
    // session builder, such as electric_charge * 1.1.
    EXPECT_EQ(want.own, found[i].own) << i;
    EXPECT_EQ(want.computed, found[i].computed) << i;
    EXPECT_EQ(want.cause, found[i].cause) << i;
    // The constant may come out of a calculation on the charges, so it is compared within a few
    // units in the last place and not bit for bit.
    EXPECT_DOUBLE_EQ(want.charge_constant, found[i].charge_constant) << i;
  }
}

// The student's charges 10 % high on every line, with counts and
// charges per count of their own.
std::vector<own_results> ten_percent_high() {
  // The charges per count keep a factor of 1.0 and so give no differences. What is expected is one
  // count and four charges, all put down to the constant: the wrong count of 4 on the first row
  // follows from its charge and shares the cause.
  std::vector<own_results> own = own_of(1.1);
  own[0].count = 4;  // 3.3 elementary charges rounded up
  own[1].per_count = none;
  return own;
}

// One line's charge and charge per count slipped, the others right.
std::vector<own_results> one_line_slipped() {
  std::vector<own_results> own = own_of(1.0);
  own[2].charge *= 20.0;
  own[2].per_count *= 20.0;
  return own;
}

// Charges that differ by other factors on each line.
std::vector<own_results> factors_apart() {
  // Each factor is well outside the rounding allowed, yet no single constant explains all four, so
  // every charge is expected with the formula as its cause.
  std::vector<own_results> own = own_of(1.0);
  own[0].charge *= 1.1;
  own[1].charge *= 1.3;
  own[2].charge *= 1.2;
  own[3].charge *= 0.8;
  return own;
}

// Values missing or naming no row, and a row whose charge is not finite.
std::vector<own_results> with_gaps() {
  // The first entry has no values at all, the second only a count of 9 where the report has 5, and
  // the third names row 9 of a list of four. Only the second may give a difference, and the index
  // out of range must be passed over without reading `rows`.
  std::vector<own_results> own = {
      {0, 2, none, none, none}, {1, 3, none, 9.0, none}, {9, 40, 1.0, 1.0, 1.0}};
  return own;
}

// The constant that the factor is applied to in the expected differences: charges 10 % high point
// to k * 1.1.
const double k = oildrop::charge_constant;

// Built from `rows` during static initialisation, so `rows` must stay defined above it in this
// file. The cases bracket the tolerance: 0.4 % off passes as rounding, 5 % off is reported. A
// factor shared by all the charges means another constant, unless it is negative or about nineteen
// powers of ten away; 2e-19 still counts as a missing exponent. A factor shared by the charges per
// count alone is a formula error.
const std::vector<own_case> own_cases = {
    {"AllAgree", own_of(1.0), {}},
    {"WithinRounding", own_of(1.004, 0.996), {}},
    {"CountsOneHigh",
     own_of(1.0, 1.0, 1.0),
     {expected(0, quantity::count, 4, own_cause::formula),
      expected(1, quantity::count, 6, own_cause::formula),
      expected(2, quantity::count, 3, own_cause::formula),
      expected(3, quantity::count, 9, own_cause::formula)}},
    {"AnotherChargeConstant",
     ten_percent_high(),
     {expected(0, quantity::count, 4, own_cause::charge_constant, k * 1.1),
      expected(0, quantity::charge, rows[0].result.electric_charge * 1.1,
               own_cause::charge_constant, k * 1.1),
      expected(1, quantity::charge, rows[1].result.electric_charge * 1.1,
               own_cause::charge_constant, k * 1.1),
      expected(2, quantity::charge, rows[2].result.electric_charge * 1.1,
               own_cause::charge_constant, k * 1.1),
      expected(3, quantity::charge, rows[3].result.electric_charge * 1.1,
               own_cause::charge_constant, k * 1.1)}},
    {"ChargesWithout10ToThe19",
     own_of(1e19, 1e19),
     {expected(0, quantity::charge, rows[0].result.electric_charge * 1e19,
               own_cause::missing_exponent),
      expected(0, quantity::per_count, rows[0].result.electron * 1e19, own_cause::missing_exponent),
      expected(1, quantity::charge, rows[1].result.electric_charge * 1e19,
               own_cause::missing_exponent),
      expected(1, quantity::per_count, rows[1].result.electron * 1e19, own_cause::missing_exponent),
      expected(2, quantity::charge, rows[2].result.electric_charge * 1e19,
               own_cause::missing_exponent),
      expected(2, quantity::per_count, rows[2].result.electron * 1e19, own_cause::missing_exponent),
      expected(3, quantity::charge, rows[3].result.electric_charge * 1e19,
               own_cause::missing_exponent),
      expected(3, quantity::per_count, rows[3].result.electron * 1e19,
               own_cause::missing_exponent)}},
    {"ChargesTwiceOver10ToThe19",
     own_of(2e-19),
     {expected(0, quantity::charge, rows[0].result.electric_charge * 2e-19,
               own_cause::missing_exponent),
      expected(1, quantity::charge, rows[1].result.electric_charge * 2e-19,
               own_cause::missing_exponent),
      expected(2, quantity::charge, rows[2].result.electric_charge * 2e-19,
               own_cause::missing_exponent),
      expected(3, quantity::charge, rows[3].result.electric_charge * 2e-19,
               own_cause::missing_exponent)}},
    {"OneLineSlipped",
     one_line_slipped(),
     {expected(2, quantity::charge, rows[2].result.electric_charge * 20.0, own_cause::formula),
      expected(2, quantity::per_count, rows[2].result.electron * 20.0, own_cause::formula)}},
    {"FactorsApart",
     factors_apart(),
     {expected(0, quantity::charge, rows[0].result.electric_charge * 1.1, own_cause::formula),
      expected(1, quantity::charge, rows[1].result.electric_charge * 1.3, own_cause::formula),
      expected(2, quantity::charge, rows[2].result.electric_charge * 1.2, own_cause::formula),
      expected(3, quantity::charge, rows[3].result.electric_charge * 0.8, own_cause::formula)}},
    // Charges of the wrong sign are no other constant.
    {"SignsTurned",
     own_of(-1.0, 1.0),
     {expected(0, quantity::charge, -rows[0].result.electric_charge, own_cause::formula),
      expected(1, quantity::charge, -rows[1].result.electric_charge, own_cause::formula),
      expected(2, quantity::charge, -rows[2].result.electric_charge, own_cause::formula),
      expected(3, quantity::charge, -rows[3].result.electric_charge, own_cause::formula)}},
    {"PerCountAlone",
     own_of(1.0, 1.05),
     {expected(0, quantity::per_count, rows[0].result.electron * 1.05, own_cause::formula),
      expected(1, quantity::per_count, rows[1].result.electron * 1.05, own_cause::formula),
      expected(2, quantity::per_count, rows[2].result.electron * 1.05, own_cause::formula),
      expected(3, quantity::per_count, rows[3].result.electron * 1.05, own_cause::formula)}},
    {"GapsAndAnEntryWithoutARow",
     with_gaps(),
     {expected(1, quantity::count, 9, own_cause::formula)}},
    {"NoneGiven", {}, {}},
};

// GoogleTest needs the generated case names to be unique within the suite and made of letters,
// digits and underscores, which the names in the table keep to.
INSTANTIATE_TEST_SUITE_P(Table, OwnResults, testing::ValuesIn(own_cases),
                         oildrop::test::case_name<own_case>);

// The rows above are what their comment says, and a charge that is not
// finite is compared with nothing; a charge constant found is the
// apparatus's times the factor.
TEST(OwnResults, PassOverAChargeThatIsNotFinite) {
  // Guards the literals in the table: the case CountsOneHigh expects 4, 6, 3 and 9, which are
  // these counts plus one.
  EXPECT_EQ((std::vector<int>{3, 5, 2, 8}),
            (std::vector<int>{rows[0].result.number, rows[1].result.number, rows[2].result.number,
                              rows[3].result.number}));
  // The zero makes this row's charge not finite. The student's charge and charge per count are
  // ordinary numbers, so an empty result shows that the row itself is passed over.
  const std::vector<row> infinite = oildrop::report::compute_rows({{2, 0.0, 20.0}});
  EXPECT_TRUE(oildrop::report::check_own_results(infinite, {{0, 2, 1e-19, none, 1e-19}}).empty());
  // The same apparatus has to go to compute_rows and to the check. With one row the factor of 2 is
  // shared by every charge, so the constant found is 2 * 7e-15 = 1.4e-14, which also shows that it
  // is scaled from this apparatus and not from the default.
  const oildrop::report::apparatus other = {7e-15, oildrop::correction_coefficient};
  const std::vector<own_difference> found = oildrop::report::check_own_results(
      oildrop::report::compute_rows({{2, 151, 18.4}}, other),
      {{0, 2,
        2.0 * oildrop::report::compute_rows({{2, 151, 18.4}}, other)[0].result.electric_charge,
        none, none}},
      other);
  // Fatal, because the lines after it read found[0].
  ASSERT_EQ(1U, found.size());
  EXPECT_EQ(own_cause::charge_constant, found[0].cause);
  EXPECT_DOUBLE_EQ(1.4e-14, found[0].charge_constant);
}

}  // namespace
