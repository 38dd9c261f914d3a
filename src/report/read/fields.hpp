// SPDX-License-Identifier: MIT
// A session's line split into its cells, and the numbers in a cell: the
// first stage of reading a session, with no words of the experiment but
// its units.

#ifndef OILDROP_REPORT_FIELDS_HPP
#define OILDROP_REPORT_FIELDS_HPP

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace oildrop::report {

// What separates the cells of a line: white space, or one character.
enum class separator { blanks, commas, semicolons, tabs, bars };

// The cells of a line: views into the line itself, or into rooms of the
// list's own for the quoted cells, whose doubled quotes are one. The list
// is kept from line to line, so that once the first lines are read, a line
// allocates nothing.
class field_list {
 public:
  void clear() {
    count_ = 0;
    rooms_used_ = 0;
  }
  // A cell more, `cell`, which must stay valid as long as the list is read.
  void add(std::string_view cell);
  // A room of the list's own, empty, for a cell to be read into and then
  // added; it stays valid until the list is cleared.
  std::string& room();
  void drop_last() { --count_; }
  void set_kind(separator kind) { kind_ = kind; }
  [[nodiscard]] separator kind() const { return kind_; }

  [[nodiscard]] std::size_t size() const { return count_; }
  [[nodiscard]] bool empty() const { return count_ == 0; }
  [[nodiscard]] std::string_view operator[](std::size_t at) const { return fields_[at]; }
  [[nodiscard]] std::string_view back() const { return fields_[count_ - 1]; }
  [[nodiscard]] auto begin() const { return fields_.begin(); }
  [[nodiscard]] auto end() const { return fields_.begin() + static_cast<std::ptrdiff_t>(count_); }

 private:
  std::vector<std::string_view> fields_;  // the first count_ are the line's
  std::size_t count_ = 0;
  // A deque, whose strings never move as it grows, so that the views into
  // them stay valid.
  std::deque<std::string> rooms_;  // the first rooms_used_ are the line's
  std::size_t rooms_used_ = 0;
  separator kind_ = separator::blanks;
};

// Makes `fields` the cells of `line`; returns what is wrong with its quotes,
// if anything. A line with a ';' (outside quotes) is separated by ';'; else
// one with a tab, and no comma but between two digits, by tabs; else one
// with a '|' by '|' (a table: a '|' at the start opens the first cell, and
// a rule of '-' and ':' is no row); else one with a comma by commas; else by
// white space, where a unit alone after a number (226 V, 14.2 s) is part of
// that number's field. A cell may be quoted as in CSV ("174", with "" for a
// quote inside); white space around a cell is no part of it; empty cells at
// the end of a line are dropped, so a line of separators alone has none.
[[nodiscard]] std::string split(std::string_view line, field_list& fields);

// Whether a comma in a cell of a line split as `kind` is a decimal point:
// where neither commas nor white space separate the cells.
[[nodiscard]] bool decimal_comma_in(separator kind);

// Whether `field` begins like a number: a digit, or a sign or a point (or
// both) before a digit.
[[nodiscard]] bool begins_like_number(std::string_view field);

// The numbers of a cell, one after another: a cell may hold several,
// separated by white space or 、 ("21.5 21.7", "21.5、21.7"), a unit alone
// after a number being part of it. next() moves to the next one, false at
// the cell's end.
class cell_numbers {
 public:
  explicit cell_numbers(std::string_view cell) : cell_(cell) {}
  // Makes `token` the next of the cell's parts, false where none is left.
  bool next(std::string_view& token);

 private:
  std::string_view cell_;
  std::size_t at_ = 0;
};

// Whether `token` is a unit alone, which belongs to the number before it.
[[nodiscard]] bool is_unit_alone(std::string_view token);

// Reads the number `field` into `value`, or says why it is not one in
// `line`: a decimal with an optional sign, fraction and exponent, read
// without any locale, the whole field, after one letter of `units` at its
// end; with `decimal_comma`, one comma in place of the point. One too small
// for a double reads as 0 (with its sign); "inf", "nan", hexadecimal and
// numbers beyond the largest double are not numbers. Empty where it read.
// `field` is not empty.
[[nodiscard]] std::string read_number(std::string_view field, std::string_view units,
                                      bool decimal_comma, std::string_view line, double& value);

// Whether `field` (not empty) reads as read_number reads it, with no
// message made.
[[nodiscard]] bool is_number(std::string_view field, std::string_view units, bool decimal_comma);

// Whether every part of `cell` (cell_numbers) is a number, and it has one.
[[nodiscard]] bool is_number_cell(std::string_view cell, bool decimal_comma);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_FIELDS_HPP
