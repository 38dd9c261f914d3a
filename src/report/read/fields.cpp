// SPDX-License-Identifier: MIT
#include "fields.hpp"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "charconv.hpp"
#include "encoding.hpp"
#include "input_text.hpp"

namespace oildrop::report {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// How the cells of `line` are separated (see split).
separator separator_of(std::string_view line) {
  bool in_quotes = false;
  bool tab = false;
  bool comma = false;
  bool comma_between_digits_alone = true;
  bool bar = false;
  for (std::size_t at = 0; at < line.size(); ++at) {
    const char c = line[at];
    if (c == '"') {
      in_quotes = !in_quotes;
    } else if (!in_quotes) {
      if (c == ';') {
        return separator::semicolons;
      }
      tab = tab || c == '\t';
      bar = bar || c == '|';
      if (c == ',') {
        comma = true;
        // split() has taken the separators off the line's end: a comma is
        // never its last character.
        comma_between_digits_alone = comma_between_digits_alone && at > 0 &&
                                     is_digit(line[at - 1]) && is_digit(line[at + 1]);
      }
    }
  }
  if (tab && (!comma || comma_between_digits_alone)) {
    return separator::tabs;
  }
  if (bar) {
    return separator::bars;
  }
  return comma ? separator::commas : separator::blanks;
}

char character_of(separator kind) {
  switch (kind) {
    case separator::commas:
      return ',';
    case separator::semicolons:
      return ';';
    case separator::tabs:
      return '\t';
    default:
      return '|';
  }
}

// Reads the quoted cell at `at` (its opening quote) into `field`, moving
// `at` past its closing quote; false for a quote not closed on the line.
bool read_quoted(std::string_view line, std::size_t& at, std::string& field) {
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

// Whether `field` is a table's rule: '-' and ':' alone, a '-' among them.
bool is_rule(std::string_view field) {
  return field.find('-') != std::string_view::npos &&
         field.find_first_not_of("-: ") == std::string_view::npos;
}

// 、 in GBK, from the table of encoding.hpp.
constexpr std::string_view gbk_pause(texts::encoding::gbk_of(U'、').gbk, 2);

bool is_gbk_pause(std::string_view cell, std::size_t at) {
  // GBK's 、 after an ASCII byte is never a part of UTF-8.
  return cell.substr(at, 2) == gbk_pause &&
         (at == 0 || static_cast<unsigned char>(cell[at - 1]) < 0x80U);
}

// The length of the separator of a cell's numbers at `at`, 0 for none.
std::size_t pause_at(std::string_view cell, std::size_t at) {
  // An ASCII byte begins neither 、 of UTF-8 nor that of GBK.
  if (static_cast<unsigned char>(cell[at]) < 0x80U) {
    return is_blank(cell[at]) ? 1 : 0;
  }
  if (cell.substr(at, 3) == "\xe3\x80\x81") {
    return 3;
  }
  return is_gbk_pause(cell, at) ? 2 : 0;
}

enum class parsed { number, not_a_number, out_of_range };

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

// Reads `field` into `value` if it is wholly a decimal number in range,
// after one of the letters of `units` at its end, if any.
parsed parse_number(std::string_view field, std::string_view units, bool decimal_comma,
                    double& value) {
  if (field.size() > 1 && units.find(field.back()) != std::string_view::npos) {
    field.remove_suffix(1);
  }
  std::string with_point;
  if (decimal_comma && field.find(',') != std::string_view::npos &&
      field.find('.') == std::string_view::npos) {
    with_point.assign(field);
    std::replace(with_point.begin(), with_point.end(), ',', '.');
    field = with_point;
  }
  std::string_view digits = field;  // not empty: a cell's part
  if (digits.front() == '+' || digits.front() == '-') {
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

}  // namespace

void field_list::add(std::string_view cell) {
  if (count_ == fields_.size()) {
    fields_.push_back(cell);
  } else {
    fields_[count_] = cell;
  }
  ++count_;
}

std::string& field_list::room() {
  if (rooms_used_ == rooms_.size()) {
    rooms_.emplace_back();
  }
  std::string& room = rooms_[rooms_used_++];
  room.clear();
  return room;
}

namespace {

// A line being split into the cells of `fields`, separated by `only`, or by
// white space where `only` is '\0'.
class splitter {
 public:
  splitter(std::string_view line, char only) : line_(line), only_(only) {}

  // Splits the line; returns what is wrong with its quotes, if anything.
  std::string cells(field_list& fields) {
    std::size_t at = skip(0);
    // A line split by '|' has one, and ends in something else.
    if (only_ == '|' && line_[at] == '|') {
      at = skip(at + 1);
    }
    while (at < line_.size()) {
      if (line_[at] == '"') {
        std::string& field = fields.room();
        std::string fault = quoted_cell(at, field);
        if (!fault.empty()) {
          return fault;
        }
        fields.add(field);
      } else {
        const std::string_view field = plain_cell(at);
        // A unit alone after a number is part of that number's cell.
        if (only_ != '\0' || !is_unit_alone(field) || fields.empty() ||
            !begins_like_number(fields.back())) {
          fields.add(field);
        }
      }
      at = skip(at);
      if (only_ != '\0' && at < line_.size()) {
        at = skip(at + 1);  // past the separator
      }
    }
    return {};
  }

 private:
  // Where tabs separate the cells, only spaces are white space around them.
  [[nodiscard]] bool is_space(char c) const { return c == ' ' || (c == '\t' && only_ != '\t'); }
  [[nodiscard]] std::size_t skip(std::size_t at) const {
    while (at < line_.size() && is_space(line_[at])) {
      ++at;
    }
    return at;
  }
  [[nodiscard]] bool ends_cell(char c) const { return only_ == '\0' ? is_blank(c) : c == only_; }

  // Reads the quoted cell at `at` into `field`, moving `at` past it.
  std::string quoted_cell(std::size_t& at, std::string& field) const {
    if (!read_quoted(line_, at, field)) {
      return "a quote is not closed in " + quoted(line_) +
             " -- end each quoted field on its own line with a '\"'";
    }
    const std::size_t next = skip(at);
    if (next < line_.size() && (only_ == '\0' ? next == at : line_[next] != only_)) {
      return "text after a closing quote in " + quoted(line_) +
             " -- put a separator after the quoted field";
    }
    at = next;
    return {};
  }

  // The cell at `at` without the white space after it, moving `at` to its
  // end.
  std::string_view plain_cell(std::size_t& at) const {
    const std::size_t start = at;
    while (at < line_.size() && !ends_cell(line_[at])) {
      ++at;
    }
    std::size_t end = at;
    while (end > start && is_space(line_[end - 1])) {
      --end;
    }
    return line_.substr(start, end - start);
  }

  std::string_view line_;
  char only_;
};

}  // namespace

std::string split(std::string_view line, field_list& fields) {
  fields.clear();
  // Separators at the end of a line (Excel's empty cells) separate nothing.
  while (!line.empty() && std::string_view(" \t,;|").find(line.back()) != std::string_view::npos) {
    line.remove_suffix(1);
  }
  const separator kind = separator_of(line);
  fields.set_kind(kind);
  std::string fault =
      splitter(line, kind == separator::blanks ? '\0' : character_of(kind)).cells(fields);
  if (!fault.empty()) {
    return fault;
  }
  while (!fields.empty() && fields.back().empty()) {
    fields.drop_last();
  }
  if (kind == separator::bars && !fields.empty() &&
      std::all_of(fields.begin(), fields.end(),
                  [](std::string_view field) { return field.empty() || is_rule(field); })) {
    fields.clear();
  }
  return {};
}

bool decimal_comma_in(separator kind) {
  return kind != separator::commas && kind != separator::blanks;
}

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

bool cell_numbers::next(std::string_view& token) {
  while (at_ < cell_.size()) {
    const std::size_t pause = pause_at(cell_, at_);
    if (pause == 0) {
      break;
    }
    at_ += pause;
  }
  if (at_ == cell_.size()) {
    return false;
  }
  const std::size_t start = at_;
  while (at_ < cell_.size() && pause_at(cell_, at_) == 0) {
    ++at_;
  }
  token = cell_.substr(start, at_ - start);
  return true;
}

bool is_unit_alone(std::string_view token) { return token == "V" || token == "v" || token == "s"; }

std::string read_number(std::string_view field, std::string_view units, bool decimal_comma,
                        std::string_view line, double& value) {
  const parsed kind = parse_number(field, units, decimal_comma, value);
  if (kind == parsed::number) {
    return {};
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
    fault +=
        " -- a decimal comma? Where commas separate the fields, a comma cannot be a decimal "
        "point: write fractions with a point, as 21.60, or separate the fields with ';'";
  } else if (zeros != field && parse_number(zeros, units, false, ignored) == parsed::number) {
    fault += " -- a letter O for a zero?";
  } else {
    fault += " -- write it as a decimal number, such as 21.60";
  }
  return fault;
}

bool is_number(std::string_view field, std::string_view units, bool decimal_comma) {
  double ignored = 0.0;
  return parse_number(field, units, decimal_comma, ignored) == parsed::number;
}

bool is_number_cell(std::string_view cell, bool decimal_comma) {
  cell_numbers numbers(cell);
  std::string_view token;
  std::size_t count = 0;
  while (numbers.next(token)) {
    if (count > 0 && is_unit_alone(token)) {
      continue;
    }
    if (!is_number(token, "Vvs", decimal_comma)) {
      return false;
    }
    ++count;
  }
  return count > 0;
}

}  // namespace oildrop::report
