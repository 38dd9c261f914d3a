// SPDX-License-Identifier: MIT
#include "text.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue_texts.hpp"
#include "encoding.hpp"
#include "labels.hpp"
#include "number_format.hpp"
#include "output_block.hpp"
#include "quantum.hpp"
#include "report_texts.hpp"
#include "rounding.hpp"
#include "text_quantum.hpp"
#include "texts_encoding.hpp"
#include "utf8.hpp"

namespace oildrop::report {

using text::append_general;
using text::append_integer;

namespace {

// Between two columns; one where the table has the columns of repeated
// timings, so that it still fits an 80-column console.
constexpr std::size_t wide_gap = 2;
constexpr std::size_t narrow_gap = 1;

// The columns a caption takes on a console: a Chinese character two, in
// GBK two bytes and in UTF-8 three.
std::size_t display_width(std::string_view caption) {
  return text::display_width(caption, texts::texts_encoding);
}

// A caption's Chinese words, up to its variable name.
std::string_view chinese_of(std::string_view caption) {
  const std::size_t name = caption.find_first_of("abcdefghijklmnopqrstuvwxyz");
  return caption.substr(0, name);
}

// A caption's variable name, without its '='.
std::string_view name_of(std::string_view caption) {
  const std::string_view name = caption.substr(chinese_of(caption).size());
  return name.substr(0, name.size() - 1);
}

// How many significant digits the table gives: the dialogue's six for a
// value, two for an uncertainty, which is not known better.
constexpr int result_digits = 6;
constexpr int uncertainty_digits = 2;
// The widths that a column's values take in a lab's session: a typed
// voltage or time ("123.456"), a charge ("-4.77073e-19"), a charge per
// elementary charge, which is negative only as "-inf" ("1.59024e-19"), an
// uncertainty in two digits ("8.2e-05"). A wider value pushes the rest of its line to the
// right, never into its neighbour, so that the table stays within 80
// columns for every session a lab has.
constexpr std::size_t typed_width = 7;
constexpr std::size_t charge_width = 12;
constexpr std::size_t electron_width = 11;
constexpr std::size_t uncertainty_width = 7;
// In place of a value that a drop timed once does not have.
constexpr std::string_view no_value = "-";

// A table right-aligned in columns, each under two header lines: its
// caption in Chinese, then its variable name. Lines are made in one buffer
// and written a block at a time, a stream's write for each line costing as
// much as the line's numbers.
class table {
  struct column {
    std::string_view caption;  // above
    std::string_view name;     // below
    std::size_t width;         // in console columns
  };

 public:
  explicit table(std::size_t gap) : gap_(gap) {}

  // Adds a column as wide as the widest of its headers and `value_width`.
  void add_column(std::string_view caption, std::string_view name, std::size_t value_width) {
    columns_.push_back(
        {caption, name, std::max({display_width(caption), name.size(), value_width})});
  }

  void write_headers(std::ostream& output) {
    start_line();
    for (const column& each : columns_) {
      cell(each.caption, display_width(each.caption));
    }
    end_line(output);
    start_line();
    for (const column& each : columns_) {
      cell(each.name, each.name.size());
    }
    end_line(output);
  }

  void start_line() { next_ = 0; }

  // The next cell of the line: `text`, which takes `width` columns.
  void cell(std::string_view text, std::size_t width) {
    const std::size_t room = columns_[next_].width;
    const std::size_t spaces = (next_ == 0 ? 0 : gap_) + (room > width ? room - width : 0);
    char* const at = room_for(spaces + text.size());
    std::fill_n(at, spaces, ' ');
    std::copy(text.begin(), text.end(), at + spaces);
    ++next_;
  }

  void cell(std::string_view text) { cell(text, text.size()); }

  // `value` in `digits` significant digits, as a stream with that
  // precision writes it (%g).
  void cell(double value, int digits) {
    number_.clear();
    append_general(number_, value, digits);
    cell(std::string_view(number_));
  }

  template <typename Integer>
  void cell(Integer value) {
    number_.clear();
    append_integer(number_, value);
    cell(std::string_view(number_));
  }

  void end_line(std::ostream& output) {
    *room_for(1) = '\n';
    if (used_ >= output_block_size) {
      flush(output);
    }
  }

  // Writes the lines not yet written.
  void flush(std::ostream& output) {
    output.write(lines_.data(), static_cast<std::streamsize>(used_));
    used_ = 0;
  }

 private:
  // The next `size` bytes of the lines, made room for: the lines are
  // written into a buffer of their own, not appended to a string a piece
  // at a time.
  char* room_for(std::size_t size) {
    if (lines_.size() - used_ < size) {
      lines_.resize(std::max(2 * lines_.size(), used_ + size));
    }
    char* const at = lines_.data() + used_;
    used_ += size;
    return at;
  }

  std::vector<column> columns_;
  std::size_t gap_;
  // The lines made and not yet written: the first used_ bytes. It grows,
  // by doubling, to a block and a line, and keeps that size.
  std::string lines_;
  std::size_t used_ = 0;
  std::size_t next_ = 0;
  std::string number_;  // the cell being formatted
};

void write_statistic(std::ostream& output, const char* label,
                     const std::optional<double>& statistic, const char* unit) {
  output << label << ": ";
  if (statistic) {
    output << *statistic << unit << '\n';
  } else {
    output << texts::not_available_text << '\n';
  }
}

void write_result(std::ostream& output, const char* label, const std::optional<double>& statistic,
                  const std::optional<double>& error,
                  const std::optional<double>& deviation_percent) {
  output << label << ": ";
  std::optional<text::rounded_result> rounded;
  if (error) {
    rounded = text::round_to_uncertainty(*statistic, *error, -19);
  }
  if (!rounded || !std::isfinite(*deviation_percent)) {
    output << texts::not_available_text << '\n';
    return;
  }
  const double relative = std::fabs(*deviation_percent);
  output << "e = (" << rounded->value << texts::plus_minus << rounded->uncertainty << ')'
         << texts::result_unit << ", " << texts::relative_error_label << ": ";
  // Two digits of nothing would claim a place that 0 does not have.
  if (relative == 0.0) {
    output << '0';
  } else {
    output << text::two_significant_digits(relative);
  }
  output << " %\n";
}

// The likely cause of `guard`, and the charges' median quotient, where the
// charges show a cause.
void write_cause(std::ostream& output, const result_guard& guard) {
  if (guard.cause == doubt_cause::none) {
    return;
  }
  output << texts::likely_cause_label << ": ";
  switch (guard.cause) {
    case doubt_cause::voltage_in_kilovolts:
      output << texts::kilovolts_before_text << unit_slip << texts::kilovolts_after_text;
      break;
    case doubt_cause::time_in_milliseconds:
      output << texts::milliseconds_before_text << unit_slip << texts::milliseconds_after_text;
      break;
    case doubt_cause::apparatus_constants:
      output << texts::apparatus_cause_text;
      break;
    case doubt_cause::counts_too_large:
      output << texts::heavy_drops_cause_text;
      break;
    default:
      output << texts::unclear_cause_text;
      break;
  }
  output << '\n'
         << texts::median_quotient_label << " q / " << elementary_charge << ": "
         << guard.median_quotient << '\n';
}

}  // namespace

void write_text_report(std::ostream& output, const std::vector<row>& rows,
                       const analysis& session) {
  const summary& statistics = session.statistics;
  const double coefficient = session.constants.correction_coefficient;
  const bool timed_again =
      std::any_of(rows.begin(), rows.end(), [](const row& each) { return each.drop.timings >= 2; });
  const std::size_t last_line = rows.empty() ? 0 : rows.back().drop.line;
  table lines(timed_again ? narrow_gap : wide_gap);
  lines.add_column(texts::line_header, "line", std::to_string(last_line).size());
  lines.add_column(chinese_of(texts::voltage_prompt), name_of(texts::voltage_prompt), typed_width);
  lines.add_column(chinese_of(texts::time_prompt), name_of(texts::time_prompt), typed_width);
  if (timed_again) {
    lines.add_column(texts::times_header, "times", 1);
    lines.add_column(texts::time_deviation_header, "sd", uncertainty_width);
  }
  lines.add_column(chinese_of(texts::electric_charge_label), name_of(texts::electric_charge_label),
                   charge_width);
  if (timed_again) {
    lines.add_column(texts::charge_error_header, "error", uncertainty_width);
  }
  lines.add_column(chinese_of(texts::number_label), name_of(texts::number_label), 1);
  lines.add_column(chinese_of(texts::electron_label), name_of(texts::electron_label),
                   electron_width);
  lines.write_headers(output);

  for (const row& each : rows) {
    lines.start_line();
    lines.cell(each.drop.line);
    lines.cell(each.drop.voltage, result_digits);
    lines.cell(each.drop.time, result_digits);
    std::optional<double> relative;
    if (timed_again) {
      lines.cell(each.drop.timings);
      if (each.drop.timings >= 2) {
        lines.cell(each.drop.time_deviation, uncertainty_digits);
      } else {
        lines.cell(no_value);
      }
      relative = relative_charge_error(each.drop, coefficient);
    }
    lines.cell(each.result.electric_charge, result_digits);
    if (timed_again) {
      if (relative) {
        lines.cell(*relative * std::fabs(each.result.electric_charge), uncertainty_digits);
      } else {
        lines.cell(no_value);
      }
    }
    lines.cell(each.result.number);
    lines.cell(each.result.electron, result_digits);
    lines.end_line(output);
  }
  lines.flush(output);

  output << '\n' << texts::read_label << ": " << statistics.read << '\n';
  output << texts::counted_label << ": " << statistics.counted << '\n';
  for (const left_out_row& left : statistics.left_out) {
    output << texts::left_out_label << ": line " << left.line << " (" << label_of(left.reason).text
           << ")\n";
  }
  if (statistics.counted == 0) {
    output << texts::none_counted_text << '\n';
    write_cause(output, session.guard);
    return;
  }
  write_statistic(output, texts::mean_label, statistics.mean_electron, " C");
  write_statistic(output, texts::deviation_label, statistics.standard_deviation, " C");
  write_statistic(output, texts::error_of_mean_label, statistics.standard_error_of_mean, " C");
  write_statistic(output, texts::fit_label, statistics.fitted_charge, " C");
  write_statistic(output, texts::fit_error_label, statistics.fitted_charge_error, " C");
  output << texts::elementary_charge_label << ": " << elementary_charge << " C\n";
  write_statistic(output, texts::mean_deviation_label, statistics.mean_deviation_percent, " %");
  write_statistic(output, texts::fit_deviation_label, statistics.fit_deviation_percent, " %");
  if (session.guard.withheld) {
    output << texts::result_withheld_label << ": " << texts::result_withheld_text << ": "
           << session.guard.doubtful_drops << " / " << session.guard.counted << '\n';
    write_cause(output, session.guard);
  } else {
    write_result(output, texts::mean_result_label, statistics.mean_electron,
                 statistics.standard_error_of_mean, statistics.mean_deviation_percent);
    write_result(output, texts::fit_result_label, statistics.fitted_charge,
                 statistics.fitted_charge_error, statistics.fit_deviation_percent);
    // The fit's n^2 weights follow from its model, not from how well each
    // drop is measured; a timing error of the same few percent on every
    // drop makes the per-drop values about equally sure, so equal weights
    // suit them, and the largest drops, whose counts are the least sure,
    // cannot pull the mean as they pull the fit.
    output << texts::recommendation_text << '\n';
  }
  write_quantum_section(output, rows, session);
}

void write_apparatus_line(std::ostream& output, const apparatus& constants) {
  std::string line = texts::apparatus_label;
  line += ": charge_constant = ";
  text::append_shortest(line, constants.charge_constant);
  line += ", correction_coefficient = ";
  text::append_shortest(line, constants.correction_coefficient);
  line += '\n';
  output << line;
}

void write_own_difference(std::ostream& output, const own_difference& difference) {
  const bool count = difference.what == own_difference::quantity::count;
  const char* const unit = count ? "" : " C";
  output << "your ";
  if (count) {
    output << "count";
  } else if (difference.what == own_difference::quantity::charge) {
    output << "charge";
  } else {
    output << "charge per count (e)";
  }
  output << ' ' << difference.own << unit << " is not the report's " << difference.computed << unit
         << " -- likely ";
  if (difference.cause == own_cause::charge_constant) {
    std::string constant;
    text::append_shortest(constant, difference.charge_constant);
    output << "another apparatus constant: with --charge-constant " << constant << " the two agree";
  } else if (difference.cause == own_cause::missing_exponent) {
    output << "a missing 10^-19: write a charge in C with its 10^-19, or caption its column "
              "in 10^-19 C";
  } else {
    output << "a slip in the formula or in working it out: check the line";
  }
}

void write_own_warnings(std::ostream& output, const std::string& place,
                        const std::vector<own_difference>& differences) {
  std::ostringstream text;
  for (const own_difference& difference : differences) {
    text << place << ':' << difference.line << ": warning: ";
    write_own_difference(text, difference);
    text << '\n';
    if (text.tellp() >= static_cast<std::streamoff>(output_block_size)) {
      output << text.str();
      text.str("");
    }
  }
  if (text.tellp() > 0) {
    output << text.str();
  }
}

}  // namespace oildrop::report
