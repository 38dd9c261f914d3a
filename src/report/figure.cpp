// SPDX-License-Identifier: MIT
#include "figure.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>

namespace oildrop::report {

namespace {

// The unit of the charge axis, in coulombs.
constexpr double charge_unit = 1e-19;

// The page and the plot inside it, in SVG user units.
constexpr double page_width = 760.0;
constexpr double page_height = 500.0;
constexpr double plot_left = 80.0;
constexpr double plot_right = 730.0;
constexpr double plot_top = 70.0;
constexpr double plot_bottom = 430.0;

// Multi-word names need no quotes in a font list.
constexpr const char* font_families =
    "Microsoft YaHei, SimHei, Noto Sans CJK SC, Source Han Sans SC, WenQuanYi Micro Hei, "
    "sans-serif";

// Room for any double in the forms below: a coordinate of the page in
// fixed notation, a tick label or a statistic with six significant digits.
using number_text = std::array<char, 64>;

// `value` in plain decimal with `decimals` digits after the point.
std::string fixed(double value, int decimals) {
  number_text text{};
  const std::to_chars_result written = std::to_chars(text.data(), text.data() + text.size(), value,
                                                     std::chars_format::fixed, decimals);
  return {text.data(), written.ptr};
}

// `value` with six significant digits, as the report prints statistics.
std::string six_digits(double value) {
  number_text text{};
  const std::to_chars_result written =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 6);
  return {text.data(), written.ptr};
}

// The tick step for an axis from 0 to `top`: 1, 2 or 5 times a power of
// ten, giving at most about eight ticks.
double tick_step(double top) {
  const double rough = top / 8.0;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  constexpr std::array<double, 4> factors = {1.0, 2.0, 5.0, 10.0};
  const auto* const factor = std::find_if(factors.begin(), factors.end() - 1,
                                          [&](double each) { return each * power >= rough; });
  return *factor * power;
}

struct axes {
  double number_top;  // the number axis runs from 0 to this
  double number_step;
  double charge_top;  // the charge axis, in charge_unit, from 0 to this
  double charge_step;

  [[nodiscard]] double x(double number) const {
    return plot_left + number / number_top * (plot_right - plot_left);
  }
  [[nodiscard]] double y(double charge) const {
    return plot_bottom - charge / charge_top * (plot_bottom - plot_top);
  }
};

axes axes_for(const std::vector<row>& rows, const summary& statistics) {
  double largest_number = 1.0;
  double largest_charge = 0.0;
  for (const row& each : rows) {
    if (each.result.number >= 1) {
      largest_number = std::max(largest_number, static_cast<double>(each.result.number));
      largest_charge = std::max(largest_charge, each.result.electric_charge);
    }
  }
  axes frame{};
  frame.number_step = std::max(1.0, std::ceil(tick_step(largest_number + 1.0)));
  frame.number_top = std::ceil((largest_number + 1.0) / frame.number_step) * frame.number_step;
  // Room for the points and for both lines at the axis' end.
  const double slope = std::max(statistics.fitted_charge.value_or(0.0), elementary_charge);
  const double highest = std::max(largest_charge, slope * frame.number_top) / charge_unit;
  frame.charge_step = tick_step(highest * 1.05);
  frame.charge_top = std::ceil(highest * 1.05 / frame.charge_step) * frame.charge_step;
  return frame;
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

void write_axes(std::ostream& output, const axes& frame) {
  output << "<g class='x-axis' stroke='black'>\n";
  write_line(output, plot_left, plot_bottom, plot_right, plot_bottom, "stroke-width='1'");
  const auto number_ticks = static_cast<int>(std::lround(frame.number_top / frame.number_step));
  for (int tick = 0; tick <= number_ticks; ++tick) {
    const double number = tick * frame.number_step;
    write_line(output, frame.x(number), plot_bottom, frame.x(number), plot_bottom + 6.0,
               "stroke-width='1'");
    write_text(output, frame.x(number), plot_bottom + 22.0, six_digits(number),
               "class='x-tick' stroke='none' text-anchor='middle'");
  }
  output << "</g>\n<g class='y-axis' stroke='black'>\n";
  write_line(output, plot_left, plot_bottom, plot_left, plot_top, "stroke-width='1'");
  const auto charge_ticks = static_cast<int>(std::lround(frame.charge_top / frame.charge_step));
  for (int tick = 0; tick <= charge_ticks; ++tick) {
    const double charge = tick * frame.charge_step;
    write_line(output, plot_left - 6.0, frame.y(charge), plot_left, frame.y(charge),
               "stroke-width='1'");
    write_line(output, plot_left, frame.y(charge), plot_right, frame.y(charge),
               "stroke='#dddddd' stroke-width='0.5'");
    write_text(output, plot_left - 10.0, frame.y(charge) + 4.0, six_digits(charge),
               "class='y-tick' stroke='none' text-anchor='end'");
  }
  output << "</g>\n";
  write_text(output, (plot_left + plot_right) / 2.0, plot_bottom + 50.0,
             "电子数 number (count of elementary charges)", "text-anchor='middle'");
  output << "<text transform='translate(24 " << fixed((plot_top + plot_bottom) / 2.0, 2)
         << ") rotate(-90)' text-anchor='middle'>电荷 electric_charge / "
            "10\u207b\u00b9\u2079 C</text>\n";
}

// The legend of a figure with `counted` points and the fitted charge
// `fitted`.
void write_legend(std::ostream& output, std::size_t counted, double fitted) {
  const double left = plot_left + 16.0;
  double top = plot_top + 18.0;
  output << "<g class='legend'>\n";
  output << "<circle cx='" << fixed(left + 10.0, 2) << "' cy='" << fixed(top - 4.0, 2)
         << "' r='4' fill='#1f5fa8'/>\n";
  write_text(output, left + 28.0, top, "测量 measurements (N = " + std::to_string(counted) + ")",
             "");
  top += 22.0;
  write_line(output, left, top - 4.0, left + 20.0, top - 4.0, "stroke='#c0392b' stroke-width='2'");
  write_text(output, left + 28.0, top, "拟合 least-squares fit, e = " + six_digits(fitted) + " C",
             "");
  top += 22.0;
  write_line(output, left, top - 4.0, left + 20.0, top - 4.0,
             "stroke='#555555' stroke-width='1.5' stroke-dasharray='6 4'");
  write_text(output, left + 28.0, top,
             "number \u00d7 elementary_charge (" + six_digits(elementary_charge) + " C)", "");
  output << "</g>\n";
}

}  // namespace

void write_svg(std::ostream& output, const std::vector<row>& rows, const summary& statistics) {
  const axes frame = axes_for(rows, statistics);
  const std::string width = fixed(page_width, 0);
  const std::string height = fixed(page_height, 0);
  output << "<?xml version='1.0' encoding='UTF-8' standalone='no'?>\n";
  output << "<svg xmlns='http://www.w3.org/2000/svg' version='1.1' width='" << width << "' height='"
         << height << "' viewBox='0 0 " << width << ' ' << height << "'>\n";
  output << "<title>油滴的电荷 Charges of the oil drops</title>\n";
  output << "<rect x='0' y='0' width='" << width << "' height='" << height << "' fill='white'/>\n";
  output << "<g font-family='" << font_families << "' font-size='14' fill='black'>\n";
  write_text(output, page_width / 2.0, 36.0, "油滴的电荷 Charges of the oil drops",
             "text-anchor='middle' font-size='20'");
  write_axes(output, frame);

  const double end = frame.number_top;
  if (statistics.fitted_charge) {
    write_line(output, frame.x(0.0), frame.y(0.0), frame.x(end),
               frame.y(end * *statistics.fitted_charge / charge_unit),
               "class='fit' stroke='#c0392b' stroke-width='2'");
  }
  // Dashed over the fit, which it may lie on.
  write_line(output, frame.x(0.0), frame.y(0.0), frame.x(end),
             frame.y(end * elementary_charge / charge_unit),
             "class='reference' stroke='#555555' stroke-width='1.5' "
             "stroke-dasharray='6 4'");
  output << "<g class='measurements' fill='#1f5fa8' fill-opacity='0.8'>\n";
  for (const row& each : rows) {
    if (each.result.number >= 1) {
      output << "<circle cx='" << fixed(frame.x(static_cast<double>(each.result.number)), 2)
             << "' cy='" << fixed(frame.y(each.result.electric_charge / charge_unit), 2)
             << "' r='4'><title>line " << each.drop.line << "</title></circle>\n";
    }
  }
  output << "</g>\n";
  if (statistics.fitted_charge) {
    write_legend(output, statistics.counted, *statistics.fitted_charge);
  } else {
    write_text(output, (plot_left + plot_right) / 2.0, (plot_top + plot_bottom) / 2.0,
               "没有计入的测量 no measurement is counted", "text-anchor='middle'");
  }
  output << "</g>\n</svg>\n";
}

}  // namespace oildrop::report
