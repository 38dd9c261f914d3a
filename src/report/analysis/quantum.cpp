// SPDX-License-Identifier: MIT
#include "quantum.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "median.hpp"
#include "quantum_large.hpp"

namespace oildrop::report {

double quantum_noise_level(int j) {
  return quantum_noise_smallest * std::pow(quantum_noise_span, j / 10.0);
}

namespace quantum_internal {

namespace {

// A Gaussian term below e^-37 of the largest, or a Fourier series whose
// first term is below e^-39, is lost in the last bit of the likelihood.
constexpr double negligible_term = 8.533047625744065e-17;  // e^-37
constexpr double negligible_fourier = 39.0;

noise_table make_noise_table() {
  noise_table noise;
  for (std::size_t j = 0; j < levels; ++j) {
    noise.r[j] = quantum_noise_level(static_cast<int>(j));
    noise.ln_r[j] = std::log(noise.r[j]);
    noise.half_inverse_variance[j] = 1.0 / (2.0 * noise.r[j] * noise.r[j]);
    noise.gaussian_offset[j] = 0.5 * std::log(2.0 * pi) + noise.ln_r[j];
    noise.fourier_exponent[j] = 2.0 * pi * pi * noise.r[j] * noise.r[j];
  }
  return noise;
}

// A log likelihood, or quantum_log_floor where the likelihood is at most
// quantum_likelihood_floor.
double floored(double log_likelihood, const noise_table& noise) {
  return log_likelihood <= noise.ln_floor ? quantum_log_floor : log_likelihood;
}

// A drop's log likelihood at each level j, accumulated over drops as
// linear[j] + ln(product[j]): the logs of the likelihoods' factors near 1
// are taken once for all drops, as the log of their product. Each factor is
// in [0.8, 5], so that the product of quantum_exact_drops_max of them
// neither overflows nor underflows.
struct level_sums {
  level_scores linear{};
  level_scores product{};
  level_sums() { product.fill(1.0); }
};

// A drop at a trial quantum: x = q / e, 1 / x and ln x.
struct drop_at {
  double x;
  double inverse_x;
  double ln_x;
};

// The Gaussian levels [0, gaussian) of a drop at x = n0 + d, with d in
// [-1/2, 1/2]: ln of the nearest term, -a d^2 - ln(sqrt(2 pi) s) with a =
// 1 / (2 s^2), goes to `linear`, and the sum of all five terms over it, 1
// + the neighbours' ratios exp(-a ((x - n)^2 - d^2)), to `product`. As
// r_j^2 doubles from level to level (32^(1/5) = 2), a ratio at a level is
// the square of the one at the level above it: the ratios are taken at the
// top level, from exp(-a (1 - 2|d|)) and exp(-2a), and squared on the way
// down, until the largest is negligible; below that the nearest term is
// the likelihood.
void add_gaussian_levels(const drop_at& drop, double n0, std::size_t gaussian,
                         const noise_table& noise, level_sums& sums) {
  const double d = drop.x - n0;
  const double distance = std::fabs(d);
  const double inverse_square = drop.inverse_x * drop.inverse_x;
  const double top = noise.half_inverse_variance[gaussian - 1] * inverse_square;
  // The neighbours on the side of x (n0 + 1 for d >= 0), away from it, and
  // the next two: exp(-a (1 - 2|d|)), exp(-a (1 + 2|d|)), exp(-a (4 -
  // 4|d|)), exp(-a (4 + 4|d|)). The first is at least exp(-top) > 0.
  const double near = std::exp(-top * (1.0 - 2.0 * distance));
  const double pair = std::exp(-2.0 * top);
  std::array<double, 4> ratios = {near, pair / near, near * near * pair,
                                  pair / near * (pair / near) * pair};
  // Only counts n >= 1 are on the comb: not n0 - 2 where n0 < 3, nor n0 - 1
  // where n0 = 1.
  const bool below_is_near = d < 0.0;
  if (n0 < 3.0) {
    ratios[below_is_near ? 2 : 3] = 0.0;
  }
  if (n0 < 2.0) {
    ratios[below_is_near ? 0 : 1] = 0.0;
  }
  // ratios[0] or ratios[1] is the largest that is a count.
  std::size_t j = gaussian;
  while (j > 0 && std::max(ratios[0], ratios[1]) >= negligible_term) {
    --j;
    const double a = noise.half_inverse_variance[j] * inverse_square;
    const double nearest = -a * d * d - noise.gaussian_offset[j] - drop.ln_x;
    const double ratio_sum = 1.0 + ratios[0] + ratios[1] + ratios[2] + ratios[3];
    // The sum over the nearest term is at least 1: above the floor with
    // the nearest term, the likelihood is.
    if (nearest > noise.ln_floor) {
      sums.linear[j] += nearest;
      sums.product[j] *= ratio_sum;
    } else {
      sums.linear[j] += floored(nearest + std::log(ratio_sum), noise);
    }
    std::transform(ratios.begin(), ratios.end(), ratios.begin(),
                   [](double ratio) { return ratio * ratio; });
  }
  while (j > 0) {
    --j;
    const double a = noise.half_inverse_variance[j] * inverse_square;
    const double nearest = -a * d * d - noise.gaussian_offset[j] - drop.ln_x;
    sums.linear[j] += floored(nearest, noise);
  }
}

// The Fourier levels [first, end) of a drop at x = n0 + d: 1 + 2 sum over
// k of E^(k^2) cos(2 pi k d), E = exp(-2 pi^2 s^2), to `product`. E at a
// level is the square of E at the level below it, as r_j^2 doubles.
void add_fourier_levels(double x, double n0, std::size_t first, std::size_t end,
                        const noise_table& noise, level_sums& sums) {
  if (first == end) {
    return;
  }
  const double cos1 = std::cos(2.0 * pi * (x - n0));
  const double cos2 = 2.0 * cos1 * cos1 - 1.0;
  const double cos3 = 2.0 * cos1 * cos2 - cos1;
  double first_term = std::exp(-noise.fourier_exponent[first] * x * x);
  for (std::size_t j = first; j < end; ++j) {
    const double second = (first_term * first_term) * (first_term * first_term);
    const double third = second * second * first_term;
    sums.product[j] *= 1.0 + 2.0 * (first_term * cos1 + second * cos2 + third * cos3);
    first_term *= first_term;
  }
}

// Which levels of a drop at x take which form: [0, gaussian) the Gaussians
// (r_j x < quantum_fourier_from; r_j grows with j), [gaussian, end) the
// Fourier series, and [end, levels) neither, where the series is 1 to the
// last bit. Both bounds only grow as x falls, so that a drop's bounds at the
// last, larger x are where the search may start.
struct level_split {
  std::size_t gaussian = 0;
  std::size_t end = 0;
};

level_split split_levels(double x, level_split from, const noise_table& noise) {
  while (from.gaussian < levels && noise.r[from.gaussian] * x < quantum_fourier_from) {
    ++from.gaussian;
  }
  from.end = std::max(from.end, from.gaussian);
  while (from.end < levels && noise.fourier_exponent[from.end] * x * x <= negligible_fourier) {
    ++from.end;
  }
  return from;
}

// Adds the log likelihood of a drop at x = q / e at every noise level,
// split as `split`. x is at least 1 / (1 + quantum_above_smallest) on the
// grid, so n0 >= 1.
void add_drop(const drop_at& drop, level_split split, const noise_table& noise, level_sums& sums) {
  const double n0 = std::floor(drop.x + 0.5);
  if (split.gaussian > 0) {
    add_gaussian_levels(drop, n0, split.gaussian, noise, sums);
  }
  add_fourier_levels(drop.x, n0, split.gaussian, split.end, noise, sums);
}

level_scores scores_of(const level_sums& sums) {
  level_scores scores{};
  for (std::size_t j = 0; j < levels; ++j) {
    scores[j] = sums.linear[j] + std::log(sums.product[j]);
  }
  return scores;
}

}  // namespace

// From q / q_max, so that it is as exact in any unit.
double ln_over_smallest_quantum(double charge, double q_max) {
  return std::log(charge / q_max) + std::log(quantum_count_max);
}

level_scores drop_scores(double ln_x, const noise_table& noise) {
  const drop_at drop{std::exp(ln_x), std::exp(-ln_x), ln_x};
  level_sums sums;
  add_drop(drop, split_levels(drop.x, {}, noise), noise, sums);
  return scores_of(sums);
}

namespace {

// The grid for charges from q_min to q_max with the step of `drops`
// drops, or none where the range is empty. The logs are taken apart so
// that no product overflows.
std::optional<search_grid> make_grid(double q_min, double q_max, std::size_t drops) {
  const double u_lo = std::log(q_max) - std::log(quantum_count_max);
  const double u_hi = std::log(q_min) + std::log1p(quantum_above_smallest);
  if (u_hi < u_lo) {
    return std::nullopt;
  }
  const double h =
      quantum_steps_per_width * quantum_noise_smallest / std::sqrt(static_cast<double>(drops));
  // At most ln(230) / h: u_hi - u_lo = ln(230 q_min / q_max).
  const double intervals = std::ceil((u_hi - u_lo) / h);
  search_grid grid;
  grid.h = h;
  grid.u_lo = u_lo;
  grid.points = static_cast<std::size_t>(intervals) + 1;
  // A grid of one point (u_hi = u_lo) has no step: 0.
  grid.step = (u_hi - u_lo) / std::max(intervals, 1.0);
  return grid;
}

// L_j at every grid point, one drop at a time (at most
// quantum_exact_drops_max of them, for level_sums' products), with ln x =
// ln(q / e_lo) - k step.
std::vector<level_scores> exact_scores(const std::vector<double>& charges, double q_max,
                                       const search_grid& grid, const noise_table& noise) {
  std::vector<double> ln_ratios(charges.size());
  std::transform(charges.begin(), charges.end(), ln_ratios.begin(),
                 [q_max](double charge) { return ln_over_smallest_quantum(charge, q_max); });
  std::vector<double> inverse_charges(charges.size());
  std::transform(charges.begin(), charges.end(), inverse_charges.begin(),
                 [](double charge) { return 1.0 / charge; });
  std::vector<level_split> splits(charges.size());
  std::vector<level_scores> scores(grid.points);
  for (std::size_t k = 0; k < grid.points; ++k) {
    const double trial_quantum = std::exp(grid.u(k));
    const double inverse_trial_quantum = 1.0 / trial_quantum;
    const double offset = static_cast<double>(k) * grid.step;
    level_sums sums;
    for (std::size_t i = 0; i < charges.size(); ++i) {
      const drop_at drop{charges[i] * inverse_trial_quantum, trial_quantum * inverse_charges[i],
                         ln_ratios[i] - offset};
      splits[i] = split_levels(drop.x, splits[i], noise);
      add_drop(drop, splits[i], noise, sums);
    }
    scores[k] = scores_of(sums);
  }
  return scores;
}

// --- From the scores to the result ----------------------------------------

double log_sum_exp(const level_scores& scores) {
  const double greatest = *std::max_element(scores.begin(), scores.end());
  const double sum = std::accumulate(
      scores.begin(), scores.end(), 0.0,
      [greatest](double total, double score) { return total + std::exp(score - greatest); });
  return greatest + std::log(sum);
}

// A run of grid points [first, last] with its mass and estimate.
struct segment {
  std::size_t first;
  std::size_t last;
  double weight;                  // its sum of w
  double weighted_trial_quantum;  // its sum of w e
};

std::vector<segment> find_segments(const std::vector<double>& score,
                                   const std::vector<double>& weights,
                                   const std::vector<double>& trial_quanta, double greatest) {
  std::vector<segment> segments;
  bool inside = false;
  for (std::size_t k = 0; k < score.size(); ++k) {
    if (score[k] <= greatest - quantum_segment_depth || score[k] <= quantum_score_min) {
      inside = false;
      continue;
    }
    if (!inside) {
      segments.push_back({k, k, 0.0, 0.0});
      inside = true;
    }
    segment& run = segments.back();
    run.last = k;
    run.weight += weights[k];
    run.weighted_trial_quantum += weights[k] * trial_quanta[k];
  }
  return segments;
}

// The greatest of each run of consecutive points, so that no peak is lost.
std::vector<quantum_score_point> thin_score(const std::vector<double>& score,
                                            const std::vector<double>& trial_quanta) {
  const std::size_t run = (score.size() + quantum_score_points_max - 1) / quantum_score_points_max;
  std::vector<quantum_score_point> points;
  for (std::size_t start = 0; start < score.size(); start += run) {
    const auto begin = score.begin() + static_cast<std::ptrdiff_t>(start);
    const auto end =
        score.begin() + static_cast<std::ptrdiff_t>(std::min(score.size(), start + run));
    const auto at = static_cast<std::size_t>(std::max_element(begin, end) - score.begin());
    points.push_back({trial_quanta[at], score[at]});
  }
  return points;
}

// n_i = max(1, round(q_i / e-hat)). e-hat is at least the grid's first
// trial quantum, so that q / e-hat is at most quantum_count_max.
std::vector<std::int32_t> counts_of(const std::vector<double>& charges, double estimate) {
  std::vector<std::int32_t> counts(charges.size());
  for (std::size_t i = 0; i < charges.size(); ++i) {
    counts[i] = static_cast<std::int32_t>(std::max(1.0, std::round(charges[i] / estimate)));
  }
  return counts;
}

void describe_best(const segment& best, const search_grid& grid, const std::vector<double>& weights,
                   const std::vector<double>& trial_quanta,
                   const std::vector<level_scores>& levels_scores, double greatest,
                   const noise_table& noise, quantum_peak& peak) {
  peak.estimate = best.weighted_trial_quantum / best.weight;
  double spread = 0.0;
  level_scores level_mass{};
  for (std::size_t k = best.first; k <= best.last; ++k) {
    spread += weights[k] * (trial_quanta[k] - peak.estimate) * (trial_quanta[k] - peak.estimate);
    for (std::size_t j = 0; j < levels; ++j) {
      level_mass[j] += std::exp(levels_scores[k][j] - greatest);
    }
  }
  peak.estimate_error = std::sqrt(spread / best.weight);
  peak.width = grid.u(best.last) - grid.u(best.first);
  double mass = 0.0;
  double weighted_noise = 0.0;
  for (std::size_t j = 0; j < levels; ++j) {
    mass += level_mass[j];
    weighted_noise += level_mass[j] * noise.r[j];
  }
  peak.noise = weighted_noise / mass;
}

void decide(std::size_t drops, quantum_estimate& result) {
  const quantum_peak& peak = *result.peak;
  const bool narrow = peak.width < quantum_width_max;
  const bool evident = peak.evidence >= quantum_evidence_min;
  const bool resolved = peak.guard <= quantum_guard_max;
  if (!narrow) {
    result.reasons.push_back(quantum_reason::peak_too_wide);
  }
  if (!evident) {
    result.reasons.push_back(quantum_reason::evidence_too_weak);
  }
  if (!resolved) {
    result.reasons.push_back(peak.median_count > quantum_small_drops_count
                                 ? quantum_reason::counts_too_large
                                 : quantum_reason::noise_too_large);
  }
  if (peak.probability < quantum_determined_probability) {
    if (drops < quantum_fewest_drops_determined) {
      result.reasons.insert(result.reasons.begin(), quantum_reason::too_few_drops);
    }
    result.reasons.push_back(quantum_reason::probability_too_low);
  }
  const bool shape = narrow && evident && resolved;
  if (shape && peak.probability >= quantum_determined_probability) {
    result.status = quantum_status::determined;
  } else if (shape && peak.probability >= quantum_tentative_probability) {
    result.status = quantum_status::tentative;
  }
}

// The score, M, and the best peak's e-hat, sigma_e, width, r-hat, P, logB
// and rivals, from the scores of every level at every grid point; none where
// there is no peak. The counts, the guard and the decision are left to the
// caller.
std::optional<quantum_peak> best_peak(const search_grid& grid,
                                      const std::vector<level_scores>& levels_scores,
                                      const noise_table& noise, quantum_estimate& result) {
  const double ln_levels = std::log(static_cast<double>(levels));
  std::vector<double> score(grid.points);
  std::vector<double> trial_quanta(grid.points);
  for (std::size_t k = 0; k < grid.points; ++k) {
    score[k] = log_sum_exp(levels_scores[k]) - ln_levels;
    trial_quanta[k] = std::exp(grid.u(k));
  }
  result.score = thin_score(score, trial_quanta);
  const double greatest = *std::max_element(score.begin(), score.end());
  result.score_max = greatest;
  if (greatest <= quantum_score_min) {
    result.reasons.push_back(quantum_reason::no_peak);
    return std::nullopt;
  }
  std::vector<double> weights(grid.points);
  double total = 0.0;
  for (std::size_t k = 0; k < grid.points; ++k) {
    weights[k] = std::exp(score[k] - greatest);
    total += weights[k];
  }
  std::vector<segment> segments = find_segments(score, weights, trial_quanta, greatest);
  std::stable_sort(segments.begin(), segments.end(),
                   [](const segment& a, const segment& b) { return a.weight > b.weight; });
  const segment& best = segments.front();
  quantum_peak peak{};
  describe_best(best, grid, weights, trial_quanta, levels_scores, greatest, noise, peak);
  peak.probability = best.weight / total;
  peak.evidence = greatest + std::log(total / static_cast<double>(grid.points));
  const std::size_t rivals = std::min<std::size_t>(segments.size(), 4);
  for (std::size_t i = 1; i < rivals; ++i) {
    peak.rivals.push_back(
        {segments[i].weighted_trial_quantum / segments[i].weight, segments[i].weight / total});
  }
  return peak;
}

// The scores of every level at every grid point: exact ones for a few
// drops, binned ones for many.
std::vector<level_scores> grid_scores(const std::vector<double>& charges, bool binned, double q_max,
                                      const search_grid& grid, const noise_table& noise) {
  if (binned) {
    const std::size_t drops = charges.size();
    const std::size_t effective_drops = std::min(drops, quantum_exact_drops_max);
    return binned_scores(charges, q_max, grid, noise,
                         static_cast<double>(effective_drops) / static_cast<double>(drops));
  }
  return exact_scores(charges, q_max, grid, noise);
}

quantum_estimate estimate_of(const std::vector<double>& charges, bool binned) {
  const std::size_t drops = charges.size();
  quantum_estimate result;
  result.drops = drops;
  result.binned = binned;
  if (drops < 2) {
    result.reasons.push_back(quantum_reason::too_few_drops);
    return result;
  }
  bool all_positive = true;
  double q_min = std::numeric_limits<double>::infinity();
  double q_max = -std::numeric_limits<double>::infinity();
  for (const double charge : charges) {
    if (!(charge > 0.0 && std::isfinite(charge))) {
      all_positive = false;
    }
    q_min = std::min(q_min, charge);
    q_max = std::max(q_max, charge);
  }
  if (!all_positive) {
    result.reasons.push_back(quantum_reason::charge_not_positive);
    return result;
  }
  const std::optional<search_grid> grid =
      make_grid(q_min, q_max, std::min(drops, quantum_exact_drops_max));
  if (!grid) {
    result.reasons.push_back(quantum_reason::charges_too_spread);
    return result;
  }
  const noise_table noise = make_noise_table();
  std::optional<quantum_peak> peak =
      best_peak(*grid, grid_scores(charges, binned, q_max, *grid, noise), noise, result);
  if (!peak) {
    return result;
  }
  peak->counts = counts_of(charges, peak->estimate);
  peak->median_count = median(peak->counts);
  peak->guard = peak->noise * peak->median_count;
  result.peak = std::move(peak);
  decide(drops, result);
  return result;
}

}  // namespace

quantum_estimate estimate_quantum_binned(const std::vector<double>& charges) {
  return estimate_of(charges, true);
}

}  // namespace quantum_internal

quantum_estimate estimate_quantum(const std::vector<double>& charges) {
  return quantum_internal::estimate_of(charges, charges.size() > quantum_exact_drops_max);
}

}  // namespace oildrop::report
