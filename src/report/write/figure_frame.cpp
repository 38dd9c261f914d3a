// SPDX-License-Identifier: MIT
#include "figure_frame.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>

#include "analysis.hpp"
#include "number_format.hpp"

namespace oildrop::report::svg {

using text::append_fixed;
using text::append_general6;

// Returning a string lets the writers below chain numbers into one stream expression, and the
// stream's own precision setting has no bearing on them.
std::string fixed(double value, int decimals) {
  std::string text;
  append_fixed(text, value, decimals);
  return text;
}

std::string six_digits(double value) {
  std::string text;
  append_general6(text, value);
  return text;
}

double tick_step(double top, double ticks) {
  const double rough = top / ticks;
  // The power of ten at or below the rough step. Its logarithm needs a positive `top`.
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  constexpr std::array<double, 4> factors = {1.0, 2.0, 5.0, 10.0};
  // The search stops before the last factor, so when 1, 2 and 5 are all too small it returns the
  // position of 10, which is still valid to read. For 430 and 8 ticks the rough step is 53.75 and
  // the power 10; 50 is too small, so the step is 100.
  const auto* const factor = std::find_if(factors.begin(), factors.end() - 1,
                                          [&](double each) { return each * power >= rough; });
  return *factor * power;
}

scale scale_from_zero(double highest, bool whole, double from, double to, double ticks) {
  double step = tick_step(highest, ticks);
  if (whole) {
    // Counts have no fractions: a highest of 3 gives a step of 0.5, raised here to 1.
    step = std::max(1.0, std::ceil(step));
  }
  // For a highest of 17 and 8 ticks the step is 5 and the axis ends at 20.
  return {0.0, std::ceil(highest / step) * step, step, from, to};
}

layout layout_for(const analysis& session) {
  layout page;
  page.note = std::any_of(
      session.statistics.left_out.begin(), session.statistics.left_out.end(),
      [](const left_out_row& each) { return each.reason != left_out_reason::excluded; });
  page.reasons = session.quantum.reasons.size();
  page.score_caption = plot_bottom + 84.0 + (page.note ? line_step : 0.0);
  // The two extra lines are the status above the reasons and the key to the line colours below
  // them, as write_score_caption sets them. With a note and two reasons the caption is at 534 and
  // the plot starts at 638.
  page.score_top = page.score_caption + line_step * static_cast<double>(page.reasons + 2) + 24.0;
  page.strip_caption = page.score_top + score_height + 90.0;
  page.strip_top = page.strip_caption + 30.0;
  page.page_height = page.strip_top + strip_height + 70.0;
  // A line below the charges names the drops off the comb.
  if (session.quantum.peak && !session.quantum.peak->flagged.empty()) {
    page.page_height += line_step;
  }
  return page;
}

double within(double value, double low, double high) {
  // std::clamp would hand a NaN back, since its comparisons with one are false.
  return std::isnan(value) ? low : std::clamp(value, low, high);
}

std::size_t cell_of(double offset, double size, std::size_t cells) {
  // std::fmax returns its other argument for a NaN, so both NaN and negative offsets become 0
  // before the cast, which is undefined for them.
  const double at = std::fmax(std::floor(offset / size), 0.0);
  // `cells - 1` wraps around for zero cells. With 4 cells of 10, offset 25 is in cell 2 and offset
  // 95 in cell 3.
  return static_cast<std::size_t>(std::fmin(at, static_cast<double>(cells - 1)));
}

void write_line(std::ostream& output, double x1, double y1, double x2, double y2,
                const char* attributes) {
  output << "<line x1='" << fixed(x1, 2) << "' y1='" << fixed(y1, 2) << "' x2='" << fixed(x2, 2)
         << "' y2='" << fixed(y2, 2) << "' " << attributes << "/>\n";
}

void write_text(std::ostream& output, double x, double y, const std::string& text,
                const char* attributes) {
  output << "<text x='" << fixed(x, 2) << "' y='" << fixed(y, 2) << "' " << attributes << ">"
         << text << "</text>\n";
}

void write_ticks(std::ostream& output, const scale& values, bool vertical, double edge,
                 const scale* grid, const std::string& name) {
  output << "<g class='" << name << "-axis' stroke='black'>\n";
  // The labels switch off the black stroke they would inherit from the group.
  const std::string label = "class='" + name + "-tick' stroke='none' text-anchor=";
  if (vertical) {
    write_line(output, edge, values.from, edge, values.to, "stroke-width='1'");
  } else {
    write_line(output, values.from, edge, values.to, edge, "stroke-width='1'");
  }
  // Rounded, not truncated: 0.3 / 0.1 comes out just below 3, and the last tick would be lost.
  const auto ticks = static_cast<int>(std::lround((values.high - values.low) / values.step));
  for (int tick = 0; tick <= ticks; ++tick) {
    // Multiplied from the index, so rounding errors do not add up from tick to tick.
    const double value = values.low + tick * values.step;
    const double at = values.at(value);
    if (vertical) {
      write_line(output, edge - 6.0, at, edge, at, "stroke-width='1'");
      write_text(output, edge - 10.0, at + 4.0, six_digits(value), (label + "'end'").c_str());
    } else {
      write_line(output, at, edge, at, edge + 6.0, "stroke-width='1'");
      write_text(output, at, edge + 22.0, six_digits(value), (label + "'middle'").c_str());
    }
    if (grid != nullptr) {
      write_line(output, grid->from, at, grid->to, at, "stroke='#dddddd' stroke-width='0.5'");
    }
  }
  output << "</g>\n";
}

void write_axis_names(std::ostream& output, double top, double bottom, const char* across,
                      const char* up) {
  write_text(output, (plot_left + plot_right) / 2.0, bottom + 50.0, across, "text-anchor='middle'");
  // The text has no x or y, so it turns about the translated origin, halfway up the plot.
  output << "<text transform='translate(24 " << fixed((top + bottom) / 2.0, 2)
         << ") rotate(-90)' text-anchor='middle'>" << up << "</text>\n";
}

}  // namespace oildrop::report::svg
