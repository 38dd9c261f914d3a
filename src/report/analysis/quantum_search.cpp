// SPDX-License-Identifier: MIT
// The exact score of the grid point by point: at every point, or only where
// it can come near its greatest.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#include "quantum_large.hpp"

namespace oildrop::report::quantum_internal {

namespace {

// The product of a level's factors over the drops, kept as a mantissa and a
// power of two: every 16 factors the mantissa is brought back to [1/2, 1).
// Each factor is in [0.1, 320], so that the mantissa neither overflows nor
// underflows in between.
constexpr std::size_t factors_between_rescaling = 16;

// A run this short that the search must enter is scored whole, in
// ascending order, rather than halved on: the point scorer takes each
// drop's split on from the point before, and a halving would have scored
// nearly all of it.
constexpr std::size_t whole_run = 16;

struct level_products {
  level_scores mantissa{};
  std::array<int, levels> exponent{};
  level_products() { mantissa.fill(1.0); }
  void rescale() {
    for (std::size_t j = 0; j < levels; ++j) {
      int power = 0;
      mantissa[j] = std::frexp(mantissa[j], &power);
      exponent[j] += power;
    }
  }
  [[nodiscard]] level_scores logs() const {
    constexpr double ln2 = 0.6931471805599453;
    level_scores scores{};
    for (std::size_t j = 0; j < levels; ++j) {
      scores[j] = std::log(mantissa[j]) + static_cast<double>(exponent[j]) * ln2;
    }
    return scores;
  }
};

}  // namespace

point_scorer::point_scorer(std::vector<double> charges, const noise_table& noise)
    : charges_(std::move(charges)),
      inverse_charges_(charges_.size()),
      splits_(charges_.size()),
      noise_(noise) {
  std::transform(charges_.begin(), charges_.end(), inverse_charges_.begin(),
                 [](double charge) { return 1.0 / charge; });
}

level_scores point_scorer::at(const search_grid& grid, std::size_t g) {
  // A split holds for every smaller x, that is every later point.
  if (g < last_point_) {
    std::fill(splits_.begin(), splits_.end(), level_split{});
  }
  last_point_ = g;
  const double trial_quantum = std::exp(grid.u(g));
  const double inverse_trial_quantum = 1.0 / trial_quantum;
  level_products products;
  level_scores factor{};
  for (std::size_t i = 0; i < charges_.size(); ++i) {
    const double x = charges_[i] * inverse_trial_quantum;
    splits_[i] = split_levels(x, splits_[i], noise_);
    drop_factors(x, trial_quantum * inverse_charges_[i], splits_[i], noise_, factor);
    for (std::size_t j = 0; j < levels; ++j) {
      products.mantissa[j] *= factor[j];
    }
    if ((i + 1) % factors_between_rescaling == 0) {
      products.rescale();
    }
  }
  return products.logs();
}

lattice_scorer::lattice_scorer(std::vector<long long> bins, std::vector<std::size_t> weights,
                               const search_grid& grid, const noise_table& noise)
    : bins_(std::move(bins)),
      weights_(std::move(weights)),
      strays_below_(static_cast<long long>(std::ceil(std::log(stray_only_below) / grid.step))),
      lowest_difference_(std::max(bins_.front(), strays_below_) -
                         static_cast<long long>(grid.points - 1)),
      factors_(static_cast<std::size_t>(bins_.back() - lowest_difference_) + 1),
      known_(factors_.size(), false),
      noise_(noise) {}

level_scores lattice_scorer::at(const search_grid& grid, std::size_t g) {
  level_products products;
  level_scores weighted{};
  std::size_t factors = 0;
  level_scores stray{};
  stray.fill(quantum_stray_probability);
  for (std::size_t i = 0; i < bins_.size(); ++i) {
    const level_scores* factor = &stray;
    if (bins_[i] >= strays_below_) {
      const auto entry =
          static_cast<std::size_t>(bins_[i] - static_cast<long long>(g) - lowest_difference_);
      if (!known_[entry]) {
        const auto difference = static_cast<double>(bins_[i] - static_cast<long long>(g));
        factors_[entry] = drop_factors(std::exp(difference * grid.step), noise_);
        known_[entry] = true;
      }
      factor = &factors_[entry];
    }
    if (weights_[i] == 1) {
      for (std::size_t j = 0; j < levels; ++j) {
        products.mantissa[j] *= (*factor)[j];
      }
      if (++factors % factors_between_rescaling == 0) {
        products.rescale();
      }
    } else {
      const auto weight = static_cast<double>(weights_[i]);
      for (std::size_t j = 0; j < levels; ++j) {
        weighted[j] += weight * std::log((*factor)[j]);
      }
    }
  }
  level_scores scores = products.logs();
  for (std::size_t j = 0; j < levels; ++j) {
    scores[j] += weighted[j];
  }
  return scores;
}

double point_score(const level_scores& scores) {
  const double greatest = *std::max_element(scores.begin(), scores.end());
  const double sum = std::accumulate(
      scores.begin(), scores.end(), 0.0,
      [greatest](double total, double score) { return total + std::exp(score - greatest); });
  return greatest + std::log(sum) - std::log(static_cast<double>(levels));
}

bool is_scored(const level_scores& scores) { return !std::isinf(scores[0]); }

std::vector<level_scores> every_score(grid_scorer& scorer, const search_grid& grid) {
  std::vector<level_scores> scores(grid.points);
  for (std::size_t g = 0; g < grid.points; ++g) {
    scores[g] = scorer.at(grid, g);
  }
  return scores;
}

std::vector<level_scores> searched_scores(grid_scorer& scorer, const search_grid& grid,
                                          std::size_t drops, const noise_table& noise) {
  level_scores unscored{};
  unscored.fill(-std::numeric_limits<double>::infinity());
  std::vector<level_scores> scores(grid.points, unscored);
  // Of each point scored, max_j L_j - ln 11, which L is at least: the
  // greatest of them is at most M, so that what falls below it less the
  // margin falls below M less the margin, without the exponentials of L.
  std::vector<double> score(grid.points, -std::numeric_limits<double>::infinity());
  double greatest = -std::numeric_limits<double>::infinity();
  const double ln_levels = std::log(static_cast<double>(levels));
  const auto score_at = [&](std::size_t g) {
    scores[g] = scorer.at(grid, g);
    score[g] = *std::max_element(scores[g].begin(), scores[g].end()) - ln_levels;
    greatest = std::max(greatest, score[g]);
  };
  // rise[j] H^2 is the most L_j can rise between two points H apart.
  level_scores rise{};
  for (std::size_t j = 0; j < levels; ++j) {
    rise[j] = static_cast<double>(drops) * tooth_curvature / (noise.r[j] * noise.r[j]) / 8.0;
  }
  // The most L can come to between the scored points a and b: no more than
  // the greatest L_j.
  const auto bound = [&](std::size_t a, std::size_t b) {
    const double spacing = static_cast<double>(b - a) * grid.step;
    double most = -std::numeric_limits<double>::infinity();
    for (std::size_t j = 0; j < levels; ++j) {
      most = std::max(most, std::max(scores[a][j], scores[b][j]) + rise[j] * spacing * spacing);
    }
    return most;
  };
  const auto stride =
      static_cast<std::size_t>(std::max(1.0, std::floor(coarse_spacing / grid.step)));
  for (std::size_t g = 0; g + 1 < grid.points; g += stride) {
    score_at(g);
  }
  score_at(grid.points - 1);
  struct run {
    std::size_t first;
    std::size_t last;
  };
  std::vector<run> runs;
  for (std::size_t g = 0; g + 1 < grid.points; g += stride) {
    runs.push_back({g, std::min(g + stride, grid.points - 1)});
  }
  // The runs whose ends score highest are taken first (from the back), so
  // that the greatest known comes near M soon and leaves out the most.
  const auto higher = [&score](const run& one) {
    return std::max(score[one.first], score[one.last]);
  };
  std::stable_sort(runs.begin(), runs.end(),
                   [&](const run& one, const run& other) { return higher(one) < higher(other); });
  while (!runs.empty()) {
    const run taken = runs.back();
    runs.pop_back();
    if (bound(taken.first, taken.last) < greatest - search_margin) {
      continue;
    }
    if (taken.last - taken.first <= whole_run) {
      for (std::size_t g = taken.first + 1; g < taken.last; ++g) {
        score_at(g);
      }
      continue;
    }
    const std::size_t middle = taken.first + (taken.last - taken.first) / 2;
    score_at(middle);
    runs.push_back({middle, taken.last});
    runs.push_back({taken.first, middle});
  }
  return scores;
}

}  // namespace oildrop::report::quantum_internal
