// SPDX-License-Identifier: MIT
#include "text.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iomanip>
#include <optional>
#include <string>
#include <string_view>

#include "texts.hpp"

namespace oildrop::report {

namespace {

// The widest double in six significant digits: "-1.23457e-308".
constexpr std::size_t widest_double = 13;
// Between two columns.
constexpr std::string_view gap = "  ";

// The columns a caption takes on a console: a Chinese character two, in
// GBK two bytes and in UTF-8 three.
std::size_t display_width(std::string_view text) {
  std::size_t width = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80U) {
      ++width;
    } else if (texts::code_page != 65001 || byte >= 0xC0U) {
      width += texts::code_page == 65001 ? 2 : 1;
    }
  }
  return width;
}

// A caption without its '='.
std::string_view header_of(std::string_view caption) {
  return caption.substr(0, caption.size() - 1);
}

// Every reason is a case, so that -Wswitch names one that is added and not
// given its words here.
const char* reason_text(left_out_reason reason) {
  switch (reason) {
    case left_out_reason::not_finite:
      return "not finite";
    case left_out_reason::negative:
      return "negative charge";
    case left_out_reason::count_of_zero:
      return "count of 0";
    case left_out_reason::count_too_large:
      return "count too large";
  }
  // A value outside the enum, which only a summary made elsewhere than
  // summarize can hold: said so, rather than taken for another reason.
  return "unknown reason";
}

void write_statistic(std::ostream& output, const char* label,
                     const std::optional<double>& statistic, const char* unit) {
  output << label << ": ";
  if (statistic) {
    output << *statistic << unit << '\n';
  } else {
    output << "not available (one measurement counted)\n";
  }
}

}  // namespace

void write_text_report(std::ostream& output, const std::vector<row>& rows,
                       const summary& statistics) {
  const std::array<std::string_view, 5> headers = {
      header_of(texts::voltage_prompt), header_of(texts::time_prompt),
      header_of(texts::electric_charge_label), header_of(texts::number_label),
      header_of(texts::electron_label)};
  std::array<std::size_t, 5> widths{};
  for (std::size_t column = 0; column < headers.size(); ++column) {
    widths[column] = std::max(display_width(headers[column]), widest_double);
  }
  const std::size_t last_line = rows.empty() ? 0 : rows.back().drop.line;
  const std::size_t line_width = std::max<std::size_t>(4, std::to_string(last_line).size());

  output << std::string(line_width - 4, ' ') << "line";
  for (std::size_t column = 0; column < headers.size(); ++column) {
    output << gap << std::string(widths[column] - display_width(headers[column]), ' ')
           << headers[column];
  }
  output << '\n';
  for (const row& each : rows) {
    output << std::setw(static_cast<int>(line_width)) << each.drop.line;
    output << gap << std::setw(static_cast<int>(widths[0])) << each.drop.voltage;
    output << gap << std::setw(static_cast<int>(widths[1])) << each.drop.time;
    output << gap << std::setw(static_cast<int>(widths[2])) << each.result.electric_charge;
    output << gap << std::setw(static_cast<int>(widths[3])) << each.result.number;
    output << gap << std::setw(static_cast<int>(widths[4])) << each.result.electron << '\n';
  }

  output << "\nmeasurements read: " << statistics.read << '\n';
  output << "counted (number >= 1): " << statistics.counted << '\n';
  for (const left_out_row& left : statistics.left_out) {
    output << "left out: line " << left.line << " (" << reason_text(left.reason) << ")\n";
  }
  if (statistics.counted == 0) {
    output << "no measurement is counted, so there is no elementary charge to give\n";
    return;
  }
  write_statistic(output, "mean electron", statistics.mean_electron, " C");
  write_statistic(output, "sample standard deviation (N - 1)", statistics.standard_deviation, " C");
  write_statistic(output, "standard error of the mean", statistics.standard_error_of_mean, " C");
  write_statistic(output, "least-squares e (charge = number * e)", statistics.fitted_charge, " C");
  write_statistic(output, "standard error of e", statistics.fitted_charge_error, " C");
  output << "elementary_charge: " << elementary_charge << " C\n";
  write_statistic(output, "deviation of the mean from elementary_charge",
                  statistics.mean_deviation_percent, " %");
  write_statistic(output, "deviation of e from elementary_charge", statistics.fit_deviation_percent,
                  " %");
}

}  // namespace oildrop::report
