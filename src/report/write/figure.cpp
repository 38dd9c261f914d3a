// SPDX-License-Identifier: MIT
#include "figure.hpp"

#include <ostream>
#include <string>
#include <vector>

#include "analysis.hpp"
#include "figure_frame.hpp"
#include "figure_panels.hpp"

namespace oildrop::report {

namespace svg {

namespace {

// Multi-word names need no quotes in a font list.
constexpr const char* font_families =
    "Microsoft YaHei, SimHei, Noto Sans CJK SC, Source Han Sans SC, WenQuanYi Micro Hei, "
    "sans-serif";

}  // namespace

// Assembles a session's figure as one SVG document. write_svg works out the axes and the layout
// first, because the opening tag already needs the page height, then draws the counts plot, the
// score plot and the strip in turn. write_page_start leaves the svg and g elements open and
// write_page_end closes them, so the two must enclose all drawing, which inherits the group's font
// and black fill.
void write_page_start(std::ostream& output, double page_height) {
  const std::string width = fixed(page_width, 0);
  const std::string height = fixed(page_height, 0);
  output << "<?xml version='1.0' encoding='UTF-8' standalone='no'?>\n";
  output << "<svg xmlns='http://www.w3.org/2000/svg' version='1.1' width='" << width << "' height='"
         << height << "' viewBox='0 0 " << width << ' ' << height << "'>\n";
  output << "<title>油滴的电荷 Charges of the oil drops</title>\n";
  // SVG paints in document order, so the white background has to come before everything else.
  output << "<rect x='0' y='0' width='" << width << "' height='" << height << "' fill='white'/>\n";
  output << "<g font-family='" << font_families << "' font-size='14' fill='black'>\n";
  write_text(output, page_width / 2.0, 36.0, "油滴的电荷 Charges of the oil drops",
             "text-anchor='middle' font-size='20'");
}

void write_page_end(std::ostream& output) { output << "</g>\n</svg>\n"; }

}  // namespace svg

void write_svg(std::ostream& output, const std::vector<row>& rows, const analysis& session) {
  // The axes and the three plots share this one object, which keeps their scales in agreement.
  const svg::charge_units units;
  const svg::axes frame = svg::axes_for(rows, session.statistics, units);
  const svg::layout page = svg::layout_for(session);
  svg::write_page_start(output, page.page_height);
  svg::write_counts_plot(output, rows, session, frame, units);
  if (page.note) {
    svg::write_left_out_note(output, session.statistics);
  }
  svg::write_score_plot(output, session.quantum, page, units);
  svg::write_strip(output, rows, session, page, units);
  svg::write_page_end(output);
}

}  // namespace oildrop::report
