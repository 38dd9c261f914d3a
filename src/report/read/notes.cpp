// SPDX-License-Identifier: MIT
#include "notes.hpp"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "report_texts.hpp"

namespace oildrop::report {

void add_note(std::vector<read_note>& notes, std::size_t& noted, std::size_t line,
              std::string what) {
  if (noted < notes_named) {
    notes.push_back({line, std::move(what)});
  } else if (noted == notes_named) {
    notes.push_back({line, texts::utf8::more_notes_text});
  }
  ++noted;
}

std::size_t place_of(const std::vector<read_note>& notes, std::size_t line) {
  std::size_t at = notes.size();
  while (at > 0 && notes[at - 1].line > line) {
    --at;
  }
  return at;
}

std::size_t insert_note(std::vector<read_note>& notes, std::size_t& noted, std::size_t at,
                        std::size_t line, std::string what) {
  if (at >= notes.size()) {
    add_note(notes, noted, line, std::move(what));
    return at + 1;
  }
  notes.insert(notes.begin() + static_cast<std::ptrdiff_t>(at), {line, std::move(what)});
  ++noted;
  // The last of those kept moves past the cap: it becomes the note that
  // more were skipped, and the one that was that note goes.
  if (notes.size() > notes_named + 1) {
    notes.pop_back();
  }
  if (notes.size() == notes_named + 1) {
    notes.back().what = texts::utf8::more_notes_text;
  }
  return at + 1;
}

}  // namespace oildrop::report
