// SPDX-License-Identifier: MIT
// The lines a reader reads and does not take as drops or charges, said on
// standard error so that none is dropped in silence.

#ifndef OILDROP_REPORT_NOTES_HPP
#define OILDROP_REPORT_NOTES_HPP

#include <cstddef>
#include <string>
#include <vector>

namespace oildrop::report {

// A line read but not taken (a title, a comment, a repeated header, a row
// of means).
struct read_note {
  std::size_t line;  // counted from 1
  std::string what;  // what the line is and why it was left out, in UTF-8
};

// The notes named one by one in a reading; more would only bury the report.
inline constexpr std::size_t notes_named = 100;

// Adds to `notes` the note of line `line`, `what`, as the note `noted` of
// the reading (counted from 0, and counted up): the first notes_named are
// kept, the next one says that more lines were skipped, and the rest are
// counted alone.
void add_note(std::vector<read_note>& notes, std::size_t& noted, std::size_t line,
              std::string what);

// Where among `notes`, in line order, a note of line `line` goes that is
// made once later lines are noted (a line held until a later one tells what
// it is): after every note of a line up to `line`, before the rest.
[[nodiscard]] std::size_t place_of(const std::vector<read_note>& notes, std::size_t line);

// Adds to `notes` the note of line `line`, `what`, at the place `at` (from
// place_of, or after a note so added) under add_note's cap, as though it
// had been made there: the first notes_named of all kept, the next one the
// note that more lines were skipped. Returns the place after it.
std::size_t insert_note(std::vector<read_note>& notes, std::size_t& noted, std::size_t at,
                        std::size_t line, std::string what);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_NOTES_HPP
