// SPDX-License-Identifier: MIT
#include "figure.hpp"

#include <ostream>
#include <string>
#include <vector>

#include "analysis.hpp"
#include "figure_frame.hpp"
#include "figure_panels.hpp"

namespace oildrop::report {

namespace {

// Multi-word names need no quotes in a font list.
constexpr const char* font_families =
    "Microsoft YaHei, SimHei, Noto Sans CJK SC, Source Han Sans SC, WenQuanYi Micro Hei, "
    "sans-serif";

}  // namespace

void write_svg(std::ostream& output, const std::vector<row>& rows, const analysis& session) {
  using svg::fixed;
  using svg::page_width;
  using svg::write_text;
  const svg::axes frame = svg::axes_for(rows, session.statistics);
  const svg::layout page = svg::layout_for(session);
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
  svg::write_counts_plot(output, rows, session, frame);
  if (page.note) {
    svg::write_left_out_note(output, session.statistics);
  }
  svg::write_score_plot(output, session.quantum, page);
  svg::write_strip(output, rows, session, page);
  output << "</g>\n</svg>\n";
}

}  // namespace oildrop::report
