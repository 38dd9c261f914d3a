// SPDX-License-Identifier: MIT
#include "layout.hpp"

#include <charconv>
#include <numeric>
#include <system_error>

#include "charconv.hpp"
#include "input_text.hpp"
#include "report_texts.hpp"

namespace oildrop::report {

namespace {

constexpr std::string_view voltage_units = "Vv";
constexpr std::string_view time_units = "s";
constexpr char decimal_comma_hint[] =
    " -- a decimal comma? Where commas separate the fields, a comma cannot be a decimal point: "
    "write fractions with a point, as 21.60, or separate the fields with ';'";
constexpr char one_value_hint[] =
    " -- one value goes in this column: give each a column of its own";
constexpr char extra_cells_comma_hint[] =
    " -- a decimal comma? Where commas separate the fields, a comma cannot be a decimal point: "
    "write fractions with a point, as 21.60, or separate the fields with ';'; else give each "
    "column a caption in the header";
// Chosen where something other than a comma separates the fields: a decimal comma cannot then have
// split one number into two fields.
constexpr char extra_cells_hint[] =
    " -- give each column a name in the header, or remove the extra fields";

// The key that a drop label is kept as (see text_label).
std::uint64_t key_of(std::string_view label) {
  std::uint64_t number = 0;
  const auto read = std::from_chars(label.data(), label.data() + label.size(), number);
  // The whole label must be digits and below text_label to be its own key: "12" gives 12, and
  // "007" gives 7 as "7" does. "12a" leaves characters unread and a number of 2^63 or more is too
  // large, so both are hashed.
  if (read.ec == std::errc() && read.ptr == label.data() + label.size() && number < text_label) {
    return number;
  }
  // FNV-1a
  const std::uint64_t hash =
      std::accumulate(label.begin(), label.end(), std::uint64_t{14695981039346656037ULL},
                      [](std::uint64_t sum, char c) {
                        // The cast keeps a byte above 127 from being sign-extended where char is
                        // signed, which would change the hash from platform to platform. The
                        // product wraps modulo 2^64, as unsigned arithmetic does.
                        return (sum ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
                      });
  // The top bit keeps a hashed label from equalling a numeric one, and tells session::repeated
  // that there is no number to print.
  return hash | text_label;
}

// Reads the numbers of `cell` into `values`, at most one where `one`.
std::string read_cell(std::string_view cell, std::string_view units, bool one,
                      const field_list& fields, std::string_view line,
                      std::vector<double>& values) {
  cell_numbers parts(cell);
  std::string_view token;
  std::size_t count = 0;
  while (parts.next(token)) {
    // A unit after a number, as in "21.60 s", is not a second number. Before any number it goes on
    // to read_number, to be judged there.
    if (count > 0 && is_unit_alone(token)) {
      continue;
    }
    if (one && count == 1) {
      return quoted(cell) + " holds more than one number in " + quoted(line) +
             (fields.kind() == separator::commas ? decimal_comma_hint : one_value_hint);
    }
    // The slot is added first so that read_number can write into it. After a fault the slot stays
    // in `values`, so a caller must drop the row, as both readers' callers do.
    values.push_back(0.0);
    std::string fault =
        read_number(token, units, decimal_comma_in(fields.kind()), line, values.back());
    if (!fault.empty()) {
      return fault;
    }
    ++count;
  }
  return {};
}

// The refusal of a number under a caption that names nothing known.
std::string unknown_caption(const captioned_column& captioned, std::size_t at,
                            std::string_view cell, std::string_view line) {
  // `at` counts from 0 and the message from 1. The parentheses make a std::string before the outer
  // +, which a plain character array in front of it needs.
  return texts::utf8::unknown_caption_text + (" " + quoted(captioned.caption)) + " of column " +
         std::to_string(at + 1) + " holds " + quoted(cell) + " in " + quoted(line) +
         ", and is not read by its place -- the captions known are " + roles_text() +
         ". Caption the column with one of them, or give each column's role with --columns, "
         "such as --columns drop,U,t,t,t,-";
}

// Reads the cell `cell` of the column `captioned` into `row`.
std::string read_named_cell(const captioned_column& captioned, std::string_view cell,
                            const field_list& fields, std::string_view line, row_values& row) {
  // The role must be present: read_named deals with columns without one before it calls this.
  switch (*captioned.role) {
    case column::drop:
      if (!cell.empty()) {
        // Several label columns make one key together. Multiplying before the XOR makes their
        // order count: labels 1 then 2 give 1099511628209, 2 then 1 give 2199023256423, each then
        // with the top bit set. A single label keeps the plain key of key_of, and an empty cell
        // adds nothing.
        row.key = row.labelled ? ((row.key * 1099511628211ULL) ^ key_of(cell)) | text_label
                               : key_of(cell);
        row.labelled = true;
      }
      return {};
    case column::voltage:
      return read_cell(cell, voltage_units, true, fields, line, row.voltages);
    case column::time:
      return read_cell(cell, time_units, false, fields, line, row.times);
    case column::mean_time:
    case column::charge:
    case column::count:
    case column::per_count: {
      // row_values::clear leaves `scratch` alone, so the value of an earlier cell would still be
      // at its front without this.
      row.scratch.clear();
      std::string fault =
          read_cell(cell, *captioned.role == column::mean_time ? time_units : std::string_view(),
                    true, fields, line, row.scratch);
      if (fault.empty() && !row.scratch.empty()) {
        const double value = row.scratch.front();
        if (*captioned.role == column::mean_time) {
          row.mean = value;
          // This is a view, not a copy: the cell's characters must outlive the row's use in
          // check_mean, which takes the precision of the mean from them.
          row.mean_text = cell;
        } else {
          // The index into `own` is the distance from column::charge, so charge, count and
          // per_count must stay adjacent in the enum and in the order of `own`.
          const auto which =
              static_cast<std::size_t>(*captioned.role) - static_cast<std::size_t>(column::charge);
          // The first value given wins where two columns have the same role; NaN marks a value not
          // yet given.
          row.own[which] = std::isnan(row.own[which]) ? value * captioned.coulombs : row.own[which];
        }
      }
      return fault;
    }
    default:  // trial, notes, ignored: read past
      return {};
  }
}

}  // namespace

layout layout_of(const field_list& fields) {
  layout named;
  named.named = true;
  for (const std::string_view caption : fields) {
    // Only white space can part a caption from its unit, so other separators join nothing. A unit
    // in first place has no caption before it and becomes a column itself.
    const bool unit = fields.kind() == separator::blanks && !named.columns.empty() &&
                      caption.find_first_of("([/") == 0;
    if (unit) {
      named.columns.back().caption.append(1, ' ').append(caption);
    } else {
      named.columns.push_back({std::nullopt, 1.0, std::string(caption)});
    }
  }
  // Roles are read in a second pass because a caption is complete only once the units after it are
  // joined on.
  for (captioned_column& each : named.columns) {
    const caption_meaning meaning = read_caption(each.caption);
    each.role = meaning.role;
    each.coulombs = meaning.coulombs;
  }
  return named;
}

std::string read_positional(const field_list& fields, std::string_view line, row_values& row) {
  if (fields.size() < 2) {
    return "expected two numbers, voltage and time; found 1 number in " + quoted(line) +
           " -- a drop needs both its balancing voltage and its fall time";
  }
  // "174 21.60 21.75" gives the voltage 174 and the times 21.60 and 21.75. The first field may
  // hold one number only, a later one several.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Without a header only its place tells what a field is, so an empty one is a fault here,
    // unlike in read_named.
    if (fields[i].empty()) {
      return "empty field in " + quoted(line) + " -- write the number there";
    }
    std::string fault = read_cell(fields[i], i == 0 ? voltage_units : time_units, i == 0, fields,
                                  line, i == 0 ? row.voltages : row.times);
    if (!fault.empty()) {
      return fault;
    }
  }
  return {};
}

bool read_plain(std::string_view line, row_values& row) {
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t at = 0;
  std::size_t count = 0;
  for (;;) {
    while (at < line.size() && line[at] == ' ') {
      ++at;
    }
    // Trailing spaces end up here too. A line of fewer than two numbers is declined rather than
    // refused, so that read_positional words the fault.
    if (at == line.size()) {
      return count >= 2;
    }
    if (!is_digit(line[at])) {
      return false;
    }
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ') {
      // Signs, exponents, commas, tabs and units all send the line to the full reader. "1.2.3"
      // passes this test, but from_chars stops at its second point and the check on `stop`
      // declines it.
      if (!is_digit(line[at]) && line[at] != '.') {
        return false;
      }
      ++at;
    }
    double value = 0.0;
    const char* const end = line.data() + at;
    const auto [stop, error] =
        charconv::from_chars(line.data() + start, end, value, std::chars_format::general);
    if (stop != end || error != std::errc()) {
      return false;
    }
    (count == 0 ? row.voltages : row.times).push_back(value);
    ++count;
  }
}

std::string read_named(const field_list& fields, const layout& columns, std::string_view line,
                       row_values& row) {
  // A field past the captions could be a timing: it is not left out unread.
  if (fields.size() > columns.columns.size()) {
    return std::to_string(fields.size()) + " fields in " + quoted(line) + " under a header of " +
           std::to_string(columns.columns.size()) +
           (fields.kind() == separator::commas ? extra_cells_comma_hint : extra_cells_hint);
  }
  // A row may be shorter than the header: the columns past its last field keep the values that
  // clear() gave them.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const captioned_column& captioned = columns.columns[i];
    const std::string_view cell = fields[i];
    if (!captioned.role) {
      // Anything like a number ("0.92%" too) is a value that no role takes.
      if (!cell.empty() &&
          (begins_like_number(cell) || is_number_cell(cell, decimal_comma_in(fields.kind())))) {
        return unknown_caption(captioned, i, cell, line);
      }
      continue;  // a column of text: notes
    }
    std::string fault = read_named_cell(captioned, cell, fields, line, row);
    if (!fault.empty()) {
      return fault;
    }
  }
  // row_values::empty ignores the label and the student's own results, so a row with a label alone
  // leaves here, before the checks below could call its missing voltage a fault.
  if (row.empty()) {
    return {};  // a row that is not a drop, which the caller names
  }
  if (columns.has(column::drop) && !row.labelled) {
    return "no drop label in " + quoted(line) +
           " -- give every row its drop's label (a merged cell is saved on its first row alone)";
  }
  if (row.voltages.empty()) {
    return "no voltage in " + quoted(line) + " -- each row needs its balancing voltage";
  }
  // With the mean moved into `times`, resetting it makes check_mean return early instead of
  // comparing the value with itself. Where there is a time column, an empty time cell is still a
  // fault, even beside a mean.
  if (row.times.empty() && !std::isnan(row.mean) && !columns.has(column::time)) {
    row.times.push_back(row.mean);  // the mean alone is the time
    row.mean = not_given;
  }
  if (row.times.empty()) {
    return "no time in " + quoted(line) + " -- each row needs a fall time";
  }
  return {};
}

// check_mean uses this as its tolerance: timings of 21.60, 21.75 and 21.64 average 21.6633, which
// is within 0.01 of a written 21.66. A number without a point or comma gives 1.
double last_place(std::string_view number) {
  const std::size_t point = number.find_first_of(".,");
  if (point == std::string_view::npos) {
    return 1.0;
  }
  std::size_t digits = 0;
  // Counting stops at the first character that is no digit, so a unit after the number does not
  // matter: "21.6 s" has one digit and gives 0.1.
  while (point + 1 + digits < number.size() && number[point + 1 + digits] >= '0' &&
         number[point + 1 + digits] <= '9') {
    ++digits;
  }
  return std::pow(10.0, -static_cast<double>(digits));
}

}  // namespace oildrop::report
