// SPDX-License-Identifier: MIT
// The elementary charge from the charges alone: the largest quantum of which
// every charge is a whole multiple, scored over a grid of trial quanta, with
// how sure the data make it. The method is that of oildrop-report(1), "e
// from the charges alone"; the constants below are its parameters. Units
// cancel: every quantum is in the charges' unit.

#ifndef OILDROP_REPORT_QUANTUM_HPP
#define OILDROP_REPORT_QUANTUM_HPP

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace oildrop::report {

// --- The constants of the method ------------------------------------------

// The trial quanta run from the largest charge over quantum_count_max to the
// smallest charge times (1 + quantum_above_smallest).
inline constexpr double quantum_count_max = 200.0;
inline constexpr double quantum_above_smallest = 0.15;

// The relative noise r of the charges is averaged over quantum_noise_levels
// levels, evenly spaced in ln r from quantum_noise_smallest up by a factor
// of quantum_noise_span; r_j^2 doubles from one level to the next.
inline constexpr int quantum_noise_levels = 11;
inline constexpr double quantum_noise_smallest = 0.005;
inline constexpr double quantum_noise_span = 32.0;

// Returns r_j = quantum_noise_smallest * quantum_noise_span^(j / 10), with
// std::pow, for j in [0, quantum_noise_levels); unspecified for other j.
[[nodiscard]] double quantum_noise_level(int j);

// The grid step in ln e: this fraction of quantum_noise_smallest / sqrt(N).
inline constexpr double quantum_steps_per_width = 0.25;

// A drop's likelihood is a sum of Gaussians below a spread r x of this
// (x = q / e), a Fourier series from it on.
inline constexpr double quantum_fourier_from = 0.35;

// A drop's log likelihood is never below quantum_log_floor, taken where the
// likelihood is at most quantum_likelihood_floor.
inline constexpr double quantum_log_floor = -690.0;
inline constexpr double quantum_likelihood_floor = 1e-300;

// A peak is a maximal run of grid points whose score L is above both the
// greatest score M minus quantum_segment_depth and quantum_score_min; M at
// or below quantum_score_min is no peak at all.
inline constexpr double quantum_segment_depth = 8.0;
inline constexpr double quantum_score_min = 1.0;

// The best peak's mass P that makes the result determined, and tentative.
inline constexpr double quantum_determined_probability = 0.99;
inline constexpr double quantum_tentative_probability = 0.90;

// What either status needs besides: evidence logB of at least ln 20 (the
// literal to the last bit), a peak narrower than quantum_width_max in ln e,
// and a guard (r-hat times the median count) of at most quantum_guard_max.
inline constexpr double quantum_evidence_min = 2.995732273553991;  // ln 20
inline constexpr double quantum_width_max = 0.25;
inline constexpr double quantum_guard_max = 0.25;

// A failed guard blames the counts above this median count, else the noise.
inline constexpr double quantum_small_drops_count = 8.0;

// Fewer drops than this are never determined: even exact charges give a P
// of about 1/zeta(N), short of quantum_determined_probability below 7.
inline constexpr std::size_t quantum_fewest_drops_determined = 7;

// Up to this many drops each is scored at every grid point (work of order
// N^1.5); beyond it the charges are binned and scored as this many drops,
// so that the work stays bounded whatever N.
inline constexpr std::size_t quantum_exact_drops_max = 200;

// The score curve given for a figure has at most this many points.
inline constexpr std::size_t quantum_score_points_max = 2000;

// --- The result -----------------------------------------------------------

enum class quantum_status {
  determined,    // the shape holds and P >= quantum_determined_probability
  tentative,     // the shape holds and P >= quantum_tentative_probability
  cannot_decide  // anything else
};

// Why a result is not determined, for a writer to explain to a student.
enum class quantum_reason {
  // N < 2; or P short of determined with fewer than
  // quantum_fewest_drops_determined drops.
  too_few_drops,
  charge_not_positive,  // a charge is zero, negative, infinite or not a number
  charges_too_spread,   // the largest charge is over 230 times the smallest: no grid
  no_peak,              // M <= quantum_score_min
  peak_too_wide,        // width >= quantum_width_max
  evidence_too_weak,    // logB < quantum_evidence_min
  counts_too_large,     // guard > quantum_guard_max, median count above 8: big drops
  noise_too_large,      // guard > quantum_guard_max, median count 8 or less: noisy charges
  probability_too_low   // P < quantum_determined_probability
};

// A peak of the score: its estimate of the quantum (the w-weighted mean of
// the trial quanta over it, w = exp(L - M)) and its share of the score's
// whole mass.
struct quantum_segment {
  double estimate;
  double mass;
};

// A point of the score curve: a trial quantum and L there.
struct quantum_score_point {
  double trial_quantum;
  double score;
};

// What the best peak gives.
struct quantum_peak {
  double estimate;        // e-hat, the w-weighted mean of the trial quanta over the peak
  double estimate_error;  // sigma_e, their w-weighted standard deviation
  double probability;     // P, the peak's mass
  double evidence;        // logB = M + ln(mean of w over the whole grid)
  double noise;           // r-hat, the mean r_j weighted by each level's mass on the peak
  double width;           // the peak's span in ln e
  double median_count;    // the median of `counts` (of the two middle ones for even N)
  double guard;           // noise * median_count
  // n_i = max(1, round(q_i / e-hat)), in the order of the charges.
  std::vector<std::int32_t> counts;
  // The next peaks by mass, at most three, the most massive first.
  std::vector<quantum_segment> rivals;
};

struct quantum_estimate {
  quantum_status status = quantum_status::cannot_decide;
  // Every check that failed, in the order of quantum_reason; empty when
  // determined.
  std::vector<quantum_reason> reasons;
  std::size_t drops = 0;  // N
  bool binned = false;    // N > quantum_exact_drops_max
  // M, when the grid was searched.
  std::optional<double> score_max;
  // The best peak, when M > quantum_score_min.
  std::optional<quantum_peak> peak;
  // L over the searched range, trial quanta ascending: every grid point or,
  // beyond quantum_score_points_max of them, the greatest of each run of
  // consecutive points. Empty when the grid was not searched.
  std::vector<quantum_score_point> score;
};

// --- The estimate ---------------------------------------------------------

// Returns the quantum of which `charges` (those of the counted drops, in any
// positive unit and order) are whole multiples, with its evidence. N < 2, a
// charge not positive and finite, or charges too spread for a grid give
// "cannot decide" with no score; no peak gives the score without a peak.
// The same charges in the same order give the same bits; another order or
// unit gives the same to rounding. The work: N drops at each of the G <=
// ln(230) sqrt(N) / 0.00125 + 2 points of the grid; beyond
// quantum_exact_drops_max drops, the score of that many drops spread as
// these are (G <= 61,526, by fast Fourier transforms of at most 2^17
// points), and a few passes over the charges.
[[nodiscard]] quantum_estimate estimate_quantum(const std::vector<double>& charges);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_QUANTUM_HPP
