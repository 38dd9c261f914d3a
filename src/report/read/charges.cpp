// SPDX-License-Identifier: MIT
#include "charges.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "column_names.hpp"
#include "fields.hpp"
#include "input_text.hpp"
#include "layout.hpp"
#include "notes.hpp"
#include "report_texts.hpp"

namespace oildrop::report {

namespace {

// Whether the line whose first character but white space is at `first` is
// a comment, as the session reader takes one: '#' (but "#" as a cell of its
// own, a drop's caption), "//" or '%'.
bool is_comment(std::string_view text, std::size_t first) {
  // `first` must be inside `text`, since front() needs a character; take() returns on blank lines
  // before it asks.
  const std::string_view rest = text.substr(first);
  if (rest.front() == '#') {
    // "#,q" is thus a row of cells, while "# second run" and a lone "#" are comments.
    return rest.size() == 1 || std::string_view(",;\t|").find(rest[1]) == std::string_view::npos;
  }
  return rest.front() == '%' || rest.substr(0, 2) == "//";
}

// Strips spaces only, not tabs, and returns a view into the same characters, so the result lives
// no longer than `text`.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') {
    text.remove_prefix(1);
  }
  while (!text.empty() && text.back() == ' ') {
    text.remove_suffix(1);
  }
  return text;
}

// The unit written in `caption`, which is not blank (it names a charge): in
// its last brackets, after its last '/', or a word after its last space.
std::string_view unit_written(std::string_view caption) {
  caption = trimmed(caption);
  const char close = caption.back();
  // "q (C)" has its bracket at 2 and 5 characters, so 5 - 2 - 2 = 1 character is taken from 3 on:
  // "C". A closing bracket without its opening one falls through to the search below.
  if (close == ')' || close == ']') {
    const std::size_t open = caption.find_last_of(close == ')' ? '(' : '[');
    if (open != std::string_view::npos) {
      return trimmed(caption.substr(open + 1, caption.size() - open - 2));
    }
  }
  const std::size_t slash = caption.find_last_of("/ ");
  return slash == std::string_view::npos ? std::string_view() : trimmed(caption.substr(slash + 1));
}

// The unit that `caption`, which names a charge, gives its column, as
// charge_session::unit.
std::string unit_of(std::string_view caption, double coulombs) {
  // A factor of 1 stands for plain coulombs and for units that are no power of ten alike, so only
  // then is the caption's own text looked at. For 1e-19 the logarithm may come out slightly off
  // -19; rounding, where a bare cast would cut towards zero, still gives "10^-19 C".
  if (coulombs != 1.0) {
    return "10^" + std::to_string(static_cast<int>(std::lround(std::log10(coulombs)))) + " C";
  }
  const std::string_view unit = unit_written(caption);
  if (unit == "C" || unit == "c") {
    return "C";
  }
  if (unit == "esu" || unit == "ESU") {
    return "esu";
  }
  return {};
}

// Why the line that reading gave as `got`, not a line, cannot be read.
std::string fault_of(line_read got) {
  if (const char* const refusal = refusal_of(got)) {
    return refusal;
  }
  if (got == line_read::too_long) {
    return "line longer than " + std::to_string(max_line_length) +
           " bytes -- is this a session of charges? Each line holds one";
  }
  return "the UTF-16 text ends in half a character -- save the file again";
}

// Holds a session while its lines are taken in order. The first line with content decides the
// form: words become the header and later lines are rows, a number means bare charges. After a
// false from take() no further line may be given, only finish() called.
class reading {
 public:
  // Takes the line `line`; false at a fault.
  bool take(std::size_t line, std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t')) {
      ++first;
    }
    if (first == text.size()) {
      return true;
    }
    if (is_comment(text, first)) {
      add_note(result_.notes, noted_, line, texts::utf8::comment_note_text);
      return true;
    }
    if (std::string what = split(text, fields_); !what.empty()) {
      return fail(line, std::move(what));
    }
    if (fields_.empty()) {
      return true;  // separators alone, or a table's rule
    }
    // The search finds a field because a line of separators alone has returned above; the first
    // one may be empty, as in ",q".
    const auto filled = std::find_if(fields_.begin(), fields_.end(),
                                     [](std::string_view field) { return !field.empty(); });
    // Only the first line with content can be a header. Once a charge or a header has been taken,
    // a line of words is handled as data.
    if (!header_ && result_.charges.empty() && !begins_like_number(*filled)) {
      return caption_line(line);
    }
    return header_ ? take_row(line, text) : take_bare(line, text);
  }

  // Returns false so that a caller can record the fault and stop in one statement.
  bool fail(std::size_t line, std::string what) {
    result_.error = std::move(what);
    result_.error_line = line;
    return false;
  }

  // Moves the result out, so it may be called only once. Charges taken before a fault are dropped,
  // while the notes and the unit stay.
  charge_session finish() {
    if (!result_.error.empty()) {
      result_.charges.clear();
    } else if (result_.charges.empty()) {
      result_.error =
          "no charge in the session -- give one charge a line, or a column "
          "captioned as a charge (q, charge, 电荷)";
    }
    return std::move(result_);
  }

 private:
  // Goes through every column instead of stopping at the first charge, since a second one makes
  // the choice ambiguous. For the columns drop and charge, `charge_at_` becomes 1.
  bool caption_line(std::size_t line) {
    const layout found = layout_of(fields_);
    std::optional<std::size_t> at;
    for (std::size_t i = 0; i < found.columns.size(); ++i) {
      if (found.columns[i].role == column::charge) {
        if (at) {
          return fail(line, "two columns are captioned as a charge, " +
                                quoted(found.columns[*at].caption) + " and " +
                                quoted(found.columns[i].caption) +
                                " -- keep one, or caption the other as a note");
        }
        at = i;
      }
    }
    if (!at) {
      return fail(line, "no column is captioned as a charge in " + quoted(fields_text()) +
                            " -- caption the charges q, charge or 电荷, with their unit if "
                            "any, such as q (10^-19 C)");
    }
    header_ = found;
    charge_at_ = *at;
    result_.unit = unit_of(found.columns[*at].caption, found.columns[*at].coulombs);
    return true;
  }

  // Empty fields are passed over, so a single value with stray separators around it still counts
  // as one charge; a second filled field is a fault.
  bool take_bare(std::size_t line, std::string_view text) {
    const auto filled = [](std::string_view field) { return !field.empty(); };
    const auto first = std::find_if(fields_.begin(), fields_.end(), filled);
    if (std::find_if(first + 1, fields_.end(), filled) != fields_.end()) {
      return fail(line, quoted(text) +
                            " holds more than one value -- give one charge a line, or a header "
                            "whose column of charges is captioned as a charge");
    }
    return take_charge(line, *first, text);
  }

  // Checks the other cells before the charge itself. Under the columns drop, charge and voltage,
  // the row 1, 3.2, 500 is a fault: the 1 is a drop label and is read past, but the 500 is a
  // number that would otherwise be dropped silently. Words are let through under any caption.
  bool take_row(std::size_t line, std::string_view text) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      const std::string_view cell = fields_[i];
      if (i == charge_at_ || cell.empty()) {
        continue;
      }
      // A cell beyond the header's last column has no role, so a number there is a fault too,
      // named by its position alone.
      const bool read_past =
          i < header_->columns.size() &&
          (header_->columns[i].role == column::drop || header_->columns[i].role == column::notes);
      if (!read_past && begins_like_number(cell)) {
        const std::string caption =
            i < header_->columns.size() ? header_->columns[i].caption : std::string();
        return fail(line, "column " + std::to_string(i + 1) + (caption.empty() ? "" : " ") +
                              (caption.empty() ? std::string() : quoted(caption)) + " holds " +
                              quoted(cell) + " in " + quoted(text) +
                              ", and a session of charges reads only the charges, drop labels "
                              "and notes -- caption it as a note, or leave it out");
      }
    }
    // The row may be shorter than the header, so the size is tested before the field is looked at.
    if (charge_at_ >= fields_.size() || fields_[charge_at_].empty()) {
      return fail(line, "no charge in " + quoted(text) + " -- give every row its charge");
    }
    return take_charge(line, fields_[charge_at_], text);
  }

  bool take_charge(std::size_t line, std::string_view field, std::string_view text) {
    double value = 0.0;
    std::string what = read_number(field, "", decimal_comma_in(fields_.kind()), text, value);
    if (!what.empty()) {
      return fail(line, std::move(what));
    }
    // Written as a negation so that NaN, for which every comparison is false, is refused along
    // with zero and negative numbers.
    if (!(value > 0.0)) {
      return fail(line, "the charge " + quoted(field) +
                            " is not positive -- the estimate takes each drop's charge as a "
                            "positive number in any unit; check the line");
    }
    result_.charges.push_back({line, value});
    return true;
  }

  // The separator depends on the text so far, not on the position, so empty fields at the start
  // leave no commas: an empty field, then q, gives "q".
  [[nodiscard]] std::string fields_text() const {
    std::string text;
    for (const std::string_view field : fields_) {
      text += text.empty() ? "" : ", ";
      text += field;
    }
    return text;
  }

  charge_session result_;
  std::size_t noted_ = 0;  // the notes asked for
  field_list fields_;
  // Empty until a caption line is accepted; whether it is set is what tells rows from bare
  // charges.
  std::optional<layout> header_;
  // Counted from 0, and meaningful only once `header_` is set.
  std::size_t charge_at_ = 0;
};

}  // namespace

charge_session read_charges(std::istream& input) {
  reading session;
  line_reader reader(input);
  // Both buffers are declared outside the loop because `text` is a view into one of them and has
  // to stay valid throughout take().
  std::string raw;
  std::string ascii;
  // Counts every line, blank ones and comments too, so that the numbers in messages match the
  // file.
  for (std::size_t line = 1;; ++line) {
    const line_read got = reader.next(raw);
    if (got == line_read::end) {
      break;
    }
    if (got != line_read::line) {
      session.fail(line, fault_of(got));
      return session.finish();
    }
    std::string_view text = raw;
    if (!is_ascii(raw)) {
      ascii_forms(raw, ascii);
      text = ascii;
    }
    if (!session.take(line, text)) {
      return session.finish();
    }
  }
  // Asked only after the end was reached, so a fault in an earlier line is reported in its place.
  // Setting this error also makes finish() drop the charges read so far, since a session cut short
  // would pass for a whole one.
  if (input.bad()) {
    session.fail(0,
                 "read error -- the session could not be read to its end: is it a folder, or "
                 "on a drive that failed?");
  }
  return session.finish();
}

}  // namespace oildrop::report
