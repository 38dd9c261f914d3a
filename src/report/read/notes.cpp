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

}  // namespace oildrop::report
