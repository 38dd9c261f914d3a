// SPDX-License-Identifier: MIT
// Between quantum.cpp and quantum_large.cpp, the score of a large session:
// what the binned score needs of the exact one, and the binned score itself.
// Not for the writers.

#ifndef OILDROP_REPORT_QUANTUM_LARGE_HPP
#define OILDROP_REPORT_QUANTUM_LARGE_HPP

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "quantum.hpp"

namespace oildrop::report::quantum_internal {

inline constexpr std::size_t levels = quantum_noise_levels;
using level_scores = std::array<double, levels>;

inline constexpr double pi = 3.141592653589793;

// The noise levels and what each drop's likelihood needs of them.
struct noise_table {
  level_scores r{};
  level_scores ln_r{};
  level_scores half_inverse_variance{};  // 1 / (2 r_j^2)
  level_scores gaussian_offset{};        // ln(sqrt(2 pi) r_j)
  level_scores fourier_exponent{};       // 2 pi^2 r_j^2
  double ln_floor = std::log(quantum_likelihood_floor);
};

// The grid of trial quanta: u_k = u_lo + k step in ln e, for k < points;
// `step` is the largest that fits the range in steps of at most h.
struct search_grid {
  double u_lo = 0.0;
  double step = 0.0;
  std::size_t points = 0;
  double h = 0.0;
  [[nodiscard]] double u(std::size_t k) const { return u_lo + static_cast<double>(k) * step; }
};

// Returns ln(q / e_lo), e_lo = q_max / quantum_count_max the grid's first
// trial quantum, as exact in any unit.
[[nodiscard]] double ln_over_smallest_quantum(double charge, double q_max);

// Returns the log likelihood at every level of one drop at ln(q / e) = ln_x.
[[nodiscard]] level_scores drop_scores(double ln_x, const noise_table& noise);

// Returns L_j at every point of `grid` for `charges` (positive, at most 230
// times apart, q_max the largest) moved to the nearest point of the grid's
// lattice in ln q, each counting `weight`. A grid of one or two points takes
// bins of h and is summed bin by bin; a larger one is correlated with the
// likelihood by fast Fourier transforms, to about 1e-9 in L.
[[nodiscard]] std::vector<level_scores> binned_scores(const std::vector<double>& charges,
                                                      double q_max, const search_grid& grid,
                                                      const noise_table& noise, double weight);

// Returns estimate_quantum(charges) with the binning of a large session
// whatever N (each charge counting once at or below quantum_exact_drops_max
// drops), for the tests to hold the binned results to the exact ones.
[[nodiscard]] quantum_estimate estimate_quantum_binned(const std::vector<double>& charges);

}  // namespace oildrop::report::quantum_internal

#endif  // OILDROP_REPORT_QUANTUM_LARGE_HPP
