// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "analysis.hpp"
#include "figure_frame.hpp"
#include "figure_panels.hpp"
#include "labels.hpp"
#include "number_format.hpp"
#include "oildrop/charge.hpp"
#include "quantum.hpp"
#include "rounding.hpp"

namespace oildrop::report::svg {

using text::append_fixed;
using text::append_general;

namespace {

// The axes of the score: e in units.size from 0 to past both the searched
// range and elementary_charge (for a session of charges, units.size); L from the greatest score (at
// least 1) down to the least, but no further below 0 than the greatest score, or 5, is above it.
struct score_axes {
  scale electron;  // x
  scale score;     // y
  double size;     // the charge that is 1 on the x axis
};

score_axes score_axes_for(const quantum_estimate& estimate, const layout& page,
                          const charge_units& units) {
  double highest = 1.0;
  double lowest = 0.0;
  for (const quantum_score_point& point : estimate.score) {
    highest = std::max(highest, point.score);
    lowest = std::min(lowest, point.score);
  }
  lowest = std::max(lowest, -std::max(highest, 5.0));
  const double searched = estimate.score.empty() ? 0.0 : estimate.score.back().trial_quantum;
  const double least = units.of_charges ? units.size : elementary_charge;
  const scale electron =
      scale_from_zero(std::max(searched, least) / units.size * 1.05, false, plot_left, plot_right);
  const double step = tick_step(highest - lowest);
  const scale score{std::floor(lowest / step) * step, std::ceil(highest / step) * step, step,
                    page.score_top + score_height, page.score_top};
  return {electron, score, units.size};
}

// A vertical line across the score's plot at `electron` (in coulombs),
// with its value in data-electron to nine significant digits: enough to
// check it by, and the same where another C library (the web page's) gives
// the estimate a different last bit.
void write_marker(std::ostream& output, const score_axes& frame, double electron,
                  const char* attributes) {
  const double at = within(frame.electron.at(electron / frame.size), plot_left, plot_right);
  std::string value;
  append_general(value, electron, 9);
  output << "<line x1='" << fixed(at, 2) << "' y1='" << fixed(frame.score.to, 2) << "' x2='"
         << fixed(at, 2) << "' y2='" << fixed(frame.score.from, 2) << "' data-electron='" << value
         << "' " << attributes << "/>\n";
}

void write_score_caption(std::ostream& output, const quantum_estimate& estimate, const layout& page,
                         bool of_charges) {
  write_text(output, plot_left, page.score_caption,
             "由电荷本身求元电荷 e from the charges alone: the score of each trial quantum e",
             "font-size='16'");
  std::string status = "判定 status: ";
  status += label_of(estimate.status).figure;
  if (estimate.peak) {
    status += ", P = " + share_text(estimate.peak->probability);
  }
  double y = page.score_caption + line_step;
  write_text(output, plot_left, y, status, "class='status'");
  for (const quantum_reason reason : estimate.reasons) {
    y += line_step;
    write_text(output, plot_left + 16.0, y, "原因 why: " + std::string(label_of(reason).figure),
               "class='reason'");
  }
  std::string key = "红线 red: ê, the best quantum; 点线 dotted: its rivals";
  if (!of_charges) {
    key += "; 虚线 dashed: ";
    append_general(key, elementary_charge, 4);
    key += " C";
  }
  write_text(output, plot_left, y + line_step, key, "font-size='12'");
}

// The score as a line through its points, lower ones drawn at the axis'
// bottom; or, without a score, word of that.
void write_score_line(std::ostream& output, const quantum_estimate& estimate,
                      const score_axes& frame) {
  if (estimate.score.empty()) {
    write_text(output, (plot_left + plot_right) / 2.0,
               frame.score.at((frame.score.low + frame.score.high) / 2.0),
               "没有得分 no score: the charges could not be searched (see why above)",
               "class='no-score' text-anchor='middle'");
    return;
  }
  std::string points;
  for (const quantum_score_point& point : estimate.score) {
    append_fixed(points,
                 within(frame.electron.at(point.trial_quantum / frame.size), plot_left, plot_right),
                 2);
    points += ',';
    append_fixed(points, within(frame.score.at(point.score), frame.score.to, frame.score.from), 2);
    points += ' ';
  }
  points.pop_back();
  output << "<polyline class='score' fill='none' stroke='#1f5fa8' stroke-width='1.2' points='"
         << points << "'/>\n";
}

// e-hat +- sigma_e as the text report rounds them, in `units`; e-hat
// alone where they cannot be rounded, and where the charges cannot decide
// (no result to give), marked so.
std::string estimate_text(const quantum_estimate& estimate, const charge_units& units) {
  const quantum_peak& peak = *estimate.peak;
  if (estimate.status == quantum_status::cannot_decide) {
    return "ê ≈ " + six_digits(peak.estimate / units.size) + units.after + ", 无结果 no result";
  }
  text::rounded_result alone;
  alone.value = six_digits(peak.estimate / units.size);
  alone.uncertainty = "?";
  const std::optional<text::rounded_result> rounded =
      text::round_to_uncertainty(peak.estimate, peak.estimate_error, units.exponent);
  const text::rounded_result shown = rounded.value_or(alone);
  return "ê = (" + shown.value + " ± " + shown.uncertainty + ")" + units.after;
}

// The rivals of the best peak, each with its mass, and e-hat, labelled.
void write_estimate(std::ostream& output, const quantum_estimate& estimate, const score_axes& frame,
                    const charge_units& units) {
  const quantum_peak& peak = *estimate.peak;
  double label = frame.score.to + 14.0;
  for (const quantum_segment& rival : peak.rivals) {
    write_marker(output, frame, rival.estimate,
                 "class='rival' stroke='#8e44ad' stroke-width='1.2' stroke-dasharray='2 3'");
    write_text(output,
               std::min(frame.electron.at(rival.estimate / frame.size) + 4.0, plot_right - 70.0),
               label, "P = " + share_text(rival.mass), "class='rival-label' font-size='12'");
    label += 14.0;
  }
  write_marker(output, frame, peak.estimate, "class='estimate' stroke='#c0392b' stroke-width='2'");
  // Its label kept within the page, wherever e-hat lies.
  const double middle = std::clamp(frame.electron.at(peak.estimate / frame.size), plot_left + 110.0,
                                   plot_right - 110.0);
  write_text(output, middle, frame.score.to - 6.0, estimate_text(estimate, units),
             "class='estimate-label' text-anchor='middle' fill='#c0392b'");
}

}  // namespace

void write_score_plot(std::ostream& output, const quantum_estimate& estimate, const layout& page,
                      const charge_units& units) {
  const score_axes frame = score_axes_for(estimate, page, units);
  write_score_caption(output, estimate, page, units.of_charges);
  write_ticks(output, frame.electron, false, frame.score.from, nullptr, "score-x");
  write_ticks(output, frame.score, true, plot_left, &frame.electron, "score-y");
  write_axis_names(output, frame.score.to, frame.score.from,
                   ("试探量子 trial quantum e / " + units.axis).c_str(), "得分 score L(e)");
  if (!units.of_charges) {
    write_marker(output, frame, elementary_charge,
                 "class='score-reference' stroke='#555555' stroke-width='1.5' "
                 "stroke-dasharray='6 4'");
  }
  write_score_line(output, estimate, frame);
  if (estimate.peak) {
    write_estimate(output, estimate, frame, units);
  }
}

}  // namespace oildrop::report::svg
