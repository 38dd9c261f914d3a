// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "figure_frame.hpp"
#include "figure_panels.hpp"
#include "number_format.hpp"
#include "report_texts.hpp"
#include "rows.hpp"

namespace oildrop::report::svg {

using text::append_fixed;
using text::append_integer;

namespace {

// The drops of one arrow: those of an end of the axis on a pixel's height.
struct arrow {
  bool beyond = false;  // past the axis' high end, else below its low end
  double y = 0.0;
  unsigned flags = 0;  // of all its drops
  off_axis_drops drops;
};

// Counts the drop of line `line` and count `number` among `drops`.
void add_drop(off_axis_drops& drops, std::size_t line, std::int32_t number) {
  if (drops.drops < lines_named) {
    drops.lines.at(drops.drops) = line;
  }
  drops.least = drops.drops == 0 ? number : std::min(drops.least, number);
  drops.most = drops.drops == 0 ? number : std::max(drops.most, number);
  ++drops.drops;
}

// "line 17 (n = 180)" or "lines 17, 20, 33 and 4 more (n = 61 to 180)".
void append_drops(std::string& out, const off_axis_drops& drops) {
  out += drops.drops == 1 ? "line " : "lines ";
  append_line_list(out, drops.lines, drops.drops);
  out += " (n = ";
  append_integer(out, drops.least);
  if (drops.most != drops.least) {
    out += " to ";
    append_integer(out, drops.most);
  }
  out += ')';
}

// The fill of an arrow, as the marks of its most marked drops are drawn:
// red for a warning, grey for --exclude, else blue.
const char* fill_of(unsigned flags) {
  if ((flags & ~excluded_flag) != 0) {
    return "#c0392b";
  }
  return flags != 0 ? "#777777" : "#1f5fa8";
}

}  // namespace

std::string off_axis_text(const char* words, const off_axis_drops& drops) {
  std::string text = words;
  text += ": ";
  append_drops(text, drops);
  return text;
}

off_axis_ends write_off_axis(std::string& out, const std::vector<row>& rows, const axes& frame,
                             const charge_units& units, row_flags& flags_of) {
  off_axis_ends ends;
  if (frame.every_count) {
    return ends;
  }
  std::vector<arrow> arrows;
  std::unordered_map<long, std::size_t> index;  // an end's and a pixel's arrow
  for (const row& each : rows) {
    const unsigned flags = flags_of(each);
    const std::int32_t number = each.result.number;
    if (number < 1 || !placeable(each.result.electric_charge, units.size) ||
        on_axis(frame, number)) {
      continue;
    }
    const bool beyond = static_cast<double>(number) >= frame.number.high;
    const double y = std::round(
        within(frame.charge.at(each.result.electric_charge / units.size), plot_top, plot_bottom));
    // A height within the plot is a whole number from 70 to 430.
    const long key = static_cast<long>(y) * 2 + (beyond ? 1 : 0);
    const auto found = index.try_emplace(key, arrows.size());
    if (found.second) {
      arrows.push_back({beyond, y, 0U, {}});
    }
    arrow& at = arrows[found.first->second];
    at.flags |= flags;
    add_drop(at.drops, each.drop.line, number);
    add_drop(beyond ? ends.beyond : ends.below, each.drop.line, number);
  }
  if (arrows.empty()) {
    return ends;
  }
  out += "<g class='off-axis'>\n";
  for (const arrow& each : arrows) {
    // An arrow of a drop that a warning flags is doubtful, as its ring
    // would be, for a page that lets it be chosen.
    out += (each.flags & ~excluded_flag) != 0 ? "<path class='doubtful' d='M " : "<path d='M ";
    append_fixed(out, each.beyond ? plot_right : plot_left, 2);
    out += ' ';
    append_fixed(out, each.y, 2);
    out += each.beyond ? " l -10 -5 v 10 z' fill='" : " l 10 -5 v 10 z' fill='";
    out += fill_of(each.flags);
    out += "'><title>";
    append_drops(out, each.drops);
    out += ": ";
    out +=
        each.beyond ? texts::utf8::figure_count_beyond_axis : texts::utf8::figure_count_before_axis;
    append_flag_words(out, each.flags);
    out += "</title></path>\n";
  }
  out += "</g>\n";
  return ends;
}

}  // namespace oildrop::report::svg
