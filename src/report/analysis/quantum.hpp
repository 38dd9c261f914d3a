// SPDX-License-Identifier: MIT
// The elementary charge from the charges alone, as Millikan had to find it:
// the largest quantum of which every charge is a whole multiple, with how
// sure the data make it, or word that they cannot decide.
//
// Every count elsewhere in the report is a charge divided by 1.602e-19, so
// it presupposes the value the experiment measures. This estimate does not:
// it scores each trial quantum e by how well the charges sit on the comb of
// its multiples (a comb likelihood), with the relative noise r of the
// charges averaged out over eleven levels, and takes the peak that holds
// most of the score's mass. A submultiple e/k loses a factor of about k per
// drop, so e/2 and e/3 need no rule of their own. Units cancel: the charges
// are used as given, and scaling them all scales the quantum alike.

#ifndef OILDROP_REPORT_QUANTUM_HPP
#define OILDROP_REPORT_QUANTUM_HPP

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace oildrop::report {

// --- The constants of the method ------------------------------------------

// The largest count searched: the smallest trial quantum is the largest
// charge over this. At the smallest noise level, 0.5 %, a count of 200 is
// already uncertain by a whole unit, so no smaller quantum could be told
// from its neighbours.
inline constexpr double quantum_count_max = 200.0;
// The largest trial quantum is the smallest charge times (1 + this), so that
// a smallest drop measured somewhat low still lies within the search.
inline constexpr double quantum_above_smallest = 0.15;

// The noise levels over which r is averaged: r_j = 0.005 * 32^(j / 10) for
// j = 0 ... 10, evenly spaced in ln r from 0.5 % (a fall timed to 1/3 %)
// to 16 % (where even a count of 2 is spread by a third of a unit).
// r_j^2 doubles from one level to the next, as 32^(1/5) = 2.
inline constexpr int quantum_noise_levels = 11;
inline constexpr double quantum_noise_smallest = 0.005;
inline constexpr double quantum_noise_span = 32.0;

// Returns r_j = quantum_noise_smallest * quantum_noise_span^(j / 10),
// computed with std::pow, for j in [0, quantum_noise_levels); the result is
// unspecified for other j.
[[nodiscard]] double quantum_noise_level(int j);

// The grid step in u = ln e is this fraction of the narrowest peak's width,
// quantum_noise_smallest / sqrt(N): h = 0.25 * 0.005 / sqrt(N), so that the
// sharpest peak the data can make is sampled at four points per standard
// deviation or more.
inline constexpr double quantum_steps_per_width = 0.25;

// Where a drop's likelihood changes form: below a spread s = r x of this
// (x = q / e), the sum of the five nearest Gaussians of the comb; from it
// on, the first three terms of the comb's Fourier series. Each is accurate
// to far better than 1e-6 in its own range.
inline constexpr double quantum_fourier_from = 0.35;

// A drop's log likelihood is never below this, where the likelihood itself
// is at most quantum_likelihood_floor: so that one wild drop costs a trial
// quantum a bounded amount instead of ruling it out.
inline constexpr double quantum_log_floor = -690.0;
inline constexpr double quantum_likelihood_floor = 1e-300;

// A segment (a peak) is a maximal run of grid points whose score is above
// both M - quantum_segment_depth (M the greatest score: e^-8 of the peak's
// height is where its mass ends) and quantum_score_min. A greatest score of
// quantum_score_min or less is no peak at all: L = 0 for charges spread
// evenly between the multiples of e, and no trial quantum makes these e
// times likelier than that.
inline constexpr double quantum_segment_depth = 8.0;
inline constexpr double quantum_score_min = 1.0;

// The mass P of the best peak that makes the result "determined", and the
// lesser mass that makes it "tentative".
inline constexpr double quantum_determined_probability = 0.99;
inline constexpr double quantum_tentative_probability = 0.90;

// The shape of the evidence that either needs besides: a Bayes factor
// logB against "the charges are not quantised" of at least ln 20 (strong
// evidence on the usual scale; the literal is ln 20 to the last bit), a
// peak narrower than quantum_width_max in ln e, and a guard (r-hat times
// the median count: the spread of a typical drop's count) of at most
// quantum_guard_max, beyond which neighbouring counts are less than four
// spreads apart and no quantum can be resolved.
inline constexpr double quantum_evidence_min = 2.995732273553991;  // ln 20
inline constexpr double quantum_width_max = 0.25;
inline constexpr double quantum_guard_max = 0.25;

// Where the guard fails, what to mend: the counts, when their median is
// above this (the counts of 1 to 8 that small drops give, and for which the
// method was tried: smaller drops are the remedy), else the noise, which
// is then above quantum_guard_max / quantum_small_drops_count = 3.1 %
// (more timings of each fall are the remedy).
inline constexpr double quantum_small_drops_count = 8.0;

// With exact charges P is about 1/zeta(N) at best: N random counts share a
// common factor with probability 1 - 1/zeta(N). 1/zeta(6) = 0.983 is short
// of quantum_determined_probability and 1/zeta(7) = 0.9917 is not, so
// fewer drops than this are not "determined" even when exact.
inline constexpr std::size_t quantum_fewest_drops_determined = 7;

// Up to this many drops ("a few hundred") the method runs as its steps
// say, one drop at a time: its cost grows as N^1.5 (G as sqrt(N)), 0.15 to
// 0.25 s for 100 drops of counts 1 to 8 and 0.4 to 0.6 s for 200 on one
// core of the machine it was written on, as loaded. Beyond it the charges
// are binned and the score is that of this many drops (see
// estimate_quantum), so that the cost stays bounded.
inline constexpr std::size_t quantum_exact_drops_max = 200;

// The score curve given for a figure has at most this many points.
inline constexpr std::size_t quantum_score_points_max = 2000;

// --- The result -----------------------------------------------------------

enum class quantum_status {
  determined,    // the shape holds and P >= quantum_determined_probability
  tentative,     // the shape holds and P >= quantum_tentative_probability
  cannot_decide  // anything else
};

// Why a result is not "determined", for a writer to explain to a student.
enum class quantum_reason {
  // N < 2; or P short of quantum_determined_probability with fewer than
  // quantum_fewest_drops_determined drops, which more drops would mend.
  too_few_drops,
  charge_not_positive,  // a charge is zero, negative, infinite or not a number
  // The largest charge is more than quantum_count_max * (1 +
  // quantum_above_smallest) = 230 times the smallest: no trial quantum is
  // left to search.
  charges_too_spread,
  no_peak,            // the greatest score is quantum_score_min or less
  peak_too_wide,      // width >= quantum_width_max
  evidence_too_weak,  // logB < quantum_evidence_min
  counts_too_large,   // guard > quantum_guard_max, median count above 8: big drops
  noise_too_large,    // guard > quantum_guard_max, median count 8 or less: noisy charges
  // P < quantum_determined_probability: rival peaks, or a score spread over
  // the whole range, take the rest of the mass.
  probability_too_low
};

// A peak of the score: its quantum (the w-weighted mean of e over it, in the
// charges' unit) and the share of the whole score's mass that it holds.
struct quantum_segment {
  double electron;
  double mass;
};

// A point of the score curve: the trial quantum e and L there.
struct quantum_score_point {
  double electron;
  double score;
};

// What the best peak gives. Every quantum is in the charges' unit.
struct quantum_peak {
  double electron;        // e-hat, the w-weighted mean of e over the peak
  double electron_error;  // sigma_e, its w-weighted standard deviation
  double probability;     // P, the peak's mass
  double evidence;        // logB = M + ln(mean of w over the whole grid)
  double noise;           // r-hat, the mean r_j weighted by each level's mass on the peak
  double width;           // the peak's last u minus its first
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
  bool binned = false;    // whether the charges were binned (N > quantum_exact_drops_max)
  // M, the greatest score, when the grid was searched.
  std::optional<double> score_max;
  // The best peak, when there is one (M > quantum_score_min).
  std::optional<quantum_peak> peak;
  // L(e) over the searched range, e ascending: every grid point, or, where
  // there are more than quantum_score_points_max, runs of consecutive
  // points each given by its greatest, so that no peak is lost. Empty when
  // the grid was not searched.
  std::vector<quantum_score_point> score;
};

// --- The estimate ---------------------------------------------------------

// Returns the quantum of which `charges` (those of the counted drops, in any
// unit, in any order) are whole multiples, with its evidence:
//
// 1. With N < 2, or a charge not positive and finite, the result is
//    "cannot decide" (too_few_drops, charge_not_positive), with no score.
// 2. The grid: G = ceil((u_hi - u_lo) / h) + 1 points evenly spaced from
//    u_lo = ln(q_max / quantum_count_max) to u_hi = ln(q_min * (1 +
//    quantum_above_smallest)) in u = ln e, both ends included, with h =
//    quantum_steps_per_width * quantum_noise_smallest / sqrt(N). Where u_hi <
//    u_lo the result is "cannot decide" (charges_too_spread), with no score.
// 3. One drop at trial e and noise r: x = q / e, s = r x, n0 = floor(x +
//    0.5). Below s = quantum_fourier_from the likelihood is the sum over n
//    = n0-2 ... n0+2, n >= 1, of exp(-(x - n)^2 / (2 s^2)) / (sqrt(2 pi) s),
//    else 1 + 2 sum over k = 1..3 of exp(-2 pi^2 k^2 s^2) cos(2 pi k x); its
//    log, or quantum_log_floor where it is at most quantum_likelihood_floor.
// 4. L_j(u) is the sum over the drops at r_j, and L(u) = logsumexp_j L_j(u)
//    - ln 11.
// 5. M = max L; M <= quantum_score_min is "cannot decide" (no_peak), with
//    the score. Else w = exp(L - M) and logB = M + ln(mean of w over the
//    grid); the segments are the maximal runs with L > M -
//    quantum_segment_depth and L > quantum_score_min, each with its mass
//    (its sum of w over the grid's); the best is the most massive (the
//    first of equals), and P is its mass.
// 6. e-hat and sigma_e are the w-weighted mean and standard deviation of e
//    over the best segment; r-hat is the mean of r_j weighted by each
//    level's sum of exp(L_j - M) over it; n_i = max(1, round(q_i / e-hat)),
//    guard = r-hat * median(n_i).
// 7. The shape holds when width < quantum_width_max, logB >=
//    quantum_evidence_min and guard <= quantum_guard_max; then P decides
//    between "determined", "tentative" and "cannot decide".
//
// The arithmetic of step 3 is rearranged, not changed: the log likelihood
// is ln of the nearest Gaussian plus ln of the sum of all five over it, and
// that sum, like the Fourier series, is multiplied over the drops and its
// log taken once a level and grid point; as r_j^2 doubles from level to
// level, each exp(-c / s^2) and exp(-c s^2) at one level is the square of
// that at the next; ln x is ln(q / e_lo) - k step. Gaussian terms below
// e^-37 of the nearest, and series whose first term is below e^-39, are
// left out: they are lost in the last bit. So each L_j is that of the
// steps' own arithmetic to about 1e-12 of it, and the result the same to
// the bit for the same charges in the same order; another order, or
// another unit, gives it to rounding.
//
// Beyond quantum_exact_drops_max drops the cost is bounded whatever N,
// besides a few passes over the charges (about 0.1 s for 10^6 of them):
// - N_eff = quantum_exact_drops_max: the grid's step is that of N_eff
//   drops, h = 0.25 * 0.005 / sqrt(200) = 8.8e-5, so that G <= 61,526;
// - each charge is moved to the nearest point of the lattice u_lo + m h'
//   in ln q, where h' is the grid's own step (h / 2 < h' <= h where G >= 3;
//   a grid of one or two points takes h' = h): bins at most 8.8e-5 wide in
//   ln q, 56 times finer than the smallest noise level;
// - each bin's log likelihood counts its number of charges times N_eff / N:
//   the score is that of N_eff drops spread as these are. So P, logB and
//   the peak's width are those of 200 such drops, and so is sigma_e: more
//   drops do not shrink it further, which keeps it an upper bound;
// - with charges and grid on one lattice, L_j is the correlation of the
//   bins' counts with the log likelihood at the lattice's offsets, taken
//   with fast Fourier transforms of at most 2^17 points, whose rounding is
//   of the order of 1e-9 in L (a grid of one or two points is summed bin by
//   bin);
// - the counts, their median and the guard come from every charge itself.
[[nodiscard]] quantum_estimate estimate_quantum(const std::vector<double>& charges);

// Calls its argument with each charge, in the same order at every call: the
// charges read where they are kept (in the rows, say) instead of copied.
using charge_pass = std::function<void(const std::function<void(double)>&)>;

// Returns estimate_quantum of the `drops` charges that `charges` gives, to
// the bit; `drops` must be how many it gives. Beyond
// quantum_exact_drops_max drops it keeps no copy of them: it reads them in
// a few passes, and holds only the counts (4 bytes a drop) besides bounded
// working memory; at or below it, it gathers them first.
[[nodiscard]] quantum_estimate estimate_quantum(std::size_t drops, const charge_pass& charges);

namespace detail {

// estimate_quantum with the binning of more than quantum_exact_drops_max
// drops whatever N (each charge counting once where N <= 200, and the
// grid's step then that of N drops), for the tests to hold its results to
// the unbinned ones.
[[nodiscard]] quantum_estimate estimate_quantum_binned(const std::vector<double>& charges);

}  // namespace detail

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_QUANTUM_HPP
