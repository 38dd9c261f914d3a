// SPDX-License-Identifier: MIT
// A session's measurements as a lab keeps them: a text with one drop a
// line, its balancing voltage and its fall time.

#ifndef OILDROP_REPORT_MEASUREMENTS_HPP
#define OILDROP_REPORT_MEASUREMENTS_HPP

#include <cstddef>
#include <istream>
#include <limits>
#include <string>
#include <vector>

#include "column_names.hpp"
#include "notes.hpp"

namespace oildrop::report {

// One drop as it was measured, with the first line of the input that held
// it (in a table across, its column). A drop timed several times (several
// times on its line, or several rows with its number) has the mean of its
// voltages and the mean of its times.
struct measurement {
  std::size_t line;             // counted from 1; in a table across, the column
  double voltage;               // volts
  double time;                  // seconds
  std::size_t timings = 1;      // how many fall times the mean is of
  double time_deviation = 0.0;  // their sample standard deviation (N - 1), 0 for one
};

// The student's own results on a drop's row, where the session has columns
// for them, so that the report can check them against its own; NaN where a
// column is missing or its cell is empty.
struct own_results {
  std::size_t measurement;  // the index of the drop in read_result::measurements
  std::size_t line;         // the row's line, counted from 1
  // In coulombs where the column's caption names the unit (C, 10^-19 C);
  // else as written.
  double charge = std::numeric_limits<double>::quiet_NaN();
  double count = std::numeric_limits<double>::quiet_NaN();
  double per_count = std::numeric_limits<double>::quiet_NaN();  // as `charge`
};

// What reading a session gave: its measurements, or the first fault found.
struct read_result {
  std::vector<measurement> measurements;  // in input order; empty on a fault
  // The student's own results, in the order of their drops; empty where the
  // session has no column for them.
  std::vector<own_results> own;
  // In line order; a table across's notes on its drops name their columns.
  std::vector<read_note> notes;
  // Whether the drops ran across the columns of a table, each named by its
  // column (the captions being column 1) in place of its line.
  bool by_column = false;
  // Empty when the input was read; else what is wrong and what to do, for
  // a message "FILE:LINE: what" (or "FILE: what" where `error_line` is 0).
  std::string error;
  std::size_t error_line = 0;
};

// Reads every line of `input` (opened in binary mode) before anything is
// used, so that a fault anywhere is found before any output is written, and
// drops no measurement in silence: a line that does not read is a fault,
// and a line left out is a note.
// - The text is UTF-8 (a byte order mark at the start ignored), UTF-16LE or
//   UTF-16BE with a byte order mark, or GBK or GB18030. Full-width forms of ASCII
//   (U+FF01 to U+FF5E, GBK A3A1 to A3FE) and the ideographic space read as
//   their ASCII forms, and so do the no-break space, the minus sign and the
//   dashes (input_text.hpp). A line ends at LF, CR LF or a CR alone. A file
//   that is no text (a workbook, a PDF, an image) is a fault at line 1.
// - A line's cells are split as split() in fields.hpp has it: by ';', tabs,
//   commas, '|' or white space. Where ';', tabs or '|' separate them, a
//   comma in a number is its decimal point; where commas do, a comma in a
//   quoted number is a fault that names the ambiguity. A cell may hold
//   several timings (spaces or 、) and a unit after its number.
// - Blank lines and a table's rules are skipped; comments ('#', "//", '%')
//   are skipped with a note.
//   Before the first drop, a line with more cells of words than of numbers
//   is a title or the header: the header when its captions (column_names.hpp)
//   name a voltage and a time column; a title, with a note, when they name
//   nothing known. A line of captions that lacks the voltage or the time is
//   a fault if a drop follows it. Where `columns` is not empty (--columns),
//   it names each column's role in place of any header.
// - Under a header, each column is read by its role: several voltage or
//   time columns are averaged, a mean time is checked against the timings
//   (a difference is a note beginning "warning: "), the student's own
//   charge, count and charge per count go to `own`, and a number under a
//   caption not known is a fault that names it. A row with more cells than
//   the header has captions is a fault: the cell past them could be a
//   timing. Rows whose first cell is a summary word (平均, mean, 合计, ...),
//   rows of a label alone, and, after the first drop, lines of words (a
//   header again, a title) are skipped with a note.
// - Without a header, a line is "voltage time [time ...]"; a first column
//   that counts 1, 2 on the first two lines is refused as drop numbers, and
//   so is a 1 before two numbers or more on the one line of numbers.
// - Before any drop, rows of a caption of a role and then numbers alone are
//   a table across, a drop a column: each drop is named by its column (the
//   caption being column 1) in place of its line, `by_column` is set, and a
//   note on the table's first line says so.
// - A number is a decimal: an optional sign, digits with an optional point
//   and fraction, an optional exponent, read without any locale
//   (std::from_chars), the whole field; a voltage may end in V or v, a time
//   in s. One too small for a double reads as 0 (with its sign); "inf",
//   "nan", hexadecimal and numbers beyond the largest double are faults.
// - The rows of a drop column that have one label one after another are
//   one drop; a label seen again after another drop is a fault, which keeps
//   a drop's rows together and the memory bounded (a measurement and a
//   number per drop, and one line).
// - A line longer than 4096 bytes (its line break, and a CR right before
//   it, not counted) is a fault, found as soon as the bound is passed.
// A fault's `error` quotes what was found there (as quoted() in
// input_text.hpp shows it) and mostly says what to do; `error_line` names
// the line. A read error on `input` is a fault with `error_line` 0; so is
// input with no measurement at all. The mean of a drop's voltages and of its
// times is a compensated_sum's (compensated_sum.hpp), so that one value is
// its own mean to the bit. At most 100 notes are kept, and one more that
// says there were more.
[[nodiscard]] read_result read_measurements(std::istream& input,
                                            const std::vector<column>& columns = {});

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_MEASUREMENTS_HPP
