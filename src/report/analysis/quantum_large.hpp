// SPDX-License-Identifier: MIT
// Between quantum.cpp and quantum_large.cpp: a drop's terms at every noise
// level, the grid, and the binned score of a large session. Not for the
// writers.

#ifndef OILDROP_REPORT_QUANTUM_LARGE_HPP
#define OILDROP_REPORT_QUANTUM_LARGE_HPP

#include <array>
#include <cstddef>
#include <vector>

#include "quantum.hpp"

namespace oildrop::report::quantum_internal {

inline constexpr std::size_t levels = quantum_noise_levels;
using level_scores = std::array<double, levels>;

inline constexpr double pi = 3.141592653589793;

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

// Returns L_j at every point of `grid` for `charges` (positive, q_min the
// smallest), each moved to the nearest point of the grid's lattice in ln q,
// u_lo + k step, and each bin scored once as as many drops as it holds, by
// a correlation taken with fast Fourier transforms, to about 1e-9 in L.
[[nodiscard]] std::vector<level_scores> binned_scores(const std::vector<double>& charges,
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
[[nodiscard]] quantum_estimate estimate_quantum_binned(const std::vector<double>& charges);
[[nodiscard]] quantum_estimate estimate_quantum_unbinned(const std::vector<double>& charges);

}  // namespace oildrop::report::quantum_internal

#endif  // OILDROP_REPORT_QUANTUM_LARGE_HPP
