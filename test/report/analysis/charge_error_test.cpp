// SPDX-License-Identifier: MIT
#include "charge_error.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "measurements.hpp"
#include "oildrop/charge.hpp"
#include "test_support.hpp"

namespace {

using oildrop::test::operator<<;

// The first order against the charge itself: (q(t - dt) - q(t + dt)) / 2
// over q, with dt the standard error of the mean time, agrees with it to
// the second order in dt/t.
struct timing_case {
  std::string name;
  // Filled in the order line, voltage, time, number of timings, deviation of the timings.
  oildrop::report::measurement drop;
};

class RelativeChargeError : public testing::TestWithParam<timing_case> {};

TEST_P(RelativeChargeError, IsTheFirstOrderOfTheCharge) {
  const oildrop::report::measurement& drop = GetParam().drop;
  const std::optional<double> relative =
      oildrop::report::relative_charge_error(drop, oildrop::correction_coefficient);
  // Stops the test here on an empty result, since the last line dereferences it.
  ASSERT_TRUE(relative.has_value());
  // The spread of single timings becomes the error of their mean: 0.2 over the square root of 3 is
  // about 0.115 for the first drop.
  const double step = drop.time_deviation / std::sqrt(static_cast<double>(drop.timings));
  const double below = oildrop::compute_charge(drop.voltage, drop.time - step).electric_charge;
  const double above = oildrop::compute_charge(drop.voltage, drop.time + step).electric_charge;
  const double charge = oildrop::compute_charge(drop.voltage, drop.time).electric_charge;
  // Taking the charge on both sides of the time cancels the even-order terms. The shorter time
  // gives the larger charge, so the difference comes out positive, like the error it is compared
  // with.
  const double difference = (below - above) / 2.0 / charge;
  // The tolerance is relative. The largest dt/t in the table is about 0.0067, for the fast drop,
  // and its square, 4.5e-5, stays within 1e-4; a much looser drop added to the table could fail by
  // the neglected terms alone.
  EXPECT_NEAR(difference, *relative, *relative * 1e-4);
}

const std::vector<timing_case> timings = {
    {"ThreeTimingsOfAMiddleDrop", {1, 200, 20.1, 3, 0.2}},
    {"TwoTimingsOfAFastDrop", {1, 250, 5.3, 2, 0.05}},
    {"FiveTimingsOfASlowDrop", {1, 120, 48.0, 5, 0.4}},
};
INSTANTIATE_TEST_SUITE_P(Drops, RelativeChargeError, testing::ValuesIn(timings),
                         oildrop::test::case_name<timing_case>);

// Instantiated rows run under the prefix Drops/, so this plain test can share the suite name
// without clashing with the fixture.
TEST(RelativeChargeError, IsNoneWithoutASpreadToTellIt) {
  const double c = oildrop::correction_coefficient;
  EXPECT_FALSE(oildrop::report::relative_charge_error({1, 200, 20, 1, 0.0}, c));
  EXPECT_FALSE(oildrop::report::relative_charge_error({1, 200, 0.0, 2, 0.1}, c));
  EXPECT_FALSE(oildrop::report::relative_charge_error({1, 200, -20, 2, 0.1}, c));
  EXPECT_FALSE(oildrop::report::relative_charge_error(
      {1, 200, 20, 2, std::numeric_limits<double>::infinity()}, c));
  EXPECT_FALSE(oildrop::report::relative_charge_error(
      {1, 200, std::numeric_limits<double>::infinity(), 2, 0.1}, c));
  // Identical timings are a known spread of zero, which gives an error of 0.0 and not none; an
  // empty optional would not equal 0.0.
  EXPECT_EQ(0.0, oildrop::report::relative_charge_error({1, 200, 20, 3, 0.0}, c));
}

}  // namespace
