// SPDX-License-Identifier: MIT
#include "quantum_drops.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "counted.hpp"
#include "doubts.hpp"
#include "oildrop/charge.hpp"

namespace oildrop::report {

namespace {

// Beyond both of these the quantum disagrees with 1.602e-19.
constexpr double disagreeing_errors = 3.0;
// About 4.8e-21 C, so that a very small standard error alone does not make a quantum disagree.
constexpr double disagreeing_share = 0.03;

}  // namespace

std::vector<estimate_drop> doubted_drops(const std::vector<row>& rows, const analysis& session) {
  std::vector<estimate_drop> drops;
  const std::optional<quantum_peak>& peak = session.quantum.peak;
  if (!peak || !peak->guards) {
    return drops;
  }
  // Looked up rather than searched: a million drops may have thousands of
  // outliers.
  std::vector<std::size_t> outliers;
  // Doubtful rows of other kinds are passed over.
  for (const doubtful_row& doubt : session.doubtful) {
    if (doubt.why == doubtful_row::kind::outlier) {
      outliers.push_back(doubt.line);
    }
  }
  // binary_search below needs ascending lines.
  std::sort(outliers.begin(), outliers.end());
  // One probability for each drop of the estimate: position i here is position i in estimate_rows,
  // which gives the drop's index in `rows`.
  const std::vector<double>& off = peak->guards->off;
  for (std::size_t i = 0; i < off.size(); ++i) {
    const row& each = rows[session.estimate_rows[i]];
    const bool outlier = std::binary_search(outliers.begin(), outliers.end(), each.drop.line);
    // `flagged` holds positions in the estimate, not lines, and is searched as it stands, so it
    // must be ascending.
    const bool off_comb = std::binary_search(peak->flagged.begin(), peak->flagged.end(), i);
    if (off_comb || outlier) {
      drops.push_back({each.drop.line, each.result.electric_charge, off[i], off_comb, outlier,
                       is_counted(each, session.excluded)});
    }
  }
  return drops;
}

std::optional<double> agreeing_charge_constant(const analysis& session) {
  const quantum_estimate& estimate = session.quantum;
  // A determined estimate must have a peak: it is read below without a test.
  if (estimate.status != quantum_status::determined) {
    return std::nullopt;
  }
  const quantum_peak& peak = *estimate.peak;
  const double difference = std::fabs(peak.estimate - elementary_charge);
  // Either test is enough to agree. A quantum of 1.64e-19 with an error of 0.01e-19 is off by
  // 0.038e-19: beyond three errors, but within 3 %, so no constant is given.
  if (difference <= disagreeing_errors * peak.estimate_error ||
      difference <= disagreeing_share * elementary_charge) {
    return std::nullopt;
  }
  // Takes the quantum to grow in proportion to the constant: one of 1.70e-19 scales it by about
  // 0.942.
  return session.constants.charge_constant * (elementary_charge / peak.estimate);
}

}  // namespace oildrop::report
