// SPDX-License-Identifier: MIT
#include "quantum.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "measurements.hpp"
#include "oildrop/charge.hpp"
#include "quantum_large.hpp"
#include "rows.hpp"
#include "simulated_charges.hpp"
#include "test_support.hpp"

namespace {

using oildrop::report::estimate_quantum;
using oildrop::report::quantum_estimate;
using oildrop::report::quantum_peak;
using oildrop::report::quantum_reason;
using oildrop::report::quantum_score_point;
using oildrop::report::quantum_status;
using oildrop::report::quantum_internal::estimate_quantum_binned;
using oildrop::report::quantum_internal::estimate_quantum_unbinned;
using oildrop::test::operator<<;

using oildrop::test::simulated_charges;

// The unit of nearly all sessions here: charges are given as multiples of it, and estimates are
// divided by it before they are compared with printed values.
constexpr double e0 = oildrop::elementary_charge;
constexpr double pi = 3.141592653589793;

// Exact charges of these counts of e0.
std::vector<double> multiples(const std::vector<int>& counts) {
  // The size is set first because std::transform writes through the iterator and does not grow the
  // vector.
  std::vector<double> charges(counts.size());
  std::transform(counts.begin(), counts.end(), charges.begin(), [](int n) { return n * e0; });
  return charges;
}

// The counted rows' charges of the example session, with their counts by
// 1.602e-19.
struct example_session {
  // The two vectors run in parallel: counts[i] belongs to charges[i], as both are filled in the
  // same step.
  std::vector<double> charges;
  std::vector<std::int32_t> counts;
  std::string error;  // what reading it found wrong, if anything
};

example_session read_example_session() {
  // Four parent_path calls climb from test/report/analysis/quantum_test.cpp past analysis, report
  // and test to the root that holds examples. Moving this source to another depth breaks the path,
  // and a relative __FILE__ is resolved against the directory the test runs in.
  const std::filesystem::path source(__FILE__);
  std::ifstream file(
      source.parent_path().parent_path().parent_path().parent_path() / "examples" / "session.csv",
      std::ios::binary);
  const oildrop::report::read_result read = oildrop::report::read_measurements(file);
  example_session session;
  session.error = read.error;
  for (const oildrop::report::row& each : oildrop::report::compute_rows(read.measurements)) {
    // Rows whose count rounds to less than one elementary charge are left out, so the charges
    // passed on are those that have a count to compare with.
    if (each.result.number >= 1) {
      session.charges.push_back(each.result.electric_charge);
      session.counts.push_back(each.result.number);
    }
  }
  return session;
}

// --- The method taken step by step -----------------------------------------

// A drop's density on the comb at x = q / e and noise r, one term at a time.
double reference_density(double x, double r) {
  // The noise r is relative to the charge, so in units of the quantum its width is r * x and grows
  // with the count: at r = 0.02 a drop of 2 quanta has s = 0.04, one of 20 has s = 0.4.
  const double s = r * x;
  double density = 0.0;
  // Two forms of the same comb of Gaussians, each used where it converges fast. Below 0.35 the
  // five nearest teeth suffice, as the first one left out is at least 2.5 / 0.35, or about 7,
  // widths away. Above it the Fourier series takes over, whose fourth term is at most about 3e-17.
  if (s < 0.35) {
    const double n0 = std::floor(x + 0.5);
    for (int offset = -2; offset <= 2; ++offset) {
      const double n = n0 + offset;
      // The comb has no tooth at zero or below, as a drop carries at least one charge. For x = 0.3
      // at r = 0.005 the nearest tooth is n = 1, over 460 widths away, so the density is 0 and the
      // drop's factor falls to its floor of 0.1.
      if (n >= 1.0) {
        const double z = (x - n) / s;
        density += std::exp(-z * z / 2.0) / (std::sqrt(2.0 * pi) * s);
      }
    }
  } else {
    // The mean density of a comb with one tooth per unit is 1. The cosines ripple around it and
    // fade as s grows, so a very noisy drop says next to nothing about the quantum.
    density = 1.0;
    for (int k = 1; k <= 3; ++k) {
      density += 2.0 * std::exp(-2.0 * pi * pi * k * k * s * s) * std::cos(2.0 * pi * k * x);
    }
  }
  return density;
}

// The drop's factor (1 - eps) l + eps, eps = 0.1: its term is the log.
double reference_factor(double x, double r) { return 0.9 * reference_density(x, r) + 0.1; }

// Eleven levels from 0.005 at j = 0 to 0.005 * 32 = 0.16 at j = 10. Neighbours differ by
// 32^(1/10), the square root of 2.
double reference_noise(int j) { return 0.005 * std::pow(32.0, j / 10.0); }

// The defaults describe an outcome that is not decided, so an early return needs to set only the
// reason. An empty `estimate` means that no peak was found; the members below it then keep their
// zeros.
struct reference_result {
  quantum_status status = quantum_status::cannot_decide;
  std::optional<quantum_reason> reason;
  std::size_t points = 0;
  std::vector<quantum_score_point> score;  // thinned as estimate_quantum says
  double score_max = 0.0;
  double evidence = 0.0;
  std::optional<double> estimate;
  double estimate_error = 0.0;
  double probability = 0.0;
  double width = 0.0;
  std::vector<std::int32_t> counts;
  std::vector<std::size_t> flagged;
  double noise = 0.0;
  std::size_t second = 0;
};

// The method step by step with its constants, nothing rearranged: the
// grid, each level's sum of the drops' terms (or of the bins', each as as
// many drops as it holds), their logsumexp less ln 11, the most massive
// run with L > M - 8 and L > 1, the second pass over it, the guards and
// the decision.
reference_result reference_estimate(const std::vector<double>& charges, bool binned) {
  reference_result result;
  const std::size_t n = charges.size();
  // Comes first because the steps after it take the smallest and the largest charge, which an
  // empty list does not have.
  if (n < 2) {
    result.reason = quantum_reason::too_few_drops;
    return result;
  }
  for (const double q : charges) {
    // Written as a negated comparison so that NaN is caught too, since NaN > 0.0 is false. This
    // must happen before the sort, which needs a consistent order, and before the logarithms.
    if (!(q > 0.0) || !std::isfinite(q)) {
      result.reason = quantum_reason::charge_not_positive;
      return result;
    }
  }
  std::vector<double> sorted = charges;
  std::sort(sorted.begin(), sorted.end());
  // One more than a tenth of the drops, rounded up, and no more than there are: m = 2 for 10
  // drops, 3 for 11, 31 for 300. The grid goes on to just above the m-th smallest charge, so a few
  // low strays cannot cut it off below the true quantum.
  const std::size_t m = std::min(n, 1 + (n + 9) / 10);
  // A quarter of the smallest noise level, divided by sqrt(n) because a peak narrows as drops are
  // added. For 4 drops h = 0.00125 / 2 = 0.000625 in ln e.
  const double h = 0.25 * 0.005 / std::sqrt(static_cast<double>(n));
  // The grid runs evenly in ln e. It starts where the largest charge would be 200 quanta, so no
  // count above 200 is tried at any point.
  const double u_lo = std::log(sorted.back() / 200.0);
  double u_hi = std::log(sorted.front() * 1.15);
  const double u_top = std::log(sorted[m - 1] * 1.15);
  // Not even one step lies between the two ends. For charges of 1, 1 and 300 e0 the grid would
  // start at 1.5 e0 and end at 1.15 e0.
  if (u_top - u_lo < h) {
    result.reason = quantum_reason::counts_too_large;
    return result;
  }
  // The first stretch, up to 1.15 times the smallest charge, has its step shrunk to fit a whole
  // number of times. For 1 and 60 e0 it spans ln(1.15 / 0.3) = 1.3437, which is 1520.3 steps of h,
  // so 1521 slightly shorter steps and 1522 points.
  std::size_t first_points = 1;
  double step = h;
  if (u_hi - u_lo >= h) {
    first_points = static_cast<std::size_t>(std::ceil((u_hi - u_lo) / h)) + 1;
    step = (u_hi - u_lo) / static_cast<double>(first_points - 1);
  } else {
    // The smallest charge lies too far below the largest for a first stretch. The grid then begins
    // with the single point u_lo and continues from there with the step h.
    u_hi = u_lo;
  }
  // Continues at the same step until u_top is reached or just passed. The 1e-9 keeps rounding from
  // adding a point when the distance is a whole number of steps, and the max keeps the addition
  // from going negative.
  const std::size_t points = first_points + static_cast<std::size_t>(std::max(
                                                0.0, std::ceil((u_top - u_hi) / step - 1e-9)));
  result.points = points;
  // The drops, or the bins, and each one's weight.
  std::vector<double> values;
  std::vector<double> weights;
  // Maps each drop to its entry in `values`. Results worked out per entry are read back per drop
  // through it, whether an entry is a bin or a single drop.
  std::vector<std::size_t> of_drop(n);
  if (binned) {
    std::vector<long long> bins(n);
    for (std::size_t i = 0; i < n; ++i) {
      // Bins are numbered in grid steps from u_lo, each charge going to the nearest. The floor
      // comes before the cast because a charge below u_lo has a negative number, which the cast
      // alone would round towards zero.
      bins[i] = static_cast<long long>(std::floor((std::log(charges[i]) - u_lo) / step + 0.5));
    }
    std::vector<long long> distinct = bins;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (const long long k : distinct) {
      // A bin stands for its drops by the charge at its centre, which moves ln q by at most half a
      // step.
      values.push_back(std::exp(u_lo + static_cast<double>(k) * step));
      weights.push_back(static_cast<double>(std::count(bins.begin(), bins.end(), k)));
    }
    for (std::size_t i = 0; i < n; ++i) {
      // Every drop's bin is in `distinct`, so lower_bound lands on that very bin and not on a
      // later one.
      of_drop[i] = static_cast<std::size_t>(
          std::lower_bound(distinct.begin(), distinct.end(), bins[i]) - distinct.begin());
    }
  } else {
    values = charges;
    weights.assign(n, 1.0);
    for (std::size_t i = 0; i < n; ++i) {
      of_drop[i] = i;
    }
  }
  // Kept for the whole grid, as the guards need the score of each noise level again once the peak
  // is known.
  std::vector<double> u(points);
  std::vector<double> score(points);
  std::vector<std::array<double, 11>> levels(points);
  for (std::size_t g = 0; g < points; ++g) {
    u[g] = u_lo + static_cast<double>(g) * step;
    const double e = std::exp(u[g]);
    double greatest = -std::numeric_limits<double>::infinity();
    for (int j = 0; j <= 10; ++j) {
      double sum = 0.0;
      for (std::size_t i = 0; i < values.size(); ++i) {
        // The logs of the factors add up over independent drops, and a bin of w drops counts w
        // times. The floor of 0.1 in the factor keeps every log at or above ln 0.1 = -2.3, so one
        // stray cannot rule out a trial quantum by itself.
        sum += weights[i] * std::log(reference_factor(values[i] / e, reference_noise(j)));
      }
      levels[g][static_cast<std::size_t>(j)] = sum;
      greatest = std::max(greatest, sum);
    }
    // The greatest level is taken out before the exponentials so that none exceeds 1 and a large
    // session cannot overflow. Subtracting ln 11 makes this the log of the mean over the levels:
    // eleven equal sums S give S + ln 11 - ln 11 = S.
    double total = 0.0;
    for (const double level : levels[g]) {
      total += std::exp(level - greatest);
    }
    score[g] = greatest + std::log(total) - std::log(11.0);
  }
  // Rounded up so that at most 2000 points are left: 6157 grid points give runs of (6157 + 1999) /
  // 2000 = 4. Each run is given by its greatest point, so that no peak is lost between samples,
  // and the first point wins a tie.
  const std::size_t run = (points + 1999) / 2000;
  for (std::size_t start = 0; start < points; start += run) {
    std::size_t at = start;
    for (std::size_t g = start; g < std::min(points, start + run); ++g) {
      at = score[g] > score[at] ? g : at;
    }
    result.score.push_back({std::exp(u[at]), score[at]});
  }
  const double top = *std::max_element(score.begin(), score.end());
  result.score_max = top;
  // Masses are taken relative to the greatest score, which keeps the exponentials at 1 or below.
  // The offset cancels in the ratios later and is added back for the evidence, the log of the mean
  // of exp(score) over the grid.
  double all = 0.0;
  for (const double each : score) {
    all += std::exp(each - top);
  }
  result.evidence = top + std::log(all / static_cast<double>(points));
  // The curve, the greatest score and the evidence are already set here, so a session without a
  // peak still reports them.
  if (top <= 1.0) {
    result.reason = quantum_reason::no_peak;
    return result;
  }
  std::size_t a = 0;
  std::size_t b = 0;
  // Below any possible mass, so the first run found is taken. The strict comparison later leaves
  // the run at the smaller trial quantum in place when two masses are equal.
  double best = -1.0;
  for (std::size_t g = 0; g < points;) {
    // A run needs both conditions: near the greatest score, where exp(-8) is about 0.0003 of the
    // peak's height, and above 1 in its own right. The outer loop has no increment of its own, as
    // either this branch or the inner loop moves g on.
    if (!(score[g] > top - 8.0 && score[g] > 1.0)) {
      ++g;
      continue;
    }
    const std::size_t first = g;
    double mass = 0.0;
    for (; g < points && score[g] > top - 8.0 && score[g] > 1.0; ++g) {
      mass += std::exp(score[g] - top);
    }
    if (mass > best) {
      best = mass;
      a = first;
      b = g - 1;
    }
  }
  // The chosen run's share of the mass of the whole grid, including points that belong to no run,
  // so the shares of the runs may add up to less than 1.
  result.probability = best / all;
  double weighted = 0.0;
  for (std::size_t g = a; g <= b; ++g) {
    weighted += std::exp(score[g] - top) * std::exp(u[g]);
  }
  // The mean of the trial quantum over the run, weighted by mass, not the point with the greatest
  // score. The error is the weighted root mean square distance from it.
  const double e_hat = weighted / best;
  result.estimate = e_hat;
  double spread = 0.0;
  for (std::size_t g = a; g <= b; ++g) {
    spread += std::exp(score[g] - top) * (std::exp(u[g]) - e_hat) * (std::exp(u[g]) - e_hat);
  }
  result.estimate_error = std::sqrt(spread / best);
  result.width = u[b] - u[a];
  for (const double q : charges) {
    // A drop below half a quantum would round to zero but is given a count of 1: a charge of 0.3
    // quanta counts as 1 here and can still be flagged as off the comb.
    result.counts.push_back(static_cast<std::int32_t>(std::max(1.0, std::floor(q / e_hat + 0.5))));
  }
  // The width is a difference of logarithms, so 0.25 means that the ends of the run differ by a
  // factor of about 1.28. Returning here leaves the noise, the flags and the second count at their
  // defaults, and the estimate is expected to have no guards.
  if (result.width >= 0.25) {
    result.reason = quantum_reason::peak_too_wide;
    return result;
  }
  double omega_sum = 0.0;
  double omega_noise = 0.0;
  // Holds, for each entry of `values`, the weighted chance that it belongs to the even background
  // and not to a tooth. It is a sum until it is divided by omega_sum.
  std::vector<double> off(values.size(), 0.0);
  for (std::size_t g = a; g <= b; ++g) {
    for (int j = 0; j <= 10; ++j) {
      // Each pair of grid point and noise level in the run is weighted by its own likelihood. A
      // level can exceed the averaged score by at most ln 11, so no weight is larger than 11,
      // apart from rounding.
      const double omega = std::exp(levels[g][static_cast<std::size_t>(j)] - top);
      omega_sum += omega;
      omega_noise += omega * reference_noise(j);
      for (std::size_t i = 0; i < values.size(); ++i) {
        // The background's share of the drop's factor. Midway between narrow teeth the density is
        // 0 and the share is 0.1 / 0.1 = 1; on a tooth with s = 0.05 the density is about 8 and
        // the share about 0.014.
        off[i] += omega * 0.1 / reference_factor(values[i] / std::exp(u[g]), reference_noise(j));
      }
    }
  }
  result.noise = omega_noise / omega_sum;
  std::vector<std::int32_t> on_comb;
  for (std::size_t i = 0; i < n; ++i) {
    // More likely background than comb, which means a density below 1/9. Indices are added in
    // rising order, and the binary search further down relies on that.
    if (off[of_drop[i]] / omega_sum > 0.5) {
      result.flagged.push_back(i);
    } else {
      on_comb.push_back(result.counts[i]);
    }
  }
  std::vector<std::int32_t> ordered = on_comb;
  std::sort(ordered.begin(), ordered.end());
  // Stays 0 when every drop is flagged. For an even number it is halfway between the two middle
  // counts, and dividing by 2.0 keeps the half.
  double median = 0.0;
  if (!ordered.empty()) {
    const std::size_t half = ordered.size() / 2;
    median = ordered.size() % 2 == 1 ? ordered[half] : (ordered[half - 1] + ordered[half]) / 2.0;
  }
  // The counts are visited in rising order and a later one must occur strictly more often to
  // replace the mode, so the smallest wins a tie.
  std::int32_t mode = 0;
  std::ptrdiff_t most = 0;
  for (const std::int32_t count : ordered) {
    const std::ptrdiff_t times = std::count(ordered.begin(), ordered.end(), count);
    if (times > most) {
      most = times;
      mode = count;
    }
  }
  // Counts the drops that show a second count: on the comb, not at the modal count, and clearly
  // nearer to their own count than to the next one. Without at least two of them, a fraction of
  // the quantum or a multiple of it could hardly be told from the quantum.
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t count = result.counts[i];
    if (std::binary_search(result.flagged.begin(), result.flagged.end(), i) || count == mode) {
      continue;
    }
    const double x = charges[i] / e_hat;
    const double s = result.noise * x;
    // The rival is the neighbour on the side where the charge lies. A count of 1 has no neighbour
    // below, so 2 is used even when x is less than 1.
    const double next = (x >= count || count == 1) ? count + 1.0 : count - 1.0;
    // Asks that the drop's own tooth be at least 9 times as likely as the neighbour's. With noise
    // of 1 % and x = 2.499 the left side is 0.501^2 - 0.499^2 = 0.0020 and the right side 0.0027,
    // so this drop does not count.
    if ((x - next) * (x - next) - (x - count) * (x - count) >= 2.0 * s * s * std::log(9.0)) {
      ++result.second;
    }
  }
  // The first test that applies gives the reason, so their order matters. With fewer than two
  // clear drops, noise above 2 % is blamed on counts too large to resolve, and lower noise on all
  // drops sharing one count.
  if (result.second < 2) {
    result.reason =
        result.noise > 0.02 ? quantum_reason::counts_too_large : quantum_reason::one_count_only;
  } else if (result.noise * median > 0.25) {
    result.reason = quantum_reason::counts_too_large;
  } else if (result.evidence < std::log(20.0)) {
    result.reason = quantum_reason::evidence_too_weak;
  } else if (result.probability >= 0.99) {
    result.status = quantum_status::determined;
  } else {
    // A probability from 0.90 up to 0.99 is tentative and anything lower is undecided. Either way
    // fewer than 7 drops gives the number of drops as the reason, not the probability.
    result.status =
        result.probability >= 0.90 ? quantum_status::tentative : quantum_status::cannot_decide;
    result.reason = n < 7 ? quantum_reason::too_few_drops : quantum_reason::probability_too_low;
  }
  return result;
}

// The estimate returns its reasons as a list while the steps give at most one, so a missing reason
// becomes an empty list.
std::vector<quantum_reason> reasons_of(const std::optional<quantum_reason>& reason) {
  return reason ? std::vector<quantum_reason>{*reason} : std::vector<quantum_reason>{};
}

// The estimate agrees with the steps: the status, the reason, the grid and
// the flags exactly, e-hat to 1e-9 of itself, P to 1e-6, the curve to 1e-9
// of 1 + |L| (the binned one, taken by transforms, to 1e-7).
void expect_as_the_steps(const reference_result& expected, const quantum_estimate& actual,
                         bool binned) {
  EXPECT_EQ(expected.status, actual.status);
  EXPECT_EQ(reasons_of(expected.reason), actual.reasons);
  EXPECT_EQ(expected.points, actual.grid_points);
  // An ASSERT in this helper ends the helper and not the test that called it. It is needed here
  // because the loop indexes both curves.
  ASSERT_EQ(expected.score.size(), actual.score.size());
  for (std::size_t i = 0; i < expected.score.size(); ++i) {
    EXPECT_NEAR(expected.score[i].trial_quantum, actual.score[i].trial_quantum,
                1e-12 * expected.score[i].trial_quantum)
        << i;
    EXPECT_NEAR(expected.score[i].score, actual.score[i].score,
                (binned ? 1e-7 : 1e-9) * (1.0 + std::fabs(expected.score[i].score)))
        << i;
  }
  // Both sides must agree on whether there is a peak; without one there is nothing further to
  // compare.
  ASSERT_EQ(expected.estimate.has_value(), actual.peak.has_value());
  if (!expected.estimate) {
    return;
  }
  const quantum_peak& peak = *actual.peak;
  EXPECT_NEAR(*expected.estimate, peak.estimate, 1e-9 * *expected.estimate);
  EXPECT_NEAR(expected.estimate_error, peak.estimate_error, 1e-6 * expected.estimate_error);
  EXPECT_NEAR(expected.probability, peak.probability, 1e-6);
  ASSERT_TRUE(actual.evidence.has_value());
  EXPECT_NEAR(expected.evidence, *actual.evidence, 1e-6);
  EXPECT_NEAR(expected.width, peak.width, 1e-12);
  EXPECT_EQ(expected.counts, peak.counts);
  EXPECT_EQ(expected.flagged, peak.flagged);
  // The guards are missing exactly when the peak was too wide, as the steps return before their
  // second pass in that case.
  ASSERT_EQ(expected.reason != quantum_reason::peak_too_wide, peak.guards.has_value());
  if (peak.guards) {
    EXPECT_NEAR(expected.noise, peak.guards->noise, 1e-9);
    EXPECT_EQ(expected.second, peak.guards->second);
  }
}

// --- The sessions the method was tried on ----------------------------------

// A value as the table prints it: it matches within half a unit of its
// last digit.
struct printed {
  // For example, 0.9974 with 4 decimals accepts values from 0.99735 to 0.99745. The count of
  // decimals is kept separately because a double does not record trailing zeros, as in 1.0000.
  double value;
  int decimals;
};

void expect_printed(const char* what, const printed& expected, double actual) {
  // The extra 1e-12 absorbs rounding for a value that lies right on the edge of the interval.
  EXPECT_NEAR(expected.value, actual, 0.5 * std::pow(10.0, -expected.decimals) + 1e-12) << what;
}

std::vector<double> with_stray(std::vector<double> charges, std::size_t at, double stray) {
  // Works on its own copy, as the charges are passed by value, and replaces a drop instead of
  // adding one, so the number of drops and their positions stay the same. The index must be within
  // the session.
  charges[at] = stray;
  return charges;
}

std::vector<double> scaled(const std::vector<double>& charges, double factor) {
  std::vector<double> result(charges.size());
  std::transform(charges.begin(), charges.end(), result.begin(),
                 [factor](double charge) { return charge * factor; });
  return result;
}

std::vector<double> each_ten_times(const std::vector<double>& charges) {
  std::vector<double> result;
  for (const double charge : charges) {
    // The copies of one drop stand next to each other, so drop i of the original becomes drops 10
    // * i to 10 * i + 9.
    result.insert(result.end(), 10, charge);
  }
  return result;
}

// The last charge is the stray: 4.005 / 1.602 = 2.5, halfway between two counts. It is at index
// 10, which the table expects to be flagged. This must stay defined above the table, which copies
// it during static initialisation.
const std::vector<double> fault_one =
    scaled({1.623185, 3.227657, 4.947917, 3.253557, 6.418959, 4.722474, 7.898087, 3.181433,
            4.866061, 1.612135, 4.005000},
           1e-19);

// One session and the result expected for it. The reason is empty when the quantum is determined,
// and `flagged` lists positions in `charges` in rising order.
struct table_case {
  std::string name;
  std::vector<double> charges;
  quantum_status status;
  std::optional<quantum_reason> reason;
  printed estimate;  // e-hat / e0
  printed error;     // sigma_e / e0
  printed probability;
  std::vector<std::size_t> flagged;
};

// In the cluster of counts from 50 to 57 the best comb takes the mean, 53.44 e0, as the quantum
// and gives every drop a count of 1. No second count is seen, and the spread of about 4 % leads to
// counts_too_large, although the probability is 0.994. In the case of 300 drops, flags 10 to 19
// are the ten copies of a single drop.
const std::vector<table_case> table = {
    {"V1TenDropsAtOnePercent",
     simulated_charges(1, 10, 1, 8, 0.01),
     quantum_status::determined,
     std::nullopt,
     {0.9974, 4},
     {0.0057, 4},
     {0.9950, 4},
     {}},
    {"V2TwentyDropsAtTwoPercent",
     simulated_charges(2, 20, 1, 8, 0.02),
     quantum_status::determined,
     std::nullopt,
     {0.9978, 4},
     {0.0050, 4},
     {0.9999, 4},
     {}},
    {"V3FiftyDropsAtFourPercent",
     simulated_charges(3, 50, 1, 8, 0.04),
     quantum_status::determined,
     std::nullopt,
     {0.9845, 4},
     {0.0066, 4},
     {0.9999, 4},
     {}},
    {"V4FiveDrops",
     simulated_charges(4, 5, 1, 8, 0.01),
     quantum_status::cannot_decide,
     quantum_reason::evidence_too_weak,
     {1.0042, 4},
     {0.0059, 4},
     {0.5772, 4},
     {}},
    {"V5OneStrayDrop",
     with_stray(simulated_charges(1, 10, 1, 8, 0.01), 2, 2.5 * e0),
     quantum_status::cannot_decide,
     quantum_reason::probability_too_low,
     {0.9971, 4},
     {0.0067, 4},
     {0.7356, 4},
     {2}},
    {"V6ElevenChargesOneStray",
     fault_one,
     quantum_status::tentative,
     quantum_reason::probability_too_low,
     {1.0047, 4},
     {0.0053, 4},
     {0.9440, 4},
     {10}},
    {"V7TightClusterOfLargeCounts",
     multiples({50, 51, 52, 53, 54, 55, 56, 57}),
     quantum_status::cannot_decide,
     quantum_reason::counts_too_large,
     {53.4430, 4},
     {1.0465, 4},
     {0.9940, 4},
     {}},
    {"V8OneToEightExact",
     multiples({1, 2, 3, 4, 5, 6, 7, 8}),
     quantum_status::determined,
     std::nullopt,
     {1.0000, 4},
     {0.0019, 4},
     {0.9955, 4},
     {}},
    {"V9EightEqualCharges",
     multiples({1, 1, 1, 1, 1, 1, 1, 1}),
     quantum_status::cannot_decide,
     quantum_reason::one_count_only,
     {1.0000, 4},
     {0.0019, 4},
     {0.9957, 4},
     {}},
    {"V10CountsTenToThirty",
     simulated_charges(6, 20, 10, 30, 0.04),
     quantum_status::cannot_decide,
     quantum_reason::counts_too_large,
     {2.0565, 4},
     {0.0121, 4},
     {0.0278, 4},
     {}},
    {"V12ThreeHundredDropsBinned",
     each_ten_times(simulated_charges(1, 30, 1, 8, 0.02)),
     quantum_status::determined,
     std::nullopt,
     {0.9999, 4},
     {0.0014, 4},
     {0.9999, 4},
     {10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
};

class QuantumTable : public testing::TestWithParam<table_case> {};

TEST_P(QuantumTable, GivesTheTablesResult) {
  const table_case& session = GetParam();
  // Goes through the public function, which chooses between scoring drops and bins by itself;
  // beyond 200 drops the flag for binning must be set.
  const quantum_estimate estimate = estimate_quantum(session.charges);
  EXPECT_EQ(session.status, estimate.status);
  EXPECT_EQ(reasons_of(session.reason), estimate.reasons);
  EXPECT_EQ(session.charges.size() > 200, estimate.binned);
  EXPECT_EQ(session.charges.size(), estimate.drops);
  // Fatal, as every line after it reads through the peak.
  ASSERT_TRUE(estimate.peak.has_value());
  expect_printed("e-hat / e0", session.estimate, estimate.peak->estimate / e0);
  expect_printed("sigma_e / e0", session.error, estimate.peak->estimate_error / e0);
  expect_printed("P", session.probability, estimate.peak->probability);
  EXPECT_EQ(session.flagged, estimate.peak->flagged);
}

TEST_P(QuantumTable, GivesWhatTheStepsGive) {
  const table_case& session = GetParam();
  // The steps do not choose for themselves, so the limit of 200 drops is repeated here to give
  // them the same form as the estimate uses.
  const bool binned = session.charges.size() > 200;
  expect_as_the_steps(reference_estimate(session.charges, binned),
                      estimate_quantum(session.charges), binned);
}

INSTANTIATE_TEST_SUITE_P(Sessions, QuantumTable, testing::ValuesIn(table),
                         oildrop::test::case_name<table_case>);

TEST(QuantumTableSessions, StartWithTheChargesOfTheFirstSimulation) {
  // Ties the printed results to the generator. If simulated_charges drew other numbers for the
  // same seed, the table's values would no longer belong to its sessions, and this test shows that
  // cause directly. Each tolerance is half a unit of the last digit given.
  const std::vector<double> charges = simulated_charges(1, 10, 1, 8, 0.01);
  EXPECT_NEAR(6.407108e-19, charges[0], 0.5e-25);
  EXPECT_NEAR(1.319445e-18, charges[1], 0.5e-24);
  EXPECT_NEAR(4.807272e-19, charges[2], 0.5e-25);
}

// The 300 drops binned and one by one: the same status and flags, e-hat
// 0.999873 and 0.999874 e0, P 0.99994 and 0.99993.
TEST(QuantumTableSessions, BinnedAsOneByOne) {
  const std::vector<double> charges = each_ten_times(simulated_charges(1, 30, 1, 8, 0.02));
  const quantum_estimate binned = estimate_quantum(charges);
  // Calls the unbinned form directly, as estimate_quantum would bin a session of 300 drops.
  const quantum_estimate exact = estimate_quantum_unbinned(charges);
  EXPECT_TRUE(binned.binned);
  EXPECT_FALSE(exact.binned);
  ASSERT_TRUE(binned.peak.has_value());
  ASSERT_TRUE(exact.peak.has_value());
  EXPECT_EQ(exact.status, binned.status);
  expect_printed("binned e-hat / e0", {0.999873, 6}, binned.peak->estimate / e0);
  expect_printed("exact e-hat / e0", {0.999874, 6}, exact.peak->estimate / e0);
  expect_printed("binned P", {0.99994, 5}, binned.peak->probability);
  expect_printed("exact P", {0.99993, 5}, exact.peak->probability);
  EXPECT_EQ(exact.peak->flagged, binned.peak->flagged);
  EXPECT_EQ(exact.peak->counts, binned.peak->counts);
}

// The example session: determined as the steps determine it, and the
// counts from e-hat are those from 1.602e-19 in all 12 drops.
TEST(QuantumExample, DeterminesTheExampleSession) {
  const example_session session = read_example_session();
  ASSERT_EQ("", session.error);
  // Pins the number of counted drops, so that a change to the example or to the way it is read is
  // not mistaken for a change in the method.
  ASSERT_EQ(12U, session.charges.size());
  const quantum_estimate estimate = estimate_quantum(session.charges);
  EXPECT_EQ(quantum_status::determined, estimate.status);
  ASSERT_TRUE(estimate.peak.has_value());
  EXPECT_EQ(session.counts, estimate.peak->counts);
  // The 12 drops are below the limit for binning, so the steps are taken drop by drop.
  expect_as_the_steps(reference_estimate(session.charges, false), estimate, false);
}

// --- Every reason ---------------------------------------------------------

struct reason_case {
  std::string name;
  std::vector<double> charges;
  quantum_status status;
  std::optional<quantum_reason> reason;
  // The three flags follow the stages of the method, and each needs the one before it: no peak
  // without a search, no guards without a peak.
  bool searched;  // the grid was searched: there is a score
  bool peak;
  bool guards;  // the second pass was made
};

const std::vector<reason_case> reason_cases = {
    {"NoDrops",
     {},
     quantum_status::cannot_decide,
     quantum_reason::too_few_drops,
     false,
     false,
     false},
    {"OneDrop",
     {e0},
     quantum_status::cannot_decide,
     quantum_reason::too_few_drops,
     false,
     false,
     false},
    {"ZeroCharge",
     {e0, 0.0},
     quantum_status::cannot_decide,
     quantum_reason::charge_not_positive,
     false,
     false,
     false},
    {"NegativeCharge",
     {e0, -2 * e0, 3 * e0},
     quantum_status::cannot_decide,
     quantum_reason::charge_not_positive,
     false,
     false,
     false},
    {"InfiniteCharge",
     {e0, std::numeric_limits<double>::infinity()},
     quantum_status::cannot_decide,
     quantum_reason::charge_not_positive,
     false,
     false,
     false},
    {"ChargeNotANumber",
     {std::numeric_limits<double>::quiet_NaN(), e0},
     quantum_status::cannot_decide,
     quantum_reason::charge_not_positive,
     false,
     false,
     false},
    // Without the smallest, the charges still span 300 / 1.15 > 200 times.
    {"NoGridAtAll", multiples({1, 1, 300}), quantum_status::cannot_decide,
     quantum_reason::counts_too_large, false, false, false},
    {"NotQuantised",
     {e0, 229.99 * e0},
     quantum_status::cannot_decide,
     quantum_reason::no_peak,
     true,
     false,
     false},
    // Five drops of one count at 6 %: the best peak spans over 25 % in e.
    {"NoiseTooLarge", simulated_charges(3, 5, 1, 1, 0.06), quantum_status::cannot_decide,
     quantum_reason::peak_too_wide, true, true, false},
    // One drop 8 % above four equal ones is off the comb; the rest share
    // one count.
    {"OneCountAndAStray", multiples({73, 73, 79, 73, 73}), quantum_status::cannot_decide,
     quantum_reason::one_count_only, true, true, true},
    // Counts of 5 to 12 at 3.5 %: r-hat times the median count is 0.32.
    {"CountsTooLargeForTheNoise", simulated_charges(2, 30, 5, 12, 0.035),
     quantum_status::cannot_decide, quantum_reason::counts_too_large, true, true, true},
    // P is about 1/zeta(N) at best: 0.81 for three drops, 0.963 for five,
    // 0.982 for six, 0.991 for seven.
    {"ThreeExactDrops", multiples({1, 2, 3}), quantum_status::cannot_decide,
     quantum_reason::too_few_drops, true, true, true},
    {"FiveExactDrops", multiples({1, 2, 3, 4, 5}), quantum_status::tentative,
     quantum_reason::too_few_drops, true, true, true},
    {"SixExactDrops", multiples({1, 2, 3, 4, 5, 6}), quantum_status::tentative,
     quantum_reason::too_few_drops, true, true, true},
    {"SevenExactDrops", multiples({1, 2, 3, 4, 5, 6, 7}), quantum_status::determined, std::nullopt,
     true, true, true},
    // Counts of 20 to 40 at 0.5 %: enough drops, but P = 0.981.
    {"TentativeWithManyDrops", simulated_charges(1, 30, 20, 40, 0.005), quantum_status::tentative,
     quantum_reason::probability_too_low, true, true, true},
};

class QuantumReasons : public testing::TestWithParam<reason_case> {};

TEST_P(QuantumReasons, SayWhyTheDataCannotDecide) {
  const reason_case& session = GetParam();
  const quantum_estimate estimate = estimate_quantum(session.charges);
  EXPECT_EQ(session.status, estimate.status);
  EXPECT_EQ(reasons_of(session.reason), estimate.reasons);
  EXPECT_EQ(session.charges.size(), estimate.drops);
  // The greatest score, the evidence, the curve and the number of grid points must appear together
  // or not at all, so one flag stands for all four.
  EXPECT_EQ(session.searched, estimate.score_max.has_value());
  EXPECT_EQ(session.searched, estimate.evidence.has_value());
  EXPECT_EQ(session.searched, !estimate.score.empty());
  EXPECT_EQ(session.searched, estimate.grid_points > 0);
  ASSERT_EQ(session.peak, estimate.peak.has_value());
  if (estimate.peak) {
    EXPECT_EQ(session.guards, estimate.peak->guards.has_value());
  }
}

TEST_P(QuantumReasons, AreThoseOfTheSteps) {
  const reason_case& session = GetParam();
  // Every session in the table is far below 200 drops, which is why the steps are always asked for
  // the unbinned form.
  expect_as_the_steps(reference_estimate(session.charges, false), estimate_quantum(session.charges),
                      false);
}

INSTANTIATE_TEST_SUITE_P(Sessions, QuantumReasons, testing::ValuesIn(reason_cases),
                         oildrop::test::case_name<reason_case>);

// --- Properties -----------------------------------------------------------

struct scale_case {
  std::string name;
  // Multiplies every charge. The extremes keep the charges within the range of a double: 1e-40
  // takes them to about 1e-59, which would show up any absolute threshold on a charge.
  double factor;
};

class QuantumScaling : public testing::TestWithParam<scale_case> {};

// The session with a stray drop, in another unit: the quantum scales and
// nothing else moves.
TEST_P(QuantumScaling, ScalesTheQuantumAndKeepsTheRest) {
  // The session is tentatively useful because it is undecided and has a flag: status, reason and
  // flagged drop all have something to lose if a step depended on the unit.
  const std::vector<double> charges = with_stray(simulated_charges(1, 10, 1, 8, 0.01), 2, 2.5 * e0);
  const quantum_estimate original = estimate_quantum(charges);
  const quantum_estimate estimate = estimate_quantum(scaled(charges, GetParam().factor));
  ASSERT_TRUE(original.peak.has_value());
  ASSERT_TRUE(estimate.peak.has_value());
  EXPECT_EQ(original.status, estimate.status);
  EXPECT_EQ(original.reasons, estimate.reasons);
  // The grid is built from ratios of charges, so the number of points must not change by even one.
  EXPECT_EQ(original.grid_points, estimate.grid_points);
  const double scaled_estimate = original.peak->estimate * GetParam().factor;
  EXPECT_NEAR(scaled_estimate, estimate.peak->estimate, 1e-9 * scaled_estimate);
  // The tolerance is relative to the quantum and not to its error, because the error is a small
  // difference between values of the quantum's size.
  EXPECT_NEAR(original.peak->estimate_error * GetParam().factor, estimate.peak->estimate_error,
              1e-9 * scaled_estimate);
  EXPECT_NEAR(original.peak->probability, estimate.peak->probability, 1e-9);
  EXPECT_EQ(original.peak->counts, estimate.peak->counts);
  EXPECT_EQ(original.peak->flagged, estimate.peak->flagged);
}

INSTANTIATE_TEST_SUITE_P(Factors, QuantumScaling,
                         testing::ValuesIn(std::vector<scale_case>{{"ByTenToTheMinus40", 1e-40},
                                                                   {"ByTenToTheMinus3", 1e-3},
                                                                   {"ByTenToThe19", 1e19},
                                                                   {"ByTenToThe40", 1e40}}),
                         oildrop::test::case_name<scale_case>);

// For sessions that got as far as the guards, since it insists on them. The flagged drops are
// compared by number only: their positions differ between orders, and the caller checks those.
void expect_same_result(const quantum_estimate& expected, const quantum_estimate& actual) {
  EXPECT_EQ(expected.status, actual.status);
  EXPECT_EQ(expected.reasons, actual.reasons);
  ASSERT_TRUE(expected.peak.has_value());
  ASSERT_TRUE(actual.peak.has_value());
  // Small tolerances rather than equality, because adding the drops' terms in another order rounds
  // differently.
  EXPECT_NEAR(expected.peak->estimate, actual.peak->estimate, 1e-12 * expected.peak->estimate);
  EXPECT_NEAR(expected.peak->estimate_error, actual.peak->estimate_error,
              1e-9 * expected.peak->estimate_error);
  EXPECT_NEAR(expected.peak->probability, actual.peak->probability, 1e-12);
  EXPECT_NEAR(*expected.evidence, *actual.evidence, 1e-9);
  EXPECT_NEAR(expected.peak->width, actual.peak->width, 1e-12);
  EXPECT_EQ(expected.peak->rivals.size(), actual.peak->rivals.size());
  ASSERT_TRUE(expected.peak->guards.has_value());
  ASSERT_TRUE(actual.peak->guards.has_value());
  EXPECT_NEAR(expected.peak->guards->noise, actual.peak->guards->noise, 1e-12);
  EXPECT_EQ(expected.peak->flagged.size(), actual.peak->flagged.size());
}

struct order_case {
  std::string name;
  std::vector<double> charges;
};

class QuantumOrder : public testing::TestWithParam<order_case> {};

// Reversed or rotated, the drops give the same result, and their counts and
// flags follow them.
TEST_P(QuantumOrder, AnyOrderOfTheDropsGivesTheSameResult) {
  const std::vector<double>& charges = GetParam().charges;
  const std::size_t n = charges.size();
  const quantum_estimate original = estimate_quantum(charges);
  const quantum_estimate from_reversed =
      estimate_quantum(std::vector<double>(charges.rbegin(), charges.rend()));
  expect_same_result(original, from_reversed);
  std::vector<double> rotated = charges;
  // Needs a session of at least 7 drops. Afterwards rotated[i] is charges[(i + 7) % n], the
  // relation that the checks on the counts use.
  std::rotate(rotated.begin(), rotated.begin() + 7, rotated.end());
  const quantum_estimate from_rotated = estimate_quantum(rotated);
  expect_same_result(original, from_rotated);
  ASSERT_TRUE(from_reversed.peak.has_value());
  ASSERT_TRUE(from_rotated.peak.has_value());
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_EQ(original.peak->counts[i], from_reversed.peak->counts[n - 1 - i]);
    EXPECT_EQ(original.peak->counts[(i + 7) % n], from_rotated.peak->counts[i]);
  }
  // Drop f moves to n - 1 - f when reversed and to (f + n - 7) % n when rotated; n is added first
  // because the indices are unsigned. For the stray at 10 of 11 drops these are 0 and 14 % 11 = 3.
  for (const std::size_t flagged : original.peak->flagged) {
    const std::vector<std::size_t>& reversed = from_reversed.peak->flagged;
    const std::vector<std::size_t>& turned = from_rotated.peak->flagged;
    EXPECT_NE(reversed.end(), std::find(reversed.begin(), reversed.end(), n - 1 - flagged));
    EXPECT_NE(turned.end(), std::find(turned.begin(), turned.end(), (flagged + n - 7) % n));
  }
}

INSTANTIATE_TEST_SUITE_P(Sessions, QuantumOrder,
                         testing::ValuesIn(std::vector<order_case>{
                             {"FiftyDrops", simulated_charges(3, 50, 1, 8, 0.04)},
                             {"ElevenWithAStray", fault_one}}),
                         oildrop::test::case_name<order_case>);

TEST(QuantumProperties, ADropAtTheQuantumHardlyMovesIt) {
  for (const int seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    std::vector<double> charges =
        simulated_charges(static_cast<std::uint32_t>(seed), 10 * seed, 1, 8, 0.01 * seed);
    const quantum_estimate before = estimate_quantum(charges);
    ASSERT_TRUE(before.peak.has_value());
    // The drop added lies exactly on the first tooth of the comb already found, so it supports the
    // estimate, which may move by no more than a twentieth of its error.
    charges.push_back(before.peak->estimate);
    const quantum_estimate after = estimate_quantum(charges);
    ASSERT_TRUE(after.peak.has_value());
    EXPECT_NEAR(before.peak->estimate, after.peak->estimate, 0.05 * before.peak->estimate_error);
  }
}

// A drop at 0.3 e0 below twenty good ones: the grid reaches past it, the
// quantum stays where it was and the low drop is off its comb.
TEST(QuantumProperties, ALowStrayDropDoesNotHideTheQuantum) {
  std::vector<double> charges = simulated_charges(2, 20, 1, 8, 0.02);
  const quantum_estimate clean = estimate_quantum(charges);
  // With 21 drops m is 1 + 30 / 10 = 4, so the grid ends above the fourth smallest charge. Ending
  // it above the smallest would stop the search at 0.345 e0, short of the quantum.
  charges.push_back(0.3 * e0);
  const quantum_estimate estimate = estimate_quantum(charges);
  ASSERT_TRUE(clean.peak.has_value());
  ASSERT_TRUE(estimate.peak.has_value());
  EXPECT_EQ(quantum_status::determined, estimate.status);
  EXPECT_NEAR(clean.peak->estimate, estimate.peak->estimate, clean.peak->estimate_error);
  // The low drop was appended last and so has index 20. Its count is 1 because counts are not
  // allowed to fall below that.
  EXPECT_EQ(std::vector<std::size_t>{20}, estimate.peak->flagged);
  EXPECT_EQ(1, estimate.peak->counts[20]);
  expect_as_the_steps(reference_estimate(charges, false), estimate, false);
}

// --- The grid -------------------------------------------------------------

struct grid_case {
  // The number of points is checked exactly, the two ends through the thinned curve and so with
  // some room.
  std::string name;
  std::vector<double> charges;
  std::size_t points;
  double first;  // the first trial quantum / e0
  double last;   // at or just above the last: 1.15 q_(m) / e0
};

// 1 and 60 e0: 1522 points up to 1.15 e0, and on at the same step past
// 1.15 x 60 e0 (m = 2). 1, 2, 3 and 300 e0: the charges span over 230
// times, so one point and on at h = 0.000625 past 2.3 e0.
const std::vector<grid_case> grid_cases = {
    {"OneAndSixty", multiples({1, 60}), 6157, 0.3, 69.0},
    {"SpanningOver230Times", multiples({1, 2, 3, 300}), 685, 1.5, 2.3},
};

class QuantumGrid : public testing::TestWithParam<grid_case> {};

TEST_P(QuantumGrid, ReachesPastTheMthSmallestCharge) {
  const grid_case& session = GetParam();
  const quantum_estimate estimate = estimate_quantum(session.charges);
  EXPECT_EQ(session.points, estimate.grid_points);
  ASSERT_FALSE(estimate.score.empty());
  // The curve is thinned to runs of at most four points here, each given
  // by its greatest: within 1 % of the grid's ends.
  const double first = estimate.score.front().trial_quantum;
  // The first sample may come from any point of the first run, so it lies at or slightly above the
  // start of the grid; the factor 1 - 1e-12 allows for rounding in the exponential.
  EXPECT_LE(session.first * e0 * (1 - 1e-12), first);
  EXPECT_GE(session.first * e0 * 1.01, first);
  const double last = estimate.score.back().trial_quantum;
  EXPECT_LE(session.last * e0 * 0.99, last);
  // The last point may pass the end by less than one step, and a step is at most 0.00125 /
  // sqrt(n), hence below 0.00125 for any session.
  EXPECT_GE(session.last * e0 * (1 + 0.00125), last);
}

INSTANTIATE_TEST_SUITE_P(Sessions, QuantumGrid, testing::ValuesIn(grid_cases),
                         oildrop::test::case_name<grid_case>);

TEST(QuantumScore, CoversTheSearchedRangeAndKeepsItsPeak) {
  const std::vector<double> charges = simulated_charges(1, 10, 1, 8, 0.01);
  const quantum_estimate estimate = estimate_quantum(charges);
  ASSERT_FALSE(estimate.score.empty());
  EXPECT_GE(oildrop::report::quantum_score_points_max, estimate.score.size());
  double greatest = -std::numeric_limits<double>::infinity();
  double at = 0.0;
  for (std::size_t i = 0; i < estimate.score.size(); ++i) {
    if (i > 0) {
      // The trial quanta must rise strictly, which also shows that no two runs gave the same
      // point.
      EXPECT_LT(estimate.score[i - 1].trial_quantum, estimate.score[i].trial_quantum);
    }
    if (estimate.score[i].score > greatest) {
      greatest = estimate.score[i].score;
      at = estimate.score[i].trial_quantum;
    }
  }
  ASSERT_TRUE(estimate.score_max.has_value());
  // Exact equality holds because thinning keeps the greatest point of each run, so the top of the
  // full grid is still in the curve.
  EXPECT_EQ(*estimate.score_max, greatest);
  ASSERT_TRUE(estimate.peak.has_value());
  // The estimate is a mean over the peak while `at` is its highest sample, so the two agree only
  // to within a few errors.
  EXPECT_NEAR(estimate.peak->estimate, at, 3 * estimate.peak->estimate_error);
}

// 2 e0 and 3 e0 are as well multiples of e0 / 2, e0 / 3 and e0 / 4: the
// rivals are the next peaks by mass.
TEST(QuantumRivals, AreTheNextPeaksByMass) {
  const quantum_estimate estimate = estimate_quantum(multiples({2, 3}));
  ASSERT_TRUE(estimate.peak.has_value());
  const std::vector<oildrop::report::quantum_segment>& rivals = estimate.peak->rivals;
  ASSERT_EQ(3U, rivals.size());
  // Starts from the mass of the peak itself, so the loop checks both that no rival outweighs it
  // and that the rivals come in falling order.
  double mass = estimate.peak->probability;
  for (std::size_t i = 0; i < rivals.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(rivals[i].mass, mass);
    mass = rivals[i].mass;
    // Each is e0 / k for some k.
    const double k = e0 / rivals[i].estimate;
    EXPECT_NEAR(std::round(k), k, 1e-2 * k);
  }
}

// --- Large sessions -------------------------------------------------------

// Up to 200 drops one at a time, beyond that binned.
TEST(QuantumLargeSessions, AreBinnedBeyondTwoHundredDrops) {
  // Exactly at the limit, where drops are still scored one by one. The drop added next is a clean
  // 3 e0, so it changes the form of the calculation and not the outcome.
  std::vector<double> charges = simulated_charges(7, 200, 1, 8, 0.01);
  const quantum_estimate exact = estimate_quantum(charges);
  EXPECT_FALSE(exact.binned);
  charges.push_back(3 * e0);
  const quantum_estimate binned = estimate_quantum(charges);
  EXPECT_TRUE(binned.binned);
  EXPECT_EQ(201U, binned.drops);
  for (const quantum_estimate* estimate : {&exact, &binned}) {
    EXPECT_EQ(quantum_status::determined, estimate->status);
    ASSERT_TRUE(estimate->peak.has_value());
    EXPECT_NEAR(e0, estimate->peak->estimate, 3 * estimate->peak->estimate_error);
  }
}

// A few drops binned: the bins' charges, moved by at most half a step of
// at most 0.00125 / sqrt(N) in ln q, keep the outcome and move e-hat by no
// more than that.
TEST_P(QuantumTable, KeepsItsOutcomeWhenBinned) {
  const table_case& session = GetParam();
  // Both forms are called directly, so sessions of any size go through both. GoogleTest runs this
  // test for the sessions of the table although it is defined after their instantiation.
  const quantum_estimate exact = estimate_quantum_unbinned(session.charges);
  const quantum_estimate binned = estimate_quantum_binned(session.charges);
  EXPECT_TRUE(binned.binned);
  EXPECT_EQ(exact.status, binned.status);
  EXPECT_EQ(exact.reasons, binned.reasons);
  ASSERT_TRUE(exact.peak.has_value());
  ASSERT_TRUE(binned.peak.has_value());
  // Half of the widest step the grid can have: for 10 drops 0.5 * 0.00125 / 3.162, about 0.0002 of
  // the quantum.
  const double half_step = 0.5 * 0.00125 / std::sqrt(static_cast<double>(session.charges.size()));
  EXPECT_NEAR(exact.peak->estimate, binned.peak->estimate, half_step * exact.peak->estimate);
  EXPECT_NEAR(exact.peak->probability, binned.peak->probability, 0.01);
  EXPECT_EQ(exact.peak->counts, binned.peak->counts);
  EXPECT_EQ(exact.peak->flagged, binned.peak->flagged);
}

// A low stray far below every trial quantum is counted apart from the
// transforms, as the steps count it.
TEST(QuantumLargeSessions, BinAStrayFarBelow) {
  std::vector<double> charges = simulated_charges(2, 20, 1, 8, 0.02);
  // Below the start of the grid, so its bin has a negative number and it cannot lie on a tooth at
  // any trial quantum.
  charges.push_back(0.01 * e0);
  expect_as_the_steps(reference_estimate(charges, true), estimate_quantum_binned(charges), true);
}

// 5,000 drops: e0 within three sigma_e, with the score thinned.
TEST(QuantumLargeSessions, FindsTheQuantumOfManyDrops) {
  const std::vector<double> charges = simulated_charges(5, 5000, 1, 8, 0.02);
  const quantum_estimate estimate = estimate_quantum(charges);
  EXPECT_TRUE(estimate.binned);
  EXPECT_EQ(quantum_status::determined, estimate.status);
  ASSERT_TRUE(estimate.peak.has_value());
  EXPECT_EQ(charges.size(), estimate.peak->counts.size());
  EXPECT_NEAR(e0, estimate.peak->estimate, 3.0 * estimate.peak->estimate_error);
  EXPECT_GE(oildrop::report::quantum_score_points_max, estimate.score.size());
}

// --- The guards on the drops on the comb -----------------------------------

struct guard_case {
  // The off values are set by hand here, so the guards are tested apart from the scoring that
  // normally supplies them. Despite its name, `counts` holds ratios that need not be whole.
  std::string name;
  std::vector<double> counts;  // the charges / e-hat, e-hat = e0
  std::vector<double> off;
  std::vector<std::size_t> flagged;
  double median_count;
  std::int32_t modal_count;
  std::size_t second;
};

// At r-hat = 1 %: 2.0 and 3.0 are clear of their neighbours, 2.499 is not;
// the modal count takes the smaller of a tie; with every drop off the comb
// nothing is left to guard.
const std::vector<guard_case> guard_cases = {
    {"EveryDropOffTheComb", {1.0, 2.0}, {0.9, 0.6}, {0, 1}, 0.0, 0, 0},
    {"ATieTakesTheSmallerCount",
     {2.0, 3.0, 2.0, 3.0, 5.0},
     {0.1, 0.1, 0.1, 0.1, 0.9},
     {4},
     2.5,
     2,
     2},
    {"ACountNearHalfwayIsNotClear", {1.0, 1.0, 2.499, 3.0}, {0.0, 0.0, 0.0, 0.0}, {}, 1.5, 1, 1},
};

class QuantumGuards : public testing::TestWithParam<guard_case> {};

TEST_P(QuantumGuards, WatchTheDropsOnTheComb) {
  const guard_case& session = GetParam();
  // guard() works on a peak that is already partly filled in: the estimate, the counts, the noise
  // and the off values must be set before the call, and it adds the flags and the other figures.
  quantum_peak peak{};
  peak.estimate = e0;
  std::vector<double> charges;
  for (const double count : session.counts) {
    charges.push_back(count * e0);
    peak.counts.push_back(static_cast<std::int32_t>(std::max(1.0, std::floor(count + 0.5))));
  }
  peak.guards = oildrop::report::quantum_guards{};
  peak.guards->noise = 0.01;
  peak.guards->off = session.off;
  oildrop::report::quantum_internal::guard(charges, peak);
  EXPECT_EQ(session.flagged, peak.flagged);
  EXPECT_EQ(session.median_count, peak.guards->median_count);
  // The same product of noise and median count, so it can be compared exactly; for the tie it is
  // 0.01 * 2.5 = 0.025.
  EXPECT_EQ(0.01 * session.median_count, peak.guards->guard);
  EXPECT_EQ(session.modal_count, peak.guards->modal_count);
  EXPECT_EQ(session.second, peak.guards->second);
}

INSTANTIATE_TEST_SUITE_P(Sessions, QuantumGuards, testing::ValuesIn(guard_cases),
                         oildrop::test::case_name<guard_case>);

// --- The constants --------------------------------------------------------

TEST(QuantumConstants, AreWhatTheirCommentsSay) {
  EXPECT_EQ(std::log(20.0), oildrop::report::quantum_evidence_min);
  EXPECT_EQ(0.005, oildrop::report::quantum_noise_level(0));
  // The top level comes from a calculation with powers, so it gets a tolerance of about a unit in
  // the last place, while level 0 must be exact.
  EXPECT_NEAR(0.16, oildrop::report::quantum_noise_level(10), 1e-17);
  // The likelihood's arithmetic squares from level to level: r_j^2 doubles.
  for (int j = 0; j + 1 < oildrop::report::quantum_noise_levels; ++j) {
    const double r = oildrop::report::quantum_noise_level(j);
    const double next = oildrop::report::quantum_noise_level(j + 1);
    // The ratio of the squares is compared with 2 within a few roundings, since each level is
    // rounded to a double before it is squared here.
    EXPECT_NEAR(2.0, next * next / (r * r), 4e-15) << j;
  }
}

}  // namespace
