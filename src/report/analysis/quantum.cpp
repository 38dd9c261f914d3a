// SPDX-License-Identifier: MIT
#include "quantum.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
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

// --- From the scores to the peak ------------------------------------------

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
  for (std::size_t g = 0; g < score.size(); ++g) {
    if (score[g] <= greatest - quantum_segment_depth || score[g] <= quantum_score_min) {
      inside = false;
      continue;
    }
    if (!inside) {
      segments.push_back({g, g, 0.0, 0.0});
      inside = true;
    }
    segment& run = segments.back();
    run.last = g;
    run.weight += weights[g];
    run.weighted_trial_quantum += weights[g] * trial_quanta[g];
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

// The best run of the score and the peak it gives, before the second pass.
struct best_run {
  std::size_t first = 0;
  std::size_t last = 0;
  quantum_peak peak{};
};

// The score, M, logB, and the best peak's e-hat, sigma_e, width, P and
// rivals; none where there is no peak.
std::optional<best_run> best_peak(const search_grid& grid,
                                  const std::vector<level_scores>& levels_scores,
                                  quantum_score_curve curve, quantum_estimate& result) {
  std::vector<double> score(grid.points, -std::numeric_limits<double>::infinity());
  std::vector<double> trial_quanta(grid.points);
  for (std::size_t g = 0; g < grid.points; ++g) {
    if (is_scored(levels_scores[g])) {
      score[g] = point_score(levels_scores[g]);
    }
    trial_quanta[g] = std::exp(grid.u(g));
  }
  if (curve == quantum_score_curve::given) {
    result.score = thin_score(score, trial_quanta);
  }
  const double greatest = *std::max_element(score.begin(), score.end());
  result.score_max = greatest;
  std::vector<double> weights(grid.points);
  double total = 0.0;
  for (std::size_t g = 0; g < grid.points; ++g) {
    weights[g] = std::exp(score[g] - greatest);
    total += weights[g];
  }
  result.evidence = greatest + std::log(total / static_cast<double>(grid.points));
  if (greatest <= quantum_score_min) {
    result.reasons.push_back(quantum_reason::no_peak);
    return std::nullopt;
  }
  std::vector<segment> segments = find_segments(score, weights, trial_quanta, greatest);
  std::stable_sort(segments.begin(), segments.end(),
                   [](const segment& a, const segment& b) { return a.weight > b.weight; });
  const segment& best = segments.front();
  best_run run;
  run.first = best.first;
  run.last = best.last;
  quantum_peak& peak = run.peak;
  peak.estimate = best.weighted_trial_quantum / best.weight;
  double spread = 0.0;
  for (std::size_t g = best.first; g <= best.last; ++g) {
    spread += weights[g] * (trial_quanta[g] - peak.estimate) * (trial_quanta[g] - peak.estimate);
  }
  peak.estimate_error = std::sqrt(spread / best.weight);
  peak.width = grid.u(best.last) - grid.u(best.first);
  peak.probability = best.weight / total;
  const std::size_t rivals = std::min<std::size_t>(segments.size(), 4);
  for (std::size_t i = 1; i < rivals; ++i) {
    peak.rivals.push_back(
        {segments[i].weighted_trial_quantum / segments[i].weight, segments[i].weight / total});
  }
  return run;
}

// n_i = max(1, floor(q_i / e-hat + 1/2)). e-hat is at least the grid's
// first trial quantum, so that q / e-hat is at most quantum_count_max.
std::vector<std::int32_t> counts_of(const std::vector<double>& charges, double estimate) {
  std::vector<std::int32_t> counts(charges.size());
  for (std::size_t i = 0; i < charges.size(); ++i) {
    counts[i] = static_cast<std::int32_t>(std::max(1.0, std::floor(charges[i] / estimate + 0.5)));
  }
  return counts;
}

// --- The second pass and the guards ---------------------------------------

// The charges at which the score and the second pass take each drop's
// factors, and which of them each drop takes: the drops themselves, or the
// bins' charges. Made once, as sorting a large session's bins is costly.
struct scored_drops {
  std::vector<double> ln_charges;  // ln q - u_lo
  // In 32 bits, as the analysis counts a session's rows: at a million drops
  // this is the largest vector the estimate keeps beside the charges.
  std::vector<std::uint32_t> of_drop;
  std::vector<long long> bins;  // of a binned session: the distinct bins, ascending
};

scored_drops exact_drops(const std::vector<double>& charges, const search_grid& grid) {
  scored_drops drops;
  for (std::size_t i = 0; i < charges.size(); ++i) {
    drops.ln_charges.push_back(std::log(charges[i]) - grid.u_lo);
    drops.of_drop.push_back(static_cast<std::uint32_t>(i));
  }
  return drops;
}

// Each distinct bin once, its charge u_lo + k step.
scored_drops binned_drops(const std::vector<double>& charges, const search_grid& grid) {
  std::vector<long long> bins(charges.size());
  std::transform(charges.begin(), charges.end(), bins.begin(),
                 [&grid](double charge) { return bin_of(charge, grid); });
  std::vector<long long> distinct = bins;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  distinct.shrink_to_fit();
  scored_drops drops;
  drops.of_drop.reserve(bins.size());
  for (const long long bin : distinct) {
    drops.ln_charges.push_back(static_cast<double>(bin) * grid.step);
  }
  drops.bins = distinct;
  for (const long long bin : bins) {
    drops.of_drop.push_back(static_cast<std::uint32_t>(
        std::lower_bound(distinct.begin(), distinct.end(), bin) - distinct.begin()));
  }
  return drops;
}

// r-hat and each drop's pi over the best run, each level at each point
// weighted by exp(L_j - M).
quantum_guards second_pass(const scored_drops& drops, const search_grid& grid, const best_run& run,
                           const std::vector<level_scores>& levels_scores, double greatest,
                           const noise_table& noise) {
  std::vector<double> off(drops.ln_charges.size(), 0.0);
  double mass = 0.0;
  double weighted_noise = 0.0;
  for (std::size_t g = run.first; g <= run.last; ++g) {
    level_scores weights{};
    for (std::size_t j = 0; j < levels; ++j) {
      weights[j] = std::exp(levels_scores[g][j] - greatest);
      mass += weights[j];
      weighted_noise += weights[j] * noise.r[j];
    }
    const double u = static_cast<double>(g) * grid.step;
    for (std::size_t i = 0; i < off.size(); ++i) {
      const level_scores factors = drop_factors(std::exp(drops.ln_charges[i] - u), noise);
      for (std::size_t j = 0; j < levels; ++j) {
        off[i] += weights[j] * quantum_stray_probability / factors[j];
      }
    }
  }
  quantum_guards guards{};
  guards.noise = weighted_noise / mass;
  guards.off.reserve(drops.of_drop.size());
  for (const std::uint32_t bin : drops.of_drop) {
    guards.off.push_back(off[bin] / mass);
  }
  return guards;
}

// Whether a count n other than the most common one is clear: its tooth at
// least quantum_clear_ratio times as likely as the next on its side.
bool is_clear(double x, std::int32_t count, double noise) {
  const auto n = static_cast<double>(count);
  const double next = (x >= n || count == 1) ? n + 1.0 : n - 1.0;
  const double s = noise * x;
  return (x - next) * (x - next) - (x - n) * (x - n) >= 2.0 * s * s * std::log(quantum_clear_ratio);
}

std::pair<quantum_status, std::optional<quantum_reason>> decide(std::size_t drops, double evidence,
                                                                const quantum_peak& peak) {
  const quantum_guards& guards = *peak.guards;
  if (guards.second < quantum_second_min) {
    return {quantum_status::cannot_decide, guards.noise > quantum_one_count_noise_max
                                               ? quantum_reason::counts_too_large
                                               : quantum_reason::one_count_only};
  }
  if (guards.guard > quantum_guard_max) {
    return {quantum_status::cannot_decide, quantum_reason::counts_too_large};
  }
  if (evidence < quantum_evidence_min) {
    return {quantum_status::cannot_decide, quantum_reason::evidence_too_weak};
  }
  if (peak.probability >= quantum_determined_probability) {
    return {quantum_status::determined, std::nullopt};
  }
  const quantum_reason why = drops < quantum_fewest_drops_determined
                                 ? quantum_reason::too_few_drops
                                 : quantum_reason::probability_too_low;
  return {peak.probability >= quantum_tentative_probability ? quantum_status::tentative
                                                            : quantum_status::cannot_decide,
          why};
}

// L_j over the grid: with the curve at every point, without it only where
// L can come near M. A binned session's bins are each scored once while
// there are no more of them than a session is made for (beyond that the
// transforms cost less than so many bins at every sample); its curve is
// then the transforms' away from where L can come near M, and the bins'
// there, so that the results are the same with the curve and without it.
std::vector<level_scores> grid_scores(const std::vector<double>& charges, const scored_drops& bins,
                                      bool binned, const search_grid& grid,
                                      const noise_table& noise, quantum_score_curve curve) {
  if (!binned) {
    point_scorer scorer(charges, noise);
    return curve == quantum_score_curve::given
               ? every_score(scorer, grid)
               : searched_scores(scorer, grid, charges.size(), noise);
  }
  std::vector<std::size_t> weights(bins.bins.size(), 0);
  for (const std::uint32_t bin : bins.of_drop) {
    ++weights[bin];
  }
  if (bins.bins.size() > quantum_grid_drops_max) {
    return binned_scores(bins.bins, weights, grid, noise);
  }
  lattice_scorer scorer(bins.bins, weights, grid, noise);
  std::vector<level_scores> searched = searched_scores(scorer, grid, charges.size(), noise);
  if (curve == quantum_score_curve::left_out) {
    return searched;
  }
  std::vector<level_scores> every = binned_scores(bins.bins, weights, grid, noise);
  for (std::size_t g = 0; g < every.size(); ++g) {
    if (is_scored(searched[g])) {
      every[g] = searched[g];
    }
  }
  return every;
}

quantum_estimate estimate_of(const std::vector<double>& charges, bool binned,
                             quantum_score_curve curve) {
  const std::size_t drops = charges.size();
  quantum_estimate result;
  result.drops = drops;
  result.binned = binned;
  if (drops < 2) {
    result.reasons.push_back(quantum_reason::too_few_drops);
    return result;
  }
  if (!std::all_of(charges.begin(), charges.end(),
                   [](double charge) { return charge > 0.0 && std::isfinite(charge); })) {
    result.reasons.push_back(quantum_reason::charge_not_positive);
    return result;
  }
  const std::optional<search_grid> grid = make_grid(charges);
  if (!grid) {
    result.reasons.push_back(quantum_reason::counts_too_large);
    return result;
  }
  result.grid_points = grid->points;
  const noise_table noise = make_noise_table();
  const scored_drops drops_scored =
      binned ? binned_drops(charges, *grid) : exact_drops(charges, *grid);
  const std::vector<level_scores> scores =
      grid_scores(charges, drops_scored, binned, *grid, noise, curve);
  std::optional<best_run> run = best_peak(*grid, scores, curve, result);
  if (!run) {
    return result;
  }
  quantum_peak& peak = run->peak;
  peak.counts = counts_of(charges, peak.estimate);
  if (peak.width >= quantum_width_max) {
    result.reasons.push_back(quantum_reason::peak_too_wide);
    result.peak = std::move(peak);
    return result;
  }
  peak.guards = second_pass(drops_scored, *grid, *run, scores, *result.score_max, noise);
  guard(charges, peak);
  const auto [status, reason] = decide(drops, *result.evidence, peak);
  result.status = status;
  if (reason) {
    result.reasons.push_back(*reason);
  }
  result.peak = std::move(peak);
  return result;
}

}  // namespace

std::optional<search_grid> make_grid(const std::vector<double>& charges) {
  const std::size_t drops = charges.size();
  const std::size_t reach =
      std::min(drops, 1 + (drops + quantum_reach_per_drops - 1) / quantum_reach_per_drops);
  std::vector<double> lowest = charges;
  const auto reached = lowest.begin() + static_cast<std::ptrdiff_t>(reach - 1);
  std::nth_element(lowest.begin(), reached, lowest.end());
  const double smallest = *std::min_element(lowest.begin(), reached + 1);
  const double largest = *std::max_element(reached, lowest.end());
  const double h = quantum_steps_per_width * quantum_noise_smallest /
                   std::sqrt(static_cast<double>(std::min(drops, quantum_grid_drops_max)));
  const double u_lo = std::log(largest) - std::log(quantum_count_max);
  double u_hi = std::log(smallest) + std::log1p(quantum_above_smallest);
  const double u_top = std::log(*reached) + std::log1p(quantum_above_smallest);
  if (u_top - u_lo < h) {
    return std::nullopt;
  }
  search_grid grid;
  grid.u_lo = u_lo;
  std::size_t points = 1;
  if (u_hi - u_lo >= h) {
    points = static_cast<std::size_t>(std::ceil((u_hi - u_lo) / h)) + 1;
    grid.step = (u_hi - u_lo) / static_cast<double>(points - 1);
  } else {
    grid.step = h;
    u_hi = u_lo;
  }
  // The step is above h / 2, so that the continuation is at most about
  // twice ln(230) / h points.
  const double more = std::ceil((u_top - u_hi) / grid.step - 1e-9);
  grid.points = points + static_cast<std::size_t>(std::max(0.0, more));
  return grid;
}

void guard(const std::vector<double>& charges, quantum_peak& peak) {
  quantum_guards& guards = *peak.guards;
  std::vector<std::int32_t> on_comb;
  for (std::size_t i = 0; i < charges.size(); ++i) {
    if (guards.off[i] > quantum_flag_probability) {
      peak.flagged.push_back(i);
    } else {
      on_comb.push_back(peak.counts[i]);
    }
  }
  guards.median_count = 0.0;
  if (!on_comb.empty()) {
    guards.median_count = median(on_comb);
  }
  guards.guard = guards.noise * guards.median_count;
  // The counts are at least 1 and, as e-hat is at least q_max / 200, at
  // most about 200: a tally of them costs no sort.
  guards.modal_count = 0;
  if (!on_comb.empty()) {
    std::vector<std::size_t> tally(
        static_cast<std::size_t>(*std::max_element(on_comb.begin(), on_comb.end())) + 1, 0);
    for (const std::int32_t count : on_comb) {
      ++tally[static_cast<std::size_t>(count)];
    }
    guards.modal_count =
        static_cast<std::int32_t>(std::max_element(tally.begin(), tally.end()) - tally.begin());
  }
  for (std::size_t i = 0; i < charges.size(); ++i) {
    if (guards.off[i] <= quantum_flag_probability && peak.counts[i] != guards.modal_count &&
        is_clear(charges[i] / peak.estimate, peak.counts[i], guards.noise)) {
      ++guards.second;
    }
  }
}

quantum_estimate estimate_quantum_binned(const std::vector<double>& charges,
                                         quantum_score_curve curve) {
  return estimate_of(charges, true, curve);
}

quantum_estimate estimate_quantum_unbinned(const std::vector<double>& charges,
                                           quantum_score_curve curve) {
  return estimate_of(charges, false, curve);
}

}  // namespace quantum_internal

quantum_estimate estimate_quantum(const std::vector<double>& charges, quantum_score_curve curve) {
  return quantum_internal::estimate_of(charges, charges.size() > quantum_exact_drops_max, curve);
}

}  // namespace oildrop::report
