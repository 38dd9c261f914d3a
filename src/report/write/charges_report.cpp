// SPDX-License-Identifier: MIT
#include "charges_report.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "labels.hpp"
#include "number_format.hpp"
#include "quantum_drops.hpp"
#include "report_texts.hpp"
#include "rounding.hpp"
#include "texts_encoding.hpp"
#include "utf8.hpp"

namespace oildrop::report {

namespace {

using text::append_general6;
using text::append_integer;
using text::append_shortest;

// Turns a session of charges and the estimate made from them into a console table with its
// verdict, or into CSV. The text path builds the whole table in one string, writes it and the
// unit, then lets write_estimate stream the status, the result or best quantum, the drops off the
// comb and the reasons. A count belongs to a charge by index alone: the entries of the peak's
// counts and the indexes in its flagged list refer to session.charges, so the estimate must come
// from the same charges in the same order. Without a peak each charge still gets its row.
constexpr std::size_t gap = 2;
constexpr std::size_t number_width = 11;  // "1.23457e-19"

// `text`, which takes `width` console columns, right-aligned in `room`
// after the gap (none before the first column).
void cell(std::string& out, std::string_view text, std::size_t width, std::size_t room,
          bool first) {
  // The comparison comes before the subtraction because the sizes are unsigned: a text wider than
  // its room gets just the gap, not a huge wrapped padding. A width of 4 in a room of 11 gives 2 +
  // 7 = 9 spaces.
  out.append((first ? 0 : gap) + (room > width ? room - width : 0), ' ');
  out += text;
}

std::size_t shown_width(std::string_view caption) {
  return text::display_width(caption, texts::texts_encoding);
}

// The unit after a charge: " UNIT" (" x 10^k C" for a power of ten), or
// nothing in the unit of the input.
std::string after_charge(const charge_session& session) {
  // A search from position 0 backwards can match only at the start, so this is a prefix test.
  // "10^-19 C" loses its first three characters, and "-19 C" follows the times-ten text.
  if (session.unit.rfind("10^", 0) == 0) {
    return texts::times_ten_to + session.unit.substr(3);
  }
  return session.unit.empty() ? std::string() : ' ' + session.unit;
}

// e = (x +- u) x 10^k UNIT, k the place of the quantum's first digit.
void write_result_line(std::ostream& output, const quantum_estimate& estimate,
                       const std::string& unit) {
  // Dereferenced untested: write_estimate calls this only once it has found a peak.
  const quantum_peak& peak = *estimate.peak;
  // The rounding and the factor printed after the bracket share this power, so a change to one
  // must reach the other.
  const int power = text::first_digit_exponent(peak.estimate);
  output << texts::quantum_result_label << ": e = ";
  const std::optional<text::rounded_result> rounded =
      text::round_to_uncertainty(peak.estimate, peak.estimate_error, power);
  if (!rounded) {
    output << peak.estimate << unit;
  } else {
    output << '(' << rounded->value << texts::plus_minus << rounded->uncertainty << ')';
    if (power != 0) {
      output << texts::times_ten_to << power;
    }
    output << unit;
  }
  if (estimate.status == quantum_status::tentative) {
    output << " (" << texts::quantum_tentative_note << ')';
  }
  output << '\n';
}

void write_reason(std::ostream& output, const quantum_estimate& estimate, quantum_reason reason,
                  const std::string& unit) {
  output << texts::quantum_reason_label << ": " << label_of(reason).text;
  if (reason == quantum_reason::too_few_drops) {
    // The min stops the difference at 0 when there are already as many drops as are wanted.
    output << " (N = " << estimate.drops << "; " << texts::more_drops_label << ": "
           << quantum_fewest_drops_determined -
                  std::min(estimate.drops, quantum_fewest_drops_determined)
           << ')';
  }
  if (reason == quantum_reason::probability_too_low && estimate.peak) {
    const char* between = " ";
    for (const quantum_segment& rival : estimate.peak->rivals) {
      output << between << "e = " << rival.estimate << unit << " (P = " << share_text(rival.mass)
             << ')';
      between = ", ";
    }
  }
  output << '\n';
}

void write_estimate(std::ostream& output, const charge_session& session,
                    const quantum_estimate& estimate) {
  const std::string unit = after_charge(session);
  output << '\n' << texts::quantum_heading << '\n';
  output << texts::quantum_status_label << ": " << label_of(estimate.status).text << '\n';
  if (estimate.peak) {
    const quantum_peak& peak = *estimate.peak;
    // An undecided quantum is shown as it stands, without an uncertainty or a share of drops on
    // the comb, so that it does not read as a result.
    if (estimate.status == quantum_status::cannot_decide) {
      output << texts::quantum_no_result_text << " e = " << peak.estimate << unit
             << " (P = " << share_text(peak.probability) << ")\n";
    } else {
      write_result_line(output, estimate, unit);
      output << texts::quantum_probability_label << ": " << share_text(peak.probability) << '\n';
      // With 12 counts and 2 flagged this reads "10 / 12".
      output << texts::charges_on_comb_label << ": " << peak.counts.size() - peak.flagged.size()
             << " / " << peak.counts.size() << '\n';
    }
    std::size_t named = 0;
    for (const std::size_t i : peak.flagged) {
      // The increment sits in the condition, so drops past the limit are still counted though not
      // written. With a limit of 5 and 8 flagged, named ends at 8 and the line closes with "and 3
      // more". Inside the block it is already 1 for the first drop, which brings the label.
      if (named++ < doubted_drops_named) {
        output << (named == 1 ? texts::quantum_off_comb_label : "") << (named == 1 ? ": " : ", ")
               << "line " << session.charges[i].line << " (" << session.charges[i].charge << unit
               << ')';
      }
    }
    if (named > doubted_drops_named) {
      output << " and " << named - doubted_drops_named << " more";
    }
    // The line is ended only if it was begun; otherwise a blank line would appear.
    if (named > 0) {
      output << '\n';
    }
  }
  // Outside the test for a peak, because an estimate without one can have reasons too.
  for (const quantum_reason reason : estimate.reasons) {
    write_reason(output, estimate, reason, unit);
  }
}

}  // namespace

void write_charges_text(std::ostream& output, const charge_session& session,
                        const quantum_estimate& estimate) {
  const std::size_t last_line = session.charges.empty() ? 0 : session.charges.back().line;
  // The last charge stands for the widest line number, which holds while the lines are in rising
  // order. The floor of 4 fits the name "line", as 6 below fits "number".
  const std::size_t line_room = std::max<std::size_t>(4, std::to_string(last_line).size());
  const std::size_t count_room = std::max<std::size_t>(6, shown_width(texts::count_header));
  const std::size_t charge_room = std::max(number_width, shown_width(texts::charge_header));
  const std::size_t per_room = std::max(number_width, shown_width(texts::per_count_header));
  const std::size_t rooms[] = {line_room, charge_room, count_room, per_room};
  const std::string_view captions[] = {texts::line_header, texts::charge_header,
                                       texts::count_header, texts::per_count_header};
  const std::string_view names[] = {"line", "charge", "number", "electron"};
  std::string out;
  for (std::size_t at = 0; at < 4; ++at) {
    cell(out, captions[at], shown_width(captions[at]), rooms[at], at == 0);
  }
  out += '\n';
  for (std::size_t at = 0; at < 4; ++at) {
    cell(out, names[at], names[at].size(), rooms[at], at == 0);
  }
  out += '\n';
  // Null stands for no peak, so the loop needs one test per row; the pointer borrows from
  // estimate.
  const std::vector<std::int32_t>* const counts = estimate.peak ? &estimate.peak->counts : nullptr;
  std::string number;
  for (std::size_t i = 0; i < session.charges.size(); ++i) {
    const charge_line& each = session.charges[i];
    // One buffer serves every number; the formatters append, so it must be emptied before each.
    number.clear();
    append_integer(number, each.line);
    cell(out, number, number.size(), rooms[0], true);
    number.clear();
    append_general6(number, each.charge);
    cell(out, number, number.size(), rooms[1], false);
    if (counts == nullptr) {
      cell(out, "-", 1, rooms[2], false);
      cell(out, "-", 1, rooms[3], false);
    } else {
      // Unchecked access: counts needs an entry for every charge.
      const std::int32_t count = (*counts)[i];
      number.clear();
      append_integer(number, count);
      cell(out, number, number.size(), rooms[2], false);
      number.clear();
      append_general6(number, each.charge / static_cast<double>(count));
      cell(out, number, number.size(), rooms[3], false);
    }
    out += '\n';
  }
  // The table's numbers were formatted above, independently of the stream; those streamed from
  // here on follow the precision set on output.
  output << out;
  output << '\n' << texts::charges_unit_label << ": ";
  if (session.unit.empty()) {
    output << texts::input_unit_text;
  } else {
    output << session.unit;
  }
  output << '\n';
  write_estimate(output, session, estimate);
}

void write_charges_csv(std::ostream& output, const charge_session& session,
                       const quantum_estimate& estimate) {
  std::string block = "line,charge,count,charge_per_count\r\n";
  for (std::size_t i = 0; i < session.charges.size(); ++i) {
    const charge_line& each = session.charges[i];
    append_integer(block, each.line);
    block += ',';
    append_shortest(block, each.charge);
    block += ',';
    if (estimate.peak) {
      const std::int32_t count = estimate.peak->counts[i];
      append_integer(block, count);
      block += ',';
      append_shortest(block, each.charge / static_cast<double>(count));
    } else {
      // With the comma already written after the charge, this one leaves two empty fields, so
      // every record keeps its four: "7,1.6e-19,,".
      block += ',';
    }
    block += "\r\n";
  }
  // The bytes go out unformatted, but a stream in text mode on Windows would still turn each LF
  // into CR LF and double the CR.
  output.write(block.data(), static_cast<std::streamsize>(block.size()));
}

}  // namespace oildrop::report
