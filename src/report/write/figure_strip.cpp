// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysis.hpp"
#include "figure_frame.hpp"
#include "figure_panels.hpp"
#include "number_format.hpp"
#include "oildrop/charge.hpp"
#include "quantum_drops.hpp"

namespace oildrop::report::svg {

using text::append_fixed;
using text::append_integer;

namespace {

// The width of a bin of the charges alone: 325 bins, finer than the spread
// of 1 % on a charge of 8 elementary charges on its axis.
constexpr double bin_width = 2.0;
// The multiples of e-hat drawn over the charges, at most, and the least
// room between two labelled ones.
constexpr double most_multiples = 400.0;
constexpr double multiple_label_room = 24.0;

// The drops off the comb at e-hat: red marks on the axis at their charges
// (class off-comb), one for the drops on a pixel, so that a session with
// many off the comb still gives a figure of bounded size; its data-line is
// the first drop's line, and its title names the first few. Below the axis
// the first doubted_drops_named are named by line and the rest counted, so
// that the names fit the page.
struct off_comb_place {
  double at;
  std::string lines;  // "line 4", "lines 4, 9, 12" as the title begins
  std::size_t first_line;
  std::size_t drops = 0;
};

// How many lines a mark's title names before it counts the rest.
constexpr std::size_t lines_in_title = 3;

void write_off_comb(std::ostream& output, const std::vector<row>& rows, const analysis& session,
                    const scale& charge, double bottom, double size) {
  const std::optional<quantum_peak>& peak = session.quantum.peak;
  if (!peak || peak->flagged.empty()) {
    return;
  }
  std::vector<off_comb_place> places;
  std::unordered_map<long, std::size_t> index;  // a pixel's place
  for (const std::size_t drop : peak->flagged) {
    const row& each = rows[session.estimate_rows[drop]];
    const double at =
        std::round(within(charge.at(each.result.electric_charge / size), plot_left, plot_right));
    const auto found = index.try_emplace(static_cast<long>(at), places.size());
    if (found.second) {
      places.push_back({at, "line", each.drop.line});
    }
    off_comb_place& place = places[found.first->second];
    if (++place.drops <= lines_in_title) {
      place.lines += place.drops == 1 ? " " : ", ";
      append_integer(place.lines, each.drop.line);
    }
  }
  output << "<g class='off-comb' fill='#c0392b'>\n";
  for (off_comb_place& place : places) {
    if (place.drops > 1) {
      place.lines.insert(4, "s");
    }
    if (place.drops > lines_in_title) {
      place.lines += " and ";
      append_integer(place.lines, place.drops - lines_in_title);
      place.lines += " more";
    }
    output << "<path d='M " << fixed(place.at, 2) << ' ' << fixed(bottom, 2)
           << " l -5 -9 h 10 z' data-line='" << place.first_line << "'><title>" << place.lines
           << "</title></path>\n";
  }
  output << "</g>\n";
  const std::size_t flagged = peak->flagged.size();
  std::string names =
      flagged == 1 ? "偏离梳齿 off the comb at ê, line" : "偏离梳齿 off the comb at ê, lines";
  const char* between = " ";
  for (std::size_t i = 0; i < std::min(flagged, doubted_drops_named); ++i) {
    names += between;
    append_integer(names, rows[session.estimate_rows[peak->flagged[i]]].drop.line);
    between = ", ";
  }
  if (flagged > doubted_drops_named) {
    names += " and ";
    append_integer(names, flagged - doubted_drops_named);
    names += " more";
  }
  write_text(output, plot_left, bottom + 68.0, names,
             "class='off-comb-names' font-size='12' fill='#c0392b'");
}  // GCOVR_EXCL_BR_LINE: the places and their index, never empty here, are freed

}  // namespace

void write_strip(std::ostream& output, const std::vector<row>& rows, const analysis& session,
                 const layout& page, const charge_units& units) {
  // A charge that the first panel cannot place is left out here too: that
  // panel's legend counts it.
  double largest = units.of_charges ? units.size : elementary_charge;
  for (const row& each : rows) {
    if (takes_part_in_estimate(each, session.excluded) &&
        placeable(each.result.electric_charge, units.size)) {
      largest = std::max(largest, each.result.electric_charge);
    }
  }
  const scale charge = scale_from_zero(largest / units.size * 1.05, false, plot_left, plot_right);
  const auto bins = static_cast<std::size_t>((plot_right - plot_left) / bin_width);
  std::vector<std::size_t> drops(bins);
  for (const row& each : rows) {
    if (takes_part_in_estimate(each, session.excluded) &&
        placeable(each.result.electric_charge, units.size)) {
      ++drops[cell_of(charge.at(each.result.electric_charge / units.size) - plot_left, bin_width,
                      bins)];
    }
  }
  const auto most =
      static_cast<double>(std::max<std::size_t>(1, *std::max_element(drops.begin(), drops.end())));
  const double bottom = page.strip_top + strip_height;
  const scale count = scale_from_zero(most, true, bottom, page.strip_top, 4.0);
  write_text(output, plot_left, page.strip_caption,
             "电荷本身 the charges alone: drops in each bin, with the multiples of ê",
             "font-size='16'");
  write_ticks(output, charge, false, bottom, nullptr, "strip-x");
  write_ticks(output, count, true, plot_left, nullptr, "strip-y");
  write_axis_names(output, page.strip_top, bottom, (units.charge + " / " + units.axis).c_str(),
                   "油滴数 drops");
  if (session.quantum.peak) {
    const double electron = session.quantum.peak->estimate / units.size;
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
  write_off_comb(output, rows, session, charge, bottom, units.size);
}

}  // namespace oildrop::report::svg
