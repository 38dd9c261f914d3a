// SPDX-License-Identifier: MIT
#include "own_check.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace oildrop::report {

namespace {

using quantity = own_difference::quantity;

// Whether `ratio` lies within a factor exponent_slip of 10^19 or 10^-19.
bool exponent_missing(double ratio) {
  const double exponent = std::fabs(std::log10(std::fabs(ratio)));
  return std::fabs(exponent - 19.0) <= std::log10(exponent_slip);
}

bool differs(double own, double computed) {
  return std::fabs(own - computed) > own_tolerance * std::fabs(computed);
}

// Whether a value of the student's can be set beside the report's.
bool comparable(double own, double computed) { return !std::isnan(own) && std::isfinite(computed); }

// Whether every charge the student gives differs from the report's by one
// factor, within 2 x own_tolerance.
bool one_factor(const std::vector<row>& rows, const std::vector<own_results>& own) {
  std::optional<double> least;
  std::optional<double> most;
  for (const own_results& given : own) {
    if (given.measurement >= rows.size()) {
      continue;
    }
    const double computed = rows[given.measurement].result.electric_charge;
    if (!comparable(given.charge, computed)) {
      continue;
    }
    if (!differs(given.charge, computed)) {
      return false;
    }
    const double ratio = given.charge / computed;
    least = std::min(least.value_or(ratio), ratio);
    most = std::max(most.value_or(ratio), ratio);
  }
  return least && *least > 0.0 && *most <= *least * (1.0 + 2.0 * own_tolerance);
}

// The difference of the student's charge on `given` from the row's
// `result`, if there is one.
std::optional<own_difference> charge_difference(const own_results& given,
                                                const charge_result& result, bool common_factor,
                                                const apparatus& constants) {
  if (!comparable(given.charge, result.electric_charge) ||
      !differs(given.charge, result.electric_charge)) {
    return std::nullopt;
  }
  const double ratio = given.charge / result.electric_charge;
  own_difference difference{given.line,         quantity::charge,
                            given.charge,       result.electric_charge,
                            own_cause::formula, constants.charge_constant};
  if (exponent_missing(ratio)) {
    difference.cause = own_cause::missing_exponent;
  } else if (common_factor) {
    difference.cause = own_cause::charge_constant;
    difference.charge_constant = constants.charge_constant * ratio;
  }
  return difference;
}

}  // namespace

std::vector<own_difference> check_own_results(const std::vector<row>& rows,
                                              const std::vector<own_results>& own,
                                              const apparatus& constants) {
  std::vector<own_difference> differences;
  const bool common_factor = one_factor(rows, own);
  for (const own_results& given : own) {
    if (given.measurement >= rows.size()) {
      continue;
    }
    const charge_result& result = rows[given.measurement].result;
    const std::optional<own_difference> charge =
        charge_difference(given, result, common_factor, constants);
    // A count or a charge per count follows from another charge constant
    // where the charge on its line does; else it is a slip of its own.
    const bool constant_cause = charge && charge->cause == own_cause::charge_constant;
    const own_cause cause = constant_cause ? own_cause::charge_constant : own_cause::formula;
    const double constant = constant_cause ? charge->charge_constant : constants.charge_constant;
    const auto number = static_cast<double>(result.number);
    if (!std::isnan(given.count) && given.count != number) {
      differences.push_back({given.line, quantity::count, given.count, number, cause, constant});
    }
    if (charge) {
      differences.push_back(*charge);
    }
    if (comparable(given.per_count, result.electron) && differs(given.per_count, result.electron)) {
      const bool exponent = exponent_missing(given.per_count / result.electron);
      differences.push_back({given.line, quantity::per_count, given.per_count, result.electron,
                             exponent ? own_cause::missing_exponent : cause,
                             exponent ? constants.charge_constant : constant});
    }
  }
  return differences;
}

}  // namespace oildrop::report
