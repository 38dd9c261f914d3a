// SPDX-License-Identifier: MIT
#include "measurements.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "compensated_sum.hpp"
#include "drop_numbers.hpp"
#include "fields.hpp"
#include "input_text.hpp"
#include "layout.hpp"
#include "number_format.hpp"
#include "report_texts.hpp"

namespace oildrop::report {

namespace {

constexpr char after_across_text[] =
    "a row of values after a table whose drops run across its columns -- give the session as "
    "one table";
// Whether the line whose first character but white space is at `first` is
// a comment: '#' (but "#" as a cell of its own: a drop's caption), "//" or
// '%'.
bool is_comment(std::string_view text, std::size_t first) {
  const std::string_view rest = text.substr(first);
  if (rest.front() == '#') {
    return rest.size() == 1 || std::string_view(",;\t|").find(rest[1]) == std::string_view::npos;
  }
  return rest.front() == '%' || rest.substr(0, 2) == "//";
}

// A drop being read: its rows so far.
struct open_drop {
  std::size_t line = 0;
  std::optional<std::uint64_t> number;
  compensated_sum voltages;
  compensated_sum times;
  // Welford's running mean and sum of squared deviations, for the spread.
  double running_mean = 0.0;
  double squares = 0.0;

  void add(const row_values& row) {
    for (const double voltage : row.voltages) {
      voltages.add(voltage);
    }
    for (const double time : row.times) {
      times.add(time);
      const double delta = time - running_mean;
      running_mean += delta / static_cast<double>(times.count());
      squares += delta * (time - running_mean);
    }
  }
};

// The measurement of `drop`, or nothing where its values are too large to
// average.
std::optional<measurement> measured(const open_drop& drop) {
  const std::size_t timings = drop.times.count();
  const double deviation =
      timings > 1 ? std::sqrt(drop.squares / static_cast<double>(timings - 1)) : 0.0;
  const measurement result{drop.line,
                           drop.voltages.total() / static_cast<double>(drop.voltages.count()),
                           drop.times.total() / static_cast<double>(timings), timings, deviation};
  if (!std::isfinite(result.voltage) || !std::isfinite(result.time) ||
      !std::isfinite(result.time_deviation)) {
    return std::nullopt;
  }
  return result;
}

std::string text_of(line_read got) {
  if (const char* const refusal = refusal_of(got)) {
    return refusal;
  }
  if (got == line_read::too_long) {
    return "line longer than " + std::to_string(max_line_length) +
           " bytes -- is this a session? Each line holds one drop: its voltage and its fall times";
  }
  return "the UTF-16 text ends in half a character -- save the file again";
}

// A session being read, a line at a time.
class session {
 public:
  explicit session(const std::vector<column>& roles) {
    if (!roles.empty()) {
      columns_.named = true;
      from_option_ = true;
      for (const column role : roles) {
        columns_.columns.push_back({role, 1.0, {}});
      }
    }
  }

  // Takes the line `line`, with full-width forms as ASCII; false once a
  // fault is found.
  bool take(std::size_t line, std::string_view text);

  // The session read, once every line was taken: `error` its fault if any.
  read_result finish(bool read_error) {
    if (!read_error && result_.error.empty() && !flush_across()) {
      return std::move(result_);
    }
    if (read_error) {
      fault(0,
            "read error -- the session could not be read to its end: is it a folder, or on a "
            "drive that failed?");
    } else if (result_.error.empty() && !repeated() && (!drop_ || close())) {
      if (result_.measurements.empty()) {
        no_measurements();
      } else if (numbered_line_) {
        // The one row that counted 1 is the one drop: no second line told
        // whether the column counts.
        fault(result_.measurements.front().line, texts::utf8::numbered_line_text);
      }
    }
    return std::move(result_);
  }

  void no_measurements() {
    if (header_line_ != 0) {
      keep(header_line_, header_what_);
    } else {
      result_.error =
          "no measurements -- write one drop a line: its balancing voltage, then its fall "
          "time, such as 174 21.60";
    }
  }

  read_result fail(std::size_t line, std::string what) {
    fault(line, std::move(what));
    return std::move(result_);
  }

 private:
  bool caption_line(std::size_t line);
  bool take_fields(std::size_t line, std::string_view text);
  bool take_row(std::size_t line, std::string_view text);
  bool add_row(std::size_t line);
  [[nodiscard]] bool is_across_row() const;
  void hold_across(std::size_t line, std::string_view text);
  void note_words(std::size_t line);
  [[nodiscard]] bool more_words_than_numbers() const;
  bool flush_across();

  // Notes line `line`: after the notes made so far, or, while a table
  // across is read, in its place after the table's first line.
  void note(std::size_t line, std::string what) {
    if (held_at_) {
      held_at_ = insert_note(result_.notes, notes_, *held_at_, line, std::move(what));
    } else {
      add_note(result_.notes, notes_, line, std::move(what));
    }
  }

  // An unfinished header followed by another line of words was a title;
  // the lines after it may have been noted already.
  void title_after_all() {
    if (header_line_ != 0) {
      insert_note(result_.notes, notes_, place_of(result_.notes, header_line_), header_line_,
                  texts::utf8::title_note_text);
      header_line_ = 0;
    }
  }

  // Keeps the fault and none of the measurements; but a drop number seen
  // again is found on the line of its drop, before any line after it, so
  // one among the drops opened so far is the fault in its place.
  bool fault(std::size_t line, std::string what) {
    if (!repeated()) {
      keep(line, std::move(what));
    }
    return false;
  }

  void keep(std::size_t line, std::string what) {
    result_.measurements = {};
    result_.own = {};
    result_.error = std::move(what);
    result_.error_line = line;
  }

  // The line of the drop at `drop` (counted from 0), opened so far.
  [[nodiscard]] std::size_t line_of(std::size_t drop) const {
    return drop < result_.measurements.size() ? result_.measurements[drop].line : drop_->line;
  }

  // Whether a drop opened so far has the label of one before it; if so,
  // keeps that fault for the first such drop.
  bool repeated() {
    const std::optional<std::size_t> drop = numbers_.first_repeat();
    if (!drop) {
      return false;
    }
    const std::uint64_t label = numbers_[*drop];
    const std::uint64_t before = numbers_[*drop - 1];
    std::string what;
    if (label < text_label && before < text_label) {
      what = "drop " + std::to_string(label) + " again after drop " + std::to_string(before);
    } else {
      what = "the label of an earlier drop again, after the drop on line " +
             std::to_string(line_of(*drop - 1));
    }
    keep(line_of(*drop), what + " -- keep the rows of one drop together");
    return true;
  }

  // Adds the open drop to the measurements, or makes it the fault that it
  // cannot be.
  bool close() {
    const std::optional<measurement> done = measured(*drop_);
    if (!done) {
      return fault(drop_->line,
                   "the values of this drop are too large to average -- check their exponents");
    }
    result_.measurements.push_back(*done);
    return true;
  }

  // Closes the open drop and opens the drop `number` at `line`.
  bool start(std::size_t line, std::optional<std::uint64_t> number) {
    if (drop_ && !close()) {
      return false;
    }
    if (number) {
      numbers_.add(*number);
    }
    drop_ = open_drop{line, number, {}, {}, 0.0, 0.0};
    if (columns_.has_own()) {
      result_.own.push_back({result_.measurements.size(), line});
    }
    return true;
  }

  void check_mean(std::size_t line);

  read_result result_;
  layout columns_;
  bool from_option_ = false;
  // A line of captions that names no time column or no voltage column (0
  // for none), held until the next line says whether it was a title, and
  // the fault it is if a drop follows it.
  std::size_t header_line_ = 0;
  std::string header_what_;
  // The rows of a table across (rows captioned U and t, a drop a column),
  // held until it ends: a few lines, each within the bound of a line.
  struct across_row {
    std::size_t line = 0;
    std::string text;
    captioned_column captioned;
    std::vector<std::string> cells;
  };
  std::vector<across_row> across_;
  separator across_kind_ = separator::blanks;
  bool after_across_ = false;
  // Whether a first column has counted 1 (1) and 2 (2) so far; -1 once it
  // has not.
  int counting_ = 0;
  // Whether the row that counted 1 held more than two numbers, and so would
  // be a numbered list of one line if no row follows it.
  bool numbered_line_ = false;
  std::size_t notes_ = 0;
  // Where the notes of a table across go while it is read: its lines are
  // held, and the lines after them may be noted before it is.
  std::optional<std::size_t> held_at_;
  // The fields and the values of the line being read, kept from line to
  // line for their room.
  field_list fields_;
  row_values row_;
  std::optional<open_drop> drop_;
  // The labels of the drops opened, to find one seen again.
  drop_numbers numbers_;
};

bool session::take(std::size_t line, std::string_view text) {
  // After the first drop of a session without a header (a table across
  // names its columns), once its first column does not count, a line of
  // plain numbers reads as the steps below would read it.
  if (drop_ && !columns_.named && counting_ < 0) {
    row_.clear();
    if (read_plain(text, row_)) {
      return add_row(line);
    }
  }
  std::size_t first = 0;
  while (first < text.size() && (text[first] == ' ' || text[first] == '\t')) {
    ++first;
  }
  if (first == text.size()) {
    return true;
  }
  if (is_comment(text, first)) {
    note(line, texts::utf8::comment_note_text);
    return true;
  }
  if (std::string what = split(text, fields_); !what.empty()) {
    return fault(line, std::move(what));
  }
  if (fields_.empty()) {
    return true;  // separators alone, or a table's rule
  }
  return take_fields(line, text);
}

// Takes the line `line`, whose fields are read into fields_.
bool session::take_fields(std::size_t line, std::string_view text) {
  const auto filled = std::find_if(fields_.begin(), fields_.end(),
                                   [](std::string_view field) { return !field.empty(); });
  if (!begins_like_number(*filled) && is_summary_row_word(*filled)) {
    note(line, texts::utf8::summary_row_note_text);
    return true;
  }
  if (is_across_row()) {
    hold_across(line, text);
    return true;
  }
  if (!flush_across()) {
    return false;
  }
  if (!drop_) {
    if (more_words_than_numbers()) {
      return caption_line(line);
    }
    if (header_line_ != 0) {
      return fault(header_line_, std::move(header_what_));
    }
  } else if (std::none_of(fields_.begin(), fields_.end(),
                          [](std::string_view field) { return begins_like_number(field); })) {
    note_words(line);
    return true;
  }
  if (after_across_) {
    return fault(line, after_across_text);
  }
  return take_row(line, text);
}

// Whether fields_ holds more fields of words than of numbers: a line of
// captions or a title, before the first drop.
bool session::more_words_than_numbers() const {
  const bool decimal_comma = decimal_comma_in(fields_.kind());
  std::size_t numbers = 0;
  std::size_t words = 0;
  for (const std::string_view field : fields_) {
    const bool number = is_number_cell(field, decimal_comma);
    numbers += number ? 1 : 0;
    words += !field.empty() && !number ? 1U : 0U;
  }
  return numbers < words;
}

// Notes the line of words that fields_ holds, after the header: the header
// again, or a title.
void session::note_words(std::size_t line) {
  const bool header = layout_of(fields_).knows_any();
  note(line, header ? texts::utf8::header_again_note_text : texts::utf8::title_note_text);
}

// Holds the row of a table across that fields_ holds.
void session::hold_across(std::size_t line, std::string_view text) {
  across_kind_ = fields_.kind();
  const caption_meaning meaning = read_caption(fields_[0]);
  across_row& row = across_.emplace_back();
  row.line = line;
  row.text = text;
  row.captioned.role = meaning.role;
  row.captioned.coulombs = meaning.coulombs;
  row.captioned.caption = fields_[0];
  row.cells.assign(fields_.begin() + 1, fields_.end());
}

// Whether the line before any drop is a row of a table across: a caption
// of a role, then numbers alone.
bool session::is_across_row() const {
  if (drop_ || columns_.named || fields_.size() < 2 || begins_like_number(fields_[0])) {
    return false;
  }
  const std::optional<column> role = column_named(fields_[0]);
  const bool decimal_comma = decimal_comma_in(fields_.kind());
  // The last field is never empty (split), so a number is among them.
  return role && role != column::notes &&
         std::all_of(fields_.begin() + 1, fields_.end(), [decimal_comma](std::string_view field) {
           return field.empty() || is_number_cell(field, decimal_comma);
         });
}

// Reads the table across held, a drop a column, each on the table's first
// line; false for a fault.
bool session::flush_across() {
  if (across_.empty()) {
    return true;
  }
  title_after_all();
  layout table;
  table.named = true;
  std::size_t width = 0;
  for (const across_row& each : across_) {
    table.columns.push_back(each.captioned);
    width = std::max(width, each.cells.size());
  }
  const std::size_t line = across_.front().line;
  if (!table.has(column::voltage) || !(table.has(column::time) || table.has(column::mean_time))) {
    return fault(line,
                 std::string(table.has(column::voltage) ? texts::utf8::no_time_column_text
                                                        : texts::utf8::no_voltage_column_text) +
                     " -- a table whose drops run across its columns needs a row of "
                     "voltages (U) and a row of times (t)");
  }
  columns_ = table;
  after_across_ = true;
  result_.by_column = true;
  held_at_ = place_of(result_.notes, line);
  note(line, texts::utf8::across_note_text);
  // The line being taken keeps its cells in fields_.
  field_list cells;
  for (std::size_t at = 0; at < width; ++at) {
    cells.clear();
    cells.set_kind(across_kind_);
    for (const across_row& each : across_) {
      cells.add(at < each.cells.size() ? std::string_view(each.cells[at]) : std::string_view());
    }
    row_.clear();
    std::string what = read_named(cells, columns_, across_.front().text, row_);
    if (!what.empty()) {
      return fault(line, std::move(what));
    }
    // The caption is column 1.
    if (!row_.empty() && !add_row(at + 2)) {
      return false;
    }
  }
  across_.clear();
  held_at_.reset();
  return true;
}

// The captions of `found` that name nothing known, for the refusal of a
// header that lacks a voltage or a time: one of them is likely the column
// missed. Empty where every caption is known.
std::string unknown_captions(const layout& found) {
  std::string named;
  for (std::size_t at = 0; at < found.columns.size(); ++at) {
    const captioned_column& captioned = found.columns[at];
    if (!captioned.role && !captioned.caption.empty()) {
      named += (named.empty() ? "; not known: " : ", ") + quoted(captioned.caption) + " (column " +
               std::to_string(at + 1) + ")";
    }
  }
  return named;
}

// A line of words before any drop: the header, or a title.
bool session::caption_line(std::size_t line) {
  const layout found = layout_of(fields_);
  if (columns_.named) {
    if (!from_option_ || !found.knows_any()) {
      note(line,
           found.knows_any() ? texts::utf8::header_again_note_text : texts::utf8::title_note_text);
    }
    return true;
  }
  title_after_all();
  if (!found.knows_any() || fields_.size() == 1) {
    note(line, texts::utf8::title_note_text);
    return true;
  }
  if (!found.has(column::voltage) || !(found.has(column::time) || found.has(column::mean_time))) {
    header_line_ = line;
    header_what_ = std::string(found.has(column::voltage) ? texts::utf8::no_time_column_text
                                                          : texts::utf8::no_voltage_column_text) +
                   unknown_captions(found) + " -- the captions known are " + roles_text() +
                   ". Caption the columns with them, or give each column's role with --columns, "
                   "such as --columns U,t";
    return true;
  }
  columns_ = found;
  return true;
}

bool session::take_row(std::size_t line, std::string_view text) {
  row_values& row = row_;
  row.clear();
  std::string what = columns_.named ? read_named(fields_, columns_, text, row)
                                    : read_positional(fields_, text, row);
  if (!what.empty()) {
    return fault(line, std::move(what));
  }
  if (row.empty()) {
    note(line, texts::utf8::template_row_note_text);
    return true;
  }
  if (!columns_.named && counting_ >= 0) {
    counting_ = fields_[0] == std::to_string(counting_ + 1) ? counting_ + 1 : -1;
    if (counting_ == 2) {
      return fault(line, texts::utf8::counting_column_text);
    }
    // Two numbers are a voltage and a time, whatever the voltage.
    numbered_line_ = counting_ == 1 && row.voltages.size() + row.times.size() > 2;
  }
  return add_row(line);
}

// Adds the row read to its drop, the open one or a new one.
bool session::add_row(std::size_t line) {
  const row_values& row = row_;
  check_mean(line);
  const std::optional<std::uint64_t> label =
      row.labelled ? std::optional<std::uint64_t>(row.key) : std::nullopt;
  if ((!drop_ || !label || label != drop_->number) && !start(line, label)) {
    return false;
  }
  drop_->add(row);
  if (!result_.own.empty()) {
    own_results& own = result_.own.back();
    for (auto [kept, value] :
         {std::pair{&own.charge, row.own[0]}, std::pair{&own.count, row.own[1]},
          std::pair{&own.per_count, row.own[2]}}) {
      *kept = std::isnan(*kept) ? value : *kept;
    }
  }
  return true;
}

// A mean time beside the timings must be their mean, to its last digit.
void session::check_mean(std::size_t line) {
  const row_values& row = row_;
  // A mean alone was taken as the time (read_named).
  if (std::isnan(row.mean)) {
    return;
  }
  compensated_sum sum;
  for (const double time : row.times) {
    sum.add(time);
  }
  const double mean = sum.total() / static_cast<double>(sum.count());
  if (std::fabs(mean - row.mean) > last_place(row.mean_text) * (1.0 + 1e-9)) {
    std::string what = "warning: ";
    what += texts::utf8::mean_differs_text;
    what += ' ' + quoted(row.mean_text) + ", but the mean of its timings is ";
    text::append_general(what, mean, 6);
    what += " -- check the timings and the mean; the report takes the timings";
    note(line, std::move(what));
  }
}

}  // namespace

read_result read_measurements(std::istream& input, const std::vector<column>& columns) {
  session reading(columns);
  line_reader reader(input);
  std::string raw;
  std::string ascii;
  for (std::size_t line = 1;; ++line) {
    const line_read got = reader.next(raw);
    if (got == line_read::end) {
      break;
    }
    if (got != line_read::line) {
      return reading.fail(line, text_of(got));
    }
    std::string_view text = raw;
    // Most lines are ASCII alone, which has no full-width forms to read.
    if (!is_ascii(raw)) {
      ascii_forms(raw, ascii);
      text = ascii;
    }
    if (!reading.take(line, text)) {
      return reading.finish(false);
    }
  }
  return reading.finish(input.bad());
}

}  // namespace oildrop::report
