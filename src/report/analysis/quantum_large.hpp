// SPDX-License-Identifier: MIT
// Between quantum.cpp and quantum_large.cpp: a drop's terms at every noise
// level, the grid, and the binned score of a large session. Not for the
// writers.

#ifndef OILDROP_REPORT_QUANTUM_LARGE_HPP
#define OILDROP_REPORT_QUANTUM_LARGE_HPP

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "quantum.hpp"

namespace oildrop::report::quantum_internal {

inline constexpr std::size_t levels = quantum_noise_levels;
using level_scores = std::array<double, levels>;

inline constexpr double pi = 3.141592653589793;

// Below this x = q / e a drop's factor is quantum_stray_probability to the
// last bit at every level (drop_factors): a drop below it times the
// smallest trial quantum is a stray at every point of the grid.
inline constexpr double stray_only_below = 0.25;

// The noise levels and what each drop's density needs of them.
struct noise_table {
  level_scores r{};
  level_scores half_inverse_variance{};  // 1 / (2 r_j^2)
  level_scores gaussian_scale{};         // 1 / (sqrt(2 pi) r_j)
  level_scores fourier_exponent{};       // 2 pi^2 r_j^2
};

// Returns the table of the quantum_noise_levels levels.
[[nodiscard]] noise_table make_noise_table();

// The grid of trial quanta: u_g = u_lo + g step in ln e, for g < points.
struct search_grid {
  double u_lo = 0.0;
  double step = 0.0;
  std::size_t points = 0;
  [[nodiscard]] double u(std::size_t g) const { return u_lo + static_cast<double>(g) * step; }
};

// Returns the grid of N >= 2 drops whose charges, positive and finite, are
// `charges`, in any order: from q_max / 200 at steps of at most h up to
// 1.15 q_min, then on at the same step past 1.15 q_(m); none where even
// that is below q_max / 200 plus h. The logs are taken apart so that no
// product overflows. Only q_min, q_(m) and q_max are needed, so that a
// selection serves where a sort would cost N log N.
[[nodiscard]] std::optional<search_grid> make_grid(const std::vector<double>& charges);

// Which levels of a drop at x take which form: [0, gaussian) the Gaussians
// (r_j x < quantum_fourier_from; r_j grows with j), [gaussian, end) the
// Fourier series, and [end, levels) neither, where the series is 1 to the
// last bit. Both bounds only grow as x falls.
struct level_split {
  std::size_t gaussian = 0;
  std::size_t end = 0;
};

// Returns the split of a drop at x, searched from `from`, the split at a
// larger x (or none).
[[nodiscard]] level_split split_levels(double x, level_split from, const noise_table& noise);

// Sets factors[j] = (1 - p) l_j + p at every level j of a drop at x = q / e
// > 0 (inverse_x = 1 / x, `split` its split): l_j its density on the comb at
// noise r_j, p = quantum_stray_probability. The drop's term is the log of
// it, at least ln p.
void drop_factors(double x, double inverse_x, level_split split, const noise_table& noise,
                  level_scores& factors);

// The same with the split and 1 / x found here.
[[nodiscard]] level_scores drop_factors(double x, const noise_table& noise);

// The score at one point of the grid at a time, exactly: L_j, the sum over
// the drops (or the bins, each as many drops as it holds) of the logs of
// their factors, the factors of single drops multiplied together and their
// product's log taken once.
class grid_scorer {
 public:
  grid_scorer() = default;
  grid_scorer(const grid_scorer&) = delete;
  grid_scorer& operator=(const grid_scorer&) = delete;
  grid_scorer(grid_scorer&&) = delete;
  grid_scorer& operator=(grid_scorer&&) = delete;
  virtual ~grid_scorer() = default;
  // Returns L_j at point g of `grid`.
  [[nodiscard]] virtual level_scores at(const search_grid& grid, std::size_t g) = 0;
};

// The drops one by one. Points taken in ascending order cost least: each
// drop's split is searched on from the last point's.
class point_scorer final : public grid_scorer {
 public:
  point_scorer(std::vector<double> charges, const noise_table& noise);
  [[nodiscard]] level_scores at(const search_grid& grid, std::size_t g) override;

 private:
  std::vector<double> charges_;
  std::vector<double> inverse_charges_;
  std::vector<level_split> splits_;
  std::size_t last_point_ = 0;
  noise_table noise_;
};

// The bins of a binned session, bin k (ascending) holding weights[i]
// drops: the factors of a bin at a point depend on k - g alone, x =
// exp((k - g) step), and are worked out once for each k - g that is asked.
// A bin whose x is below 1/4 at the first point, and so at every point, has
// the factor quantum_stray_probability at every level.
class lattice_scorer final : public grid_scorer {
 public:
  lattice_scorer(std::vector<long long> bins, std::vector<std::size_t> weights,
                 const search_grid& grid, const noise_table& noise);
  [[nodiscard]] level_scores at(const search_grid& grid, std::size_t g) override;

 private:
  std::vector<long long> bins_;
  std::vector<std::size_t> weights_;
  long long strays_below_;
  long long lowest_difference_;
  std::vector<level_scores> factors_;  // by k - g - lowest_difference_
  std::vector<bool> known_;
  noise_table noise_;
};

// L(g) = the logsumexp of L_j over the levels, less ln quantum_noise_levels.
[[nodiscard]] double point_score(const level_scores& scores);

// A point left out of the search: every L_j is minus infinity, and so is L.
[[nodiscard]] bool is_scored(const level_scores& scores);

// The search leaves out the points whose score is provably more than
// search_margin below the greatest: each adds less than e^-60 of the
// greatest's weight to the sums of w = exp(L - M), G of them less than
// 1e-20 of W, nothing that P, logB or e-hat can show. L is sampled about
// every coarse_spacing in ln e, and a run between two scored points is
// halved where L can come within search_margin of the greatest scored
// between them. It can come no higher than the greatest L_j, and L_j no
// higher than the greater of its values at the ends plus the most it can
// rise between points H apart, N tooth_curvature H^2 / (8 r_j^2): every
// term at level j, a log of Gaussian teeth of width r_j in ln e or of the
// Fourier series, curves down by at most about 1 / r_j^2 (1.43 / r_j^2 at
// the widest level), and tooth_curvature is 4.
inline constexpr double search_margin = 60.0;
inline constexpr double coarse_spacing = 2.0 * quantum_noise_smallest;
inline constexpr double tooth_curvature = 4.0;

// Returns L_j at every point of `grid`, in ascending order.
[[nodiscard]] std::vector<level_scores> every_score(grid_scorer& scorer, const search_grid& grid);

// Returns L_j at every point of `grid` whose score can come within
// search_margin of the greatest, as every_score has them, and at the others
// minus infinity (is_scored false); `drops` is N.
[[nodiscard]] std::vector<level_scores> searched_scores(grid_scorer& scorer,
                                                        const search_grid& grid, std::size_t drops,
                                                        const noise_table& noise);

// Returns L_j at every point of `grid` for a binned session: its distinct
// bins `bins` (ascending, of bin_of, the largest that of the largest
// charge), bin i holding weights[i] drops, each bin scored once as as many
// drops as it holds, by a correlation taken with fast Fourier transforms,
// to about 1e-9 in L.
[[nodiscard]] std::vector<level_scores> binned_scores(const std::vector<long long>& bins,
                                                      const std::vector<std::size_t>& weights,
                                                      const search_grid& grid,
                                                      const noise_table& noise);

// Returns the bin k = floor((ln q - u_lo) / step + 1/2) of `charge`.
[[nodiscard]] long long bin_of(double charge, const search_grid& grid);

// Sets peak.flagged (the drops whose peak.guards->off is above
// quantum_flag_probability) and the guards over the others, the drops on
// the comb: their median count (0 where there are none), guard = noise
// times it, their modal count (the smaller on a tie; 0 where there are
// none) and how many of them have a clear count other than it, from
// peak.guards' noise and off, peak.counts and peak.estimate.
void guard(const std::vector<double>& charges, quantum_peak& peak);

// Return estimate_quantum(charges) with the binning of a large session
// whatever N, and without it whatever N, for the tests to hold the binned
// results to the exact ones.
[[nodiscard]] quantum_estimate estimate_quantum_binned(
    const std::vector<double>& charges, quantum_score_curve curve = quantum_score_curve::given);
[[nodiscard]] quantum_estimate estimate_quantum_unbinned(
    const std::vector<double>& charges, quantum_score_curve curve = quantum_score_curve::given);

}  // namespace oildrop::report::quantum_internal

#endif  // OILDROP_REPORT_QUANTUM_LARGE_HPP
