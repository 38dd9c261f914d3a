// SPDX-License-Identifier: MIT
// A drop's term at one trial quantum and every noise level: its density on
// the comb of the quantum's multiples, mixed with that of a stray value.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "quantum_large.hpp"

namespace oildrop::report::quantum_internal {

namespace {

// A Gaussian term below e^-37 of the nearest one, or a Fourier series whose
// first term is below e^-39, is lost in the last bit of the density.
constexpr double negligible_term = 8.533047625744065e-17;  // e^-37
constexpr double negligible_fourier = 39.0;

// A nearest term below this, times at most 1 / (sqrt(2 pi) 0.005 x) <= 160
// and a sum of at most 5 over it, is below half a unit in the last place of
// p: the factor is p to the last bit.
constexpr double negligible_nearest = 1e-30;

// Below this x the nearest count, 1, is so far that the factor is p to the
// last bit at every level: at x = 1/4 and r = 0.16 the density is e^-176 /
// 0.1.
constexpr double stray_only_below = 0.25;

constexpr double comb_share = 1.0 - quantum_stray_probability;

double mixed(double density) { return comb_share * density + quantum_stray_probability; }

// exp(a), 0 without the C library's slow path for a result that underflows
// to it: below -746 exp is below half the least subnormal.
double exp_or_zero(double a) { return a < -746.0 ? 0.0 : std::exp(a); }

// x below 1/2: the counts 1 and 2 alone, term by term.
void small_x_factors(double x, double inverse_x, const noise_table& noise, level_scores& factors) {
  if (x < stray_only_below) {
    factors.fill(quantum_stray_probability);
    return;
  }
  const double inverse_square = inverse_x * inverse_x;
  for (std::size_t j = 0; j < levels; ++j) {
    const double a = noise.half_inverse_variance[j] * inverse_square;
    const double sum =
        exp_or_zero(-a * (x - 1.0) * (x - 1.0)) + exp_or_zero(-a * (x - 2.0) * (x - 2.0));
    factors[j] = mixed(sum * noise.gaussian_scale[j] * inverse_x);
  }
}

// The Gaussian levels [0, gaussian) of a drop at x = n0 + d, n0 >= 1, d in
// [-1/2, 1/2]: the nearest term exp(-a d^2) / (sqrt(2 pi) s), a = 1 / (2
// s^2), times 1 + the neighbours' ratios exp(-a ((x - n)^2 - d^2)). As r_j^2
// doubles from level to level (32^(1/5) = 2), the nearest term's exponential
// and each ratio at a level are the squares of those at the level above it:
// they are taken at the top level and squared on the way down.
void gaussian_factors(double x, double inverse_x, double n0, std::size_t gaussian,
                      const noise_table& noise, level_scores& factors) {
  const double d = x - n0;
  const double distance = std::fabs(d);
  const double top = noise.half_inverse_variance[gaussian - 1] * inverse_x * inverse_x;
  double nearest = std::exp(-top * d * d);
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
  bool neighbours = true;
  for (std::size_t j = gaussian; j > 0;) {
    --j;
    // ratios[0] or ratios[1] is the largest that is a count.
    neighbours = neighbours && std::max(ratios[0], ratios[1]) >= negligible_term;
    const double sum = neighbours ? 1.0 + ratios[0] + ratios[1] + ratios[2] + ratios[3] : 1.0;
    factors[j] = mixed(nearest * noise.gaussian_scale[j] * inverse_x * sum);
    nearest = nearest < negligible_nearest ? 0.0 : nearest * nearest;
    if (neighbours) {
      std::transform(ratios.begin(), ratios.end(), ratios.begin(),
                     [](double ratio) { return ratio * ratio; });
    }
  }
}

// The Fourier levels [first, end) of a drop at x = n0 + d: 1 + 2 sum over
// k of E^(k^2) cos(2 pi k d), E = exp(-2 pi^2 s^2). E at a level is the
// square of E at the level below it, as r_j^2 doubles.
void fourier_factors(double x, double n0, std::size_t first, std::size_t end,
                     const noise_table& noise, level_scores& factors) {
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
    factors[j] = mixed(1.0 + 2.0 * (first_term * cos1 + second * cos2 + third * cos3));
    first_term *= first_term;
  }
}

}  // namespace

noise_table make_noise_table() {
  noise_table noise;
  for (std::size_t j = 0; j < levels; ++j) {
    noise.r[j] = quantum_noise_level(static_cast<int>(j));
    noise.half_inverse_variance[j] = 1.0 / (2.0 * noise.r[j] * noise.r[j]);
    noise.gaussian_scale[j] = 1.0 / (std::sqrt(2.0 * pi) * noise.r[j]);
    noise.fourier_exponent[j] = 2.0 * pi * pi * noise.r[j] * noise.r[j];
  }
  return noise;
}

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

void drop_factors(double x, double inverse_x, level_split split, const noise_table& noise,
                  level_scores& factors) {
  const double n0 = std::floor(x + 0.5);
  if (n0 < 1.0) {
    small_x_factors(x, inverse_x, noise, factors);
    return;
  }
  if (split.gaussian > 0) {
    gaussian_factors(x, inverse_x, n0, split.gaussian, noise, factors);
  }
  fourier_factors(x, n0, split.gaussian, split.end, noise, factors);
  // Beyond `end` the density is 1 to the last bit, and so is the factor.
  std::fill(factors.begin() + static_cast<std::ptrdiff_t>(split.end), factors.end(), 1.0);
}

level_scores drop_factors(double x, const noise_table& noise) {
  level_scores factors{};
  drop_factors(x, 1.0 / x, split_levels(x, {}, noise), noise, factors);
  return factors;
}

}  // namespace oildrop::report::quantum_internal
