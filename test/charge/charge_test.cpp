// SPDX-License-Identifier: MIT
#include "oildrop/charge.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace {

using oildrop::test::operator<<;
using oildrop::test::same_double;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct charge_case {
  std::string name;
  double voltage;
  double time;
  double electric_charge;
  std::int32_t number;
  double electron;
};

class ComputeCharge : public testing::TestWithParam<charge_case> {};

TEST_P(ComputeCharge, GivesTheseBits) {
  const charge_case& drop = GetParam();
  const oildrop::charge_result result = oildrop::compute_charge(drop.voltage, drop.time);
  EXPECT_TRUE(same_double(drop.electric_charge, result.electric_charge));
  EXPECT_EQ(drop.number, result.number);
  EXPECT_TRUE(same_double(drop.electron, result.electron));
}

// Expected bits from test/charge/reference_values.py, which rounds every step of the
// formula once, in exact arithmetic. The row 102 V, 17.2 s gives other bits
// if any step is reordered, fused or the power taken as b * sqrt(b); the
// worked rows catch some of those too.
const std::vector<charge_case> worked_values = {
    // 3.158666359802676e-19, 2, 1.579333179901338e-19
    {"V200_T20", 200.0, 20.0, 0x1.74e8d53c11d4ep-62, 2, 0x1.74e8d53c11d4ep-63},
    // 4.440169714405172e-19, 3, 1.4800565714683904e-19: 2.77 rounds up
    {"V100_T25", 100.0, 25.0, 0x1.0619f2988c2f3p-61, 3, 0x1.5d77ee20bae99p-63},
    // 2.567669018560524e-18, 16, 1.6047931366003274e-19
    {"V300_T4", 300.0, 4.0, 0x1.7aebcafb6ad6ap-59, 16, 0x1.7aebcafb6ad6ap-63},
    // 2.0995348551259853e-20: below half an elementary charge
    {"V1000_T40_CountsNone", 1000.0, 40.0, 0x1.8c97469c40592p-66, 0, inf},
    // -3.158666359802676e-19: -1.97 + 0.5 truncates toward zero to -1
    {"Vminus200_T20", -200.0, 20.0, -0x1.74e8d53c11d4ep-62, -1, 0x1.74e8d53c11d4ep-62},
    // 7.852600688556564e-19, 5, 1.5705201377113127e-19
    {"V102_T17_2_OrderOfOperations", 102.0, 17.2, 0x1.cf892583e8446p-61, 5, 0x1.72d41e032036bp-63},
};
INSTANTIATE_TEST_SUITE_P(WorkedValues, ComputeCharge, testing::ValuesIn(worked_values),
                         oildrop::test::case_name<charge_case>);

// Adjacent voltages around the largest counts that fit 32 bits: the quotient
// plus one half lands just below 2^31 and at 2^31, just above -2^31 - 1 and
// at -2^31 - 1.
const std::vector<charge_case> count_range = {
    {"LargestCount", 0x1.8a57227663220p-23, 20.0, 0x1.7a42f547ea3cbp-32, 2147483647,
     0x1.7a42f54adec2ap-63},
    {"AboveLargestCount", 0x1.8a5722766321fp-23, 20.0, 0x1.7a42f547ea3ccp-32, 0, inf},
    {"SmallestCount", -0x1.8a57227039c57p-23, 20.0, -0x1.7a42f54dd3488p-32, -2147483647 - 1,
     0x1.7a42f54dd3488p-63},
    {"BelowSmallestCount", -0x1.8a57227039c56p-23, 20.0, -0x1.7a42f54dd3489p-32, 0, -inf},
};
INSTANTIATE_TEST_SUITE_P(CountRange, ComputeCharge, testing::ValuesIn(count_range),
                         oildrop::test::case_name<charge_case>);

// Inputs outside the experiment: the IEEE values pass through, the count is
// 0 and electron is the quotient by zero.
const std::vector<charge_case> non_finite = {
    {"ZeroVoltage", 0.0, 20.0, inf, 0, inf},
    {"NegativeZeroVoltage", -0.0, 20.0, -inf, 0, -inf},
    {"ZeroTime", 200.0, 0.0, inf, 0, inf},
    {"ZeroTimeNegativeVoltage", -200.0, 0.0, -inf, 0, -inf},
    {"NegativeTime", 200.0, -20.0, nan, 0, nan},
    {"NanVoltage", nan, 20.0, nan, 0, nan},
    {"NanTime", 200.0, nan, nan, 0, nan},
    {"InfiniteVoltage", inf, 20.0, 0.0, 0, nan},
    {"NegativeInfiniteVoltage", -inf, 20.0, -0.0, 0, nan},
    {"InfiniteTime", 200.0, inf, 0.0, 0, nan},
    {"LargestVoltage", std::numeric_limits<double>::max(), 20.0, 0.0, 0, nan},
    {"SmallestVoltage", std::numeric_limits<double>::denorm_min(), 20.0, inf, 0, inf},
};
INSTANTIATE_TEST_SUITE_P(NonFinite, ComputeCharge, testing::ValuesIn(non_finite),
                         oildrop::test::case_name<charge_case>);

// With the constants of its own, the computation of any build.
TEST_P(ComputeCharge, GivesTheSameBitsWithItsOwnConstantsNamed) {
  const charge_case& drop = GetParam();
  const oildrop::charge_result named = oildrop::compute_charge(
      drop.voltage, drop.time, oildrop::charge_constant, oildrop::correction_coefficient);
  EXPECT_TRUE(same_double(drop.electric_charge, named.electric_charge));
  EXPECT_EQ(drop.number, named.number);
  EXPECT_TRUE(same_double(drop.electron, named.electron));
}

struct apparatus_case {
  std::string name;
  double voltage;
  double time;
  double charge_constant;
  double correction_coefficient;
  double electric_charge;
  std::int32_t number;
  double electron;
};

class ComputeChargeForAnApparatus : public testing::TestWithParam<apparatus_case> {};

TEST_P(ComputeChargeForAnApparatus, GivesTheseBits) {
  const apparatus_case& drop = GetParam();
  const oildrop::charge_result result = oildrop::compute_charge(
      drop.voltage, drop.time, drop.charge_constant, drop.correction_coefficient);
  EXPECT_TRUE(same_double(drop.electric_charge, result.electric_charge));
  EXPECT_EQ(drop.number, result.number);
  EXPECT_TRUE(same_double(drop.electron, result.electron));
}

// A fall distance of 1.6 mm as a lab manual prints its constants, from
// test/charge/reference_values.py in exact arithmetic.
const std::vector<apparatus_case> apparatus_values = {
    {"V200_T20", 200.0, 20.0, 1.022e-14, 0.02139, 0x1.260ec2e376c67p-61, 3, 0x1.8813ae849e5dfp-63},
    {"V102_T17_2", 102.0, 17.2, 1.022e-14, 0.02139, 0x1.6cf24a938506dp-60, 8,
     0x1.6cf24a938506dp-63},
    {"V300_T4", 300.0, 4.0, 1.022e-14, 0.02139, 0x1.2712d640a60dfp-58, 25, 0x1.79b1b6154f6e0p-63},
};
INSTANTIATE_TEST_SUITE_P(FallDistance1_6mm, ComputeChargeForAnApparatus,
                         testing::ValuesIn(apparatus_values),
                         oildrop::test::case_name<apparatus_case>);

}  // namespace
