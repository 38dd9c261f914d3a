// SPDX-License-Identifier: MIT
// The elementary charge from the charges alone: the largest quantum of which
// the charges are whole multiples, each drop being on the comb of its
// multiples or, with a small probability, a stray value that says nothing
// of the quantum; scored over a grid of trial quanta, with how sure the data
// make it and which drops lie off the comb. The method is that of
// oildrop-report(1), "e from the charges alone"; the constants below are its
// parameters. Units cancel: every quantum is in the charges' unit.

#ifndef OILDROP_REPORT_QUANTUM_HPP
#define OILDROP_REPORT_QUANTUM_HPP

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace oildrop::report {

// --- The constants of the method ------------------------------------------

// The trial quanta run from the largest charge over quantum_count_max up to
// the m-th smallest charge times (1 + quantum_above_smallest), m = min(N, 1 +
// ceil(N / quantum_reach_per_drops)): a few low stray drops do not hide the
// quantum.
inline constexpr double quantum_count_max = 200.0;
inline constexpr double quantum_above_smallest = 0.15;
inline constexpr std::size_t quantum_reach_per_drops = 10;

// The relative noise r of the charges is averaged over quantum_noise_levels
// levels, evenly spaced in ln r from quantum_noise_smallest up by a factor
// of quantum_noise_span; r_j^2 doubles from one level to the next.
inline constexpr int quantum_noise_levels = 11;
inline constexpr double quantum_noise_smallest = 0.005;
inline constexpr double quantum_noise_span = 32.0;

// Returns r_j = quantum_noise_smallest * quantum_noise_span^(j / 10), with
// std::pow, for j in [0, quantum_noise_levels); unspecified for other j.
[[nodiscard]] double quantum_noise_level(int j);

// The grid step in ln e: at most this fraction of quantum_noise_smallest /
// sqrt(N), N taken as at most quantum_grid_drops_max, the largest session
// the program is made for: beyond that many drops the grid is that of so
// many, so that its points, and the work and memory of the transforms over
// them, stay bounded (at most about 275,000 points).
inline constexpr double quantum_steps_per_width = 0.25;
inline constexpr std::size_t quantum_grid_drops_max = 1000;

// A drop's density on the comb is a sum of Gaussians below a spread r x of
// this (x = q / e), a Fourier series from it on.
inline constexpr double quantum_fourier_from = 0.35;

// The probability that a drop is a stray value, flat in q / e: a drop's
// term is ln((1 - p) l + p), l its density on the comb.
inline constexpr double quantum_stray_probability = 0.10;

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
// a guard (r-hat times the median count) of at most quantum_guard_max, and
// at least quantum_second_min drops whose counts are clear and not the most
// common one.
inline constexpr double quantum_evidence_min = 2.995732273553991;  // ln 20
inline constexpr double quantum_width_max = 0.25;
inline constexpr double quantum_guard_max = 0.25;
inline constexpr std::size_t quantum_second_min = 2;

// A drop is off the comb (flagged) when its probability of being a stray
// value is above quantum_flag_probability. Its count is clear when its tooth
// is at least quantum_clear_ratio times as likely as the neighbouring one.
inline constexpr double quantum_flag_probability = 0.5;
inline constexpr double quantum_clear_ratio = 9.0;

// With too few clear counts, an r-hat above this blames the counts (too
// large for the noise), one at or below it the single count of the drops.
inline constexpr double quantum_one_count_noise_max = 0.02;

// Fewer drops than this are never determined: even exact charges give a P
// of about 1/zeta(N), short of quantum_determined_probability below 7.
inline constexpr std::size_t quantum_fewest_drops_determined = 7;

// Up to this many drops each is scored at every grid point (work of order
// N^1.5); beyond it the charges are binned on the grid's lattice in ln q and
// each bin is scored once, as many drops as it holds.
inline constexpr std::size_t quantum_exact_drops_max = 200;

// The score curve given for a figure has at most this many points.
inline constexpr std::size_t quantum_score_points_max = 2000;

// --- The result -----------------------------------------------------------

enum class quantum_status {
  determined,    // every guard holds and P >= quantum_determined_probability
  tentative,     // every guard holds and P >= quantum_tentative_probability
  cannot_decide  // anything else
};

// Why a result is not determined, for a writer to explain to a student.
enum class quantum_reason {
  // N < 2; or P short of determined with fewer than
  // quantum_fewest_drops_determined drops.
  too_few_drops,
  charge_not_positive,  // a charge is zero, negative, infinite or not a number
  no_peak,              // M <= quantum_score_min: no trial quantum fits (not quantised)
  peak_too_wide,        // width >= quantum_width_max: the noise is too large
  evidence_too_weak,    // logB < quantum_evidence_min
  // No grid (even without the m - 1 smallest the charges span more than
  // 230 times), a guard above quantum_guard_max, or too few clear counts
  // with r-hat above quantum_one_count_noise_max.
  counts_too_large,
  one_count_only,      // too few clear counts, r-hat at most quantum_one_count_noise_max
  probability_too_low  // P short of determined with enough drops: rivals compete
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

// The second pass over the best peak: the noise, each drop's probability of
// being off the comb, and the guards on the drops on it.
struct quantum_guards {
  double noise;              // r-hat, the mean r_j weighted by each level's mass on the peak
  double median_count;       // of the drops on the comb; 0 when there are none
  double guard;              // noise * median_count
  std::int32_t modal_count;  // the most common count on the comb (the smaller on a tie); 0 if none
  std::size_t second;        // the drops on the comb with a clear count that is not modal_count
  // pi_i, the probability that drop i is a stray value, in the order of
  // the charges.
  std::vector<double> off;
};

// What the best peak gives.
struct quantum_peak {
  double estimate;        // e-hat, the w-weighted mean of the trial quanta over the peak
  double estimate_error;  // sigma_e, their w-weighted standard deviation
  double probability;     // P, the peak's mass
  double width;           // the peak's span in ln e
  // n_i = max(1, floor(q_i / e-hat + 1/2)), in the order of the charges,
  // flagged drops included.
  std::vector<std::int32_t> counts;
  // The indices (ascending) of the drops off the comb: pi_i >
  // quantum_flag_probability. Empty without guards.
  std::vector<std::size_t> flagged;
  // The next peaks by mass, at most three, the most massive first.
  std::vector<quantum_segment> rivals;
  // None when the peak is too wide (noise_too_large): no second pass.
  std::optional<quantum_guards> guards;
};

struct quantum_estimate {
  quantum_status status = quantum_status::cannot_decide;
  // The one reason of a result not determined; empty when determined.
  std::vector<quantum_reason> reasons;
  std::size_t drops = 0;        // N
  bool binned = false;          // N > quantum_exact_drops_max
  std::size_t grid_points = 0;  // G, when there is a grid
  // M and logB, when the grid was searched.
  std::optional<double> score_max;
  std::optional<double> evidence;
  // The best peak, when M > quantum_score_min.
  std::optional<quantum_peak> peak;
  // L over the searched range, trial quanta ascending: every grid point or,
  // beyond quantum_score_points_max of them, the greatest of each run of
  // consecutive points. Empty when the grid was not searched, or the curve
  // was left out.
  std::vector<quantum_score_point> score;
};

// --- The estimate ---------------------------------------------------------

// Whether the estimate gives the score curve, which only a figure draws.
// Without it the grid is searched only where its score can come near its
// greatest (see estimate_quantum): most of the work is spared.
enum class quantum_score_curve { given, left_out };

// Returns the quantum of which `charges` (in any positive unit and order)
// are whole multiples, with its evidence and the drops off its comb. N < 2,
// a charge not positive and finite, or charges too spread for a grid give
// "cannot decide" with no score; no peak gives the score without a peak.
// The same charges in the same order give the same bits; another order or
// unit gives the same to rounding. The work: N drops (beyond
// quantum_exact_drops_max, the distinct bins of their charges, by fast
// Fourier transforms) at each of the G < 2 ln(230) sqrt(N) / 0.00125 + 3
// points of the grid (its step is above half of 0.00125 / sqrt(N)), and a
// second pass over the best peak. With `curve` left_out, `score` is empty
// and only the points whose score can come within 60 of M are scored, as
// with the curve (the drops of a binned session summed in the order of
// their bins, where with the curve transforms sum them): every other result
// is the same to rounding.
[[nodiscard]] quantum_estimate estimate_quantum(
    const std::vector<double>& charges, quantum_score_curve curve = quantum_score_curve::given);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_QUANTUM_HPP
