// SPDX-License-Identifier: MIT
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <numeric>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "analysis.hpp"
#include "figure_frame.hpp"
#include "figure_panels.hpp"
#include "labels.hpp"
#include "number_format.hpp"
#include "report_texts.hpp"

namespace oildrop::report::svg {

using text::append_fixed;
using text::append_integer;

namespace {

// A figure draws a mark for each distinct position of its drops up to this
// many, each a hundred bytes or two, and while they take at most
// most_mark_bytes; past either, a density (figure_density.cpp). Either way
// the figure stays under 1 MB (its other parts take about 100 kB at most)
// and far below the elements a renderer takes (rsvg-convert refuses more
// than a million), however many drops.
constexpr std::size_t most_marks = 5000;
constexpr std::size_t most_mark_bytes = 800'000;
// A mark's radius, and the least distance between the centres of two marks
// of one count that do not hide each other.
constexpr double mark_radius = 4.0;
constexpr double mark_gap = 2.0 * mark_radius + 1.0;
// Marks of one count that would hide each other are spread sideways over
// at most this part of a count on either side of it.
constexpr double most_spread = 0.3;

struct mark {
  std::int32_t number = 0;
  unsigned flags = 0;
  double charge = 0.0;  // its height, in the axis' unit
  double y = 0.0;
  double x = 0.0;  // the count's place, or beside it where marks would hide each other
  std::size_t drops = 0;
  std::array<std::size_t, lines_named> lines{};  // the first drops' lines
  double error = -1.0;  // the largest uncertainty of its drops, as `charge`; negative for none
};

// The uncertainty of `each`'s charge from its timings, in units of `size`,
// or -1 where they give none.
double charge_error(const row& each, const analysis& session, double size) {
  const std::optional<double> relative =
      relative_charge_error(each.drop, session.constants.correction_coefficient);
  return relative ? *relative * std::fabs(each.result.electric_charge) / size : -1.0;
}

// The marks of rows by their places: a place is a mark's height as
// written, its count and its flags.
class mark_places {
 public:
  // The mark of `each` (flagged `flags`), at its place on `frame` in units
  // of `size`: the one already there, or a new one; none where a new one
  // would be more than most_marks.
  std::optional<std::size_t> mark_of(const row& each, unsigned flags, const axes& frame,
                                     double size) {
    const std::tuple<double, std::int32_t, unsigned> values{each.result.electric_charge,
                                                            each.result.number, flags};
    const auto seen = known_.find(values);
    if (seen != known_.end()) {
      return seen->second;
    }
    const double charge = each.result.electric_charge / size;
    const double y = frame.charge.at(charge);
    place_ = fixed(y, 2);
    place_ += ' ';
    append_integer(place_, each.result.number);
    place_ += ' ';
    append_integer(place_, flags);
    const auto found = index_.try_emplace(place_, marks.size());
    if (found.second) {
      if (marks.size() == most_marks) {
        return std::nullopt;
      }
      marks.push_back({each.result.number, flags, charge, y, 0.0, 0, {}, -1.0});
    }
    if (known_.size() < most_marks) {
      known_.emplace(values, found.first->second);
    }
    return found.first->second;
  }

  std::vector<mark> marks;

 private:
  std::unordered_map<std::string, std::size_t> index_;  // a place's mark
  // The marks of the first most_marks charges, counts and flags seen, so
  // that repeated values, common in a session, write each place once rather
  // than a row at a time.
  std::map<std::tuple<double, std::int32_t, unsigned>, std::size_t> known_;
  std::string place_;
};

// One mark for each distinct count, flags and height of the rows whose
// count is at least 1 and on_axis, in the order of their first drops, as
// `flags_of` flags them, counting in `off_scale` the rows of a count of at
// least 1 that are not placeable; none where there are more than
// most_marks of them.
std::optional<std::vector<mark>> marks_of(const std::vector<row>& rows, const analysis& session,
                                          const axes& frame, double size, row_flags& flags_of,
                                          std::size_t& off_scale) {
  mark_places places;
  for (const row& each : rows) {
    const unsigned flags = flags_of(each);
    if (each.result.number < 1) {
      continue;
    }
    if (!placeable(each.result.electric_charge, size)) {
      ++off_scale;
      continue;
    }
    if (!on_axis(frame, each.result.number)) {
      continue;
    }
    const std::optional<std::size_t> place = places.mark_of(each, flags, frame, size);
    if (!place) {
      return std::nullopt;
    }
    mark& at = places.marks[*place];
    if (at.drops < lines_named) {
      at.lines.at(at.drops) = each.drop.line;
    }
    ++at.drops;
    at.error = std::max(at.error, charge_error(each, session, size));
  }
  return std::move(places.marks);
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
    append_line_list(out, each.lines, each.drops);
  }
  append_flag_words(out, each.flags);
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
      append_fixed(out, within(frame.charge.at(each.charge + each.error), plot_top, plot_bottom),
                   2);
      out += "' x2='";
      append_fixed(out, each.x, 2);
      out += "' y2='";
      append_fixed(out, within(frame.charge.at(each.charge - each.error), plot_top, plot_bottom),
                   2);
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

// What the legend shows besides the measurements and the lines.
struct legend_entries {
  bool doubtful = false;  // hollow red marks of a warning
  bool off_comb = false;  // hollow red marks off the comb of e-hat (a session of charges)
  bool excluded = false;  // hollow dashed grey marks
  bool bars = false;      // error bars
  bool density = false;
  off_axis_ends off_axis;     // rows of a count past either end of the count axis
  std::size_t off_scale = 0;  // rows of a count of at least 1 not placeable
};

// The rows of `ends`, each end that has any a line of text at (`x`, `top`),
// `top` moving down a line for each, with an arrow at `arrow` before it
// where that is positive.
void write_off_axis_rows(std::ostream& output, double x, double arrow, double& top,
                         const off_axis_ends& ends, const char* attributes) {
  for (const bool beyond : {false, true}) {
    const off_axis_drops& drops = beyond ? ends.beyond : ends.below;
    if (drops.drops == 0) {
      continue;
    }
    if (arrow > 0.0) {
      output << "<path d='M " << fixed(beyond ? arrow + 15.0 : arrow + 5.0, 2) << ' '
             << fixed(top - 4.0, 2) << (beyond ? " l -10 -5 v 10 z'" : " l 10 -5 v 10 z'")
             << " fill='#1f5fa8'/>\n";
    }
    write_text(output, x, top,
               off_axis_text(beyond ? texts::utf8::figure_count_beyond_axis
                                    : texts::utf8::figure_count_before_axis,
                             drops),
               attributes);
    top += 22.0;
  }
}

void write_legend_row(std::ostream& output, double& top, const std::string& text) {
  write_text(output, plot_left + 44.0, top, text, "");
  top += 22.0;
}

// The line that counts the rows of a count of at least 1 that could not be
// placed, `off_scale` of them (at least 1), at (`x`, `y`).
void write_off_scale(std::ostream& output, double x, double y, std::size_t off_scale,
                     const char* attributes) {
  std::string text = "未画出 not drawn (charge off the scale): ";
  append_integer(text, off_scale);
  text += off_scale == 1 ? " drop" : " drops";
  write_text(output, x, y, text, attributes);
}

// The legend of a figure with `counted` counted drops and the fitted charge
// `fitted`, with `entries`; for a session of charges, with the line of
// e-hat in place of the fit's and elementary_charge's.
void write_legend(std::ostream& output, std::size_t counted, double fitted,
                  const legend_entries& entries, const charge_units& units) {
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
  if (entries.off_comb) {
    output << "<circle cx='" << fixed(left + 10.0, 2) << "' cy='" << fixed(top - 4.0, 2)
           << "' r='4' fill='none' stroke='#c0392b' stroke-width='2'/>\n";
    write_legend_row(output, top, texts::utf8::figure_off_comb_legend);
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
  if (!units.of_charges) {
    write_line(output, left, top - 4.0, left + 20.0, top - 4.0,
               "stroke='#c0392b' stroke-width='2'");
    write_legend_row(output, top, "拟合 least-squares fit, e = " + six_digits(fitted) + " C");
  }
  write_line(output, left, top - 4.0, left + 20.0, top - 4.0,
             "stroke='#555555' stroke-width='1.5' stroke-dasharray='6 4'");
  if (units.of_charges) {
    write_legend_row(output, top,
                     std::string(texts::utf8::charges_figure_count_line) +
                         " (ê = " + six_digits(units.quantum / units.size) + units.after + ")");
  } else {
    write_legend_row(output, top,
                     "number \u00d7 elementary_charge (" + six_digits(elementary_charge) + " C)");
  }
  if (entries.density) {
    write_legend_row(output, top,
                     "密度 density: the darker a cell, the more drops (its title counts them)");
    write_legend_row(output, top, "红框 red outline: drops flagged by a warning or left out");
  }
  write_off_axis_rows(output, plot_left + 44.0, left, top, entries.off_axis, "class='off-axis'");
  if (entries.off_scale > 0) {
    write_off_scale(output, plot_left + 44.0, top, entries.off_scale, "class='off-scale'");
  }
  output << "</g>\n";
}

// Whether each count on `axis` takes at least least_count_width.
bool roomy(const scale& axis) {
  return axis.to - axis.from >= least_count_width * (axis.high - axis.low);
}

// The count axis for the placeable rows of a count of at least 1 whose
// counts are `counts`, where an axis from 0 for all of them is not roomy,
// as axes_for gives it.
scale count_axis(std::vector<std::int32_t>& counts) {
  // A stretch of 40 counts and a count's room at either end take at most
  // 50 counts on an axis in steps of 5: each count then has its width.
  constexpr std::int32_t stretch = 40;
  std::sort(counts.begin(), counts.end());
  std::size_t first = 0;
  std::size_t held = 0;
  std::size_t end = 0;
  for (std::size_t start = 0; start < counts.size(); ++start) {
    while (end < counts.size() && counts[end] - counts[start] <= stretch) {
      ++end;
    }
    if (end - start > held) {
      first = start;
      held = end - start;
    }
  }
  const auto low = static_cast<double>(counts[first]) - 1.0;
  const auto high = static_cast<double>(counts[first + held - 1]) + 1.0;
  const scale from_zero = scale_from_zero(high, true, plot_left, plot_right);
  if (roomy(from_zero)) {
    return from_zero;
  }
  double step = std::max(1.0, std::ceil(tick_step(high - low)));
  scale axis{std::floor(low / step) * step, std::ceil(high / step) * step, step, plot_left,
             plot_right};
  if (!roomy(axis)) {
    step = 5.0;
    axis = {std::floor(low / step) * step, std::ceil(high / step) * step, step, plot_left,
            plot_right};
  }
  return axis;
}

}  // namespace

void append_line_list(std::string& out, const std::array<std::size_t, lines_named>& lines,
                      std::size_t drops) {
  const std::size_t named = std::min(drops, lines_named);
  for (std::size_t i = 0; i < named; ++i) {
    if (i > 0) {
      out += ", ";
    }
    append_integer(out, lines.at(i));
  }
  if (drops > named) {
    out += " and ";
    append_integer(out, drops - named);
    out += " more";
  }
}

void append_flag_words(std::string& out, unsigned flags) {
  if ((flags & excluded_flag) != 0) {
    out += ": 已排除 left out (--exclude)";
  }
  if ((flags & outlier_flag) != 0) {
    out += ": 离群 outlier";
  }
  if ((flags & undecidable_flag) != 0) {
    out += ": 电子数无法确定 count cannot be decided";
  }
  if ((flags & between_flag) != 0) {
    out += ": 介于两个电子数之间 between two counts";
  }
  if ((flags & off_comb_flag) != 0) {
    out += ": ";
    out += texts::utf8::figure_off_comb_title;
  }
}

axes axes_for(const std::vector<row>& rows, const summary& statistics, const charge_units& units) {
  double largest_number = 1.0;
  double largest_charge = 0.0;
  for (const row& each : rows) {
    if (each.result.number >= 1 && placeable(each.result.electric_charge, units.size)) {
      largest_number = std::max(largest_number, static_cast<double>(each.result.number));
      largest_charge = std::max(largest_charge, each.result.electric_charge);
    }
  }
  axes frame{};
  frame.number = scale_from_zero(largest_number + 1.0, true, plot_left, plot_right);
  if (!roomy(frame.number)) {
    // Only the rows on the narrower axis give the charges room.
    std::vector<std::int32_t> counts;
    for (const row& each : rows) {
      if (each.result.number >= 1 && placeable(each.result.electric_charge, units.size)) {
        counts.push_back(each.result.number);
      }
    }
    frame.number = count_axis(counts);
    frame.every_count = false;
    largest_charge = 0.0;
    for (const row& each : rows) {
      if (each.result.number >= 1 && placeable(each.result.electric_charge, units.size) &&
          on_axis(frame, each.result.number)) {
        largest_charge = std::max(largest_charge, each.result.electric_charge);
      }
    }
  }
  // Room for the points and for both lines at the axis' end.
  // fmax, so that a fit that is not a number gives way.
  const double slope = units.of_charges
                           ? units.quantum
                           : std::fmax(statistics.fitted_charge.value_or(0.0), elementary_charge);
  // A session of charges without e-hat has no counts and no line: its axis
  // still reaches one unit.
  const double least = units.of_charges ? units.size : 0.0;
  const double highest =
      within(std::max({largest_charge, slope * frame.number.high, least}) / units.size, 0.0,
             most_charge_units);
  frame.charge = scale_from_zero(highest * 1.05, false, plot_bottom, plot_top);
  return frame;
}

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
      note += label_of(each.reason).figure;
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
                       const axes& frame, const charge_units& units) {
  const summary& statistics = session.statistics;
  write_ticks(output, frame.number, false, plot_bottom, nullptr, "x");
  write_ticks(output, frame.charge, true, plot_left, &frame.number, "y");
  write_axis_names(output, plot_top, plot_bottom,
                   units.of_charges ? texts::utf8::charges_figure_count_axis
                                    : "电子数 number (count of elementary charges)",
                   (units.charge + " / " + units.axis).c_str());
  const double start = frame.number.low;
  const double end = frame.number.high;
  // The lines' height at the axis' start: 0 at a count of 0, whatever the
  // slope, so that one that is not a number gives way.
  const auto at_start = [&](double per_count) {
    return start > 0.0
               ? within(frame.charge.at(start * per_count / units.size), plot_top, plot_bottom)
               : frame.charge.at(0.0);
  };
  if (statistics.fitted_charge) {
    write_line(output, frame.number.at(start), at_start(*statistics.fitted_charge),
               frame.number.at(end),
               within(frame.charge.at(end * *statistics.fitted_charge / units.size), plot_top,
                      plot_bottom),
               "class='fit' stroke='#c0392b' stroke-width='2'");
  }
  // Dashed over the fit, which it may lie on.
  const double slope = units.of_charges ? units.quantum : elementary_charge;
  if (slope > 0.0) {
    write_line(output, frame.number.at(start), at_start(slope), frame.number.at(end),
               frame.charge.at(end * slope / units.size),
               "class='reference' stroke='#555555' stroke-width='1.5' "
               "stroke-dasharray='6 4'");
  }
  std::size_t off_scale = 0;
  row_flags mark_flags(session, rows, units.of_charges);
  std::optional<std::vector<mark>> marks =
      marks_of(rows, session, frame, units.size, mark_flags, off_scale);
  row_flags arrow_flags(session, rows, units.of_charges);
  std::string arrows;
  const off_axis_ends off_axis = write_off_axis(arrows, rows, frame, units, arrow_flags);
  legend_entries entries;
  entries.doubtful = !session.doubtful.empty();
  entries.off_comb =
      units.of_charges && session.quantum.peak && !session.quantum.peak->flagged.empty();
  entries.excluded = std::any_of(
      statistics.left_out.begin(), statistics.left_out.end(),
      [](const left_out_row& each) { return each.reason == left_out_reason::excluded; });
  std::string drawn;
  if (marks) {
    spread_marks(*marks, frame.number);
    entries.bars = write_marks(drawn, *marks, frame);
  }
  if (drawn.size() + arrows.size() > most_mark_bytes || !marks) {
    drawn.clear();
    row_flags density_flags(session, rows, units.of_charges);
    off_scale = write_density(drawn, rows, frame, units, density_flags);
    // The density's own row of the legend says how the marked drops are drawn.
    entries = {};
    entries.density = true;
  }
  entries.off_axis = off_axis;
  entries.off_scale = off_scale;
  output.write(drawn.data(), static_cast<std::streamsize>(drawn.size()));
  output.write(arrows.data(), static_cast<std::streamsize>(arrows.size()));
  if (units.of_charges ? units.quantum > 0.0 : statistics.fitted_charge.has_value()) {
    write_legend(output, statistics.counted, statistics.fitted_charge.value_or(0.0), entries,
                 units);
  } else {
    write_text(output, (plot_left + plot_right) / 2.0, (plot_top + plot_bottom) / 2.0,
               units.of_charges ? texts::utf8::charges_figure_no_counts
                                : "没有计入的测量 no measurement is counted",
               "text-anchor='middle'");
    double top = (plot_top + plot_bottom) / 2.0 + line_step;
    write_off_axis_rows(output, (plot_left + plot_right) / 2.0, 0.0, top, off_axis,
                        "class='off-axis' text-anchor='middle'");
    if (off_scale > 0) {
      write_off_scale(output, (plot_left + plot_right) / 2.0, top, off_scale,
                      "class='off-scale' text-anchor='middle'");
    }
  }
}

}  // namespace oildrop::report::svg
