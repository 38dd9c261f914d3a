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

// The discrete Fourier transform of `values` (a power of two long) in
// place, with the roots exp(-2 pi i k / size) for k < size / 2; the inverse
// (without the division by size) where `inverse`.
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
  for (std::size_t length = 2; length <= size; length <<= 1U) {
    const std::size_t half = length / 2;
    const std::size_t stride = size / length;
    for (std::size_t start = 0; start < size; start += length) {
      for (std::size_t k = 0; k < half; ++k) {
        const std::complex<double> root = roots[k * stride];
        const std::complex<double> twiddle = inverse ? std::conj(root) : root;
        const std::complex<double> odd = times(values[start + k + half], twiddle);
        values[start + k + half] = values[start + k] - odd;
        values[start + k] += odd;
      }
    }
  }
}

// The charges as counts on the lattice u_lo + m spacing in ln q, from
// m = first on.
struct lattice_counts {
  std::int64_t first = 0;
  double spacing = 0.0;
  std::vector<double> counts;
};

// Each charge to its nearest lattice point. m is within ln(230) / spacing
// of 0: the charges lie within a factor of 230 of each other.
lattice_counts bin_charges(const std::vector<double>& charges, double q_max, double spacing) {
  std::vector<std::int64_t> indices(charges.size());
  for (std::size_t i = 0; i < charges.size(); ++i) {
    indices[i] = static_cast<std::int64_t>(
        std::round(ln_over_smallest_quantum(charges[i], q_max) / spacing));
  }
  const auto [lowest, highest] = std::minmax_element(indices.begin(), indices.end());
  lattice_counts bins;
  bins.first = *lowest;
  bins.spacing = spacing;
  bins.counts.assign(static_cast<std::size_t>(*highest - *lowest) + 1, 0.0);
  for (const std::int64_t index : indices) {
    bins.counts[static_cast<std::size_t>(index - bins.first)] += 1.0;
  }
  return bins;
}

// L_j at a grid of one or two points, bin by bin.
std::vector<level_scores> summed_bin_scores(const lattice_counts& bins, const search_grid& grid,
                                            const noise_table& noise, double weight) {
  std::vector<level_scores> scores(grid.points, level_scores{});
  for (std::size_t k = 0; k < grid.points; ++k) {
    for (std::size_t m = 0; m < bins.counts.size(); ++m) {
      const double ln_x =
          static_cast<double>(bins.first + static_cast<std::int64_t>(m)) * bins.spacing -
          static_cast<double>(k) * grid.step;
      const level_scores bin = drop_scores(ln_x, noise);
      for (std::size_t j = 0; j < levels; ++j) {
        scores[k][j] += weight * bins.counts[m] * bin[j];
      }
    }
  }
  return scores;
}

// L_j at a grid on the bins' own lattice (bins.spacing = grid.step). With
// D = m - k + (G - 1), the log likelihood of bin m at point k depends on D
// alone, so L_j(u_k) = sum over m of count_m kernel_j[m + (G - 1 - k)]: a
// correlation, taken for two levels at once as the real and imaginary
// parts of one transform.
std::vector<level_scores> correlated_bin_scores(const lattice_counts& bins, const search_grid& grid,
                                                const noise_table& noise, double weight) {
  const std::size_t kernel_length = bins.counts.size() + grid.points - 1;
  std::size_t size = 1;
  while (size < kernel_length) {
    size <<= 1U;
  }
  complex_vector roots(size / 2);
  for (std::size_t k = 0; k < roots.size(); ++k) {
    const double angle = 2.0 * pi * static_cast<double>(k) / static_cast<double>(size);
    roots[k] = {std::cos(angle), -std::sin(angle)};
  }
  const double first_offset =
      static_cast<double>(bins.first) - static_cast<double>(grid.points - 1);
  complex_vector counts(size);
  std::copy(bins.counts.begin(), bins.counts.end(), counts.begin());
  fourier_transform(counts, roots, false);

  std::vector<level_scores> scores(grid.points, level_scores{});
  const double scale = weight / static_cast<double>(size);
  for (std::size_t j = 0; j < levels; j += 2) {
    const bool two = j + 1 < levels;
    complex_vector pair(size);
    // The kernel made again for each pair rather than kept for all: at 88
    // bytes an offset it would take 5 MB and more.
    for (std::size_t d = 0; d < kernel_length; ++d) {
      const level_scores kernel =
          drop_scores((first_offset + static_cast<double>(d)) * grid.step, noise);
      pair[d] = {kernel[j], two ? kernel[j + 1] : 0.0};
    }
    fourier_transform(pair, roots, false);
    for (std::size_t f = 0; f < size; ++f) {
      pair[f] = times(pair[f], std::conj(counts[f]));
    }
    fourier_transform(pair, roots, true);
    for (std::size_t k = 0; k < grid.points; ++k) {
      const std::complex<double> value = pair[grid.points - 1 - k] * scale;
      scores[k][j] = value.real();
      if (two) {
        scores[k][j + 1] = value.imag();
      }
    }
  }
  return scores;
}

}  // namespace

// The bins are on the grid's lattice, whose step is above h / 2 where the
// grid has three points or more; that of a grid of one or two points may be
// as small as the range, so those take bins of h.
std::vector<level_scores> binned_scores(const std::vector<double>& charges, double q_max,
                                        const search_grid& grid, const noise_table& noise,
                                        double weight) {
  if (grid.points <= 2) {
    return summed_bin_scores(bin_charges(charges, q_max, grid.h), grid, noise, weight);
  }
  return correlated_bin_scores(bin_charges(charges, q_max, grid.step), grid, noise, weight);
}

}  // namespace oildrop::report::quantum_internal
