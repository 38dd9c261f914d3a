// SPDX-License-Identifier: MIT
#include "page.hpp"

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis.hpp"
#include "csv.hpp"
#include "dialogue.hpp"
#include "dialogue_texts.hpp"
#include "figure.hpp"
#include "measurements.hpp"
#include "oildrop/charge.hpp"
#include "rows.hpp"
#include "summary.hpp"
#include "text.hpp"

namespace {

// A session read, with what the report is made of.
struct session {
  std::vector<oildrop::report::row> rows;
  oildrop::report::analysis analysis;
};

// All that the page keeps between calls: what it was last given, which
// JavaScript reads after the call returns, and the session last read.
struct page_state {
  std::string given;
  std::optional<session> kept;
};
page_state page;

const char* give(std::string text) {
  page.given = std::move(text);
  return page.given.c_str();
}

// `entry` as the dialogue reads a number (the stream's formatted input of a
// double), when nothing but white space is around it; else nothing.
std::optional<double> read_number(const char* entry) {
  std::istringstream input(entry);
  double value = 0.0;
  input >> value;
  if (!input) {
    return std::nullopt;
  }
  input >> std::ws;
  if (!input.eof()) {
    return std::nullopt;
  }
  return value;
}

// What `write` writes of the session kept; empty when none is.
template <typename Writer>
const char* write_kept(Writer write) {
  std::ostringstream written(std::ios::binary);
  if (page.kept) {
    write(written, *page.kept);
  }
  return give(written.str());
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

int oildrop_is_number(const char* entry) { return read_number(entry) ? 1 : 0; }

const char* oildrop_drop(const char* voltage, const char* time) {
  const std::optional<double> voltage_read = read_number(voltage);
  const std::optional<double> time_read = read_number(time);
  if (!voltage_read || !time_read) {
    return give("");
  }
  std::ostringstream results;
  oildrop::write_results(results, oildrop::compute_charge(*voltage_read, *time_read));
  return give(results.str());
}

const char* oildrop_read(const unsigned char* bytes, int length, const char* name) {
  page.kept.reset();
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
  page.kept = std::move(made);
  return give("");
}

const char* oildrop_write_text() {
  return write_kept([](std::ostream& output, const session& kept) {
    oildrop::report::write_text_report(output, kept.rows, kept.analysis);
  });
}

const char* oildrop_write_csv() {
  return write_kept([](std::ostream& output, const session& kept) {
    oildrop::report::write_csv(output, kept.rows);
  });
}

const char* oildrop_write_svg() {
  return write_kept([](std::ostream& output, const session& kept) {
    oildrop::report::write_svg(output, kept.rows, kept.analysis);
  });
}

int oildrop_written_length() { return static_cast<int>(page.given.size()); }

}  // extern "C"
