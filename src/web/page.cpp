// SPDX-License-Identifier: MIT
#include "page.hpp"

#include <cstddef>
#include <istream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "analysis.hpp"
#include "csv.hpp"
#include "dialogue.hpp"
#include "dialogue_texts.hpp"
#include "figure.hpp"
#include "measurements.hpp"
#include "rows.hpp"
#include "summary.hpp"
#include "text.hpp"

namespace {

// What the page was last given, kept here because JavaScript reads it after
// the call returns.
std::string output;

// The session last read, with what the report is made of.
struct session {
  std::vector<oildrop::report::row> rows;
  oildrop::report::analysis analysis;
};
std::optional<session> kept;

const char* give(std::string text) {
  output = std::move(text);
  return output.c_str();
}

}  // namespace

extern "C" {

const char* oildrop_caption(int which) {
  constexpr const char* captions[] = {oildrop::texts::voltage_prompt, oildrop::texts::time_prompt,
                                      oildrop::texts::electric_charge_label,
                                      oildrop::texts::number_label, oildrop::texts::electron_label};
  constexpr int count = sizeof captions / sizeof captions[0];
  return which >= 0 && which < count ? captions[which] : "";
}

int oildrop_is_number(const char* entry) {
  std::istringstream input(entry);
  double value = 0.0;
  input >> value;
  if (!input) {
    return 0;
  }
  input >> std::ws;
  return input.eof() ? 1 : 0;
}

const char* oildrop_drop(const char* voltage, const char* time) {
  if (oildrop_is_number(voltage) == 0 || oildrop_is_number(time) == 0) {
    return give("");
  }
  // The dialogue itself, fed the one drop: what it writes between the time
  // prompt and the empty line that ends the drop is the drop's results.
  std::istringstream input(std::string(voltage) + '\n' + time + '\n');
  std::ostringstream dialogue;
  static_cast<void>(oildrop::run_dialogue(input, dialogue));
  const std::string written = dialogue.str();
  const std::string prompts =
      std::string(oildrop::texts::voltage_prompt) + oildrop::texts::time_prompt;
  const std::size_t end = written.find("\n\n", prompts.size());
  return give(written.substr(prompts.size(), end + 1 - prompts.size()));
}

const char* oildrop_read(const unsigned char* bytes, int length, const char* name) {
  kept.reset();
  // The bytes as they are: the reader itself tells the encodings apart.
  std::istringstream input(std::string(reinterpret_cast<const char*>(bytes),
                                       length > 0 ? static_cast<std::size_t>(length) : 0U),
                           std::ios::binary);
  const oildrop::report::read_result read = oildrop::report::read_measurements(input);
  if (!read.error.empty()) {
    std::string where = name;
    if (read.error_line > 0) {
      where += ':' + std::to_string(read.error_line);
    }
    return give(where + ": " + read.error);
  }
  session made;
  made.rows = oildrop::report::compute_rows(read.measurements);
  made.analysis = oildrop::report::analyze(made.rows);
  kept = std::move(made);
  return give("");
}

const char* oildrop_write(int what) {
  std::ostringstream written(std::ios::binary);
  if (kept) {
    if (what == 0) {
      oildrop::report::write_text_report(written, kept->rows, kept->analysis);
    } else if (what == 1) {
      oildrop::report::write_csv(written, kept->rows);
    } else if (what == 2) {
      oildrop::report::write_svg(written, kept->rows, kept->analysis);
    }
  }
  return give(written.str());
}

int oildrop_written_length() { return static_cast<int>(output.size()); }

}  // extern "C"
