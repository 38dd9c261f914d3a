// SPDX-License-Identifier: MIT
#include "json.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis.hpp"
#include "labels.hpp"
#include "oildrop/charge.hpp"
#include "quantum.hpp"
#include "rounding.hpp"
#include "rows.hpp"
#include "summary.hpp"

namespace oildrop::report {

using text::round_to_uncertainty;
using text::rounded_result;

namespace {

// Keys in the order they are set, so that every object reads as the manual
// page lists it.
using json = nlohmann::ordered_json;

// The word for a value outside its enum, which only an analysis made
// elsewhere than analyze can hold.
constexpr std::string_view unknown_word = "unknown";

// The result lines' unit: 10^-19 C, as the text report writes them.
constexpr int result_exponent = -19;

// A statistic, or null where the report has none. A value that is not
// finite becomes null when written, as nlohmann/json writes every such
// number.
json number_or_null(const std::optional<double>& value) {
  if (value) {
    return *value;
  }
  return nullptr;
}

// `value` and `uncertainty` as a result line gives them, or null where
// round_to_uncertainty gives none.
json result_line(double value, double uncertainty) {
  const std::optional<rounded_result> rounded =
      round_to_uncertainty(value, uncertainty, result_exponent);
  if (!rounded) {
    return nullptr;
  }
  json line;
  line["value"] = rounded->value;
  line["uncertainty"] = rounded->uncertainty;
  line["unit_exponent"] = result_exponent;
  return line;
}

// A result line of the summary, where the statistic has its error.
json summary_result(const std::optional<double>& statistic, const std::optional<double>& error) {
  if (!error) {
    return nullptr;
  }
  return result_line(*statistic, *error);
}

json row_object(const row& each, const analysis& session) {
  json object;
  object["line"] = each.drop.line;
  object["voltage"] = each.drop.voltage;
  object["time"] = each.drop.time;
  object["timings"] = each.drop.timings;
  object["time_deviation"] = each.drop.time_deviation;
  object["electric_charge"] = each.result.electric_charge;
  object["number"] = each.result.number;
  object["electron"] = each.result.electron;
  object["charge_relative_error"] =
      number_or_null(relative_charge_error(each.drop, session.constants.correction_coefficient));
  object["counted"] = is_counted(each, session.excluded);
  return object;
}

json summary_object(const summary& statistics) {
  json object;
  object["read"] = statistics.read;
  object["counted"] = statistics.counted;
  json left_out = json::array();
  for (const left_out_row& left : statistics.left_out) {
    json entry;
    entry["line"] = left.line;
    entry["reason"] = word_of(left.reason);
    left_out.push_back(entry);
  }
  object["left_out"] = left_out;
  object["mean_electron"] = number_or_null(statistics.mean_electron);
  object["standard_deviation"] = number_or_null(statistics.standard_deviation);
  object["standard_error_of_mean"] = number_or_null(statistics.standard_error_of_mean);
  object["fitted_charge"] = number_or_null(statistics.fitted_charge);
  object["fitted_charge_error"] = number_or_null(statistics.fitted_charge_error);
  object["elementary_charge"] = elementary_charge;
  object["mean_deviation_percent"] = number_or_null(statistics.mean_deviation_percent);
  object["fit_deviation_percent"] = number_or_null(statistics.fit_deviation_percent);
  object["mean_result"] =
      summary_result(statistics.mean_electron, statistics.standard_error_of_mean);
  object["fit_result"] = summary_result(statistics.fitted_charge, statistics.fitted_charge_error);
  // The text report's recommendation, which never changes: see text.cpp.
  object["recommended"] = "mean";
  return object;
}

// Writes the warnings as the next member, one at a time: a session may
// have a warning for most of its drops, and a document of them all would
// take some 400 bytes each.
void write_warnings(std::ostream& output, const std::vector<doubtful_row>& doubtful) {
  output << ",\n  \"warnings\": [";
  const char* between = "";
  for (const doubtful_row& doubt : doubtful) {
    json entry;
    entry["line"] = doubt.line;
    entry["kind"] = word_of(doubt.why);
    entry["measure"] = doubt.measure;
    entry["from_timings"] = doubt.from_timings;
    output << between << entry.dump();
    between = ",";
  }
  output << ']';
}

json peak_object(const quantum_peak& peak, const std::vector<row>& rows, const analysis& session) {
  json object;
  object["electron"] = peak.electron;
  object["electron_error"] = peak.electron_error;
  object["probability"] = peak.probability;
  object["evidence"] = peak.evidence;
  object["noise"] = peak.noise;
  object["width"] = peak.width;
  object["median_count"] = peak.median_count;
  object["guard"] = peak.guard;
  // One a drop: written after the rest, by write_quantum.
  object["counts"] = nullptr;
  json rivals = json::array();
  for (const quantum_segment& rival : peak.rivals) {
    json entry;
    entry["electron"] = rival.electron;
    entry["mass"] = rival.mass;
    rivals.push_back(entry);
  }
  object["rivals"] = rivals;
  object["result"] = result_line(peak.electron, peak.electron_error);
  object["deviation_percent"] = (peak.electron - elementary_charge) / elementary_charge * 100.0;
  // The quantum's counts are those of the counted rows, in order, as the
  // text report compares them.
  auto count = peak.counts.begin();
  const auto agreeing = std::count_if(rows.begin(), rows.end(), [&](const row& each) {
    return is_counted(each, session.excluded) && *count++ == each.result.number;
  });
  object["agreeing"] = agreeing;
  object["all_agree"] = static_cast<std::size_t>(agreeing) == peak.counts.size();
  return object;
}

json quantum_object(const std::vector<row>& rows, const analysis& session) {
  const quantum_estimate& estimate = session.quantum;
  json object;
  object["status"] = word_of(estimate.status);
  json reasons = json::array();
  std::transform(estimate.reasons.begin(), estimate.reasons.end(), std::back_inserter(reasons),
                 [](quantum_reason reason) { return word_of(reason); });
  object["reasons"] = reasons;
  object["drops"] = estimate.drops;
  object["binned"] = estimate.binned;
  object["score_max"] = number_or_null(estimate.score_max);
  object["peak"] = nullptr;
  if (estimate.peak) {
    object["peak"] = peak_object(*estimate.peak, rows, session);
  }
  return object;
}

// Writes `value` as the next member, `key`, of the outermost object.
void write_member(std::ostream& output, std::string_view key, const json& value) {
  output << ",\n  \"" << key << "\": " << value.dump();
}

// Writes the estimate as the next member. Its counts, one a drop, are
// written one at a time into the place that the rest's text keeps for
// them: as a document's values they would take 16 bytes each, and their
// text as much again, for a million drops 30 MB.
void write_quantum(std::ostream& output, const std::vector<row>& rows, const analysis& session) {
  const std::string text = quantum_object(rows, session).dump();
  // No other member of the estimate is named so, and no word holds it.
  constexpr std::string_view counts_place = "\"counts\":null";
  const std::size_t at = text.find(counts_place);
  output << ",\n  \"quantum\": ";
  if (at == std::string::npos) {
    output << text;
    return;
  }
  output.write(text.data(), static_cast<std::streamsize>(at));
  output << "\"counts\":[";
  const char* between = "";
  for (const std::int32_t count : session.quantum.peak->counts) {
    output << between << count;
    between = ",";
  }
  output << ']' << std::string_view(text).substr(at + counts_place.size());
}

}  // namespace

std::string_view word_of(left_out_reason reason) { return label_of(reason).json; }

std::string_view word_of(doubtful_row::kind kind) {
  switch (kind) {
    case doubtful_row::kind::undecidable_count:
      return "undecidable_count";
    case doubtful_row::kind::outlier:
      return "outlier";
  }
  return unknown_word;
}

std::string_view word_of(quantum_status status) { return label_of(status).json; }

std::string_view word_of(quantum_reason reason) { return label_of(reason).json; }

void write_json(std::ostream& output, const std::vector<row>& rows, const analysis& session,
                std::string_view program, std::string_view version) {
  output << "{\n  \"program\": " << json(program).dump();
  write_member(output, "version", version);
  json constants;
  constants["charge_constant"] = session.constants.charge_constant;
  constants["correction_coefficient"] = session.constants.correction_coefficient;
  write_member(output, "apparatus", constants);
  json excluded = json::array();
  for (const line_range& range : session.excluded) {
    json entry;
    entry["first"] = range.first;
    entry["last"] = range.last;
    excluded.push_back(entry);
  }
  write_member(output, "excluded", excluded);
  // One row at a time: a document of every row would hold the session
  // again, several times over.
  output << ",\n  \"rows\": [";
  const char* between = "\n    ";
  for (const row& each : rows) {
    output << between << row_object(each, session).dump();
    between = ",\n    ";
  }
  output << "\n  ]";
  write_member(output, "summary", summary_object(session.statistics));
  write_warnings(output, session.doubtful);
  write_quantum(output, rows, session);
  output << "\n}\n";
}

}  // namespace oildrop::report
