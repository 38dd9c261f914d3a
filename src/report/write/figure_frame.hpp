// SPDX-License-Identifier: MIT
// What the figure's panels share: the page's measures, its axes, the place
// of each panel, and the SVG elements that every panel draws.

#ifndef OILDROP_REPORT_FIGURE_FRAME_HPP
#define OILDROP_REPORT_FIGURE_FRAME_HPP

#include <cstddef>
#include <ostream>
#include <string>

#include "analysis.hpp"

namespace oildrop::report::svg {

// The unit of every charge axis, in coulombs, and its power of ten.
inline constexpr double charge_unit = 1e-19;
inline constexpr int charge_unit_exponent = -19;

// What the charge axes of a figure are in, and what it says of them. The
// defaults are those of a session of voltages and times: charges in
// coulombs, drawn in 10^-19 C, with the lines of 1.602e-19. A session of
// charges (--charges) gives its own: its charges are in the unit of the
// input, and nothing of 1.602e-19 applies.
struct charge_units {
  double size = charge_unit;                        // the charge that is 1 on an axis
  int exponent = charge_unit_exponent;              // the power of ten that e-hat is rounded in
  std::string after = " × 10\u207b\u00b9\u2079 C";  // after a value in `size`
  std::string axis = "10\u207b\u00b9\u2079 C";      // after the '/' of a caption
  std::string charge = "电荷 electric_charge";      // what the charge axes show
  // A session of charges: no fit and no 1.602e-19, the counts and the
  // dashed line those of e-hat, `quantum` (0 without a peak).
  bool of_charges = false;
  double quantum = 0.0;
};

// The page, and the plots' left and right edges, in SVG user units; the
// plots are stacked, each below the one before.
inline constexpr double page_width = 760.0;
inline constexpr double plot_left = 80.0;
inline constexpr double plot_right = 730.0;
// The charges against their counts: the first plot, at a place of its own.
inline constexpr double plot_top = 70.0;
inline constexpr double plot_bottom = 430.0;
// The score of each trial quantum, and the charges alone.
inline constexpr double score_height = 240.0;
inline constexpr double strip_height = 120.0;
// From one line of a caption or a note to the next.
inline constexpr double line_step = 20.0;

// Writes the page of a figure to `output`: the XML declaration, the <svg>
// element `page_height` high with its title, a white ground and the group
// of the fonts, which `write_page_end` closes.
void write_page_start(std::ostream& output, double page_height);
void write_page_end(std::ostream& output);

// `value` in plain decimal with `decimals` digits after the point.
[[nodiscard]] std::string fixed(double value, int decimals);

// `value` with six significant digits, as the report prints statistics.
[[nodiscard]] std::string six_digits(double value);

// The tick step for an axis from 0 to `top` (positive): 1, 2 or 5 times a
// power of ten, giving at most about `ticks` ticks.
[[nodiscard]] double tick_step(double top, double ticks = 8.0);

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
[[nodiscard]] scale scale_from_zero(double highest, bool whole, double from, double to,
                                    double ticks = 8.0);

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

// The layout of `session`'s figure: a note where a row left out for its
// count (not by --exclude) has no place, a line for each quantum reason,
// and a line below the charges where drops lie off the comb.
[[nodiscard]] layout layout_for(const analysis& session);

// `value` within `low` to `high` (low <= high): the nearer end where it
// lies outside, `low` where it is not a number. A coordinate so placed is
// finite and on its plot, whatever the session.
[[nodiscard]] double within(double value, double low, double high);

// The cell of `offset` from a plot's edge on an axis of `cells` (at least
// one) cells of `size`: the nearest one where it lies outside, the first
// where it is not a number.
[[nodiscard]] std::size_t cell_of(double offset, double size, std::size_t cells);

// A <line> from (x1, y1) to (x2, y2), and a <text> at (x, y), each with
// `attributes` as they are; coordinates to 0.01.
void write_line(std::ostream& output, double x1, double y1, double x2, double y2,
                const char* attributes);
void write_text(std::ostream& output, double x, double y, const std::string& text,
                const char* attributes);

// The ticks of `values` along the edge of a plot at `edge` (the bottom of
// an x axis, the left of a `vertical` one), labelled with class NAME-tick;
// for a vertical axis, grid lines across the plot where `grid` names its x
// axis.
void write_ticks(std::ostream& output, const scale& values, bool vertical, double edge,
                 const scale* grid, const std::string& name);

// The captions of a plot's axes from `top` to `bottom`: `across` centred
// below it, `up` turned along its left edge.
void write_axis_names(std::ostream& output, double top, double bottom, const char* across,
                      const char* up);

}  // namespace oildrop::report::svg

#endif  // OILDROP_REPORT_FIGURE_FRAME_HPP
