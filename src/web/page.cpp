// SPDX-License-Identifier: MIT
#include "page.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis.hpp"
#include "apparatus.hpp"
#include "charge_error.hpp"
#include "charges.hpp"
#include "charges_report.hpp"
#include "compensated_sum.hpp"
#include "counted.hpp"
#include "csv.hpp"
#include "dialogue.hpp"
#include "dialogue_texts.hpp"
#include "doubts.hpp"
#include "fields.hpp"
#include "figure.hpp"
#include "input_text.hpp"
#include "json.hpp"
#include "labels.hpp"
#include "measurements.hpp"
#include "notes.hpp"
#include "number_format.hpp"
#include "oildrop/charge.hpp"
#include "quantum.hpp"
#include "report_texts.hpp"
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
// JavaScript reads after the call returns, the session last read, and the
// apparatus constants where they were given.
struct page_state {
  std::string given;
  std::optional<session> kept;
  // The lines of the session last read that were not taken as drops or
  // charges, as oildrop-report says them on standard error.
  std::vector<oildrop::report::read_note> notes;
  std::optional<oildrop::report::apparatus> constants;
  std::string charges_text;
  // The charges last read, and their estimate, for their JSON.
  std::optional<std::pair<oildrop::report::charge_session, oildrop::report::quantum_estimate>>
      charges;
};
page_state page;

const char* give(std::string text) {
  page.given = std::move(text);
  return page.given.c_str();
}

// Reads `entry` as the report reads a cell (fields.hpp) of a voltage, with
// one number and the unit V, or of timings, with several and the unit s:
// full-width forms as ASCII, white space or 、 between the numbers, the
// timings' mean as the reader takes it. Makes `value` what it reads and
// returns ""; else returns why not, in Chinese and English.
std::string read_entry(const char* entry, bool timings, double& value) {
  namespace report = oildrop::report;
  namespace utf8 = oildrop::texts::utf8;
  const std::string text = report::ascii_forms(entry);
  report::cell_numbers parts(text);
  std::string_view token;
  report::compensated_sum sum;
  while (parts.next(token)) {
    if (sum.count() > 0 && report::is_unit_alone(token)) {
      continue;
    }
    if (!timings && sum.count() == 1) {
      return std::string(utf8::page_one_voltage_label) + ' ' + report::quoted(text) + ' ' +
             utf8::page_one_voltage_advice;
    }
    double read = 0.0;
    std::string fault = report::read_number(token, timings ? "s" : "Vv", false, text, read);
    if (!fault.empty()) {
      // The entry is the line: naming it twice says nothing more.
      const std::string in_itself = " in " + report::quoted(text);
      const std::size_t at = fault.find(in_itself);
      if (token == text && at != std::string::npos) {
        fault.erase(at, in_itself.size());
      }
      return std::string(utf8::page_unreadable_label) + ' ' + fault;
    }
    sum.add(read);
  }
  if (sum.count() == 0) {
    return utf8::page_empty_entry_text;
  }
  value = sum.total() / static_cast<double>(sum.count());
  if (!std::isfinite(value)) {
    return utf8::page_mean_too_large_text;
  }
  return {};
}

// `bytes` of `length` as an input stream, as they are: the readers
// themselves tell the encodings apart.
std::istringstream bytes_read(const unsigned char* bytes, int length) {
  return std::istringstream(std::string(reinterpret_cast<const char*>(bytes),
                                        length > 0 ? static_cast<std::size_t>(length) : 0U),
                            std::ios::binary);
}

// A reader's fault as oildrop-report states it, less the program's name:
// "NAME:LINE: what", or "NAME: what" where `line` is 0.
std::string fault_at(const char* name, std::size_t line, const std::string& what) {
  std::string where = name;
  if (line > 0) {
    where += ':' + std::to_string(line);
  }
  return where + ": " + what;
}

// The apparatus constants in use: those given, else compute_charge's own.
oildrop::report::apparatus constants_in_use() {
  return page.constants.value_or(oildrop::report::apparatus{});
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

// How many significant digits the table gives, as the text report's.
constexpr int result_digits = 6;
constexpr int uncertainty_digits = 2;

// `value` in `digits` significant digits, then a tab.
void append_cell(std::string& out, double value, int digits) {
  oildrop::text::append_general(out, value, digits);
  out += '\t';
}

// Why the kept session leaves out the row of `line`, or nothing.
const char* left_out_text(std::size_t line) {
  const std::vector<oildrop::report::left_out_row>& left_out =
      page.kept->analysis.statistics.left_out;
  const auto left = std::find_if(left_out.begin(), left_out.end(),
                                 [line](const auto& each) { return each.line == line; });
  return left == left_out.end() ? "" : oildrop::report::label_of(left->reason).text;
}

// The text report of `kept`, as oildrop-report writes it with the options
// of oildrop_apparatus.
void write_page_text(std::ostream& output, const session& kept) {
  oildrop::report::write_text_report(output, kept.rows, kept.analysis);
  if (page.constants) {
    oildrop::report::write_apparatus_line(output, *page.constants);
  }
}

// `field` as one field of a CSV record (RFC 4180): in double quotes, with
// its own doubled, where it holds a comma, a double quote or a line end.
std::string csv_field(std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    return std::string(field);
  }
  std::string quoted = "\"";
  for (const char each : field) {
    quoted += each;
    if (each == '"') {
      quoted += '"';
    }
  }
  return quoted + '"';
}

// The page's CSV of `kept`: a header that names each column's unit, then
// each record of oildrop-report's --csv as it writes it with the row's
// line before it, then an empty record and the result block, a record for
// each line of the text report's summary (and the apparatus constants
// where they were given): its label and, after the first ": ", its value.
void write_page_csv(std::ostream& output, const session& kept) {
  std::ostringstream table(std::ios::binary);
  oildrop::report::write_csv(table, kept.rows);
  const std::string records = table.str();
  output << "line,voltage (V),time (s),electric_charge (C),number,electron (C)\r\n";
  std::size_t at = records.find("\r\n") + 2;
  for (const oildrop::report::row& each : kept.rows) {
    const std::size_t end = records.find("\r\n", at);
    output << each.drop.line << ',' << std::string_view(records).substr(at, end - at) << "\r\n";
    at = end + 2;
  }
  output << "\r\n";
  std::ostringstream text;
  write_page_text(text, kept);
  std::istringstream lines(text.str());
  std::string line;
  bool in_summary = false;
  while (std::getline(lines, line)) {
    if (line.empty()) {
      in_summary = true;
      continue;
    }
    if (!in_summary) {
      continue;
    }
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) {
      output << csv_field(line) << "\r\n";
    } else {
      output << csv_field(std::string_view(line).substr(0, colon)) << ','
             << csv_field(std::string_view(line).substr(colon + 2)) << "\r\n";
    }
  }
}

}  // namespace

extern "C" {

const char* oildrop_caption(int which) {
  constexpr const char* captions[] = {
      oildrop::texts::voltage_prompt,        oildrop::texts::time_prompt,
      oildrop::texts::electric_charge_label, oildrop::texts::number_label,
      oildrop::texts::electron_label,        oildrop::texts::mean_result_label,
      oildrop::texts::quantum_status_label,  oildrop::texts::quantum_heading,
      oildrop::texts::relative_error_label,  oildrop::texts::line_header,
      oildrop::texts::times_header,          oildrop::texts::time_deviation_header,
      oildrop::texts::charge_error_header,   oildrop::texts::not_available_text,
      oildrop::texts::apparatus_label};
  constexpr int count = sizeof captions / sizeof captions[0];
  return which >= 0 && which < count ? captions[which] : "";
}

const char* oildrop_entry_fault(const char* entry, int timings) {
  double ignored = 0.0;
  return give(read_entry(entry, timings != 0, ignored));
}

const char* oildrop_apparatus(const char* charge_constant, const char* correction_coefficient) {
  namespace utf8 = oildrop::texts::utf8;
  page.constants.reset();
  oildrop::report::apparatus constants;
  bool given = false;
  for (const auto& [text, label, value] :
       {std::tuple{std::string_view(charge_constant), utf8::page_charge_constant_label,
                   &constants.charge_constant},
        std::tuple{std::string_view(correction_coefficient),
                   utf8::page_correction_coefficient_label, &constants.correction_coefficient}}) {
    if (text.empty()) {
      continue;
    }
    const std::optional<double> read = oildrop::report::read_constant(text);
    if (!read) {
      return give(std::string(label) + ' ' + oildrop::report::quoted(text) + ' ' +
                  utf8::page_constant_advice);
    }
    *value = *read;
    given = true;
  }
  if (given) {
    page.constants = constants;
  }
  return give("");
}

const char* oildrop_drop(const char* voltage, const char* times) {
  double voltage_read = 0.0;
  double time_read = 0.0;
  if (!read_entry(voltage, false, voltage_read).empty() ||
      !read_entry(times, true, time_read).empty()) {
    return give("");
  }
  std::ostringstream results;
  const oildrop::report::apparatus constants = constants_in_use();
  oildrop::write_results(results,
                         oildrop::compute_charge(voltage_read, time_read, constants.charge_constant,
                                                 constants.correction_coefficient));
  return give(results.str());
}

const char* oildrop_read(const unsigned char* bytes, int length, const char* name) {
  page.kept.reset();
  page.notes.clear();
  std::istringstream input = bytes_read(bytes, length);
  oildrop::report::read_result read = oildrop::report::read_measurements(input);
  if (!read.error.empty()) {
    return give(fault_at(name, read.error_line, read.error));
  }
  page.notes = std::move(read.notes);
  session made;
  made.rows = oildrop::report::compute_rows(read.measurements, constants_in_use());
  made.analysis = oildrop::report::analyze(made.rows, constants_in_use());
  page.kept = std::move(made);
  return give("");
}

const char* oildrop_charges(const unsigned char* bytes, int length, const char* name) {
  page.charges_text.clear();
  page.charges.reset();
  page.notes.clear();
  std::istringstream input = bytes_read(bytes, length);
  const oildrop::report::charge_session session = oildrop::report::read_charges(input);
  if (!session.error.empty()) {
    return give(fault_at(name, session.error_line, session.error));
  }
  page.notes = session.notes;
  std::vector<double> charges(session.charges.size());
  std::transform(session.charges.begin(), session.charges.end(), charges.begin(),
                 [](const oildrop::report::charge_line& each) { return each.charge; });
  std::ostringstream written(std::ios::binary);
  oildrop::report::quantum_estimate estimate = oildrop::report::estimate_quantum(charges);
  oildrop::report::write_charges_text(written, session, estimate);
  page.charges_text = written.str();
  page.charges.emplace(session, std::move(estimate));
  return give("");
}

const char* oildrop_write_charges_text() { return give(page.charges_text); }

const char* oildrop_write_charges_json() {
  std::ostringstream written(std::ios::binary);
  if (page.charges) {
    oildrop::report::write_charges_json(written, page.charges->first, page.charges->second,
                                        "oildrop-report", OILDROP_VERSION);
  }
  return give(written.str());
}

const char* oildrop_write_text() { return write_kept(write_page_text); }

const char* oildrop_write_csv() { return write_kept(write_page_csv); }

const char* oildrop_write_svg() {
  return write_kept([](std::ostream& output, const session& kept) {
    oildrop::report::write_svg(output, kept.rows, kept.analysis);
  });
}

const char* oildrop_write_json() {
  return write_kept([](std::ostream& output, const session& kept) {
    oildrop::report::write_json(output, kept.rows, kept.analysis, "oildrop-report",
                                OILDROP_VERSION);
  });
}

const char* oildrop_exclude(const char* lines) {
  if (!page.kept) {
    return give("");
  }
  oildrop::report::line_ranges excluded;
  std::istringstream input(lines);
  std::size_t line = 0;
  while (input >> line) {
    excluded.push_back({line, line});
  }
  page.kept->analysis =
      oildrop::report::analyze(page.kept->rows, page.kept->analysis.constants, excluded);
  return give("");
}

const char* oildrop_write_rows() {
  std::string out;
  if (page.kept) {
    const double coefficient = page.kept->analysis.constants.correction_coefficient;
    for (const oildrop::report::row& each : page.kept->rows) {
      oildrop::text::append_integer(out, each.drop.line);
      out += '\t';
      append_cell(out, each.drop.voltage, result_digits);
      append_cell(out, each.drop.time, result_digits);
      oildrop::text::append_integer(out, each.drop.timings);
      out += '\t';
      if (each.drop.timings >= 2) {
        append_cell(out, each.drop.time_deviation, uncertainty_digits);
      } else {
        out += "-\t";
      }
      append_cell(out, each.result.electric_charge, result_digits);
      const std::optional<double> relative =
          oildrop::report::relative_charge_error(each.drop, coefficient);
      if (relative) {
        append_cell(out, *relative * std::fabs(each.result.electric_charge), uncertainty_digits);
      } else {
        out += "-\t";
      }
      oildrop::text::append_integer(out, each.result.number);
      out += '\t';
      append_cell(out, each.result.electron, result_digits);
      out += left_out_text(each.drop.line);
      out += '\n';
    }
  }
  return give(std::move(out));
}

const char* oildrop_write_warnings() {
  namespace utf8 = oildrop::texts::utf8;
  std::ostringstream out;
  if (page.kept) {
    for (const oildrop::report::doubtful_row& doubt : page.kept->analysis.doubtful) {
      out << doubt.line << '\t';
      if (doubt.why == oildrop::report::doubtful_row::kind::undecidable_count) {
        out << utf8::page_undecidable_text << '\t'
            << (doubt.from_timings ? utf8::page_spread_of_timings_text
                                   : utf8::page_one_percent_text)
            << ": " << utf8::page_uncertain_by_label << ' ' << doubt.measure << ' '
            << utf8::page_elementary_charges_unit << '\t' << utf8::page_undecidable_advice;
      } else if (doubt.why == oildrop::report::doubtful_row::kind::between_counts) {
        const double below = std::floor(doubt.measure);
        out << utf8::page_between_counts_text << '\t' << utf8::page_charge_is_label << ' '
            << doubt.measure << ' ' << utf8::page_elementary_charges_unit << ", "
            << utf8::page_between_label << ' ' << below << ' ' << below + 1.0 << '\t'
            << utf8::page_between_advice;
      } else {
        out << utf8::page_outlier_text << '\t' << utf8::page_outlier_by_label << ' '
            << doubt.measure << ' ' << utf8::page_deviations_unit << '\t'
            << utf8::page_outlier_advice;
      }
      out << '\t' << utf8::page_exclude_advice << '\n';
    }
  }
  return give(out.str());
}

const char* oildrop_write_notes() {
  std::string out;
  for (const oildrop::report::read_note& note : page.notes) {
    oildrop::text::append_integer(out, note.line);
    out += '\t';
    out += note.what;
    out += '\n';
  }
  return give(std::move(out));
}

int oildrop_written_length() { return static_cast<int>(page.given.size()); }

}  // extern "C"
