// SPDX-License-Identifier: MIT
// The score of a large session: its charges binned on the grid's lattice in
// ln q, and the bins' log likelihoods summed by a correlation.
#include "quantum_large.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace oildrop::report::quantum_internal {

namespace {

using complex_vector = std::vector<std::complex<double>>;

// a * b without the C library's checks for infinities, which the values
// here cannot be.
std::complex<double> times(std::complex<double> a, std::complex<double> b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// The roots of a transform of `size` points: exp(-2 pi i k / size) for k <
// size / 2.
complex_vector transform_roots(std::size_t size) {
  complex_vector roots(size / 2);
  for (std::size_t k = 0; k < roots.size(); ++k) {
    const double angle = 2.0 * pi * static_cast<double>(k) / static_cast<double>(size);
    roots[k] = {std::cos(angle), -std::sin(angle)};
  }
  return roots;
}

// The discrete Fourier transform of `values` (a power of two long) in
// place, with the roots of transform_roots(size); the inverse (without the
// division by size) where `inverse`. Each stage walks its roots and its
// two halves by pointers, three times as fast as indexing them by k times
// the stride.
void fourier_transform(complex_vector& values, const complex_vector& roots, bool inverse) {
  const std::size_t size = values.size();
  for (std::size_t i = 1, j = 0; i < size; ++i) {
    std::size_t bit = size >> 1U;
    for (; (j & bit) != 0; bit >>= 1U) {
      j ^= bit;
    }
    j ^= bit;
    if (i < j) {
      std::swap(values[i], values[j]);
    }
  }
  for (std::size_t half = 1; half < size; half <<= 1U) {
    const std::size_t stride = size / (2 * half);
    for (std::size_t start = 0; start < size; start += 2 * half) {
      const std::complex<double>* root = roots.data();
      std::complex<double>* even = values.data() + start;
      std::complex<double>* odd_values = even + half;
      for (std::size_t k = 0; k < half; ++k) {
        const std::complex<double> twiddle = inverse ? std::conj(*root) : *root;
        root += stride;
        const std::complex<double> odd = times(odd_values[k], twiddle);
        odd_values[k] = even[k] - odd;
        even[k] += odd;
      }
    }
  }
}

// The bins of the charges from k = first on, and the drops so far below
// every trial quantum that their factor is quantum_stray_probability at
// every point and level.
struct lattice_counts {
  std::int64_t first = 0;
  std::vector<double> counts;
  double strays = 0.0;
};

lattice_counts bin_counts(const std::vector<long long>& bins,
                          const std::vector<std::size_t>& weights, const search_grid& grid) {
  // Bins at or above `lowest` are scored: at the first point their x is at
  // least stray_only_below; the others are strays at every point. The
  // largest charge's bin, 200 times the first trial quantum, is one of
  // those scored.
  const auto lowest = static_cast<std::int64_t>(std::ceil(std::log(stray_only_below) / grid.step));
  const auto scored =
      static_cast<std::size_t>(std::lower_bound(bins.begin(), bins.end(), lowest) - bins.begin());
  lattice_counts counted;
  for (std::size_t i = 0; i < scored; ++i) {
    counted.strays += static_cast<double>(weights[i]);
  }
  counted.first = bins[scored];
  counted.counts.assign(static_cast<std::size_t>(bins.back() - counted.first) + 1, 0.0);
  for (std::size_t i = scored; i < bins.size(); ++i) {
    counted.counts[static_cast<std::size_t>(bins[i] - counted.first)] =
        static_cast<double>(weights[i]);
  }
  return counted;
}

}  // namespace

long long bin_of(double charge, const search_grid& grid) {
  return static_cast<long long>(std::floor((std::log(charge) - grid.u_lo) / grid.step + 0.5));
}

// With D = k - g + (G - 1), the term of bin k at point g depends on D
// alone, so that L_j(u_g) = sum over k of count_k kernel_j[k + (G - 1 -
// g)]: a correlation, taken for two levels at once as the real and
// imaginary parts of one transform. The smallest trial quantum is the
// largest charge over quantum_count_max, and the drops at or above the
// lowest bin scored are within 4 quantum_count_max of it, so that the
// transforms are of at most about four times G points.
std::vector<level_scores> binned_scores(const std::vector<long long>& bins,
                                        const std::vector<std::size_t>& weights,
                                        const search_grid& grid, const noise_table& noise) {
  const lattice_counts counted = bin_counts(bins, weights, grid);
  const std::size_t kernel_length = counted.counts.size() + grid.points - 1;
  std::size_t size = 1;
  while (size < kernel_length) {
    size <<= 1U;
  }
  const complex_vector roots = transform_roots(size);
  const double first_offset =
      static_cast<double>(counted.first) - static_cast<double>(grid.points - 1);
  complex_vector counts(size);
  std::copy(counted.counts.begin(), counted.counts.end(), counts.begin());
  fourier_transform(counts, roots, false);
  // The kernel's terms, at 88 bytes an offset: with the grid bounded (as
  // quantum_grid_drops_max bounds it) at most about 50 MB.
  std::vector<level_scores> kernel(kernel_length);
  for (std::size_t d = 0; d < kernel_length; ++d) {
    kernel[d] = drop_factors(std::exp((first_offset + static_cast<double>(d)) * grid.step), noise);
    std::transform(kernel[d].begin(), kernel[d].end(), kernel[d].begin(),
                   [](double factor) { return std::log(factor); });
  }

  const double strays = counted.strays * std::log(quantum_stray_probability);
  std::vector<level_scores> scores(grid.points, level_scores{});
  const double scale = 1.0 / static_cast<double>(size);
  for (std::size_t j = 0; j < levels; j += 2) {
    const bool two = j + 1 < levels;
    complex_vector pair(size);
    for (std::size_t d = 0; d < kernel_length; ++d) {
      pair[d] = {kernel[d][j], two ? kernel[d][j + 1] : 0.0};
    }
    fourier_transform(pair, roots, false);
    for (std::size_t f = 0; f < size; ++f) {
      pair[f] = times(pair[f], std::conj(counts[f]));
    }
    fourier_transform(pair, roots, true);
    for (std::size_t g = 0; g < grid.points; ++g) {
      const std::complex<double> value = pair[grid.points - 1 - g] * scale;
      scores[g][j] = value.real() + strays;
      if (two) {
        scores[g][j + 1] = value.imag() + strays;
      }
    }
  }
  return scores;
}

}  // namespace oildrop::report::quantum_internal
