// SPDX-License-Identifier: MIT
// The search that scores only where the score can come near its greatest
// against the whole grid, over many random sessions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "oildrop/charge.hpp"
#include "quantum.hpp"
#include "quantum_large.hpp"
#include "simulated_charges.hpp"
#include "test_support.hpp"

namespace {

using oildrop::report::estimate_quantum;
using oildrop::report::quantum_estimate;
using oildrop::report::quantum_score_curve;
using oildrop::report::quantum_internal::level_scores;
using oildrop::report::quantum_internal::search_grid;

constexpr double e0 = oildrop::elementary_charge;

// A random session: counts lowest to highest, Gaussian noise of relative
// size `noise`, a share `wild` of the drops anywhere from 0.3 to 9 e0, and
// each charge `repeats` times in a row.
struct session_case {
  std::string name;
  std::uint32_t seed;
  int drops;
  int lowest;
  int highest;
  double noise;
  double wild;
  int repeats = 1;
};

std::vector<double> charges_of(const session_case& session) {
  const std::vector<double> simulated = oildrop::test::simulated_charges(
      session.seed, session.drops, session.lowest, session.highest, session.noise);
  // The wild drops from a generator of their own.
  std::mt19937 generator(session.seed);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::vector<double> charges;
  for (const double charge : simulated) {
    charges.push_back(charge);
    if (uniform(generator) < session.wild) {
      charges.back() = (0.3 + 8.7 * uniform(generator)) * e0;
    }
    charges.insert(charges.end(), static_cast<std::size_t>(session.repeats - 1), charges.back());
  }
  return charges;
}

const std::vector<session_case> sessions = {
    {"TwoDrops", 11, 2, 1, 8, 0.01, 0.0},
    {"ThreeDrops", 12, 3, 1, 8, 0.02, 0.0},
    {"FiveNoisyDrops", 13, 5, 1, 8, 0.06, 0.0},
    {"TenCleanDrops", 14, 10, 1, 8, 0.01, 0.0},
    {"TwelveCleanDrops", 15, 12, 1, 8, 0.02, 0.0},
    {"TwelveWithAWildOne", 16, 12, 1, 8, 0.02, 0.1},
    {"TwentyAtThreePercent", 17, 20, 1, 8, 0.03, 0.0},
    {"ThirtyWild", 18, 30, 1, 8, 0.02, 0.2},
    {"FiftyAtEightPercent", 19, 50, 1, 8, 0.08, 0.0},
    {"FiftyLargeCounts", 20, 50, 10, 30, 0.02, 0.0},
    {"SixtyVeryLargeCounts", 21, 60, 50, 100, 0.01, 0.0},
    {"HundredClean", 22, 100, 1, 8, 0.01, 0.0},
    {"HundredWild", 23, 100, 1, 8, 0.03, 0.1},
    {"HundredAllWild", 24, 100, 1, 8, 0.02, 1.0},
    {"TwoHundredAtTwoPercent", 25, 200, 1, 8, 0.02, 0.0},
    {"ThreeHundredBinned", 26, 300, 1, 8, 0.02, 0.0},
    {"FiveHundredWildBinned", 27, 500, 1, 8, 0.03, 0.1},
    {"ThousandBinned", 28, 1000, 1, 8, 0.02, 0.0},
    {"ThousandLargeCountsBinned", 29, 1000, 10, 30, 0.01, 0.0},
    // A peak narrower than the samples' spacing: 4,000 drops on 400 charges.
    {"FourHundredChargesTenTimes", 32, 400, 1, 8, 0.01, 0.0, 10},
};

// The fast estimate gives the whole grid's: status, reasons, flags and
// counts equal, e-hat to 1e-9 of itself, P to 1e-6.
void expect_the_whole_grids(const quantum_estimate& whole, const quantum_estimate& fast) {
  EXPECT_EQ(whole.status, fast.status);
  EXPECT_EQ(whole.reasons, fast.reasons);
  EXPECT_EQ(whole.binned, fast.binned);
  EXPECT_EQ(whole.grid_points, fast.grid_points);
  EXPECT_TRUE(fast.score.empty());
  ASSERT_EQ(whole.score_max.has_value(), fast.score_max.has_value());
  if (whole.score_max) {
    EXPECT_NEAR(*whole.score_max, *fast.score_max, 1e-9 * (1.0 + std::fabs(*whole.score_max)));
    EXPECT_NEAR(*whole.evidence, *fast.evidence, 1e-6);
  }
  ASSERT_EQ(whole.peak.has_value(), fast.peak.has_value());
  if (!whole.peak) {
    return;
  }
  const oildrop::report::quantum_peak& expected = *whole.peak;
  const oildrop::report::quantum_peak& actual = *fast.peak;
  EXPECT_NEAR(expected.estimate, actual.estimate, 1e-9 * expected.estimate);
  EXPECT_NEAR(expected.estimate_error, actual.estimate_error, 1e-9 * expected.estimate);
  EXPECT_NEAR(expected.probability, actual.probability, 1e-6);
  EXPECT_EQ(expected.width, actual.width);
  EXPECT_EQ(expected.counts, actual.counts);
  EXPECT_EQ(expected.flagged, actual.flagged);
  ASSERT_EQ(expected.rivals.size(), actual.rivals.size());
  for (std::size_t i = 0; i < expected.rivals.size(); ++i) {
    EXPECT_NEAR(expected.rivals[i].estimate, actual.rivals[i].estimate,
                1e-9 * expected.rivals[i].estimate);
    EXPECT_NEAR(expected.rivals[i].mass, actual.rivals[i].mass, 1e-6);
  }
  ASSERT_EQ(expected.guards.has_value(), actual.guards.has_value());
  if (expected.guards) {
    EXPECT_NEAR(expected.guards->noise, actual.guards->noise, 1e-9);
    EXPECT_EQ(expected.guards->second, actual.guards->second);
    EXPECT_EQ(expected.guards->modal_count, actual.guards->modal_count);
    ASSERT_EQ(expected.guards->off.size(), actual.guards->off.size());
    for (std::size_t i = 0; i < expected.guards->off.size(); ++i) {
      EXPECT_NEAR(expected.guards->off[i], actual.guards->off[i], 1e-6) << i;
    }
  }
}

class QuantumSearch : public testing::TestWithParam<session_case> {};

TEST_P(QuantumSearch, GivesTheWholeGridsResult) {
  const std::vector<double> charges = charges_of(GetParam());
  expect_the_whole_grids(estimate_quantum(charges),
                         estimate_quantum(charges, quantum_score_curve::left_out));
}

// What the search leaves out is more than search_margin below the
// greatest score of the whole grid, and what it scores it scores as the
// whole grid does, to the last bit.
void expect_left_out_far_below(oildrop::report::quantum_internal::grid_scorer& whole,
                               oildrop::report::quantum_internal::grid_scorer& searching,
                               const search_grid& grid, std::size_t drops) {
  namespace internal = oildrop::report::quantum_internal;
  const std::vector<level_scores> every = internal::every_score(whole, grid);
  const std::vector<level_scores> searched =
      internal::searched_scores(searching, grid, drops, internal::make_noise_table());
  ASSERT_EQ(every.size(), searched.size());
  double greatest = -1e300;
  for (const level_scores& scores : every) {
    greatest = std::max(greatest, internal::point_score(scores));
  }
  for (std::size_t g = 0; g < every.size(); ++g) {
    if (internal::is_scored(searched[g])) {
      EXPECT_EQ(every[g], searched[g]) << g;
    } else {
      EXPECT_LT(internal::point_score(every[g]), greatest - internal::search_margin) << g;
    }
  }
}

TEST_P(QuantumSearch, LeavesOutOnlyPointsFarBelowTheGreatest) {
  namespace internal = oildrop::report::quantum_internal;
  const std::vector<double> charges = charges_of(GetParam());
  const search_grid grid = *oildrop::report::quantum_internal::make_grid(charges);
  const internal::noise_table noise = internal::make_noise_table();
  if (charges.size() <= oildrop::report::quantum_exact_drops_max) {
    internal::point_scorer whole(charges, noise);
    internal::point_scorer searching(charges, noise);
    expect_left_out_far_below(whole, searching, grid, charges.size());
    return;
  }
  std::vector<long long> bins;
  std::vector<std::size_t> weights;
  std::vector<long long> all(charges.size());
  std::transform(charges.begin(), charges.end(), all.begin(),
                 [&grid](double charge) { return internal::bin_of(charge, grid); });
  std::sort(all.begin(), all.end());
  for (const long long bin : all) {
    if (bins.empty() || bins.back() != bin) {
      bins.push_back(bin);
      weights.push_back(0);
    }
    ++weights.back();
  }
  internal::lattice_scorer whole(bins, weights, grid, noise);
  internal::lattice_scorer searching(bins, weights, grid, noise);
  expect_left_out_far_below(whole, searching, grid, charges.size());
}

INSTANTIATE_TEST_SUITE_P(Sessions, QuantumSearch, testing::ValuesIn(sessions),
                         oildrop::test::case_name<session_case>);

// The search rests on every drop's term at level j curving down in ln e
// by less than tooth_curvature / r_j^2: second differences of ln factor_j
// over u, at steps of r_j / 100, on each side of teeth from the first
// count to the largest, in both the Gaussian and the Fourier forms.
TEST(QuantumSearchBound, NoTermCurvesDownFasterThanTheBoundAtItsLevel) {
  namespace internal = oildrop::report::quantum_internal;
  const internal::noise_table noise = internal::make_noise_table();
  for (std::size_t j = 0; j < internal::levels; ++j) {
    const double du = noise.r[j] / 100.0;
    double steepest = 0.0;
    for (const double centre :
         {0.3, 0.7, 1.0, 1.5, 2.3, 4.6, 9.1, 17.7, 33.3, 60.1, 120.2, 199.0}) {
      std::vector<double> terms;
      for (int k = -3000; k <= 3000; ++k) {
        const double x = centre * std::exp(-du * k);
        terms.push_back(std::log(internal::drop_factors(x, noise)[j]));
      }
      for (std::size_t k = 1; k + 1 < terms.size(); ++k) {
        const double curvature = (terms[k + 1] - 2.0 * terms[k] + terms[k - 1]) / (du * du);
        steepest = std::min(steepest, curvature * noise.r[j] * noise.r[j]);
      }
    }
    EXPECT_GT(steepest, -internal::tooth_curvature) << "level " << j;
    // The bound is not idle: the narrowest teeth come near 1 / r_j^2.
    EXPECT_LT(steepest, -0.9) << "level " << j;
  }
}

// A binned session with one drop so low that it is a stray at every trial
// quantum, and one with more distinct bins than a session is made for,
// which the transforms score: both as the whole grid gives them.
TEST(QuantumSearchBinned, TakesAStrayFarBelowAndManyBins) {
  std::vector<double> low = charges_of({"Low", 30, 300, 1, 8, 0.02, 0.0});
  low.push_back(1e-4 * e0);
  std::vector<double> many = charges_of({"Many", 31, 1500, 1, 8, 0.03, 0.0});
  for (const std::vector<double>* charges : {&low, &many}) {
    SCOPED_TRACE(charges->size());
    const quantum_estimate whole = estimate_quantum(*charges);
    EXPECT_TRUE(whole.binned);
    expect_the_whole_grids(whole, estimate_quantum(*charges, quantum_score_curve::left_out));
  }
}

// A binned session's results are the same, to the bit, whether its curve
// is drawn or not: the report's numbers do not hang on its figure.
TEST(QuantumSearchBinned, GivesTheSameResultsWithTheCurveAndWithout) {
  for (const session_case& session : {session_case{"ThreeHundred", 34, 300, 1, 8, 0.02, 0.05},
                                      session_case{"Thousand", 35, 1000, 1, 8, 0.03, 0.0}}) {
    SCOPED_TRACE(session.name);
    const std::vector<double> charges = charges_of(session);
    const quantum_estimate drawn = estimate_quantum(charges);
    const quantum_estimate alone = estimate_quantum(charges, quantum_score_curve::left_out);
    ASSERT_TRUE(drawn.binned);
    ASSERT_TRUE(drawn.peak.has_value());
    ASSERT_TRUE(alone.peak.has_value());
    EXPECT_EQ(drawn.status, alone.status);
    EXPECT_EQ(drawn.reasons, alone.reasons);
    EXPECT_EQ(*drawn.score_max, *alone.score_max);
    EXPECT_EQ(*drawn.evidence, *alone.evidence);
    EXPECT_EQ(drawn.peak->estimate, alone.peak->estimate);
    EXPECT_EQ(drawn.peak->estimate_error, alone.peak->estimate_error);
    EXPECT_EQ(drawn.peak->probability, alone.peak->probability);
    EXPECT_EQ(drawn.peak->counts, alone.peak->counts);
    EXPECT_EQ(drawn.peak->flagged, alone.peak->flagged);
  }
}

// The transforms' score of a binned session, point by point, against the
// bins scored one by one: a charge of 0.1 e0 is a stray only at the trial
// quanta above 0.4 e0, and below them enters as any other.
TEST(BinnedScores, AreThoseOfTheBinsOneByOne) {
  std::vector<double> charges = charges_of({"Many", 33, 1500, 1, 8, 0.03, 0.0});
  charges.push_back(0.1 * e0);
  const double largest = *std::max_element(charges.begin(), charges.end());
  search_grid grid;
  grid.u_lo = std::log(largest / oildrop::report::quantum_count_max);
  grid.step = 1e-3;
  grid.points = 3400;  // up to 1.3 e0
  std::vector<long long> bins;
  bins.reserve(charges.size());
  for (const double charge : charges) {
    bins.push_back(oildrop::report::quantum_internal::bin_of(charge, grid));
  }
  std::sort(bins.begin(), bins.end());
  std::vector<long long> distinct;
  std::vector<std::size_t> weights;
  for (const long long bin : bins) {
    if (distinct.empty() || distinct.back() != bin) {
      distinct.push_back(bin);
      weights.push_back(0);
    }
    ++weights.back();
  }
  const oildrop::report::quantum_internal::noise_table noise =
      oildrop::report::quantum_internal::make_noise_table();
  const std::vector<level_scores> transformed =
      oildrop::report::quantum_internal::binned_scores(distinct, weights, grid, noise);
  oildrop::report::quantum_internal::lattice_scorer one_by_one(distinct, weights, grid, noise);
  ASSERT_EQ(grid.points, transformed.size());
  double widest = 0.0;
  for (std::size_t g = 0; g < grid.points; ++g) {
    const level_scores expected = one_by_one.at(grid, g);
    for (std::size_t j = 0; j < expected.size(); ++j) {
      widest = std::max(widest, std::fabs(expected[j] - transformed[g][j]));
    }
  }
  EXPECT_GT(1e-6, widest);
}

}  // namespace
