// SPDX-License-Identifier: MIT
#include "quantum.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "measurements.hpp"
#include "oildrop/charge.hpp"
#include "quantum_large.hpp"
#include "rows.hpp"
#include "test_support.hpp"

namespace {

using oildrop::report::estimate_quantum;
using oildrop::report::quantum_estimate;
using oildrop::report::quantum_reason;
using oildrop::report::quantum_score_point;
using oildrop::report::quantum_status;
using oildrop::report::quantum_internal::estimate_quantum_binned;
using oildrop::test::operator<<;

constexpr double e0 = oildrop::elementary_charge;
constexpr double pi = 3.141592653589793;

// A simulated session, as the method was tried on: std::mt19937(seed), each raw 32-bit
// output x taken as u = (x + 0.5) / 2^32; per drop u0, u1, u2 in that order,
// n = lowest + floor(u0 (highest - lowest + 1)), z = sqrt(-2 ln u1)
// cos(2 pi u2) and q = n e0 (1 + noise z).
std::vector<double> simulated_charges(std::uint32_t seed, int drops, int lowest, int highest,
                                      double noise) {
  std::mt19937 generator(seed);
  const auto uniform = [&generator] {
    return (static_cast<double>(generator()) + 0.5) / 4294967296.0;
  };
  std::vector<double> charges;
  for (int i = 0; i < drops; ++i) {
    const double u0 = uniform();
    const double u1 = uniform();
    const double u2 = uniform();
    const double n = lowest + std::floor(u0 * (highest - lowest + 1));
    const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * pi * u2);
    charges.push_back(n * e0 * (1.0 + noise * z));
  }
  return charges;
}

// Exact charges of these counts of e0.
std::vector<double> multiples(const std::vector<int>& counts) {
  std::vector<double> charges(counts.size());
  std::transform(counts.begin(), counts.end(), charges.begin(), [](int n) { return n * e0; });
  return charges;
}

// The counted rows' charges of the example session, with their counts by
// 1.602e-19.
struct example_session {
  std::vector<double> charges;
  std::vector<std::int32_t> counts;
  std::string error;  // what reading it found wrong, if anything
};

example_session read_example_session() {
  const std::filesystem::path source(__FILE__);
  std::ifstream file(
      source.parent_path().parent_path().parent_path().parent_path() / "examples" / "session.csv",
      std::ios::binary);
  const oildrop::report::read_result read = oildrop::report::read_measurements(file);
  example_session session;
  session.error = read.error;
  for (const oildrop::report::row& each : oildrop::report::compute_rows(read.measurements)) {
    if (each.result.number >= 1) {
      session.charges.push_back(each.result.electric_charge);
      session.counts.push_back(each.result.number);
    }
  }
  return session;
}

// --- Simulated sessions and what the method gives for them -----------------

// A value as the table prints it: it matches within half a unit of its
// last digit.
struct printed {
  double value;
  int decimals;
};

void expect_printed(const char* what, const printed& expected, double actual) {
  EXPECT_NEAR(expected.value, actual, 0.5 * std::pow(10.0, -expected.decimals) + 1e-12) << what;
}

struct table_case {
  std::string name;
  std::vector<double> charges;
  quantum_status status;
  std::optional<printed> estimate;  // e-hat / e0
  std::optional<printed> error;     // sigma_e / e0
  printed probability;
};

const std::vector<table_case> table = {
    {"T1TenDropsAtOnePercent",
     simulated_charges(1, 10, 1, 8, 0.01),
     quantum_status::determined,
     printed{0.9984, 4},
     printed{0.0057, 4},
     {0.9961, 4}},
    {"T2TwentyDropsAtTwoPercent",
     simulated_charges(2, 20, 1, 8, 0.02),
     quantum_status::determined,
     printed{0.9984, 4},
     printed{0.0048, 4},
     {0.9999, 4}},
    {"T3FiftyDropsAtFourPercent",
     simulated_charges(3, 50, 1, 8, 0.04),
     quantum_status::determined,
     printed{0.9847, 4},
     printed{0.0063, 4},
     {0.9999, 4}},
    {"T4FiveDrops",
     simulated_charges(4, 5, 1, 8, 0.01),
     quantum_status::cannot_decide,
     printed{1.0044, 4},
     std::nullopt,
     {0.788, 3}},
    {"T6CountsTenToThirty",
     simulated_charges(6, 20, 10, 30, 0.04),
     quantum_status::cannot_decide,
     std::nullopt,
     std::nullopt,
     {0.027, 3}},
    {"T8CountsFiftyToHundred",
     simulated_charges(8, 50, 50, 100, 0.01),
     quantum_status::cannot_decide,
     std::nullopt,
     std::nullopt,
     {0.014, 3}},
    {"T12EvenCountsExact",
     multiples({2, 4, 6, 8, 10, 12, 14, 16}),
     quantum_status::determined,
     printed{2.0000, 4},
     std::nullopt,
     {0.9958, 4}},
    {"T13TwoAndThree",
     multiples({2, 3}),
     quantum_status::cannot_decide,
     printed{1.0002, 4},
     std::nullopt,
     {0.367, 3}},
    {"T15OneToEightExact",
     multiples({1, 2, 3, 4, 5, 6, 7, 8}),
     quantum_status::determined,
     printed{1.0000, 4},
     printed{0.0019, 4},
     {0.9958, 4}},
};

class QuantumTable : public testing::TestWithParam<table_case> {};

TEST_P(QuantumTable, GivesTheTablesResult) {
  const table_case& session = GetParam();
  const quantum_estimate estimate = estimate_quantum(session.charges);
  EXPECT_EQ(session.status, estimate.status);
  EXPECT_FALSE(estimate.binned);
  EXPECT_EQ(session.charges.size(), estimate.drops);
  ASSERT_TRUE(estimate.peak.has_value());
  if (session.estimate) {
    expect_printed("e-hat / e0", *session.estimate, estimate.peak->estimate / e0);
  }
  if (session.error) {
    expect_printed("sigma_e / e0", *session.error, estimate.peak->estimate_error / e0);
  }
  expect_printed("P", session.probability, estimate.peak->probability);
}

// The charges moved to the lattice of the grid's step (for these few drops
// by at most 0.044 % in ln q) keep the status and P, and move e-hat by
// less than a twentieth of its uncertainty.
TEST_P(QuantumTable, KeepsItsOutcomeWhenBinned) {
  const table_case& session = GetParam();
  const quantum_estimate exact = estimate_quantum(session.charges);
  const quantum_estimate binned = estimate_quantum_binned(session.charges);
  EXPECT_TRUE(binned.binned);
  EXPECT_EQ(session.status, binned.status);
  ASSERT_TRUE(exact.peak.has_value());
  ASSERT_TRUE(binned.peak.has_value());
  EXPECT_NEAR(exact.peak->estimate, binned.peak->estimate, 0.05 * exact.peak->estimate_error);
  EXPECT_NEAR(session.probability.value, binned.peak->probability, 0.01);
  EXPECT_EQ(exact.peak->counts, binned.peak->counts);
}

INSTANTIATE_TEST_SUITE_P(Simulated, QuantumTable, testing::ValuesIn(table),
                         oildrop::test::case_name<table_case>);

TEST(QuantumTableSessions, StartWithTheChargesOfTheFirstSimulation) {
  const std::vector<double> charges = simulated_charges(1, 10, 1, 8, 0.01);
  EXPECT_NEAR(6.407108e-19, charges[0], 0.5e-25);
  EXPECT_NEAR(1.319445e-18, charges[1], 0.5e-24);
  EXPECT_NEAR(4.807272e-19, charges[2], 0.5e-25);
}

// The example session: determined, e-hat = (1.6067 +- 0.0063)e-19, P = 0.9996, and
// the counts from e-hat are those from 1.602e-19 in all 12 drops.
TEST(QuantumExample, DeterminesTheExampleSession) {
  const example_session session = read_example_session();
  ASSERT_EQ("", session.error);
  ASSERT_EQ(12U, session.charges.size());
  const quantum_estimate estimate = estimate_quantum(session.charges);
  EXPECT_EQ(quantum_status::determined, estimate.status);
  EXPECT_TRUE(estimate.reasons.empty());
  ASSERT_TRUE(estimate.peak.has_value());
  expect_printed("e-hat / 1e-19", {1.6067, 4}, estimate.peak->estimate / 1e-19);
  expect_printed("sigma_e / 1e-19", {0.0063, 4}, estimate.peak->estimate_error / 1e-19);
  expect_printed("P", {0.9996, 4}, estimate.peak->probability);
  EXPECT_EQ(session.counts, estimate.peak->counts);
}

// --- Properties -----------------------------------------------------------

struct scale_case {
  std::string name;
  double factor;
};

class QuantumScaling : public testing::TestWithParam<scale_case> {};

TEST_P(QuantumScaling, ScalesTheQuantumAndKeepsTheRest) {
  const std::vector<double> charges = simulated_charges(1, 10, 1, 8, 0.01);
  std::vector<double> scaled(charges.size());
  std::transform(charges.begin(), charges.end(), scaled.begin(),
                 [](double charge) { return charge * GetParam().factor; });
  const quantum_estimate original = estimate_quantum(charges);
  const quantum_estimate estimate = estimate_quantum(scaled);
  ASSERT_TRUE(original.peak.has_value());
  ASSERT_TRUE(estimate.peak.has_value());
  EXPECT_EQ(original.status, estimate.status);
  const double scaled_estimate = original.peak->estimate * GetParam().factor;
  EXPECT_NEAR(scaled_estimate, estimate.peak->estimate, 1e-9 * scaled_estimate);
  EXPECT_NEAR(original.peak->estimate_error * GetParam().factor, estimate.peak->estimate_error,
              1e-9 * scaled_estimate);
  EXPECT_NEAR(original.peak->probability, estimate.peak->probability,
              1e-9 * original.peak->probability);
  EXPECT_EQ(original.peak->counts, estimate.peak->counts);
}

INSTANTIATE_TEST_SUITE_P(Factors, QuantumScaling,
                         testing::ValuesIn(std::vector<scale_case>{{"ByTenToThe19", 1e19},
                                                                   {"ByTenToThe6", 1e6},
                                                                   {"ByTenToTheMinus3", 1e-3}}),
                         oildrop::test::case_name<scale_case>);

void expect_same_result(const quantum_estimate& expected, const quantum_estimate& actual) {
  EXPECT_EQ(expected.status, actual.status);
  EXPECT_EQ(expected.reasons, actual.reasons);
  ASSERT_TRUE(expected.peak.has_value());
  ASSERT_TRUE(actual.peak.has_value());
  EXPECT_NEAR(expected.peak->estimate, actual.peak->estimate, 1e-12 * expected.peak->estimate);
  EXPECT_NEAR(expected.peak->estimate_error, actual.peak->estimate_error,
              1e-9 * expected.peak->estimate_error);
  EXPECT_NEAR(expected.peak->probability, actual.peak->probability, 1e-12);
  EXPECT_NEAR(expected.peak->evidence, actual.peak->evidence, 1e-9);
  EXPECT_NEAR(expected.peak->noise, actual.peak->noise, 1e-12);
  EXPECT_NEAR(expected.peak->width, actual.peak->width, 1e-12);
  EXPECT_EQ(expected.peak->rivals.size(), actual.peak->rivals.size());
}

TEST(QuantumProperties, AnyOrderOfTheDropsGivesTheSameResult) {
  const std::vector<double> charges = simulated_charges(3, 50, 1, 8, 0.04);
  const quantum_estimate original = estimate_quantum(charges);
  std::vector<double> reversed(charges.rbegin(), charges.rend());
  const quantum_estimate from_reversed = estimate_quantum(reversed);
  expect_same_result(original, from_reversed);
  std::vector<double> rotated = charges;
  std::rotate(rotated.begin(), rotated.begin() + 17, rotated.end());
  const quantum_estimate from_rotated = estimate_quantum(rotated);
  expect_same_result(original, from_rotated);
  // The counts follow their charges.
  ASSERT_TRUE(from_reversed.peak.has_value());
  ASSERT_TRUE(from_rotated.peak.has_value());
  for (std::size_t i = 0; i < charges.size(); ++i) {
    EXPECT_EQ(original.peak->counts[i], from_reversed.peak->counts[charges.size() - 1 - i]);
    EXPECT_EQ(original.peak->counts[(i + 17) % charges.size()], from_rotated.peak->counts[i]);
  }
}

TEST(QuantumProperties, ADropAtTheQuantumHardlyMovesIt) {
  for (const int seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    std::vector<double> charges =
        simulated_charges(static_cast<std::uint32_t>(seed), 10 * seed, 1, 8, 0.01 * seed);
    const quantum_estimate before = estimate_quantum(charges);
    ASSERT_TRUE(before.peak.has_value());
    charges.push_back(before.peak->estimate);
    const quantum_estimate after = estimate_quantum(charges);
    ASSERT_TRUE(after.peak.has_value());
    EXPECT_NEAR(before.peak->estimate, after.peak->estimate, 0.01 * before.peak->estimate_error);
  }
}

// --- Why the data cannot decide -------------------------------------------

struct reason_case {
  std::string name;
  std::vector<double> charges;
  quantum_status status;
  std::vector<quantum_reason> reasons;
  bool searched;  // the grid was searched: there is a score
  bool peak;
};

const std::vector<reason_case> reason_cases = {
    {"NoDrops", {}, quantum_status::cannot_decide, {quantum_reason::too_few_drops}, false, false},
    {"OneDrop", {e0}, quantum_status::cannot_decide, {quantum_reason::too_few_drops}, false, false},
    {"ZeroCharge",
     {e0, 0.0},
     quantum_status::cannot_decide,
     {quantum_reason::charge_not_positive},
     false,
     false},
    {"NegativeCharge",
     {e0, -2 * e0, 3 * e0},
     quantum_status::cannot_decide,
     {quantum_reason::charge_not_positive},
     false,
     false},
    {"InfiniteCharge",
     {e0, std::numeric_limits<double>::infinity()},
     quantum_status::cannot_decide,
     {quantum_reason::charge_not_positive},
     false,
     false},
    {"ChargeNotANumber",
     {std::numeric_limits<double>::quiet_NaN(), e0},
     quantum_status::cannot_decide,
     {quantum_reason::charge_not_positive},
     false,
     false},
    // No quantum up to 1.15 e0 gives 231 e0 a count of 200 or less.
    {"ChargesTooSpread",
     {e0, 231 * e0},
     quantum_status::cannot_decide,
     {quantum_reason::charges_too_spread},
     false,
     false},
    {"NoPeak",
     {e0, 229.99 * e0},
     quantum_status::cannot_decide,
     {quantum_reason::no_peak},
     true,
     false},
    // Five counts of nearly one value at 7 % from each other make one broad
    // peak.
    {"PeakTooWide",
     multiples({73, 73, 79, 73, 73}),
     quantum_status::cannot_decide,
     {quantum_reason::too_few_drops, quantum_reason::peak_too_wide,
      quantum_reason::probability_too_low},
     true,
     true},
    {"LargeCounts",
     simulated_charges(8, 50, 50, 100, 0.01),
     quantum_status::cannot_decide,
     {quantum_reason::evidence_too_weak, quantum_reason::counts_too_large,
      quantum_reason::probability_too_low},
     true,
     true},
    // Counts of 1 to 8 at 6 %: the peak is clear (P = 0.996) but r-hat = 7 %
    // times the median count 4 blurs neighbouring counts.
    {"NoisyCharges",
     simulated_charges(1, 40, 1, 8, 0.06),
     quantum_status::cannot_decide,
     {quantum_reason::noise_too_large},
     true,
     true},
    {"RivalQuanta",
     multiples({2, 3}),
     quantum_status::cannot_decide,
     {quantum_reason::too_few_drops, quantum_reason::evidence_too_weak,
      quantum_reason::probability_too_low},
     true,
     true},
    // The shape holds, but three counts share a factor too often: P = 0.82.
    {"ThreeExactDrops",
     multiples({1, 2, 3}),
     quantum_status::cannot_decide,
     {quantum_reason::too_few_drops, quantum_reason::probability_too_low},
     true,
     true},
    // P is about 1/zeta(N) at best: 0.964 for five drops, 0.983 for six,
    // 0.9917 for seven.
    {"FiveExactDrops",
     multiples({1, 2, 3, 4, 5}),
     quantum_status::tentative,
     {quantum_reason::too_few_drops, quantum_reason::probability_too_low},
     true,
     true},
    {"SixExactDrops",
     multiples({1, 2, 3, 4, 5, 6}),
     quantum_status::tentative,
     {quantum_reason::too_few_drops, quantum_reason::probability_too_low},
     true,
     true},
    {"SevenExactDrops",
     multiples({1, 2, 3, 4, 5, 6, 7}),
     quantum_status::determined,
     {},
     true,
     true},
    // Counts of 20 to 40 at 0.5 %: enough drops, but P = 0.975.
    {"TentativeWithManyDrops",
     simulated_charges(1, 30, 20, 40, 0.005),
     quantum_status::tentative,
     {quantum_reason::probability_too_low},
     true,
     true},
};

class QuantumReasons : public testing::TestWithParam<reason_case> {};

TEST_P(QuantumReasons, SayWhyTheDataCannotDecide) {
  const reason_case& session = GetParam();
  const quantum_estimate estimate = estimate_quantum(session.charges);
  EXPECT_EQ(session.status, estimate.status);
  EXPECT_EQ(session.reasons, estimate.reasons);
  EXPECT_EQ(session.charges.size(), estimate.drops);
  EXPECT_EQ(session.searched, estimate.score_max.has_value());
  EXPECT_EQ(session.searched, !estimate.score.empty());
  EXPECT_EQ(session.peak, estimate.peak.has_value());
  if (estimate.score_max && !estimate.peak) {
    EXPECT_GE(oildrop::report::quantum_score_min, *estimate.score_max);
  }
}

INSTANTIATE_TEST_SUITE_P(Sessions, QuantumReasons, testing::ValuesIn(reason_cases),
                         oildrop::test::case_name<reason_case>);

// 2 e0 and 3 e0 are as well multiples of e0 / 2, e0 / 3 and e0 / 4, each
// peak losing a factor of about k per drop.
TEST(QuantumRivals, AreTheNextPeaksByMass) {
  const quantum_estimate estimate = estimate_quantum(multiples({2, 3}));
  ASSERT_TRUE(estimate.peak.has_value());
  const std::vector<oildrop::report::quantum_segment>& rivals = estimate.peak->rivals;
  ASSERT_EQ(3U, rivals.size());
  const std::array<double, 3> quanta = {e0 / 2, e0 / 3, e0 / 4};
  double mass = estimate.peak->probability;
  for (std::size_t i = 0; i < rivals.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(quanta[i], rivals[i].estimate, 1e-3 * quanta[i]);
    EXPECT_LT(rivals[i].mass, mass);
    mass = rivals[i].mass;
  }
  expect_printed("first rival's mass", {0.0865, 4}, rivals[0].mass);
  const std::vector<std::int32_t> counts = {2, 3};
  EXPECT_EQ(counts, estimate.peak->counts);
}

// --- Against the method taken term by term --------------------------------

struct reference_peak {
  std::vector<quantum_score_point> score;  // thinned as estimate_quantum says
  double score_max;
  double estimate;
  double estimate_error;
  double probability;
  double evidence;
  double noise;
  double width;
};

// A drop's log likelihood at x = q / e and noise r, one term at a time.
double reference_log_likelihood(double x, double r) {
  const double s = r * x;
  double likelihood = 0.0;
  if (s < 0.35) {
    const double n0 = std::floor(x + 0.5);
    for (int offset = -2; offset <= 2; ++offset) {
      const double n = n0 + offset;
      if (n >= 1.0) {
        likelihood += std::exp(-(x - n) * (x - n) / (2.0 * s * s)) / (std::sqrt(2.0 * pi) * s);
      }
    }
  } else {
    likelihood = 1.0;
    for (int k = 1; k <= 3; ++k) {
      likelihood += 2.0 * std::exp(-2.0 * pi * pi * k * k * s * s) * std::cos(2.0 * pi * k * x);
    }
  }
  return likelihood <= 1e-300 ? -690.0 : std::log(likelihood);
}

// The method term by term with its constants, nothing rearranged: the grid
// in ln e, each level's sum over the drops, their logsumexp less ln 11,
// the most massive run with L > M - 8 and L > 1, and what it gives.
reference_peak reference_estimate(const std::vector<double>& charges) {
  const double q_min = *std::min_element(charges.begin(), charges.end());
  const double q_max = *std::max_element(charges.begin(), charges.end());
  const double u_lo = std::log(q_max / 200.0);
  const double u_hi = std::log(q_min * 1.15);
  const double h = 0.25 * 0.005 / std::sqrt(static_cast<double>(charges.size()));
  const auto points = static_cast<std::size_t>(std::ceil((u_hi - u_lo) / h)) + 1;
  std::vector<double> u(points);
  std::vector<double> score(points);
  std::vector<std::array<double, 11>> levels(points);
  for (std::size_t k = 0; k < points; ++k) {
    u[k] = u_lo + static_cast<double>(k) * (u_hi - u_lo) / static_cast<double>(points - 1);
    double greatest = -std::numeric_limits<double>::infinity();
    for (int j = 0; j <= 10; ++j) {
      const double r = 0.005 * std::pow(32.0, j / 10.0);
      double sum = 0.0;
      for (const double charge : charges) {
        sum += reference_log_likelihood(charge / std::exp(u[k]), r);
      }
      levels[k][static_cast<std::size_t>(j)] = sum;
      greatest = std::max(greatest, sum);
    }
    double total = 0.0;
    for (const double level : levels[k]) {
      total += std::exp(level - greatest);
    }
    score[k] = greatest + std::log(total) - std::log(11.0);
  }
  reference_peak peak{};
  // The greatest of each run of ceil(G / 2000) points.
  const std::size_t run = (points + 1999) / 2000;
  for (std::size_t start = 0; start < points; start += run) {
    std::size_t at = start;
    for (std::size_t k = start; k < std::min(points, start + run); ++k) {
      at = score[k] > score[at] ? k : at;
    }
    peak.score.push_back({std::exp(u[at]), score[at]});
  }
  peak.score_max = *std::max_element(score.begin(), score.end());
  const double m = peak.score_max;
  double all = 0.0;
  for (const double each : score) {
    all += std::exp(each - m);
  }
  peak.evidence = m + std::log(all / static_cast<double>(points));
  // The most massive run with L > M - 8 and L > 1.
  std::size_t best_first = 0;
  std::size_t best_last = 0;
  double best_mass = -1.0;
  for (std::size_t k = 0; k < points;) {
    if (!(score[k] > m - 8.0 && score[k] > 1.0)) {
      ++k;
      continue;
    }
    const std::size_t first = k;
    double mass = 0.0;
    for (; k < points && score[k] > m - 8.0 && score[k] > 1.0; ++k) {
      mass += std::exp(score[k] - m);
    }
    if (mass > best_mass) {
      best_mass = mass;
      best_first = first;
      best_last = k - 1;
    }
  }
  peak.probability = best_mass / all;
  double weighted = 0.0;
  for (std::size_t k = best_first; k <= best_last; ++k) {
    weighted += std::exp(score[k] - m) * std::exp(u[k]);
  }
  peak.estimate = weighted / best_mass;
  double spread = 0.0;
  double noise = 0.0;
  double noise_mass = 0.0;
  for (std::size_t k = best_first; k <= best_last; ++k) {
    const double deviation = std::exp(u[k]) - peak.estimate;
    spread += std::exp(score[k] - m) * deviation * deviation;
    for (int j = 0; j <= 10; ++j) {
      const double level_mass = std::exp(levels[k][static_cast<std::size_t>(j)] - m);
      noise += level_mass * 0.005 * std::pow(32.0, j / 10.0);
      noise_mass += level_mass;
    }
  }
  peak.estimate_error = std::sqrt(spread / best_mass);
  peak.noise = noise / noise_mass;
  peak.width = u[best_last] - u[best_first];
  return peak;
}

struct reference_case {
  std::string name;
  std::vector<double> charges;
};

class QuantumAgainstTheSteps : public testing::TestWithParam<reference_case> {};

// The rearranged arithmetic agrees with the literal one to far below any
// digit that is reported.
TEST_P(QuantumAgainstTheSteps, GivesWhatTheStepsGive) {
  const std::vector<double>& charges = GetParam().charges;
  const reference_peak expected = reference_estimate(charges);
  const quantum_estimate estimate = estimate_quantum(charges);
  ASSERT_TRUE(estimate.score_max.has_value());
  EXPECT_NEAR(expected.score_max, *estimate.score_max, 1e-9);
  // Every point of the curve, to 1e-11 of 1 + |L|: a neighbour of the comb
  // at e^-18 of the nearest term shows.
  ASSERT_EQ(expected.score.size(), estimate.score.size());
  double worst = 0.0;
  std::size_t worst_at = 0;
  for (std::size_t i = 0; i < expected.score.size(); ++i) {
    EXPECT_NEAR(expected.score[i].trial_quantum, estimate.score[i].trial_quantum,
                1e-12 * expected.score[i].trial_quantum);
    const double deviation = std::fabs(expected.score[i].score - estimate.score[i].score) /
                             (1.0 + std::fabs(expected.score[i].score));
    if (deviation > worst) {
      worst = deviation;
      worst_at = i;
    }
  }
  EXPECT_GE(1e-11, worst) << "at e = " << expected.score[worst_at].trial_quantum;
  ASSERT_TRUE(estimate.peak.has_value());
  EXPECT_NEAR(expected.estimate, estimate.peak->estimate, 1e-10 * expected.estimate);
  EXPECT_NEAR(expected.estimate_error, estimate.peak->estimate_error,
              1e-8 * expected.estimate_error);
  EXPECT_NEAR(expected.probability, estimate.peak->probability, 1e-10);
  EXPECT_NEAR(expected.evidence, estimate.peak->evidence, 1e-9);
  EXPECT_NEAR(expected.noise, estimate.peak->noise, 1e-10);
  EXPECT_NEAR(expected.width, estimate.peak->width, 1e-12);
}

// Few and many drops, low and high noise and counts, so that every form
// of the likelihood and its floor is taken: the smallest drops reach x
// below 1, the largest x = 200.
INSTANTIATE_TEST_SUITE_P(Sessions, QuantumAgainstTheSteps,
                         testing::ValuesIn(std::vector<reference_case>{
                             {"TenDropsAtOnePercent", simulated_charges(1, 10, 1, 8, 0.01)},
                             {"FiveDrops", simulated_charges(4, 5, 1, 8, 0.01)},
                             {"CountsTenToThirty", simulated_charges(6, 20, 10, 30, 0.04)},
                             {"NoisyCharges", simulated_charges(1, 40, 1, 8, 0.06)},
                             {"TwoAndThree", multiples({2, 3})},
                             {"OneToEightExact", multiples({1, 2, 3, 4, 5, 6, 7, 8})},
                             {"BroadPeak", multiples({73, 73, 79, 73, 73})}}),
                         oildrop::test::case_name<reference_case>);

// --- The score for a figure -----------------------------------------------

TEST(QuantumScore, CoversTheSearchedRangeAndKeepsItsPeak) {
  const std::vector<double> charges = simulated_charges(1, 10, 1, 8, 0.01);
  const quantum_estimate estimate = estimate_quantum(charges);
  const double q_min = *std::min_element(charges.begin(), charges.end());
  const double q_max = *std::max_element(charges.begin(), charges.end());
  ASSERT_FALSE(estimate.score.empty());
  EXPECT_GE(oildrop::report::quantum_score_points_max, estimate.score.size());
  EXPECT_LE(q_max / 200 * (1 - 1e-12), estimate.score.front().trial_quantum);
  EXPECT_GE(q_min * 1.15 * (1 + 1e-12), estimate.score.back().trial_quantum);
  double greatest = -std::numeric_limits<double>::infinity();
  double at = 0.0;
  for (std::size_t i = 0; i < estimate.score.size(); ++i) {
    if (i > 0) {
      EXPECT_LT(estimate.score[i - 1].trial_quantum, estimate.score[i].trial_quantum);
    }
    if (estimate.score[i].score > greatest) {
      greatest = estimate.score[i].score;
      at = estimate.score[i].trial_quantum;
    }
  }
  ASSERT_TRUE(estimate.score_max.has_value());
  EXPECT_EQ(*estimate.score_max, greatest);
  ASSERT_TRUE(estimate.peak.has_value());
  EXPECT_NEAR(estimate.peak->estimate, at, 3 * estimate.peak->estimate_error);
}

// 1 and 60 e0: G = ceil(ln(230 / 60) / h) + 1 = 1522 points with h =
// 0.00125 / sqrt(2), fewer than are thinned: every one is given, from
// q_max / 200 to 1.15 q_min.
TEST(QuantumScore, GivesEveryPointOfAShortGrid) {
  const quantum_estimate estimate = estimate_quantum({e0, 60 * e0});
  ASSERT_EQ(1522U, estimate.score.size());
  EXPECT_NEAR(60 * e0 / 200, estimate.score.front().trial_quantum, 1e-12 * e0);
  EXPECT_NEAR(1.15 * e0, estimate.score.back().trial_quantum, 1e-12 * e0);
  const double ratio = estimate.score[1].trial_quantum / estimate.score[0].trial_quantum;
  EXPECT_NEAR(std::exp(std::log(230.0 / 60.0) / 1521), ratio, 1e-12);
}

// --- Large sessions -------------------------------------------------------

// Up to 200 drops one at a time, beyond that binned; the grid of 200 and 201
// drops of 1 and 200 e0 is short, so that either is quick.
TEST(QuantumLargeSessions, AreBinnedBeyondTwoHundredDrops) {
  std::vector<double> charges(200, e0);
  for (std::size_t i = 2; i < charges.size(); i += 3) {
    charges[i] = 200 * e0;
  }
  const quantum_estimate exact = estimate_quantum(charges);
  EXPECT_FALSE(exact.binned);
  charges.push_back(e0);
  const quantum_estimate binned = estimate_quantum(charges);
  EXPECT_TRUE(binned.binned);
  EXPECT_EQ(201U, binned.drops);
  for (const quantum_estimate* estimate : {&exact, &binned}) {
    EXPECT_EQ(quantum_status::determined, estimate->status);
    ASSERT_TRUE(estimate->peak.has_value());
    EXPECT_NEAR(e0, estimate->peak->estimate, 1e-3 * e0);
    EXPECT_EQ(1.0, estimate->peak->median_count);
  }
}

// 150 drops, binned or not, give one result to within the binning.
TEST(QuantumLargeSessions, BinningKeepsTheResultOfManyDrops) {
  const std::vector<double> charges = simulated_charges(9, 150, 1, 8, 0.02);
  const quantum_estimate exact = estimate_quantum(charges);
  const quantum_estimate binned = estimate_quantum_binned(charges);
  ASSERT_TRUE(exact.peak.has_value());
  ASSERT_TRUE(binned.peak.has_value());
  EXPECT_EQ(quantum_status::determined, exact.status);
  EXPECT_EQ(exact.status, binned.status);
  EXPECT_NEAR(exact.peak->estimate, binned.peak->estimate, 0.05 * exact.peak->estimate_error);
  EXPECT_NEAR(exact.peak->probability, binned.peak->probability, 1e-3);
  EXPECT_EQ(exact.peak->counts, binned.peak->counts);
}

// 20,000 drops: found as for 200 such drops, e0 to well within sigma_e.
TEST(QuantumLargeSessions, FindsTheQuantumOfManyDrops) {
  const std::vector<double> charges = simulated_charges(5, 20000, 1, 8, 0.02);
  const quantum_estimate estimate = estimate_quantum(charges);
  EXPECT_TRUE(estimate.binned);
  EXPECT_EQ(quantum_status::determined, estimate.status);
  ASSERT_TRUE(estimate.peak.has_value());
  EXPECT_EQ(charges.size(), estimate.peak->counts.size());
  EXPECT_NEAR(e0, estimate.peak->estimate, estimate.peak->estimate_error);
  EXPECT_GE(oildrop::report::quantum_score_points_max, estimate.score.size());
}

// A grid of two points, as charges a factor of nearly 230 apart give it,
// is summed bin by bin.
TEST(QuantumLargeSessions, BinsAGridOfTwoPoints) {
  const std::vector<double> charges = {e0, 229.99 * e0};
  const quantum_estimate exact = estimate_quantum(charges);
  const quantum_estimate binned = estimate_quantum_binned(charges);
  ASSERT_EQ(2U, exact.score.size());
  ASSERT_EQ(2U, binned.score.size());
  EXPECT_EQ(exact.reasons, binned.reasons);
  ASSERT_TRUE(binned.score_max.has_value());
  EXPECT_NEAR(*exact.score_max, *binned.score_max, 0.1);
}

// --- The constants --------------------------------------------------------

TEST(QuantumConstants, AreWhatTheirCommentsSay) {
  EXPECT_EQ(std::log(20.0), oildrop::report::quantum_evidence_min);
  EXPECT_EQ(0.005, oildrop::report::quantum_noise_level(0));
  EXPECT_NEAR(0.16, oildrop::report::quantum_noise_level(10), 1e-17);
  // The likelihood's arithmetic squares from level to level: r_j^2 doubles.
  for (int j = 0; j + 1 < oildrop::report::quantum_noise_levels; ++j) {
    const double r = oildrop::report::quantum_noise_level(j);
    const double next = oildrop::report::quantum_noise_level(j + 1);
    EXPECT_NEAR(2.0, next * next / (r * r), 4e-15) << j;
  }
}

}  // namespace
