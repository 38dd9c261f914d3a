// SPDX-License-Identifier: MIT
// The columns of a session, as its header or --columns names them, and a
// row read by them: the second stage of reading a session, between its
// cells (fields.hpp) and its drops (measurements.hpp).

#ifndef OILDROP_REPORT_LAYOUT_HPP
#define OILDROP_REPORT_LAYOUT_HPP

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "column_names.hpp"
#include "fields.hpp"

namespace oildrop::report {

// Labels that are whole numbers below it are kept as themselves, so that a
// message can name them; any other label as a hash at or above it.
inline constexpr std::uint64_t text_label = std::uint64_t{1} << 63U;
inline constexpr double not_given = std::numeric_limits<double>::quiet_NaN();

// A column as its caption, or --columns, names it.
struct captioned_column {
  std::optional<column> role;  // none for a caption not known
  double coulombs = 1.0;       // for the student's charges
  std::string caption;         // as written, for a message
};

// Where a session's values are: by the captions of its header, or by
// --columns (`named`), or else by position, "voltage time [time ...]".
struct layout {
  bool named = false;
  std::vector<captioned_column> columns;

  [[nodiscard]] bool has(column role) const {
    return std::any_of(columns.begin(), columns.end(),
                       [role](const captioned_column& each) { return each.role == role; });
  }
  [[nodiscard]] bool knows_any() const {
    return std::any_of(columns.begin(), columns.end(),
                       [](const captioned_column& each) { return each.role.has_value(); });
  }
  [[nodiscard]] bool has_own() const {
    return has(column::charge) || has(column::count) || has(column::per_count);
  }
};

// The layout that the captions `fields` give, `named`. In a header split
// by white space, a unit on its own belongs to the caption before it
// ("U (V) t (s)").
[[nodiscard]] layout layout_of(const field_list& fields);

// One row's values.
struct row_values {
  bool labelled = false;
  std::uint64_t key = 0;
  std::vector<double> voltages;
  std::vector<double> times;
  std::vector<double> scratch;  // a cell of one number
  double mean = not_given;
  std::string_view mean_text;
  std::array<double, 3> own = {not_given, not_given, not_given};  // charge, count, per count

  void clear() {
    labelled = false;
    key = 0;
    voltages.clear();
    times.clear();
    mean = not_given;
    mean_text = {};
    own = {not_given, not_given, not_given};
  }
  [[nodiscard]] bool empty() const { return voltages.empty() && times.empty() && std::isnan(mean); }
};

// Reads `fields`, the cells of `line`, without a header: the first a
// voltage, each other a time or several; into `row`, which is clear.
// Returns the fault, if any.
[[nodiscard]] std::string read_positional(const field_list& fields, std::string_view line,
                                          row_values& row);

// Reads `line` into `row`, which is clear, where it is plain decimals
// alone, without a header: digits with an optional point, each beginning
// with a digit, separated by spaces, at least two, each a double in range;
// their values are then those that split() and read_positional give, and
// it returns true. Returns false, `row` then unspecified, for any other
// line, which those read: most lines of a long session are plain, and are
// read at once.
[[nodiscard]] bool read_plain(std::string_view line, row_values& row);

// Reads `fields`, the cells of `line`, by the columns of `columns` into
// `row`, which is clear: an empty cell is a value not given, a row with no
// value at all is left empty for the caller to name, and a number under a
// caption not known is a fault. Returns the fault, if any.
[[nodiscard]] std::string read_named(const field_list& fields, const layout& columns,
                                     std::string_view line, row_values& row);

// What one unit of the last digit of `number` is worth: 0.01 for "21.66".
[[nodiscard]] double last_place(std::string_view number);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_LAYOUT_HPP
