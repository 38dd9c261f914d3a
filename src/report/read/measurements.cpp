// SPDX-License-Identifier: MIT
#include "measurements.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "charconv.hpp"
#include "column_names.hpp"
#include "compensated_sum.hpp"
#include "drop_numbers.hpp"
#include "input_text.hpp"

namespace oildrop::report {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t skip_blanks(std::string_view text, std::size_t at) {
  while (at < text.size() && is_blank(text[at])) {
    ++at;
  }
  return at;
}

// Whether `field` begins like a number: a digit, or a sign or a point (or
// both) before a digit. A line none of whose fields does is a title.
bool begins_like_number(std::string_view field) {
  std::size_t at = 0;
  if (at < field.size() && (field[at] == '+' || field[at] == '-')) {
    ++at;
  }
  if (at < field.size() && field[at] == '.') {
    ++at;
  }
  return at < field.size() && is_digit(field[at]);
}

// What follows a field: the end of the line, a separator, or (after a
// closing quote) text right away.
enum class separator { end, blanks, commas, semicolons, missing };

const char* name_of(separator kind) {
  switch (kind) {
    case separator::blanks:
      return "blanks";
    case separator::commas:
      return "commas";
    default:
      return "semicolons";
  }
}

// Reads the field at `at` into `field`, moving `at` past it: a quoted
// field without its quotes, "" in it as one quote. An unquoted field ends at
// white space or a separator, or, where `only` is a separator, at that one
// alone (without the white space before it). False for a quote not closed
// on the line.
bool read_field(std::string_view line, char only, std::size_t& at, std::string& field) {
  if (line[at] != '"') {
    const auto ends = [only](char c) {
      return only != '\0' ? c == only : is_blank(c) || c == ',' || c == ';';
    };
    const std::size_t start = at;
    while (at < line.size() && !ends(line[at])) {
      ++at;
    }
    std::size_t end = at;
    while (end > start && is_blank(line[end - 1])) {
      --end;
    }
    field.assign(line.substr(start, end - start));
    return true;
  }
  for (++at; at < line.size(); ++at) {
    if (line[at] == '"') {
      if (at + 1 == line.size() || line[at + 1] != '"') {
        ++at;
        return true;
      }
      ++at;  // the first of a doubled quote
    }
    field += line[at];
  }
  return false;
}

// The separator at `at`, just after a field, moving `at` to the next field.
separator next_separator(std::string_view line, char only, std::size_t& at) {
  const std::size_t next = skip_blanks(line, at);
  const bool blanks = next != at;
  at = next;
  if (at == line.size()) {
    return separator::end;
  }
  if (line[at] == ',' || line[at] == ';') {
    const separator kind = line[at] == ',' ? separator::commas : separator::semicolons;
    at = skip_blanks(line, at + 1);
    return kind;
  }
  return blanks && only == '\0' ? separator::blanks : separator::missing;
}

// The fields of a line, with what separates them: kept from line to line,
// so that once the first lines are read, a line allocates nothing.
class field_list {
 public:
  void clear() {
    count_ = 0;
    kinds_.clear();
  }
  // A field more, empty, to be read into.
  std::string& add() {
    if (count_ == fields_.size()) {
      fields_.emplace_back();
    }
    std::string& field = fields_[count_++];
    field.clear();
    return field;
  }
  void drop_last() { --count_; }
  void add_kind(separator kind) { kinds_.push_back(kind); }
  [[nodiscard]] separator kind(std::size_t at) const { return kinds_[at]; }
  [[nodiscard]] separator last_kind() const { return kinds_.back(); }

  [[nodiscard]] std::size_t size() const { return count_; }
  [[nodiscard]] bool empty() const { return count_ == 0; }
  [[nodiscard]] const std::string& operator[](std::size_t at) const { return fields_[at]; }
  [[nodiscard]] const std::string& back() const { return fields_[count_ - 1]; }
  [[nodiscard]] auto begin() const { return fields_.begin(); }
  [[nodiscard]] auto end() const { return fields_.begin() + static_cast<std::ptrdiff_t>(count_); }

 private:
  std::vector<std::string> fields_;  // the first count_ are the line's
  std::size_t count_ = 0;
  std::vector<separator> kinds_;  // the separator after each field
};

// Makes `fields` those of `line`, its empty fields at the end dropped;
// returns what is wrong with its quotes or its separators, if anything.
// Where `only` is ',' or ';', that alone separates fields, as in a header
// ("U (V), t (s)"); else white space, commas or semicolons do, but only one
// kind between the fields of a line, so that a decimal comma is not taken
// for a separator.
std::string split(std::string_view line, char only, field_list& fields) {
  fields.clear();
  std::size_t at = skip_blanks(line, 0);
  while (at < line.size()) {
    if (!read_field(line, only, at, fields.add())) {
      return "a quote is not closed in " + quoted(line) +
             " -- end each quoted field on its own line with a '\"'";
    }
    fields.add_kind(next_separator(line, only, at));
    if (fields.last_kind() == separator::missing) {
      return "text after a closing quote in " + quoted(line) +
             " -- put a separator after the quoted field";
    }
  }
  while (!fields.empty() && fields.back().empty()) {
    fields.drop_last();
  }
  for (std::size_t i = 1; i + 1 < fields.size(); ++i) {
    if (fields.kind(i) != fields.kind(0)) {
      return std::string("both ") + name_of(fields.kind(0)) + " and " + name_of(fields.kind(i)) +
             " separate the fields of " + quoted(line) +
             " -- a decimal comma? Write fractions with a point (21.60) and separate "
             "the fields of a line in one way";
    }
  }
  return {};
}

// The separator of a header: the first comma or semicolon, if any.
char header_separator(std::string_view line) {
  const std::size_t at = line.find_first_of(",;");
  return at == std::string_view::npos ? '\0' : line[at];
}

// Whether a decimal number that from_chars finds out of range is below the
// smallest double rather than beyond the largest: whether the decimal
// exponent of its first significant digit is negative. `number` has no sign
// and a significant digit, or it would have read as 0.
bool below_smallest(std::string_view number) {
  const std::size_t e = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = number.substr(e + 1);
    const bool negative = digits.front() == '-';
    if (negative || digits.front() == '+') {
      digits.remove_prefix(1);
    }
    const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
    // Beyond any mantissa that a line can hold, the exponent's sign decides.
    constexpr long long decisive = 1000000;
    if (read.ec != std::errc() || exponent > decisive) {
      return negative;
    }
    exponent = negative ? -exponent : exponent;
  }
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  const long long place = first < point ? static_cast<long long>(point - first) - 1
                                        : -static_cast<long long>(first - point);
  return exponent + place < 0;
}

enum class parsed { number, not_a_number, out_of_range };

// Reads `field` into `value` if it is wholly a decimal number in range,
// after one of the letters of `units` at its end, if any.
parsed parse_number(std::string_view field, std::string_view units, double& value) {
  if (field.size() > 1 && units.find(field.back()) != std::string_view::npos) {
    field.remove_suffix(1);
  }
  std::string_view digits = field;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    digits.remove_prefix(1);
  }
  // from_chars would take "inf", "nan" and a second sign; a number starts
  // with a digit or a point.
  if (digits.empty() || !(is_digit(digits.front()) || digits.front() == '.')) {
    return parsed::not_a_number;
  }
  const char* const end = digits.data() + digits.size();
  const auto [stop, error] =
      charconv::from_chars(digits.data(), end, value, std::chars_format::general);
  // A field that does not parse stops at its start; one that parses out of
  // range stops at its end.
  if (stop != end) {
    return parsed::not_a_number;
  }
  if (error != std::errc()) {
    if (!below_smallest(digits)) {
      return parsed::out_of_range;
    }
    value = 0.0;  // as the dialogue reads it
  }
  if (field.front() == '-') {
    value = -value;
  }
  return parsed::number;
}

constexpr std::string_view voltage_units = "Vv";
constexpr std::string_view time_units = "s";

// Reads `field` of `line` into `value`, or says why it is not a number.
std::string read_number(std::string_view field, std::string_view units, std::string_view line,
                        double& value) {
  const parsed kind = parse_number(field, units, value);
  if (kind == parsed::number) {
    return {};
  }
  if (field.empty()) {
    return "empty field in " + quoted(line) + " -- write the number there";
  }
  if (kind == parsed::out_of_range) {
    return quoted(field) + " is beyond the range of a double in " + quoted(line) +
           " -- check its exponent";
  }
  std::string fault = quoted(field) + " is not a number in " + quoted(line);
  std::string zeros(field);
  std::replace(zeros.begin(), zeros.end(), 'O', '0');
  std::replace(zeros.begin(), zeros.end(), 'o', '0');
  double ignored = 0.0;
  if (field.find(',') != std::string_view::npos) {
    fault += " -- a decimal comma? Write fractions with a point, as 21.60";
  } else if (zeros != field && parse_number(zeros, units, ignored) == parsed::number) {
    fault += " -- a letter O for a zero?";
  } else {
    fault += " -- write it as a decimal number, such as 21.60";
  }
  return fault;
}

// Where a session's values are: by name, after a header that names them,
// else "voltage time [time ...]".
struct layout {
  bool named = false;
  std::size_t voltage = 0;
  std::vector<std::size_t> times;
  std::optional<std::size_t> drop;
  std::size_t titles = 0;  // how many columns the header names
};

layout layout_of(const field_list& titles) {
  layout named;
  std::optional<std::size_t> voltage;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const std::optional<column> meaning = column_named(titles[i]);
    if (meaning == column::voltage && !voltage) {
      voltage = i;
    } else if (meaning == column::time) {
      named.times.push_back(i);
    } else if (meaning == column::drop && !named.drop) {
      named.drop = i;
    }
  }
  if (!voltage || named.times.empty()) {
    return {};
  }
  named.named = true;
  named.voltage = *voltage;
  named.titles = titles.size();
  return named;
}

// One row's values: its drop number, if the session numbers its drops.
struct row_values {
  std::optional<std::uint64_t> drop;
  double voltage = 0.0;
  std::vector<double> times;
};

std::string read_positional(const field_list& fields, std::string_view line, row_values& row) {
  if (fields.size() < 2) {
    return "expected two numbers, voltage and time; found 1 number in " + quoted(line) +
           " -- a drop needs both its balancing voltage and its fall time";
  }
  row.times.resize(fields.size() - 1);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::string fault = read_number(fields[i], i == 0 ? voltage_units : time_units, line,
                                    i == 0 ? row.voltage : row.times[i - 1]);
    if (!fault.empty()) {
      return fault;
    }
  }
  return {};
}

std::string read_drop_number(std::string_view number, std::string_view line, row_values& row) {
  std::uint64_t drop = 0;
  const auto read = std::from_chars(number.data(), number.data() + number.size(), drop);
  if (number.empty() || read.ptr != number.data() + number.size() || read.ec != std::errc()) {
    return quoted(number) + " is not a drop number in " + quoted(line) +
           " -- number the drops 1, 2, 3 and so on";
  }
  row.drop = drop;
  return {};
}

// Reads a row by the columns named in the header: an empty time cell is a
// timing not made.
std::string read_named(const field_list& fields, const layout& columns, std::string_view line,
                       row_values& row) {
  const auto field = [&fields](std::size_t at) {
    return at < fields.size() ? std::string_view(fields[at]) : std::string_view();
  };
  // A field past the header's could be a timing: it is not left out unread.
  if (fields.size() > columns.titles) {
    return std::to_string(fields.size()) + " fields in " + quoted(line) + " under a header of " +
           std::to_string(columns.titles) +
           " -- give each column a name in the header, or remove the extra fields";
  }
  std::string fault;
  if (columns.drop) {
    fault = read_drop_number(field(*columns.drop), line, row);
  }
  if (fault.empty() && field(columns.voltage).empty()) {
    fault = "no voltage in " + quoted(line) + " -- each row needs its balancing voltage";
  }
  if (fault.empty()) {
    fault = read_number(field(columns.voltage), voltage_units, line, row.voltage);
  }
  for (const std::size_t at : columns.times) {
    if (!fault.empty() || field(at).empty()) {
      continue;
    }
    row.times.push_back(0.0);
    fault = read_number(field(at), time_units, line, row.times.back());
  }
  if (fault.empty() && row.times.empty()) {
    fault = "no time in " + quoted(line) + " -- each row needs a fall time";
  }
  return fault;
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
    voltages.add(row.voltage);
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
  // Takes the line `line`, with full-width forms as ASCII; false once a
  // fault is found.
  bool take(std::size_t line, std::string_view text) {
    const std::size_t first = skip_blanks(text, 0);
    if (first == text.size() || text[first] == '#') {
      return true;
    }
    if (!drop_ && is_header(text)) {
      return true;
    }
    std::string what = split(text, '\0', fields_);
    if (!what.empty()) {
      return fault(line, std::move(what));
    }
    if (fields_.empty()) {
      return true;  // separators alone
    }
    row_values& row = row_;
    row.drop.reset();
    row.voltage = 0.0;
    row.times.clear();
    what = columns_.named ? read_named(fields_, columns_, text, row)
                          : read_positional(fields_, text, row);
    if (!what.empty()) {
      return fault(line, std::move(what));
    }
    if ((!drop_ || !row.drop || row.drop != drop_->number) && !start(line, row.drop)) {
      return false;
    }
    drop_->add(row);
    return true;
  }

  // The session read, once every line was taken: `error` its fault if any.
  read_result finish(bool read_error) {
    if (read_error) {
      fault(0,
            "read error -- the session could not be read to its end: is it a folder, or on a "
            "drive that failed?");
    } else if (result_.error.empty() && !repeated() && (!drop_ || close()) &&
               result_.measurements.empty()) {
      result_.error =
          "no measurements -- write one drop a line: its balancing voltage, then its fall time, "
          "such as 174 21.60";
    }
    return std::move(result_);
  }

  read_result fail(std::size_t line, std::string what) {
    fault(line, std::move(what));
    return std::move(result_);
  }

 private:
  // Whether `text`, before the first measurement, is a title or a header:
  // if it names the columns, they are taken by name from then on.
  bool is_header(std::string_view text) {
    const std::string fault_in_fields = split(text, header_separator(text), fields_);
    if (!fault_in_fields.empty() || fields_.empty() ||
        std::any_of(fields_.begin(), fields_.end(),
                    [](const std::string& title) { return begins_like_number(title); })) {
      return false;
    }
    const layout named = layout_of(fields_);
    columns_ = named.named ? named : columns_;
    return true;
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
    result_.error = std::move(what);
    result_.error_line = line;
  }

  // Whether a drop opened so far has the number of one before it; if so,
  // keeps that fault for the first such drop.
  bool repeated() {
    const std::optional<std::size_t> drop = numbers_.first_repeat();
    if (!drop) {
      return false;
    }
    // The drops before the open one are the measurements, in order.
    keep(*drop < result_.measurements.size() ? result_.measurements[*drop].line : drop_->line,
         "drop " + std::to_string(numbers_[*drop]) + " again after drop " +
             std::to_string(numbers_[*drop - 1]) + " -- keep the rows of one drop together");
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
    return true;
  }

  read_result result_;
  layout columns_;
  // The fields and the values of the line being read, kept from line to
  // line for their room.
  field_list fields_;
  row_values row_;
  std::optional<open_drop> drop_;
  // The numbers of the drops opened, to find one seen again.
  drop_numbers numbers_;
};

}  // namespace

read_result read_measurements(std::istream& input) {
  session reading;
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
