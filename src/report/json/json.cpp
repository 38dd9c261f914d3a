// SPDX-License-Identifier: MIT
#include "json.hpp"

#include <algorithm>
#include <array>
#include <cmath>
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
#include "charges.hpp"
#include "labels.hpp"
#include "number_format.hpp"
#include "oildrop/charge.hpp"
#include "output_block.hpp"
#include "quantum.hpp"
#include "quantum_drops.hpp"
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

// `value`, or null where it is not a number.
json number_or_null(double value) {
  if (std::isnan(value)) {
    return nullptr;
  }
  return value;
}

// `value` and `uncertainty` as a result line in units of 10^`exponent`
// gives them, or null where round_to_uncertainty gives none.
json result_line(double value, double uncertainty, int exponent = result_exponent) {
  const std::optional<rounded_result> rounded = round_to_uncertainty(value, uncertainty, exponent);
  if (!rounded) {
    return nullptr;
  }
  json line;
  line["value"] = rounded->value;
  line["uncertainty"] = rounded->uncertainty;
  line["unit_exponent"] = exponent;
  return line;
}

// A result line of the summary, where the statistic has its error.
json summary_result(const std::optional<double>& statistic, const std::optional<double>& error) {
  if (!error) {
    return nullptr;
  }
  return result_line(*statistic, *error);
}

// Appends the row `each` as the object that nlohmann/json would dump for
// it, its keys in the manual page's order, without making that object:
// a million rows would spend most of their time in making and dumping it.
void append_row(std::string& out, const row& each, const analysis& session) {
  out += R"({"line":)";
  text::append_integer(out, each.drop.line);
  out += R"(,"voltage":)";
  append_json_number(out, each.drop.voltage);
  out += R"(,"time":)";
  append_json_number(out, each.drop.time);
  out += R"(,"timings":)";
  text::append_integer(out, each.drop.timings);
  out += R"(,"time_deviation":)";
  append_json_number(out, each.drop.time_deviation);
  out += R"(,"electric_charge":)";
  append_json_number(out, each.result.electric_charge);
  out += R"(,"number":)";
  text::append_integer(out, each.result.number);
  out += R"(,"electron":)";
  append_json_number(out, each.result.electron);
  out += R"(,"charge_relative_error":)";
  const std::optional<double> relative =
      relative_charge_error(each.drop, session.constants.correction_coefficient);
  if (relative) {
    append_json_number(out, *relative);
  } else {
    out += "null";
  }
  out += is_counted(each, session.excluded) ? R"(,"counted":true})" : R"(,"counted":false})";
}

// Whether the result is given, and if not why not: the text report's
// result lines or the line that withholds them.
json guard_object(const result_guard& guard) {
  json object;
  object["withheld"] = guard.withheld;
  object["doubtful_drops"] = guard.doubtful_drops;
  object["counted"] = guard.counted;
  object["cause"] = word_of(guard.cause);
  object["median_quotient"] = number_or_null(guard.median_quotient);
  return object;
}

json summary_object(const summary& statistics, const result_guard& guard) {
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
  // The text report's recommendation, which never changes (see text.cpp),
  // unless the result is withheld.
  if (guard.withheld) {
    object["recommended"] = nullptr;
  } else {
    object["recommended"] = "mean";
  }
  object["result_guard"] = guard_object(guard);
  return object;
}

// `value` as JSON writes it: true or false.
std::string_view json_bool(bool value) {
  constexpr std::array<std::string_view, 2> words = {"false", "true"};
  return words[static_cast<std::size_t>(value)];
}

// Writes the warnings as the next member, gathered as the rows are and
// each as nlohmann/json would dump it: a session may have a warning for
// most of its drops, and a document of them all would take some 400 bytes
// each.
void write_warnings(std::ostream& output, const std::vector<doubtful_row>& doubtful) {
  std::string text = ",\n  \"warnings\": [";
  const char* between = "";
  for (const doubtful_row& doubt : doubtful) {
    text += between;
    text += R"({"line":)";
    text::append_integer(text, doubt.line);
    text += R"(,"kind":")";
    text += word_of(doubt.why);
    text += R"(","measure":)";
    append_json_number(text, doubt.measure);
    text += R"(,"from_timings":)";
    text += json_bool(doubt.from_timings);
    text += '}';
    between = ",";
    if (text.size() >= output_block_size) {
      output << text;
      text.clear();
    }
  }
  output << text << ']';
}

// Writes the differences of the student's own results from the report's
// as the next member, as write_warnings writes the warnings.
void write_own_differences(std::ostream& output, const std::vector<own_difference>& differences) {
  std::string text = ",\n  \"own_results\": [";
  const char* between = "";
  for (const own_difference& difference : differences) {
    text += between;
    text += R"({"line":)";
    text::append_integer(text, difference.line);
    text += R"(,"quantity":")";
    text += word_of(difference.what);
    text += R"(","own":)";
    append_json_number(text, difference.own);
    text += R"(,"computed":)";
    append_json_number(text, difference.computed);
    text += R"(,"cause":")";
    text += word_of(difference.cause);
    text += R"(","charge_constant":)";
    if (difference.cause == own_cause::charge_constant) {
      append_json_number(text, difference.charge_constant);
    } else {
      text += "null";
    }
    text += '}';
    between = ",";
    if (text.size() >= output_block_size) {
      output << text;
      text.clear();
    }
  }
  output << text << ']';
}

// Writes `value` as the next member, `key`, of the outermost object.
void write_member(std::ostream& output, std::string_view key, const json& value) {
  output << ",\n  \"" << key << "\": " << value.dump();
}

// Writes one object as dump() would, a member at a time, so that a member
// too large to be a document of its own (the counts) can be written as it
// goes.
class object_writer {
 public:
  explicit object_writer(std::ostream& output) : output_(output) { output_ << '{'; }
  object_writer(const object_writer&) = delete;
  object_writer& operator=(const object_writer&) = delete;
  object_writer(object_writer&&) = delete;
  object_writer& operator=(object_writer&&) = delete;
  ~object_writer() { output_ << '}'; }

  // Writes the name of the next member, `name` (a word that needs no
  // escaping), and returns the stream for its value.
  std::ostream& key(std::string_view name) {
    output_ << between_ << '"' << name << "\":";
    between_ = ",";
    return output_;
  }
  void member(std::string_view name, const json& value) { key(name) << value.dump(); }

 private:
  std::ostream& output_;
  const char* between_ = "";
};

// Writes `values` as an array, gathered as the rows are.
template <typename Values, typename Text>
void write_numbers(std::ostream& output, const Values& values, Text text_of) {
  std::string text = "[";
  const char* between = "";
  for (const auto& value : values) {
    text += between;
    text += text_of(value);
    between = ",";
    if (text.size() >= output_block_size) {
      output << text;
      text.clear();
    }
  }
  output << text << ']';
}

// The drops off the comb, and the summary's outliers on it.
json doubted_array(const std::vector<estimate_drop>& drops) {
  json doubted = json::array();
  for (const estimate_drop& drop : drops) {
    json entry;
    entry["line"] = drop.line;
    entry["charge"] = drop.charge;
    entry["off"] = drop.off;
    entry["off_comb"] = drop.off_comb;
    entry["outlier"] = drop.outlier;
    entry["counted"] = drop.counted;
    doubted.push_back(entry);
  }
  return doubted;
}

// Writes the members that begin the peak of `estimate`, in every report:
// the quantum, its P and evidence, and the second pass's guards.
void write_peak_head(object_writer& object, const quantum_estimate& estimate) {
  const quantum_peak& peak = *estimate.peak;
  const std::optional<quantum_guards>& guards = peak.guards;
  object.member("electron", peak.estimate);
  object.member("electron_error", peak.estimate_error);
  object.member("probability", peak.probability);
  object.member("evidence", number_or_null(estimate.evidence));
  object.member("noise", guards ? json(guards->noise) : json(nullptr));
  object.member("width", peak.width);
  object.member("median_count", guards ? json(guards->median_count) : json(nullptr));
  object.member("guard", guards ? json(guards->guard) : json(nullptr));
  object.member("modal_count", guards ? json(guards->modal_count) : json(nullptr));
  object.member("second", guards ? json(guards->second) : json(nullptr));
  write_numbers(object.key("counts"), peak.counts,
                [](std::int32_t count) { return std::to_string(count); });
}

// The rivals of `peak`, each with its mass.
json rivals_array(const quantum_peak& peak) {
  json rivals = json::array();
  for (const quantum_segment& rival : peak.rivals) {
    json entry;
    entry["electron"] = rival.estimate;
    entry["mass"] = rival.mass;
    rivals.push_back(entry);
  }
  return rivals;
}

// Writes the peak, with its counts and their lines one at a time: as a
// document's values they would take 16 bytes each, and their text as much
// again, for a million drops 30 MB. A result that cannot decide has no
// result line and no deviation.
void write_peak(std::ostream& output, const std::vector<row>& rows, const analysis& session) {
  const quantum_estimate& estimate = session.quantum;
  const quantum_peak& peak = *estimate.peak;
  object_writer object(output);
  write_peak_head(object, estimate);
  write_numbers(object.key("lines"), session.estimate_rows,
                [&rows](std::uint32_t at) { return std::to_string(rows[at].drop.line); });
  object.member("doubted", doubted_array(doubted_drops(rows, session)));
  object.member("rivals", rivals_array(peak));
  const bool decided = estimate.status != quantum_status::cannot_decide;
  object.member("result",
                decided ? result_line(peak.estimate, peak.estimate_error) : json(nullptr));
  object.member("deviation_percent",
                decided ? json((peak.estimate - elementary_charge) / elementary_charge * 100.0)
                        : json(nullptr));
  object.member("charge_constant_to_agree", number_or_null(agreeing_charge_constant(session)));
  object.member("agreeing", session.agreeing);
  object.member("all_agree", session.agreeing == peak.counts.size());
}

// Writes the members that begin the estimate, in every report.
void write_quantum_head(object_writer& object, const quantum_estimate& estimate) {
  object.member("status", word_of(estimate.status));
  json reasons = json::array();
  std::transform(estimate.reasons.begin(), estimate.reasons.end(), std::back_inserter(reasons),
                 [](quantum_reason reason) { return word_of(reason); });
  object.member("reasons", reasons);
  object.member("drops", estimate.drops);
  object.member("binned", estimate.binned);
  object.member("grid_points", estimate.grid_points);
  object.member("score_max", number_or_null(estimate.score_max));
}

// Writes the estimate as the next member of the outermost object.
void write_quantum(std::ostream& output, const std::vector<row>& rows, const analysis& session) {
  const quantum_estimate& estimate = session.quantum;
  output << ",\n  \"quantum\": ";
  object_writer object(output);
  write_quantum_head(object, estimate);
  std::ostream& peak = object.key("peak");
  if (estimate.peak) {
    write_peak(peak, rows, session);
  } else {
    peak << "null";
  }
}

// Appends the charge `each` of a session of charges, with its count
// `count` and its charge per count where the estimate gives it one (null
// for both where it does not), as the object of a row.
void append_charge_row(std::string& out, const charge_line& each, const std::int32_t* count) {
  out += R"({"line":)";
  text::append_integer(out, each.line);
  out += R"(,"charge":)";
  append_json_number(out, each.charge);
  if (count == nullptr) {
    out += R"(,"number":null,"electron":null})";
    return;
  }
  out += R"(,"number":)";
  text::append_integer(out, *count);
  out += R"(,"electron":)";
  append_json_number(out, each.charge / static_cast<double>(*count));
  out += '}';
}

// The drops off the comb of a session of charges, each with its line, its
// charge and its probability of lying off the comb; none without the
// second pass, which flags them.
json charges_off_comb(const charge_session& session, const quantum_peak& peak) {
  json doubted = json::array();
  if (!peak.guards) {
    return doubted;
  }
  for (const std::size_t i : peak.flagged) {
    json entry;
    entry["line"] = session.charges[i].line;
    entry["charge"] = session.charges[i].charge;
    entry["off"] = peak.guards->off[i];
    entry["off_comb"] = true;
    doubted.push_back(entry);
  }
  return doubted;
}

// Writes the peak of a session of charges, whose quantum is in the unit of
// the input: its result line is in units of the power of ten of e-hat's
// first digit, as the text report writes it.
void write_charges_peak(std::ostream& output, const charge_session& session,
                        const quantum_estimate& estimate) {
  const quantum_peak& peak = *estimate.peak;
  object_writer object(output);
  write_peak_head(object, estimate);
  write_numbers(object.key("lines"), session.charges,
                [](const charge_line& each) { return std::to_string(each.line); });
  object.member("doubted", charges_off_comb(session, peak));
  object.member("rivals", rivals_array(peak));
  const int exponent = text::first_digit_exponent(peak.estimate);
  object.member("result", estimate.status != quantum_status::cannot_decide
                              ? result_line(peak.estimate, peak.estimate_error, exponent)
                              : json(nullptr));
}

}  // namespace

void append_json_number(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // A zero, and a whole number below 10^9, such as most voltages and many
  // times, in the form that Grisu2 gives them ("0.0", "-0.0", "150.0"):
  // their digits are the integer's, which to_chars writes many times
  // faster.
  if (value == std::trunc(value) && std::fabs(value) < 1e9) {
    if (value == 0.0) {
      out += std::signbit(value) ? "-0.0" : "0.0";
      return;
    }
    text::append_integer(out, static_cast<std::int64_t>(value));
    out += ".0";
    return;
  }
  // The buffer of nlohmann/json's own serializer, and its conversion.
  std::array<char, 64> text{};
  char* const end = nlohmann::detail::to_chars(text.data(), text.data() + text.size(), value);
  out.append(text.data(), static_cast<std::size_t>(end - text.data()));
}

std::string_view word_of(left_out_reason reason) { return label_of(reason).json; }

std::string_view word_of(doubtful_row::kind kind) {
  switch (kind) {
    case doubtful_row::kind::undecidable_count:
      return "undecidable_count";
    case doubtful_row::kind::outlier:
      return "outlier";
    case doubtful_row::kind::between_counts:
      return "between_counts";
  }
  return unknown_word;
}

std::string_view word_of(doubt_cause cause) {
  switch (cause) {
    case doubt_cause::none:
      return "none";
    case doubt_cause::voltage_in_kilovolts:
      return "voltage_in_kilovolts";
    case doubt_cause::time_in_milliseconds:
      return "time_in_milliseconds";
    case doubt_cause::apparatus_constants:
      return "apparatus_constants";
    case doubt_cause::counts_too_large:
      return "counts_too_large";
    case doubt_cause::unclear:
      return "unclear";
  }
  return unknown_word;
}

std::string_view word_of(own_difference::quantity what) {
  switch (what) {
    case own_difference::quantity::count:
      return "count";
    case own_difference::quantity::charge:
      return "charge";
    case own_difference::quantity::per_count:
      return "per_count";
  }
  return unknown_word;
}

std::string_view word_of(own_cause cause) {
  switch (cause) {
    case own_cause::charge_constant:
      return "charge_constant";
    case own_cause::missing_exponent:
      return "missing_exponent";
    case own_cause::formula:
      return "formula";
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
  for (const line_range& range : session.excluded_as_given) {
    json entry;
    entry["first"] = range.first;
    entry["last"] = range.last;
    excluded.push_back(entry);
  }
  write_member(output, "excluded", excluded);
  // One row at a time: a document of every row would hold the session
  // again, several times over.
  output << ",\n  \"rows\": [";
  std::string text;
  text.reserve(output_block_size + output_block_size / 4);
  const char* between = "\n    ";
  for (const row& each : rows) {
    text += between;
    append_row(text, each, session);
    between = ",\n    ";
    if (text.size() >= output_block_size) {
      output << text;
      text.clear();
    }
  }
  output << text;
  output << "\n  ]";
  write_member(output, "summary", summary_object(session.statistics, session.guard));
  write_warnings(output, session.doubtful);
  write_own_differences(output, session.own_differences);
  write_quantum(output, rows, session);
  output << "\n}\n";
}

void write_charges_json(std::ostream& output, const charge_session& session,
                        const quantum_estimate& estimate, std::string_view program,
                        std::string_view version) {
  output << "{\n  \"program\": " << json(program).dump();
  write_member(output, "version", version);
  write_member(output, "unit", session.unit.empty() ? json(nullptr) : json(session.unit));
  output << ",\n  \"rows\": [";
  std::string text;
  const char* between = "\n    ";
  const std::vector<std::int32_t>* const counts = estimate.peak ? &estimate.peak->counts : nullptr;
  for (std::size_t i = 0; i < session.charges.size(); ++i) {
    text += between;
    append_charge_row(text, session.charges[i], counts != nullptr ? &(*counts)[i] : nullptr);
    between = ",\n    ";
    if (text.size() >= output_block_size) {
      output << text;
      text.clear();
    }
  }
  output << text << "\n  ]";
  output << ",\n  \"quantum\": ";
  {
    object_writer object(output);
    write_quantum_head(object, estimate);
    std::ostream& peak = object.key("peak");
    if (estimate.peak) {
      write_charges_peak(peak, session, estimate);
    } else {
      peak << "null";
    }
  }
  output << "\n}\n";
}

}  // namespace oildrop::report
