// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "analysis.hpp"
#include "figure_frame.hpp"
#include "figure_panels.hpp"
#include "number_format.hpp"

namespace oildrop::report::svg {

using text::append_fixed;
using text::append_integer;

namespace {

// The cells of a density, at most 65 by 72 of them in each of two grids.
constexpr double cell_width = 10.0;
constexpr double cell_height = 5.0;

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

}  // namespace

std::size_t write_density(std::string& out, const std::vector<row>& rows, const axes& frame,
                          const charge_units& units, row_flags& flags_of) {
  const auto columns = static_cast<std::size_t>((plot_right - plot_left) / cell_width);
  const auto lines = static_cast<std::size_t>((plot_bottom - plot_top) / cell_height);
  std::vector<std::size_t> counted(columns * lines);
  std::vector<std::size_t> marked(columns * lines);
  std::size_t off_scale = 0;
  for (const row& each : rows) {
    const unsigned flags = flags_of(each);
    if (each.result.number >= 1 && !placeable(each.result.electric_charge, units.size)) {
      ++off_scale;
    } else if (each.result.number >= 1 && on_axis(frame, each.result.number)) {
      const std::size_t column =
          cell_of(frame.number.at(static_cast<double>(each.result.number)) - plot_left, cell_width,
                  columns);
      const std::size_t line = cell_of(
          frame.charge.at(each.result.electric_charge / units.size) - plot_top, cell_height, lines);
      std::vector<std::size_t>& cells = flags != 0 ? marked : counted;
      ++cells[line * columns + column];
    }
  }
  write_cells(out, counted, columns, "<g class='density' fill='#1f5fa8'>\n", "fill-opacity='",
              " drops");
  write_cells(out, marked, columns,
              "<g class='density-marked' fill='none' stroke='#c0392b' stroke-width='1'>\n",
              "stroke-opacity='", " drops flagged or left out");
  return off_scale;
}

}  // namespace oildrop::report::svg
