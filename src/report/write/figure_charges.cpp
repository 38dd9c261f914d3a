// SPDX-License-Identifier: MIT
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "analysis.hpp"
#include "charges.hpp"
#include "charges_report.hpp"
#include "figure_frame.hpp"
#include "figure_panels.hpp"
#include "quantum.hpp"
#include "report_texts.hpp"
#include "rounding.hpp"
#include "rows.hpp"

namespace oildrop::report {

namespace {

// `power` in superscript digits, as the figure writes 10⁻¹⁹.
std::string superscript(int power) {
  static constexpr std::array<const char*, 10> digits = {"\u2070", "\u00b9", "\u00b2", "\u00b3",
                                                         "\u2074", "\u2075", "\u2076", "\u2077",
                                                         "\u2078", "\u2079"};
  std::string text = power < 0 ? "\u207b" : "";
  for (const char each : std::to_string(power < 0 ? -static_cast<long>(power) : power)) {
    text += digits.at(static_cast<std::size_t>(each - '0'));
  }
  return text;
}

// The axes of a figure of `session`: in units of 10^k of the input's unit,
// k the place of the first digit of e-hat (of the smallest charge without
// one), so that e-hat lies between 1 and 10 on them, and named in the
// input's unit, a power of ten of it folded into the caption's.
svg::charge_units units_of(const charge_session& session, const quantum_estimate& estimate) {
  double reference = std::numeric_limits<double>::infinity();
  for (const charge_line& each : session.charges) {
    reference = std::fmin(reference, each.charge);
  }
  if (estimate.peak) {
    reference = estimate.peak->estimate;
  }
  svg::charge_units units;
  units.of_charges = true;
  units.quantum = estimate.peak ? estimate.peak->estimate : 0.0;
  units.exponent = text::first_digit_exponent(reference);
  units.size = std::pow(10.0, units.exponent);
  units.charge = texts::utf8::charges_figure_charge;
  int power = units.exponent;
  std::string name = session.unit;
  if (name.rfind("10^", 0) == 0) {
    const std::size_t space = name.find(' ');
    power += std::stoi(name.substr(3, space - 3));
    name = name.substr(space + 1);
  }
  if (name.empty()) {
    name = texts::utf8::charges_figure_input_unit;
    units.after.clear();
    if (power != 0) {
      units.after = " × 10" + superscript(power);
      name = "(" + name + ")";
    }
  } else {
    units.after = ' ' + name;
    if (power != 0) {
      units.after = " × 10" + superscript(power) + units.after;
    }
  }
  units.axis = name;
  if (power != 0) {
    units.axis = "10" + superscript(power) + ' ' + name;
  }
  return units;
}

}  // namespace

void write_charges_svg(std::ostream& output, const charge_session& session,
                       const quantum_estimate& estimate) {
  // The panels draw rows and their analysis: each charge is a row, its
  // count e-hat's, and the analysis holds the estimate alone.
  std::vector<row> rows;
  rows.reserve(session.charges.size());
  analysis found;
  for (std::size_t i = 0; i < session.charges.size(); ++i) {
    const charge_line& each = session.charges[i];
    const std::int32_t count = estimate.peak ? estimate.peak->counts[i] : 0;
    const double per_count = count > 0 ? each.charge / static_cast<double>(count)
                                       : std::numeric_limits<double>::quiet_NaN();
    rows.push_back({{each.line, 0.0, 0.0}, {each.charge, count, per_count}});
    found.estimate_rows.push_back(static_cast<std::uint32_t>(i));
  }
  found.statistics.read = rows.size();
  found.statistics.counted = estimate.peak ? rows.size() : 0;
  found.quantum = estimate;
  const svg::charge_units units = units_of(session, estimate);
  const svg::axes frame = svg::axes_for(rows, found.statistics, units);
  const svg::layout page = svg::layout_for(found);
  svg::write_page_start(output, page.page_height);
  svg::write_counts_plot(output, rows, found, frame, units);
  svg::write_score_plot(output, found.quantum, page, units);
  svg::write_strip(output, rows, found, page, units);
  svg::write_page_end(output);
}

}  // namespace oildrop::report
