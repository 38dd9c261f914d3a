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
                                          std::size_t drops) {
  level_scores unscored{};
  unscored.fill(-std::numeric_limits<double>::infinity());
  std::vector<level_scores> scores(grid.points, unscored);
  const auto stride =
      static_cast<std::size_t>(std::max(1.0, std::floor(coarse_spacing / grid.step)));
  std::vector<std::size_t> samples;
  for (std::size_t g = 0; g + 1 < grid.points; g += stride) {
    samples.push_back(g);
  }
  samples.push_back(grid.points - 1);
  std::vector<double> sampled(samples.size());
  for (std::size_t s = 0; s < samples.size(); ++s) {
    scores[samples[s]] = scorer.at(grid, samples[s]);
    sampled[s] = point_score(scores[samples[s]]);
  }
  const double greatest = *std::max_element(sampled.begin(), sampled.end());
  const double spacing = static_cast<double>(stride) * grid.step;
  const double rise = static_cast<double>(drops) * curvature_bound * spacing * spacing / 8.0;
  for (std::size_t s = 0; s + 1 < samples.size(); ++s) {
    if (std::max(sampled[s], sampled[s + 1]) + rise < greatest - search_margin) {
      continue;
    }
    for (std::size_t g = samples[s] + 1; g < samples[s + 1]; ++g) {
      scores[g] = scorer.at(grid, g);
    }
  }
  return scores;
}

}  // namespace oildrop::report::quantum_internal
