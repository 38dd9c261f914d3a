// SPDX-License-Identifier: MIT
#include "measurements.hpp"

#include <array>
#include <charconv>
#include <string_view>
#include <system_error>

namespace oildrop::report {

namespace {

constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";

// How much of a line a message quotes.
constexpr std::size_t quoted_length = 60;

// The longest line read. A session's lines are a few dozen bytes, a
// spreadsheet's header a few hundred; the bound keeps the memory that one
// line can take small, whatever the input.
constexpr std::size_t max_line_length = 4096;

bool is_space_or_tab(char c) { return c == ' ' || c == '\t'; }
bool is_separator(char c) { return c == ',' || c == ';'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_space_or_tab(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && is_space_or_tab(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// `text` for a message: in quotes, printable ASCII as it is, any other byte
// as \xNN, so that no control byte reaches the terminal.
std::string quoted(std::string_view text) {
  constexpr char hex[] = "0123456789abcdef";
  std::string out = "\"";
  const std::size_t shown = text.size() > quoted_length ? quoted_length : text.size();
  for (const char c : text.substr(0, shown)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
      out += c;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += "\\x";
      out += hex[byte >> 4U];
      out += hex[byte & 0xfU];
    }
  }
  out += '"';
  if (shown < text.size()) {
    out += "...";
  }
  return out;
}

// The fields of a trimmed line that is not blank: runs of white space
// separate them, and so does one comma or semicolon with white space around
// it. A separator with no field before or after it gives an empty field.
std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> fields;
  std::string_view rest = line;
  for (;;) {
    std::size_t end = 0;
    while (end < rest.size() && !is_space_or_tab(rest[end]) && !is_separator(rest[end])) {
      ++end;
    }
    fields.push_back(rest.substr(0, end));
    rest = rest.substr(end);
    const std::size_t blanks = rest.find_first_not_of(" \t");
    rest.remove_prefix(blanks == std::string_view::npos ? rest.size() : blanks);
    if (rest.empty()) {
      return fields;
    }
    if (is_separator(rest.front())) {
      rest = trimmed(rest.substr(1));
      if (rest.empty()) {
        fields.emplace_back();  // a separator at the end
        return fields;
      }
    }
  }
}

enum class parsed { number, not_a_number, out_of_range };

// Reads `field` into `value` if it is wholly a decimal number in range.
parsed parse_number(std::string_view field, double& value) {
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
  const auto [stop, error] = std::from_chars(digits.data(), end, value, std::chars_format::general);
  // A field that does not parse stops at its start; one that parses out of
  // range stops at its end.
  if (stop != end) {
    return parsed::not_a_number;
  }
  if (error != std::errc()) {
    return parsed::out_of_range;
  }
  if (field.front() == '-') {
    value = -value;
  }
  return parsed::number;
}

// Reads the voltage and the time of a trimmed line that is not blank into
// `drop`; returns what is wrong with the line instead, if anything.
std::string read_drop(std::string_view line, measurement& drop) {
  const std::vector<std::string_view> fields = fields_of(line);
  if (fields.size() != 2) {
    return "expected two numbers, the voltage and the time, found " +
           std::to_string(fields.size()) + (fields.size() == 1 ? " field: " : " fields: ") +
           quoted(line);
  }
  const std::array<double*, 2> values = {&drop.voltage, &drop.time};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string_view field = fields[i];
    const parsed kind = parse_number(field, *values[i]);
    if (kind == parsed::not_a_number && field.empty()) {
      return "empty field in " + quoted(line);
    }
    if (kind == parsed::not_a_number) {
      return quoted(field) + " is not a number in " + quoted(line);
    }
    if (kind == parsed::out_of_range) {
      return quoted(field) + " is beyond the range of a double in " + quoted(line);
    }
  }
  return {};
}

enum class line_read { line, too_long, end };

// Reads the next line into `buffer`, which holds max_line_length bytes and
// one more for getline's terminator or a CR, and points `text` at it,
// without its line break. Of a line too long nothing is read past its first
// byte beyond the bound (or, where that is a CR, the byte after it): the
// rest of it may never end.
line_read next_line(std::istream& input, std::vector<char>& buffer, std::string_view& text) {
  input.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  const auto count = static_cast<std::size_t>(input.gcount());
  if (input.bad() || (input.fail() && count == 0)) {
    return line_read::end;
  }
  if (input.fail()) {
    // The line goes on past the bound: only a CR LF may follow, as the CR
    // before a line break is no part of the line.
    input.clear();
    if (input.peek() != '\r') {
      return line_read::too_long;
    }
    input.ignore();
    if (input.peek() != '\n') {
      return line_read::too_long;
    }
    input.ignore();
    buffer[count] = '\r';
    text = std::string_view(buffer.data(), count + 1);
    return line_read::line;
  }
  // The count takes in the line break, unless the input ended first.
  text = std::string_view(buffer.data(), input.eof() ? count : count - 1);
  return line_read::line;
}

// Makes `result` the fault `what` at `line` (0 for none), with no
// measurement.
void set_fault(read_result& result, std::size_t line, std::string what) {
  result.measurements.clear();
  result.error = std::move(what);
  result.error_line = line;
}

}  // namespace

read_result read_measurements(std::istream& input) {
  read_result result;
  bool header_possible = true;
  std::vector<char> buffer(max_line_length + 1);
  std::string_view text;
  for (std::size_t line = 1;; ++line) {
    const line_read got = next_line(input, buffer, text);
    if (got == line_read::end) {
      break;
    }
    if (got == line_read::too_long) {
      set_fault(result, line, "line longer than " + std::to_string(max_line_length) + " bytes");
      return result;
    }
    if (line == 1 && text.substr(0, byte_order_mark.size()) == byte_order_mark) {
      text.remove_prefix(byte_order_mark.size());
    }
    if (!text.empty() && text.back() == '\r') {
      text.remove_suffix(1);
    }
    const std::string_view significant = trimmed(text);
    if (significant.empty() || significant.front() == '#') {
      continue;
    }
    measurement drop{line, 0.0, 0.0};
    std::string fault = read_drop(significant, drop);
    if (fault.empty()) {
      result.measurements.push_back(drop);
    } else if (!header_possible) {
      set_fault(result, line, std::move(fault));
      return result;
    }
    header_possible = false;
  }
  if (input.bad()) {
    set_fault(result, 0, "read error");
  } else if (result.measurements.empty()) {
    result.error = "no measurements";
  }
  return result;
}

}  // namespace oildrop::report
