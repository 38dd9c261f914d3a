// SPDX-License-Identifier: MIT
#include "figure.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "number_format.hpp"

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

// A figure draws a mark for each distinct position of its drops up to this
// many, each a few dozen bytes; past them, a density of cells of
// cell_width by cell_height, at most 65 by 72 of them. Either way the
// figure stays well under 1 MB and far below the elements a renderer
// takes (rsvg-convert refuses more than a million), however many drops.
constexpr std::size_t most_marks = 5000;
constexpr double cell_width = 10.0;
constexpr double cell_height = 5.0;
// How many of a mark's drops its title names by their lines.
constexpr std::size_t lines_named = 3;

// Multi-word names need no quotes in a font list.
constexpr const char* font_families =
    "Microsoft YaHei, SimHei, Noto Sans CJK SC, Source Han Sans SC, WenQuanYi Micro Hei, "
    "sans-serif";

// `value` in plain decimal with `decimals` digits after the point.
std::string fixed(double value, int decimals) {
  std::string text;
  append_fixed(text, value, decimals);
  return text;
}

// `value` with six significant digits, as the report prints statistics.
std::string six_digits(double value) {
  std::string text;
  append_general6(text, value);
  return text;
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
// `fitted`, drawn as a density where `density`.
void write_legend(std::ostream& output, std::size_t counted, double fitted, bool density) {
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
  if (density) {
    top += 22.0;
    write_text(output, left + 28.0, top,
               "密度 density: the darker a cell, the more drops in it (its title counts them)", "");
  }
  output << "</g>\n";
}

// A mark of the figure: the drops drawn at one position, as its
// coordinates are written.
struct mark {
  std::string position;  // "cx='...' cy='...'"
  std::size_t drops = 0;
  std::array<std::size_t, lines_named> lines{};  // the first drops' lines
};

// One mark for each distinct position of the counted rows, in the order of
// their first drops; none where there are more than most_marks positions.
std::optional<std::vector<mark>> marks_of(const std::vector<row>& rows, const axes& frame) {
  std::vector<mark> marks;
  std::unordered_map<std::string, std::size_t> index;  // a position's mark
  std::string position;
  std::size_t last = 0;  // the mark of the counted row before
  const row* before = nullptr;
  for (const row& each : rows) {
    if (each.result.number < 1) {
      continue;
    }
    // Rows repeated one after another, a common sight, are placed once.
    if (before == nullptr || each.result.number != before->result.number ||
        !(each.result.electric_charge == before->result.electric_charge)) {
      position = "cx='";
      append_fixed(position, frame.x(static_cast<double>(each.result.number)), 2);
      position += "' cy='";
      append_fixed(position, frame.y(each.result.electric_charge / charge_unit), 2);
      position += '\'';
      const auto found = index.try_emplace(position, marks.size());
      if (found.second) {
        if (marks.size() == most_marks) {
          return std::nullopt;
        }
        marks.push_back({position, 0, {}});
      }
      last = found.first->second;
    }
    before = &each;
    mark& at = marks[last];
    if (at.drops < lines_named) {
      at.lines.at(at.drops) = each.drop.line;
    }
    ++at.drops;
  }
  return marks;
}

// A circle for each mark, titled with the line of its drop, or with how
// many drops it stands for and the first of their lines.
void write_marks(std::string& out, const std::vector<mark>& marks) {
  out += "<g class='measurements' fill='#1f5fa8' fill-opacity='0.8'>\n";
  for (const mark& each : marks) {
    out += "<circle ";
    out += each.position;
    out += " r='4'><title>";
    if (each.drops == 1) {
      out += "line ";
      append_integer(out, each.lines[0]);
    } else {
      append_integer(out, each.drops);
      out += " drops: lines ";
      const std::size_t named = std::min(each.drops, lines_named);
      for (std::size_t i = 0; i < named; ++i) {
        if (i > 0) {
          out += ", ";
        }
        append_integer(out, each.lines.at(i));
      }
      if (each.drops > named) {
        out += " and ";
        append_integer(out, each.drops - named);
        out += " more";
      }
    }
    out += "</title></circle>\n";
  }
  out += "</g>\n";
}

// The cell of `offset` from the plot's edge on an axis of `cells` cells of
// `size`: the nearest one where it lies outside (or is not a number).
std::size_t cell_of(double offset, double size, std::size_t cells) {
  const double at = std::floor(offset / size);
  if (!(at >= 0.0)) {
    return 0;
  }
  return at >= static_cast<double>(cells) ? cells - 1 : static_cast<std::size_t>(at);
}

// The counted rows as the density of their positions: the plot cut into
// cells, each cell that holds a drop a square whose opacity rises with the
// logarithm of how many, titled with that number.
void write_density(std::string& out, const std::vector<row>& rows, const axes& frame) {
  const auto columns = static_cast<std::size_t>((plot_right - plot_left) / cell_width);
  const auto lines = static_cast<std::size_t>((plot_bottom - plot_top) / cell_height);
  std::vector<std::size_t> drops(columns * lines);
  for (const row& each : rows) {
    if (each.result.number >= 1) {
      const std::size_t column = cell_of(
          frame.x(static_cast<double>(each.result.number)) - plot_left, cell_width, columns);
      const std::size_t line = cell_of(
          frame.y(each.result.electric_charge / charge_unit) - plot_top, cell_height, lines);
      ++drops[line * columns + column];
    }
  }
  const double most =
      std::log1p(static_cast<double>(*std::max_element(drops.begin(), drops.end())));
  out += "<g class='density' fill='#1f5fa8'>\n";
  for (std::size_t cell = 0; cell < drops.size(); ++cell) {
    if (drops[cell] == 0) {
      continue;
    }
    const std::size_t column = cell % columns;
    const std::size_t line = cell / columns;
    out += "<rect x='";
    append_fixed(out, plot_left + static_cast<double>(column) * cell_width, 0);
    out += "' y='";
    append_fixed(out, plot_top + static_cast<double>(line) * cell_height, 0);
    out += "' width='";
    append_fixed(out, cell_width, 0);
    out += "' height='";
    append_fixed(out, cell_height, 0);
    out += "' fill-opacity='";
    append_fixed(out, 0.15 + 0.85 * std::log1p(static_cast<double>(drops[cell])) / most, 2);
    out += "'><title>";
    append_integer(out, drops[cell]);
    out += drops[cell] == 1 ? " drop" : " drops";
    out += "</title></rect>\n";
  }
  out += "</g>\n";
}

}  // namespace

void write_svg(std::ostream& output, const std::vector<row>& rows, const analysis& session) {
  const summary& statistics = session.statistics;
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
  const std::optional<std::vector<mark>> marks = marks_of(rows, frame);
  std::string drawn;
  if (marks) {
    write_marks(drawn, *marks);
  } else {
    write_density(drawn, rows, frame);
  }
  output.write(drawn.data(), static_cast<std::streamsize>(drawn.size()));
  if (statistics.fitted_charge) {
    write_legend(output, statistics.counted, *statistics.fitted_charge, !marks);
  } else {
    write_text(output, (plot_left + plot_right) / 2.0, (plot_top + plot_bottom) / 2.0,
               "没有计入的测量 no measurement is counted", "text-anchor='middle'");
  }
  output << "</g>\n</svg>\n";
}

}  // namespace oildrop::report
