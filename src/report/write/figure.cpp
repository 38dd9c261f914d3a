// SPDX-License-Identifier: MIT
#include "figure.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "number_format.hpp"
#include "text.hpp"

namespace oildrop::report {

using text::append_fixed;
using text::append_general;
using text::append_general6;
using text::append_integer;

namespace {

// The unit of every charge axis, in coulombs, and its power of ten.
constexpr double charge_unit = 1e-19;
constexpr int charge_unit_exponent = -19;

// The page, and the plots' left and right edges, in SVG user units; the
// plots are stacked, each below the one before.
constexpr double page_width = 760.0;
constexpr double plot_left = 80.0;
constexpr double plot_right = 730.0;
// The charges against their counts: the first plot, at a place of its own.
constexpr double plot_top = 70.0;
constexpr double plot_bottom = 430.0;
// The score of each trial quantum, and the charges alone.
constexpr double score_height = 240.0;
constexpr double strip_height = 120.0;
// From one line of a caption or a note to the next.
constexpr double line_step = 20.0;

// A figure draws a mark for each distinct position of its drops up to this
// many, each a hundred bytes or two, and while they take at most
// most_mark_bytes; past either, a density of cells of cell_width by
// cell_height, at most 65 by 72 of them in each of two grids. Either way
// the figure stays under 1 MB (its other parts take about 100 kB at most)
// and far below the elements a renderer takes (rsvg-convert refuses more
// than a million), however many drops.
constexpr std::size_t most_marks = 5000;
constexpr std::size_t most_mark_bytes = 800'000;
constexpr double cell_width = 10.0;
constexpr double cell_height = 5.0;
// How many of a mark's drops its title names by their lines, and of the
// drops with no place in the figure the note names.
constexpr std::size_t lines_named = 3;
// A mark's radius, and the least distance between the centres of two marks
// of one count that do not hide each other.
constexpr double mark_radius = 4.0;
constexpr double mark_gap = 2.0 * mark_radius + 1.0;
// Marks of one count that would hide each other are spread sideways over
// at most this part of a count on either side of it.
constexpr double most_spread = 0.3;
// The width of a bin of the charges alone: 325 bins, finer than the spread
// of 1 % on a charge of 8 elementary charges on its axis.
constexpr double bin_width = 2.0;
// The multiples of e-hat drawn over the charges, at most, and the least
// room between two labelled ones.
constexpr double most_multiples = 400.0;
constexpr double multiple_label_room = 24.0;

// Multi-word names need no quotes in a font list.
constexpr const char* font_families =
    "Microsoft YaHei, SimHei, Noto Sans CJK SC, Source Han Sans SC, WenQuanYi Micro Hei, "
    "sans-serif";

// What marks a drop besides its place, as bits: the warnings about it, and
// whether the user left it out.
constexpr unsigned outlier_flag = 1U;
constexpr unsigned undecidable_flag = 2U;
constexpr unsigned excluded_flag = 4U;

// The words for each reason, in the order of its enum: a table rather than
// a switch, as a figure's caption needs no reason that cannot arise.
constexpr std::array<const char*, 5> left_out_words = {"not finite", "negative", "count of 0",
                                                       "count too large", "excluded"};
constexpr std::array<const char*, 9> quantum_reason_words = {
    "油滴太少 too few drops: measure more (fewer than 7 never decide)",
    "电荷不为正 a charge is not positive",
    "电荷相差太大 the largest charge is over 230 times the smallest",
    "没有峰 no trial quantum stands out",
    "峰太宽 the peak is too wide: time each fall several times",
    "证据不足 too little sign of one quantum: measure more drops",
    "电子数太大 counts too large: choose smaller drops (200 V or higher)",
    "噪声太大 noise too large: time each fall several times",
    "另有竞争值 other quanta (dotted) share the evidence"};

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

// A share, such as P, with four significant digits, as the report has it.
std::string share_text(double share) {
  std::string text;
  append_general(text, share, 4);
  return text;
}

// The tick step for an axis from 0 to `top`: 1, 2 or 5 times a power of
// ten, giving at most about `ticks` ticks.
double tick_step(double top, double ticks = 8.0) {
  const double rough = top / ticks;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  constexpr std::array<double, 4> factors = {1.0, 2.0, 5.0, 10.0};
  const auto* const factor = std::find_if(factors.begin(), factors.end() - 1,
                                          [&](double each) { return each * power >= rough; });
  return *factor * power;
}

// An axis: values from `low` to `high`, both multiples of `step`, drawn
// from page coordinate `from` to `to`.
struct scale {
  double low;
  double high;
  double step;
  double from;
  double to;

  [[nodiscard]] double at(double value) const {
    return from + (value - low) / (high - low) * (to - from);
  }
};

// An axis from 0 to the first multiple of its tick step (for about
// `ticks` ticks) at or above `highest`, from page coordinate `from` to `to`;
// with whole steps where `whole`, for counts.
scale scale_from_zero(double highest, bool whole, double from, double to, double ticks = 8.0) {
  double step = tick_step(highest, ticks);
  if (whole) {
    step = std::max(1.0, std::ceil(step));
  }
  return {0.0, std::ceil(highest / step) * step, step, from, to};
}

// The places of the page's parts, which follow from how many lines the
// notes and captions take.
struct layout {
  bool note = false;         // whether a line names the drops with no place
  std::size_t reasons = 0;   // the lines of the score's reasons
  double score_caption = 0;  // the baseline of the score's heading
  double score_top = 0;      // its plot
  double strip_caption = 0;  // the charges alone
  double strip_top = 0;
  double page_height = 0;
};

layout layout_for(const analysis& session) {
  layout page;
  page.note = std::any_of(
      session.statistics.left_out.begin(), session.statistics.left_out.end(),
      [](const left_out_row& each) { return each.reason != left_out_reason::excluded; });
  page.reasons = session.quantum.reasons.size();
  page.score_caption = plot_bottom + 84.0 + (page.note ? line_step : 0.0);
  page.score_top = page.score_caption + line_step * static_cast<double>(page.reasons + 2) + 24.0;
  page.strip_caption = page.score_top + score_height + 90.0;
  page.strip_top = page.strip_caption + 30.0;
  page.page_height = page.strip_top + strip_height + 70.0;
  return page;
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

// The ticks of `values` along the edge of a plot at `edge` (the bottom of
// an x axis, the left of a `vertical` one), labelled with class NAME-tick;
// for a vertical axis, grid lines across the plot where `grid` names its x
// axis.
void write_ticks(std::ostream& output, const scale& values, bool vertical, double edge,
                 const scale* grid, const std::string& name) {
  output << "<g class='" << name << "-axis' stroke='black'>\n";
  const std::string label = "class='" + name + "-tick' stroke='none' text-anchor=";
  if (vertical) {
    write_line(output, edge, values.from, edge, values.to, "stroke-width='1'");
  } else {
    write_line(output, values.from, edge, values.to, edge, "stroke-width='1'");
  }
  const auto ticks = static_cast<int>(std::lround((values.high - values.low) / values.step));
  for (int tick = 0; tick <= ticks; ++tick) {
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

// The captions of a plot's axes: `across` centred below it, `up` turned
// along its left edge.
void write_axis_names(std::ostream& output, double top, double bottom, const char* across,
                      const char* up) {
  write_text(output, (plot_left + plot_right) / 2.0, bottom + 50.0, across, "text-anchor='middle'");
  output << "<text transform='translate(24 " << fixed((top + bottom) / 2.0, 2)
         << ") rotate(-90)' text-anchor='middle'>" << up << "</text>\n";
}

// --- The charges against their counts --------------------------------------

struct axes {
  scale number;  // x, from 0
  scale charge;  // y, in charge_unit, from 0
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
  frame.number = scale_from_zero(largest_number + 1.0, true, plot_left, plot_right);
  // Room for the points and for both lines at the axis' end.
  const double slope = std::max(statistics.fitted_charge.value_or(0.0), elementary_charge);
  const double highest = std::max(largest_charge, slope * frame.number.high) / charge_unit;
  frame.charge = scale_from_zero(highest * 1.05, false, plot_bottom, plot_top);
  return frame;
}

// What a drop is marked with besides its place, row by row in input order:
// the warnings, in the same order, are found in one pass.
class row_flags {
 public:
  explicit row_flags(const analysis& session) : session_(session) {}

  unsigned operator()(const row& each) {
    unsigned flags = contains(session_.excluded, each.drop.line) ? excluded_flag : 0U;
    const std::vector<doubtful_row>& doubtful = session_.doubtful;
    while (next_ < doubtful.size() && doubtful[next_].line == each.drop.line) {
      flags |= doubtful[next_].why == doubtful_row::kind::outlier ? outlier_flag : undecidable_flag;
      ++next_;
    }
    return flags;
  }

 private:
  const analysis& session_;
  std::size_t next_ = 0;
};

// A mark of the figure: the drops of one count and flags drawn at one
// height, as its coordinate is written.
struct mark {
  std::int32_t number = 0;
  unsigned flags = 0;
  double charge = 0.0;  // its height, in charge_unit
  double y = 0.0;
  double x = 0.0;  // the count's place, or beside it where marks would hide each other
  std::size_t drops = 0;
  std::array<std::size_t, lines_named> lines{};  // the first drops' lines
  double error = -1.0;  // the largest uncertainty of its drops, in charge_unit; negative for none
};

// The uncertainty of `each`'s charge from its timings, in charge_unit, or
// -1 where they give none.
double charge_error(const row& each, const analysis& session) {
  const std::optional<double> relative =
      relative_charge_error(each.drop, session.constants.correction_coefficient);
  return relative ? *relative * std::fabs(each.result.electric_charge) / charge_unit : -1.0;
}

// One mark for each distinct count, flags and height of the rows whose
// count is at least 1, in the order of their first drops; none where there
// are more than most_marks of them.
std::optional<std::vector<mark>> marks_of(const std::vector<row>& rows, const analysis& session,
                                          const axes& frame) {
  std::vector<mark> marks;
  std::unordered_map<std::string, std::size_t> index;  // a place's mark
  row_flags flags_of(session);
  std::string place;
  std::size_t last = 0;  // the mark of the row before, when it had a place
  const row* before = nullptr;
  unsigned flags_before = 0;
  for (const row& each : rows) {
    const unsigned flags = flags_of(each);
    if (each.result.number < 1) {
      continue;
    }
    // Rows repeated one after another, a common sight, are placed once.
    if (before == nullptr || each.result.number != before->result.number ||
        !(each.result.electric_charge == before->result.electric_charge) || flags != flags_before) {
      const double charge = each.result.electric_charge / charge_unit;
      const double y = frame.charge.at(charge);
      place = fixed(y, 2);
      place += ' ';
      append_integer(place, each.result.number);
      place += ' ';
      append_integer(place, flags);
      const auto found = index.try_emplace(place, marks.size());
      if (found.second) {
        if (marks.size() == most_marks) {
          return std::nullopt;
        }
        marks.push_back({each.result.number, flags, charge, y, 0.0, 0, {}, -1.0});
      }
      last = found.first->second;
    }
    before = &each;
    flags_before = flags;
    mark& at = marks[last];
    if (at.drops < lines_named) {
      at.lines.at(at.drops) = each.drop.line;
    }
    ++at.drops;
    at.error = std::max(at.error, charge_error(each, session));
  }
  return marks;
}

// Gives each mark its x: its count's, except for marks of one count less
// than mark_gap apart in height (one after another from the top), which
// are spread sideways, mark_gap apart where there is room within
// most_spread of a count on either side.
void spread_marks(std::vector<mark>& marks, const scale& number) {
  std::vector<std::size_t> order(marks.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const mark& first = marks[a];
    const mark& second = marks[b];
    return first.number != second.number ? first.number < second.number : first.y < second.y;
  });
  const double room = 2.0 * most_spread * (number.at(1.0) - number.at(0.0));
  std::size_t first = 0;
  while (first < order.size()) {
    std::size_t end = first + 1;
    while (end < order.size() && marks[order[end]].number == marks[order[first]].number &&
           marks[order[end]].y - marks[order[end - 1]].y < mark_gap) {
      ++end;
    }
    const auto crowded = static_cast<double>(end - first - 1);
    const double step = crowded > 0.0 ? std::min(mark_gap, room / crowded) : 0.0;
    for (std::size_t i = first; i < end; ++i) {
      mark& each = marks[order[i]];
      each.x = number.at(static_cast<double>(each.number)) +
               (static_cast<double>(i - first) - crowded / 2.0) * step;
    }
    first = end;
  }
}

// A mark's title: the line of its drop, or how many drops it stands for and
// the first of their lines; then what marks them.
void append_title(std::string& out, const mark& each) {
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
  if ((each.flags & excluded_flag) != 0) {
    out += ": 已排除 left out (--exclude)";
  }
  if ((each.flags & outlier_flag) != 0) {
    out += ": 离群 outlier";
  }
  if ((each.flags & undecidable_flag) != 0) {
    out += ": 电子数无法确定 count cannot be decided";
  }
}

// The kinds of marks, each a group of its own, drawn in this order so that
// the marked ones are on top.
enum class mark_kind { counted, excluded, doubtful };

mark_kind kind_of(const mark& each) {
  if ((each.flags & excluded_flag) != 0) {
    return mark_kind::excluded;
  }
  return each.flags != 0 ? mark_kind::doubtful : mark_kind::counted;
}

constexpr std::array<const char*, 3> mark_groups = {
    "<g class='measurements' fill='#1f5fa8' fill-opacity='0.8'>\n",
    "<g class='left-out' fill='none' stroke='#777777' stroke-width='1.5' "
    "stroke-dasharray='2 1.5'>\n",
    "<g class='doubtful' fill='none' stroke='#c0392b' stroke-width='2'>\n"};

// The error bars of the marks that have one, then a circle for each mark,
// in a group for each kind. Returns whether any error bar was drawn.
bool write_marks(std::string& out, const std::vector<mark>& marks, const axes& frame) {
  bool bars = false;
  out += "<g class='error-bars' stroke='#333333' stroke-width='1'>\n";
  for (const mark& each : marks) {
    if (each.error >= 0.0) {
      out += "<line x1='";
      append_fixed(out, each.x, 2);
      out += "' y1='";
      append_fixed(out, frame.charge.at(each.charge + each.error), 2);
      out += "' x2='";
      append_fixed(out, each.x, 2);
      out += "' y2='";
      append_fixed(out, frame.charge.at(each.charge - each.error), 2);
      out += "'/>\n";
      bars = true;
    }
  }
  out += "</g>\n";
  for (const mark_kind kind : {mark_kind::counted, mark_kind::excluded, mark_kind::doubtful}) {
    out += mark_groups.at(static_cast<std::size_t>(kind));
    for (const mark& each : marks) {
      if (kind_of(each) == kind) {
        out += "<circle cx='";
        append_fixed(out, each.x, 2);
        out += "' cy='";
        append_fixed(out, each.y, 2);
        out += "' r='4'><title>";
        append_title(out, each);
        out += "</title></circle>\n";
      }
    }
    out += "</g>\n";
  }
  return bars;
}

// The cell of `offset` from the plot's edge on an axis of `cells` cells of
// `size`: the nearest one where it lies outside, the first where it is not
// a number.
std::size_t cell_of(double offset, double size, std::size_t cells) {
  const double at = std::fmax(std::floor(offset / size), 0.0);
  return static_cast<std::size_t>(std::fmin(at, static_cast<double>(cells - 1)));
}

// The cells of a density, `columns` to a line, in a group that `group`
// opens: each that holds a drop a square, its `opacity` rising with the
// logarithm of how many, titled with that number and `named`.
void write_cells(std::string& out, const std::vector<std::size_t>& cells, std::size_t columns,
                 const char* group, const char* opacity, const char* named) {
  const double most =
      std::log1p(static_cast<double>(*std::max_element(cells.begin(), cells.end())));
  out += group;
  for (std::size_t cell = 0; cell < cells.size(); ++cell) {
    if (cells[cell] == 0) {
      continue;
    }
    const std::size_t column = cell % columns;
    const std::size_t line = cell / columns;
    out += "<rect x='";
    append_fixed(out, plot_left + static_cast<double>(column) * cell_width, 0);
    out += "' y='";
    append_fixed(out, plot_top + static_cast<double>(line) * cell_height, 0);
    out += "' width='10' height='5' ";
    out += opacity;
    append_fixed(out, 0.15 + 0.85 * std::log1p(static_cast<double>(cells[cell])) / most, 2);
    out += "'><title>";
    append_integer(out, cells[cell]);
    out += named;
    out += "</title></rect>\n";
  }
  out += "</g>\n";
}

// The rows whose count is at least 1 as the densities of their places: the
// plot cut into cells, each cell that holds a drop a square whose opacity
// rises with the logarithm of how many, titled with that number; filled
// for the counted drops without a warning, and outlined in red for the
// others.
void write_density(std::string& out, const std::vector<row>& rows, const analysis& session,
                   const axes& frame) {
  const auto columns = static_cast<std::size_t>((plot_right - plot_left) / cell_width);
  const auto lines = static_cast<std::size_t>((plot_bottom - plot_top) / cell_height);
  std::vector<std::size_t> counted(columns * lines);
  std::vector<std::size_t> marked(columns * lines);
  row_flags flags_of(session);
  for (const row& each : rows) {
    const unsigned flags = flags_of(each);
    if (each.result.number >= 1) {
      const std::size_t column =
          cell_of(frame.number.at(static_cast<double>(each.result.number)) - plot_left, cell_width,
                  columns);
      const std::size_t line =
          cell_of(frame.charge.at(each.result.electric_charge / charge_unit) - plot_top,
                  cell_height, lines);
      std::vector<std::size_t>& cells = flags != 0 ? marked : counted;
      ++cells[line * columns + column];
    }
  }
  write_cells(out, counted, columns, "<g class='density' fill='#1f5fa8'>\n", "fill-opacity='",
              " drops");
  write_cells(out, marked, columns,
              "<g class='density-marked' fill='none' stroke='#c0392b' stroke-width='1'>\n",
              "stroke-opacity='", " drops flagged or left out");
}

// What the legend shows beyond the lines.
struct legend_entries {
  bool doubtful = false;  // hollow red marks
  bool excluded = false;  // hollow dashed grey marks
  bool bars = false;      // error bars
  bool density = false;
};

void write_legend_row(std::ostream& output, double& top, const std::string& text) {
  write_text(output, plot_left + 44.0, top, text, "");
  top += 22.0;
}

// The legend of a figure with `counted` counted drops and the fitted charge
// `fitted`, with `entries`.
void write_legend(std::ostream& output, std::size_t counted, double fitted,
                  const legend_entries& entries) {
  const double left = plot_left + 16.0;
  double top = plot_top + 18.0;
  output << "<g class='legend'>\n";
  output << "<circle cx='" << fixed(left + 10.0, 2) << "' cy='" << fixed(top - 4.0, 2)
         << "' r='4' fill='#1f5fa8'/>\n";
  write_legend_row(output, top, "测量 measurements (N = " + std::to_string(counted) + ")");
  if (entries.doubtful) {
    output << "<circle cx='" << fixed(left + 10.0, 2) << "' cy='" << fixed(top - 4.0, 2)
           << "' r='4' fill='none' stroke='#c0392b' stroke-width='2'/>\n";
    write_legend_row(output, top, "存疑 flagged by a warning (its title says why)");
  }
  if (entries.excluded) {
    output << "<circle cx='" << fixed(left + 10.0, 2) << "' cy='" << fixed(top - 4.0, 2)
           << "' r='4' fill='none' stroke='#777777' stroke-width='1.5' "
              "stroke-dasharray='2 1.5'/>\n";
    write_legend_row(output, top, "已排除 left out with --exclude");
  }
  if (entries.bars) {
    write_line(output, left + 10.0, top - 12.0, left + 10.0, top + 4.0,
               "stroke='#333333' stroke-width='1'");
    write_legend_row(output, top, "误差 ± uncertainty from repeated timings");
  }
  write_line(output, left, top - 4.0, left + 20.0, top - 4.0, "stroke='#c0392b' stroke-width='2'");
  write_legend_row(output, top, "拟合 least-squares fit, e = " + six_digits(fitted) + " C");
  write_line(output, left, top - 4.0, left + 20.0, top - 4.0,
             "stroke='#555555' stroke-width='1.5' stroke-dasharray='6 4'");
  write_legend_row(output, top,
                   "number \u00d7 elementary_charge (" + six_digits(elementary_charge) + " C)");
  if (entries.density) {
    write_legend_row(output, top,
                     "密度 density: the darker a cell, the more drops (its title counts them)");
    write_legend_row(output, top, "红框 red outline: drops flagged by a warning or left out");
  }
  output << "</g>\n";
}

// The drops whose count is below 1, which have no place on the plot, named
// by their lines with why, the first lines_named of them.
void write_left_out_note(std::ostream& output, const summary& statistics) {
  std::string note = "未画出 not drawn (count below 1):";
  std::size_t named = 0;
  for (const left_out_row& each : statistics.left_out) {
    if (each.reason == left_out_reason::excluded) {
      continue;
    }
    if (named < lines_named) {
      note += named == 0 ? " line " : ", line ";
      append_integer(note, each.line);
      note += " (";
      note += left_out_words.at(static_cast<std::size_t>(each.reason));
      note += ')';
    }
    ++named;
  }
  if (named > lines_named) {
    note += " and ";
    append_integer(note, named - lines_named);
    note += " more";
  }
  write_text(output, plot_left, plot_bottom + 72.0, note, "class='left-out-note'");
}

void write_counts_plot(std::ostream& output, const std::vector<row>& rows, const analysis& session,
                       const axes& frame) {
  const summary& statistics = session.statistics;
  write_ticks(output, frame.number, false, plot_bottom, nullptr, "x");
  write_ticks(output, frame.charge, true, plot_left, &frame.number, "y");
  write_axis_names(output, plot_top, plot_bottom, "电子数 number (count of elementary charges)",
                   "电荷 electric_charge / 10\u207b\u00b9\u2079 C");
  const double end = frame.number.high;
  if (statistics.fitted_charge) {
    write_line(output, frame.number.at(0.0), frame.charge.at(0.0), frame.number.at(end),
               frame.charge.at(end * *statistics.fitted_charge / charge_unit),
               "class='fit' stroke='#c0392b' stroke-width='2'");
  }
  // Dashed over the fit, which it may lie on.
  write_line(output, frame.number.at(0.0), frame.charge.at(0.0), frame.number.at(end),
             frame.charge.at(end * elementary_charge / charge_unit),
             "class='reference' stroke='#555555' stroke-width='1.5' "
             "stroke-dasharray='6 4'");
  std::optional<std::vector<mark>> marks = marks_of(rows, session, frame);
  legend_entries entries;
  entries.doubtful = !session.doubtful.empty();
  entries.excluded = std::any_of(
      statistics.left_out.begin(), statistics.left_out.end(),
      [](const left_out_row& each) { return each.reason == left_out_reason::excluded; });
  std::string drawn;
  if (marks) {
    spread_marks(*marks, frame.number);
    entries.bars = write_marks(drawn, *marks, frame);
  }
  if (drawn.size() > most_mark_bytes || !marks) {
    drawn.clear();
    write_density(drawn, rows, session, frame);
    // The density's own row of the legend says how the marked drops are drawn.
    entries = {};
    entries.density = true;
  }
  output.write(drawn.data(), static_cast<std::streamsize>(drawn.size()));
  if (statistics.fitted_charge) {
    write_legend(output, statistics.counted, *statistics.fitted_charge, entries);
  } else {
    write_text(output, (plot_left + plot_right) / 2.0, (plot_top + plot_bottom) / 2.0,
               "没有计入的测量 no measurement is counted", "text-anchor='middle'");
  }
}

// --- The score of each trial quantum -----------------------------------------

const char* status_words(quantum_status status) {
  constexpr std::array<const char*, 3> words = {"确定 determined", "暂定 tentative",
                                                "无法判定 cannot decide"};
  return words.at(static_cast<std::size_t>(status));
}

// The axes of the score: e in charge_unit from 0 to past both the searched
// range and elementary_charge; L from the greatest score (at least 1) down
// to the least, but no further below 0 than the greatest score, or 5, is
// above it.
struct score_axes {
  scale electron;  // x
  scale score;     // y
};

score_axes score_axes_for(const quantum_estimate& estimate, const layout& page) {
  double highest = 1.0;
  double lowest = 0.0;
  for (const quantum_score_point& point : estimate.score) {
    highest = std::max(highest, point.score);
    lowest = std::min(lowest, point.score);
  }
  lowest = std::max(lowest, -std::max(highest, 5.0));
  const double searched = estimate.score.empty() ? 0.0 : estimate.score.back().trial_quantum;
  const scale electron = scale_from_zero(std::max(searched, elementary_charge) / charge_unit * 1.05,
                                         false, plot_left, plot_right);
  const double step = tick_step(highest - lowest);
  const scale score{std::floor(lowest / step) * step, std::ceil(highest / step) * step, step,
                    page.score_top + score_height, page.score_top};
  return {electron, score};
}

// A vertical line across the score's plot at `electron` (in coulombs),
// with its value in data-electron to nine significant digits: enough to
// check it by, and the same where another C library (the web page's) gives
// the estimate a different last bit.
void write_marker(std::ostream& output, const score_axes& frame, double electron,
                  const char* attributes) {
  const double at = frame.electron.at(electron / charge_unit);
  std::string value;
  append_general(value, electron, 9);
  output << "<line x1='" << fixed(at, 2) << "' y1='" << fixed(frame.score.to, 2) << "' x2='"
         << fixed(at, 2) << "' y2='" << fixed(frame.score.from, 2) << "' data-electron='" << value
         << "' " << attributes << "/>\n";
}

void write_score_caption(std::ostream& output, const quantum_estimate& estimate,
                         const layout& page) {
  write_text(output, plot_left, page.score_caption,
             "由电荷本身求元电荷 e from the charges alone: the score of each trial quantum e",
             "font-size='16'");
  std::string status = "判定 status: ";
  status += status_words(estimate.status);
  if (estimate.peak) {
    status += ", P = " + share_text(estimate.peak->probability);
  }
  double y = page.score_caption + line_step;
  write_text(output, plot_left, y, status, "class='status'");
  for (const quantum_reason reason : estimate.reasons) {
    y += line_step;
    write_text(
        output, plot_left + 16.0, y,
        std::string("原因 why: ") + quantum_reason_words.at(static_cast<std::size_t>(reason)),
        "class='reason'");
  }
  write_text(output, plot_left, y + line_step,
             "红线 red: ê, the best quantum; 点线 dotted: its rivals; 虚线 dashed: 1.602e-19 C",
             "font-size='12'");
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
    append_fixed(points, frame.electron.at(point.trial_quantum / charge_unit), 2);
    points += ',';
    append_fixed(points, frame.score.at(std::max(point.score, frame.score.low)), 2);
    points += ' ';
  }
  points.pop_back();
  output << "<polyline class='score' fill='none' stroke='#1f5fa8' stroke-width='1.2' points='"
         << points << "'/>\n";
}

// e-hat +- sigma_e as the text report rounds them, in charge_unit; e-hat
// alone where they cannot be rounded.
std::string estimate_text(const quantum_peak& peak) {
  rounded_result alone;
  alone.value = six_digits(peak.estimate / charge_unit);
  alone.uncertainty = "?";
  const std::optional<rounded_result> rounded =
      round_to_uncertainty(peak.estimate, peak.estimate_error, charge_unit_exponent);
  const rounded_result shown = rounded.value_or(alone);
  return "ê = (" + shown.value + " ± " + shown.uncertainty + ") × 10\u207b\u00b9\u2079 C";
}

// The rivals of the best peak, each with its mass, and e-hat, labelled.
void write_estimate(std::ostream& output, const quantum_peak& peak, const score_axes& frame) {
  double label = frame.score.to + 14.0;
  for (const quantum_segment& rival : peak.rivals) {
    write_marker(output, frame, rival.estimate,
                 "class='rival' stroke='#8e44ad' stroke-width='1.2' stroke-dasharray='2 3'");
    write_text(output,
               std::min(frame.electron.at(rival.estimate / charge_unit) + 4.0, plot_right - 70.0),
               label, "P = " + share_text(rival.mass), "class='rival-label' font-size='12'");
    label += 14.0;
  }
  write_marker(output, frame, peak.estimate, "class='estimate' stroke='#c0392b' stroke-width='2'");
  // Its label kept within the page, wherever e-hat lies.
  const double middle = std::clamp(frame.electron.at(peak.estimate / charge_unit),
                                   plot_left + 110.0, plot_right - 110.0);
  write_text(output, middle, frame.score.to - 6.0, estimate_text(peak),
             "class='estimate-label' text-anchor='middle' fill='#c0392b'");
}

void write_score_plot(std::ostream& output, const quantum_estimate& estimate, const layout& page) {
  const score_axes frame = score_axes_for(estimate, page);
  write_score_caption(output, estimate, page);
  write_ticks(output, frame.electron, false, frame.score.from, nullptr, "score-x");
  write_ticks(output, frame.score, true, plot_left, &frame.electron, "score-y");
  write_axis_names(output, frame.score.to, frame.score.from,
                   "试探量子 trial quantum e / 10\u207b\u00b9\u2079 C", "得分 score L(e)");
  write_marker(output, frame, elementary_charge,
               "class='score-reference' stroke='#555555' stroke-width='1.5' "
               "stroke-dasharray='6 4'");
  write_score_line(output, estimate, frame);
  if (estimate.peak) {
    write_estimate(output, *estimate.peak, frame);
  }
}

// --- The charges alone ---------------------------------------------------------

void write_strip(std::ostream& output, const std::vector<row>& rows, const analysis& session,
                 const layout& page) {
  double largest = elementary_charge;
  for (const row& each : rows) {
    if (is_counted(each, session.excluded)) {
      largest = std::max(largest, each.result.electric_charge);
    }
  }
  const scale charge = scale_from_zero(largest / charge_unit * 1.05, false, plot_left, plot_right);
  const auto bins = static_cast<std::size_t>((plot_right - plot_left) / bin_width);
  std::vector<std::size_t> drops(bins);
  for (const row& each : rows) {
    if (is_counted(each, session.excluded)) {
      ++drops[cell_of(charge.at(each.result.electric_charge / charge_unit) - plot_left, bin_width,
                      bins)];
    }
  }
  const auto most =
      static_cast<double>(std::max<std::size_t>(1, *std::max_element(drops.begin(), drops.end())));
  const double bottom = page.strip_top + strip_height;
  const scale count = scale_from_zero(most, true, bottom, page.strip_top, 4.0);
  write_text(output, plot_left, page.strip_caption,
             "电荷本身 the charges alone, no count needed: the drops in each bin, and the "
             "multiples of ê",
             "font-size='16'");
  write_ticks(output, charge, false, bottom, nullptr, "strip-x");
  write_ticks(output, count, true, plot_left, nullptr, "strip-y");
  write_axis_names(output, page.strip_top, bottom, "电荷 electric_charge / 10\u207b\u00b9\u2079 C",
                   "油滴数 drops");
  if (session.quantum.peak) {
    const double electron = session.quantum.peak->estimate / charge_unit;
    const double multiples = std::min(std::floor(charge.high / electron), most_multiples);
    const auto last = static_cast<int>(multiples);
    const double room = charge.at(electron) - charge.at(0.0);
    const int labelled = static_cast<int>(std::ceil(multiple_label_room / std::max(room, 0.1)));
    output << "<g class='multiples' stroke='#c0392b' stroke-width='1' stroke-opacity='0.6'>\n";
    for (int k = 1; k <= last; ++k) {
      const double at = charge.at(k * electron);
      output << "<line x1='" << fixed(at, 2) << "' y1='" << fixed(page.strip_top, 2) << "' x2='"
             << fixed(at, 2) << "' y2='" << fixed(bottom, 2) << "' data-multiple='" << k << "'/>\n";
    }
    output << "</g>\n";
    for (int k = labelled; k <= last; k += labelled) {
      write_text(output, charge.at(k * electron), page.strip_top - 4.0, std::to_string(k) + "ê",
                 "class='multiple-label' text-anchor='middle' font-size='11' fill='#c0392b'");
    }
  }
  std::string out = "<g class='charges' fill='#1f5fa8'>\n";
  for (std::size_t bin = 0; bin < bins; ++bin) {
    if (drops[bin] == 0) {
      continue;
    }
    const double top = count.at(static_cast<double>(drops[bin]));
    out += "<rect x='";
    append_fixed(out, plot_left + static_cast<double>(bin) * bin_width, 0);
    out += "' y='";
    append_fixed(out, top, 2);
    out += "' width='2' height='";
    append_fixed(out, bottom - top, 2);
    out += "'><title>";
    append_integer(out, drops[bin]);
    out += drops[bin] == 1 ? " drop" : " drops";
    out += "</title></rect>\n";
  }
  out += "</g>\n";
  output.write(out.data(), static_cast<std::streamsize>(out.size()));
}

}  // namespace

void write_svg(std::ostream& output, const std::vector<row>& rows, const analysis& session) {
  const axes frame = axes_for(rows, session.statistics);
  const layout page = layout_for(session);
  const std::string width = fixed(page_width, 0);
  const std::string height = fixed(page.page_height, 0);
  output << "<?xml version='1.0' encoding='UTF-8' standalone='no'?>\n";
  output << "<svg xmlns='http://www.w3.org/2000/svg' version='1.1' width='" << width << "' height='"
         << height << "' viewBox='0 0 " << width << ' ' << height << "'>\n";
  output << "<title>油滴的电荷 Charges of the oil drops</title>\n";
  output << "<rect x='0' y='0' width='" << width << "' height='" << height << "' fill='white'/>\n";
  output << "<g font-family='" << font_families << "' font-size='14' fill='black'>\n";
  write_text(output, page_width / 2.0, 36.0, "油滴的电荷 Charges of the oil drops",
             "text-anchor='middle' font-size='20'");
  write_counts_plot(output, rows, session, frame);
  if (page.note) {
    write_left_out_note(output, session.statistics);
  }
  write_score_plot(output, session.quantum, page);
  write_strip(output, rows, session, page);
  output << "</g>\n</svg>\n";
}

}  // namespace oildrop::report
