// SPDX-License-Identifier: MIT
// The figure's three panels, each drawn by a file of its own, and what the
// first panel shares with its density mode.

#ifndef OILDROP_REPORT_FIGURE_PANELS_HPP
#define OILDROP_REPORT_FIGURE_PANELS_HPP

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "analysis.hpp"
#include "figure_frame.hpp"

namespace oildrop::report::svg {

// --- The charges against their counts (figure_counts.cpp) ------------------

// The axes of the first panel: counts across, charges up from 0.
struct axes {
  scale number;  // x
  scale charge;  // y, in charge_unit
  // Whether every count of at least 1 is on_axis: no row is off it.
  bool every_count = true;
};

// The least width of one count on the first panel's axis, in page units:
// marks of counts one apart stay apart by more than a mark's diameter (8).
inline constexpr double least_count_width = 12.0;

// Axes in `units` for the placeable rows whose count is at least 1: counts
// from 0, with room for every such row, where one count then takes at
// least least_count_width; else, the counts of the most rows within a
// stretch of 40 (the lowest such stretch), from 0 where that still leaves
// a count its width, else from a tick below them. Charges with room for
// the rows on the count axis (on_axis) and for both lines, the fit's
// (fitted_charge) and elementary_charge's, at its end; for a session of
// charges, for the line of units.quantum.
[[nodiscard]] axes axes_for(const std::vector<row>& rows, const summary& statistics,
                            const charge_units& units);

// Whether a count of `number` lies within the ends of `frame`'s count axis;
// a row of a count of at least 1 that does not is drawn at the end it lies
// beyond (write_off_axis).
[[nodiscard]] inline bool on_axis(const axes& frame, std::int32_t number) {
  const auto count = static_cast<double>(number);
  return frame.number.low < count && count < frame.number.high;
}

// What marks a drop besides its place, as bits: the warnings about it, and
// whether the user left it out.
inline constexpr unsigned outlier_flag = 1U;
inline constexpr unsigned undecidable_flag = 2U;
inline constexpr unsigned excluded_flag = 4U;
inline constexpr unsigned between_flag = 8U;
// In a session of charges: off the comb of e-hat (the estimate's flagged).
inline constexpr unsigned off_comb_flag = 16U;

// The flag of a warning of `kind`.
[[nodiscard]] constexpr unsigned flag_of(doubtful_row::kind kind) {
  if (kind == doubtful_row::kind::outlier) {
    return outlier_flag;
  }
  return kind == doubtful_row::kind::between_counts ? between_flag : undecidable_flag;
}

// The flags of each row of `rows`, asked for row by row in input order:
// the warnings, in the same order, are found in one pass; where
// `off_comb`, for a session of charges, so are the drops off the comb of
// the estimate's peak.
class row_flags {
 public:
  row_flags(const analysis& session, const std::vector<row>& rows, bool off_comb)
      : session_(session), rows_(rows) {
    if (off_comb && session.quantum.peak) {
      flagged_ = &session.quantum.peak->flagged;
    }
  }

  unsigned operator()(const row& each) {
    unsigned flags = contains(session_.excluded, each.drop.line) ? excluded_flag : 0U;
    const std::vector<doubtful_row>& doubtful = session_.doubtful;
    while (next_ < doubtful.size() && doubtful[next_].line == each.drop.line) {
      flags |= flag_of(doubtful[next_].why);
      ++next_;
    }
    if (flagged_ != nullptr && next_flagged_ < flagged_->size() &&
        &rows_[session_.estimate_rows[(*flagged_)[next_flagged_]]] == &each) {
      flags |= off_comb_flag;
      ++next_flagged_;
    }
    return flags;
  }

 private:
  const analysis& session_;
  const std::vector<row>& rows_;
  const std::vector<std::size_t>* flagged_ = nullptr;
  std::size_t next_ = 0;
  std::size_t next_flagged_ = 0;
};

// After a mark's title, what marks its drops, as `flags` gives it.
void append_flag_words(std::string& out, unsigned flags);

// The largest charge, in charge_unit, that the first panel places: its
// axis and the marks' places stay finite below it. A row of a count of at
// least 1 whose charge is larger, or not a number, is left out and counted
// in the legend.
inline constexpr double most_charge_units = 1e300;

// Whether the first panel places a row of charge `charge`, drawn in
// units of `size` (charge_unit for coulombs).
[[nodiscard]] inline bool placeable(double charge, double size = charge_unit) {
  return std::fabs(charge / size) <= most_charge_units;
}

// How many of a mark's drops its title names by their lines, and of the
// drops with no place in the figure the note names.
inline constexpr std::size_t lines_named = 3;

// The first panel: the charge of each row whose count is at least 1, in
// charge_unit, against its count (ticks x-tick and y-tick), the fit (solid)
// and number * elementary_charge (dashed) across the count axis. The rows
// of one count on the axis, flags and height are one <circle> titled with
// their lines and flags: filled blue (measurements), hollow grey for
// --exclude (left-out), hollow red for a warning (doubtful), spread
// sideways where they would hide each other, with error bars from repeated
// timings; or their density, past 5000 marks or 800 kB of them. The rows
// of a count off the axis are arrows at its ends (write_off_axis). Then
// the legend, or a note where no row is counted; either names the rows off
// the count axis and ends with how many rows it could not place
// (placeable), where there are any. For a session of charges
// (units.of_charges) the rows are its charges with the counts of e-hat: no
// fit, the dashed line is number * e-hat, the drops off its comb are
// marked as a warning marks them, and the legend says so; without e-hat
// there are no counts, and a note says that.
void write_counts_plot(std::ostream& output, const std::vector<row>& rows, const analysis& session,
                       const axes& frame, const charge_units& units);

// The note under the first panel that names the rows with no place in it.
void write_left_out_note(std::ostream& output, const summary& statistics);

// Appends the first min(drops, lines_named) of `lines`, "17, 20, 33", and
// " and K more" for the drops past them.
void append_line_list(std::string& out, const std::array<std::size_t, lines_named>& lines,
                      std::size_t drops);

// --- The rows off its count axis (figure_off_axis.cpp) ----------------------

// What the legend says of the rows off one end of the count axis: how many,
// the lines of the first lines_named and the least and largest of their
// counts.
struct off_axis_drops {
  std::size_t drops = 0;
  std::array<std::size_t, lines_named> lines{};
  std::int32_t least = 0;
  std::int32_t most = 0;
};

// The rows off the count axis below it, and beyond it.
struct off_axis_ends {
  off_axis_drops below;
  off_axis_drops beyond;
};

// Appends to `out` the placeable rows of a count of at least 1 that are not
// on_axis as arrows (group off-axis) whose tips are on the end of the count
// axis they lie past, at their charge's height within the plot: one arrow
// for the rows of an end on a pixel's height, filled as the mark of its
// most marked drop (of class doubtful where a warning flags one), titled
// with their lines, counts and flags (`flags_of`, asked for each row in
// input order). Returns what the legend says of them.
off_axis_ends write_off_axis(std::string& out, const std::vector<row>& rows, const axes& frame,
                             const charge_units& units, row_flags& flags_of);

// The text that names `drops` after `words`: "WORDS: line 17 (n = 180)" or
// "WORDS: lines 17, 20, 33 and 4 more (n = 61 to 180)".
[[nodiscard]] std::string off_axis_text(const char* words, const off_axis_drops& drops);

// --- Its density mode (figure_density.cpp) ---------------------------------

// Appends to `out` the rows whose count is at least 1 and on_axis as two grids of
// cells over the first panel: each cell that holds a row a <rect> whose
// opacity rises with the logarithm of its rows, titled with their number;
// filled blue for the counted rows without a flag (group density) and
// outlined red for the others (density-marked), as `flags_of` (asked for
// each row in input order) flags them. Returns how many rows of a count of
// at least 1 it left out, not being placeable.
std::size_t write_density(std::string& out, const std::vector<row>& rows, const axes& frame,
                          const charge_units& units, row_flags& flags_of);

// --- The score of each trial quantum (figure_score.cpp) --------------------

// The second panel at `page`'s place: the status, P and each reason above
// it in label_of's words; the score L against the trial quantum e in
// charge_unit (a <polyline> of class score, ticks score-x-tick and
// score-y-tick), or a note without one; vertical lines, each with its e as
// data-electron, at elementary_charge (score-reference), at each rival
// (rival, with its P) and at e-hat (estimate, labelled as the text report
// rounds it, or where the charges cannot decide with e-hat alone and "no
// result"); every e in `units`, and for a session of charges no line at
// elementary_charge.
void write_score_plot(std::ostream& output, const quantum_estimate& estimate, const layout& page,
                      const charge_units& units);

// --- The charges alone (figure_strip.cpp) ----------------------------------

// The third panel at `page`'s place: the rows of the estimate
// (takes_part_in_estimate) that are placeable in bins of charge 2 units
// wide (group charges, ticks strip-x-tick and strip-y-tick), each a <rect>
// titled with its drops; where there is a peak, a line at each multiple k
// e-hat on the axis (data-multiple k), at most 400, labelled where there is
// room; and each drop off the comb a red mark on the axis (group off-comb,
// data-line its line), named below it (off-comb-names); every charge in
// `units`.
void write_strip(std::ostream& output, const std::vector<row>& rows, const analysis& session,
                 const layout& page, const charge_units& units);

}  // namespace oildrop::report::svg

#endif  // OILDROP_REPORT_FIGURE_PANELS_HPP
