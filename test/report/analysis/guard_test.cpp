// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "apparatus.hpp"
#include "counted.hpp"
#include "doubts.hpp"
#include "oildrop/charge.hpp"
#include "rows.hpp"
#include "test_support.hpp"

namespace {

using oildrop::report::apparatus;
using oildrop::report::doubt_cause;
using oildrop::report::line_ranges;
using oildrop::report::result_guard;
using oildrop::report::row;

// The example session's drops (examples/session.csv): voltage, time.
const std::vector<std::pair<double, double>> example = {
    {151, 18.4}, {161, 12.6}, {148, 24.1}, {153, 15.2}, {189, 10.3}, {116, 21.7},
    {189, 9.1},  {175, 13.8}, {110, 28.5}, {177, 11.9}, {197, 8.2},  {171, 16.9}};

// The example's drops as typed with each voltage times `volts` and each
// time times `seconds`, computed with `constants`, on lines 1, 2, ...
std::vector<row> typed(double volts, double seconds, const apparatus& constants = {}) {
  std::vector<oildrop::report::measurement> drops;
  drops.reserve(example.size());
  std::size_t line = 0;
  for (const auto& [voltage, time] : example) {
    drops.push_back({++line, voltage * volts, time * seconds});
  }
  return oildrop::report::compute_rows(drops, constants);
}

// Drops of the charges `quotients` elementary charges, counted as
// compute_charge counts them, on lines 1, 2, ...
std::vector<row> charges(const std::vector<double>& quotients) {
  std::vector<row> rows;
  rows.reserve(quotients.size());
  for (const double quotient : quotients) {
    const double charge = quotient * oildrop::elementary_charge;
    const auto number = static_cast<std::int32_t>(std::floor(quotient + 0.5));
    rows.push_back(
        {{rows.size() + 1, 0.0, 0.0}, {charge, number, charge / static_cast<double>(number)}});
  }
  return rows;
}

// Most drops between counts, a drop left out on line 5 and one of an
// infinite charge on line 6.
std::vector<row> with_left_out() {
  std::vector<row> rows = charges({1.0, 7.5, 9.52, 9.49, 2.0});
  rows.push_back({{6, 0.0, 20.0}, oildrop::compute_charge(0.0, 20.0)});
  return rows;
}

struct guard_case {
  std::string name;
  std::vector<row> rows;
  apparatus constants;
  line_ranges excluded;
  bool withheld;
  std::size_t doubtful_drops;
  std::size_t counted;
  doubt_cause cause;
};

class ResultGuard : public testing::TestWithParam<guard_case> {};

TEST_P(ResultGuard, WithholdsTheResultWhereMostDropsAreDoubtful) {
  const guard_case& each = GetParam();
  const line_ranges excluded = oildrop::report::merged(each.excluded);
  const result_guard guard = oildrop::report::guard_result(
      each.rows,
      oildrop::report::doubtful_rows(each.rows, excluded, each.constants.correction_coefficient),
      excluded, each.constants);
  EXPECT_EQ(each.withheld, guard.withheld);
  EXPECT_EQ(each.doubtful_drops, guard.doubtful_drops);
  EXPECT_EQ(each.counted, guard.counted);
  EXPECT_EQ(each.cause, guard.cause);
}

// Another apparatus's charge constant, 6.0e-15 for 6.636e-15, the
// example's own constants otherwise.
const apparatus another_apparatus = {6.0e-15, oildrop::correction_coefficient};

const std::vector<guard_case> guard_cases = {
    // The example session: no drop is doubtful.
    {"TheExample", typed(1, 1), {}, {}, false, 0, 12, doubt_cause::none},
    // Voltages in kV: every count some 4000 and undecided; times 1000
    // they are the example's.
    {"VoltagesInKilovolts",
     typed(0.001, 1),
     {},
     {},
     true,
     12,
     12,
     doubt_cause::voltage_in_kilovolts},
    // Times in ms: every charge rounds to no elementary charge at all.
    {"TimesInMilliseconds", typed(1, 1000), {}, {}, false, 0, 0, doubt_cause::time_in_milliseconds},
    // A constant 10 % low: most charges fall between two counts.
    {"AnotherApparatus",
     typed(1, 1, another_apparatus),
     another_apparatus,
     {},
     true,
     8,
     12,
     doubt_cause::apparatus_constants},
    // Heavy drops: counts from 35 on, each on a whole number.
    {"CountsOf35AndMore",
     charges({35, 36, 38, 41, 47, 52, 3}),
     {},
     {},
     true,
     6,
     7,
     doubt_cause::counts_too_large},
    // One count too large, one between counts, one far out: no one cause.
    {"NoOneCause", charges({1.0, 40.0, 1.4, 3.0, 1.2}), {}, {}, true, 3, 5, doubt_cause::unclear},
    // Half is not more than half.
    {"HalfDoubtful", charges({1.0, 7.5, 2.0, 9.49}), {}, {}, false, 2, 4, doubt_cause::none},
    {"MostDoubtful",
     charges({1.0, 7.5, 9.52, 9.49}),
     {},
     {},
     true,
     3,
     4,
     doubt_cause::apparatus_constants},
    // In kV and with another constant as well: in volts the charges
    // would still lie between counts, so only the heavy counts show.
    {"KilovoltsAndAnotherApparatus",
     typed(0.001, 1, another_apparatus),
     another_apparatus,
     {},
     true,
     12,
     12,
     doubt_cause::counts_too_large},
    // A drop left out, and one whose charge is infinite, weigh nothing
    // when the cause is sought.
    {"MostDoubtfulBesidesTheLeftOut",
     with_left_out(),
     {},
     {{5, 5}},
     true,
     3,
     4,
     doubt_cause::apparatus_constants},
    // The lines left out count for nothing.
    {"ExcludedLeftOut",
     charges({1.0, 7.5, 9.52, 9.49}),
     {},
     {{2, 3}},
     false,
     1,
     2,
     doubt_cause::none},
    // No charge positive: nothing counted, and nothing to show a cause.
    {"NothingCounted", charges({-2.0, -3.0}), {}, {}, false, 0, 0, doubt_cause::none},
    {"NoDrops", {}, {}, {}, false, 0, 0, doubt_cause::none},
};

INSTANTIATE_TEST_SUITE_P(Sessions, ResultGuard, testing::ValuesIn(guard_cases),
                         oildrop::test::case_name<guard_case>);

// The median quotient is over the positive finite charges not excluded,
// whether counted or not; NaN without one.
TEST(ResultGuard, GivesTheMedianQuotientOfThePositiveCharges) {
  std::vector<row> rows = charges({3.0, 0.2, 8.0, -2.0, 100.0});
  rows.push_back({{6, 0.0, 0.0}, oildrop::compute_charge(0.0, 20.0)});
  const result_guard guard = oildrop::report::guard_result(rows, {}, {{5, 5}});
  EXPECT_EQ(3.0 * oildrop::elementary_charge / oildrop::elementary_charge, guard.median_quotient);
  EXPECT_TRUE(std::isnan(oildrop::report::guard_result(charges({-1.0}), {}).median_quotient));
}

}  // namespace
