// SPDX-License-Identifier: MIT
#include "text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <iomanip>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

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
    output << texts::not_available_text << '\n';
  }
}

// A finite double's shortest decimal digits that read back to it:
// d1.d2d3... x 10^exponent, the digits without a leading zero but for 0.
struct decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

decimal decimal_of(double value) {
  // "-d.dddddddddddddddde-308" at the most.
  std::array<char, 32> buffer{};
  const std::to_chars_result written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                                     value, std::chars_format::scientific);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
  decimal result;
  result.negative = text.front() == '-';
  const std::size_t e = text.find('e');
  for (const char c : text.substr(0, e)) {
    if (c != '-' && c != '.') {
      result.digits += c;
    }
  }
  // to_chars writes the exponent with its sign, which from_chars takes
  // only when it is a minus.
  std::string_view exponent = text.substr(e + 1);
  if (exponent.front() == '+') {
    exponent.remove_prefix(1);
  }
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), result.exponent);
  return result;
}

// The digits of `number` rounded half to even at the decimal place `place`
// (10^place the last digit kept): the integer K of K x 10^place, without
// leading zeros, "0" when it rounds to nothing.
std::string round_at(const decimal& number, int place) {
  const long kept = static_cast<long>(number.exponent) - place + 1;
  const auto size = static_cast<long>(number.digits.size());
  std::string integer;
  bool up = false;
  if (kept >= size) {
    integer = number.digits + std::string(static_cast<std::size_t>(kept - size), '0');
  } else if (kept >= 0) {
    const auto cut = static_cast<std::size_t>(kept);
    integer = number.digits.substr(0, cut);
    const char first_dropped = number.digits[cut];
    const bool rest = number.digits.find_first_not_of('0', cut + 1) != std::string::npos;
    const bool odd = !integer.empty() && (integer.back() - '0') % 2 == 1;
    up = first_dropped > '5' || (first_dropped == '5' && (rest || odd));
  }
  // Left with kept < 0: below a tenth of the place, which rounds to 0.
  if (up) {
    std::size_t i = integer.size();
    while (i > 0 && integer[i - 1] == '9') {
      integer[--i] = '0';
    }
    if (i == 0) {
      integer.insert(integer.begin(), '1');
    } else {
      ++integer[i - 1];
    }
  }
  const std::size_t first = integer.find_first_not_of('0');
  if (first == std::string::npos) {
    return "0";
  }
  return integer.substr(first);
}

// K x 10^place in fixed notation, with a minus when `negative` and K is not
// 0. A 0 keeps its places after the point, which show how far it is sure.
std::string fixed_text(bool negative, const std::string& integer, int place) {
  const bool zero = integer == "0";
  std::string text = integer;
  if (place < 0) {
    const auto fraction = static_cast<std::size_t>(-static_cast<long>(place));
    if (text.size() <= fraction) {
      text.insert(0, fraction + 1 - text.size(), '0');
    }
    text.insert(text.size() - fraction, 1, '.');
  } else if (!zero) {
    text += std::string(static_cast<std::size_t>(place), '0');
  }
  return negative && !zero ? "-" + text : text;
}

// A finite, positive `value` with two significant digits, half to even.
std::string two_digits(double value) {
  const decimal number = decimal_of(value);
  const int place = number.exponent - 1;
  return fixed_text(false, round_at(number, place), place);
}

void write_result(std::ostream& output, const char* label, const std::optional<double>& statistic,
                  const std::optional<double>& error,
                  const std::optional<double>& deviation_percent) {
  output << label << ": ";
  std::optional<rounded_result> rounded;
  if (error) {
    rounded = round_to_uncertainty(*statistic, *error, -19);
  }
  if (!rounded || !std::isfinite(*deviation_percent)) {
    output << texts::not_available_text << '\n';
    return;
  }
  const double relative = std::fabs(*deviation_percent);
  output << "e = (" << rounded->value << texts::plus_minus << rounded->uncertainty << ')'
         << texts::result_unit << ", " << texts::relative_error_label << ": ";
  // Two digits of nothing would claim a place that 0 does not have.
  if (relative == 0.0) {
    output << '0';
  } else {
    output << two_digits(relative);
  }
  output << " %\n";
}

}  // namespace

std::optional<rounded_result> round_to_uncertainty(double value, double uncertainty,
                                                   int unit_exponent) {
  if (!std::isfinite(value) || !std::isfinite(uncertainty) || uncertainty < 0.0) {
    return std::nullopt;
  }
  decimal x = decimal_of(value);
  x.exponent -= unit_exponent;
  rounded_result result;
  if (uncertainty == 0.0) {
    const int place = x.exponent - 5;
    result.value = fixed_text(x.negative, round_at(x, place), place);
    result.uncertainty = "0";
    return result;
  }
  decimal u = decimal_of(uncertainty);
  u.exponent -= unit_exponent;
  const int kept = u.digits.front() <= '2' ? 2 : 1;
  int place = u.exponent - kept + 1;
  std::string u_digits = round_at(u, place);
  // 2.96 -> 3.0 starts with a 3 now, which keeps one digit: the 0 goes.
  if (u_digits.size() == 2 && u_digits.front() >= '3') {
    u_digits.pop_back();
    ++place;
  }
  result.value = fixed_text(x.negative, round_at(x, place), place);
  result.uncertainty = fixed_text(false, u_digits, place);
  return result;
}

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

  output << '\n' << texts::read_label << ": " << statistics.read << '\n';
  output << texts::counted_label << ": " << statistics.counted << '\n';
  for (const left_out_row& left : statistics.left_out) {
    output << texts::left_out_label << ": line " << left.line << " (" << reason_text(left.reason)
           << ")\n";
  }
  if (statistics.counted == 0) {
    output << texts::none_counted_text << '\n';
    return;
  }
  write_statistic(output, texts::mean_label, statistics.mean_electron, " C");
  write_statistic(output, texts::deviation_label, statistics.standard_deviation, " C");
  write_statistic(output, texts::error_of_mean_label, statistics.standard_error_of_mean, " C");
  write_statistic(output, texts::fit_label, statistics.fitted_charge, " C");
  write_statistic(output, texts::fit_error_label, statistics.fitted_charge_error, " C");
  output << texts::elementary_charge_label << ": " << elementary_charge << " C\n";
  write_statistic(output, texts::mean_deviation_label, statistics.mean_deviation_percent, " %");
  write_statistic(output, texts::fit_deviation_label, statistics.fit_deviation_percent, " %");
  write_result(output, texts::mean_result_label, statistics.mean_electron,
               statistics.standard_error_of_mean, statistics.mean_deviation_percent);
  write_result(output, texts::fit_result_label, statistics.fitted_charge,
               statistics.fitted_charge_error, statistics.fit_deviation_percent);
  // The fit's n^2 weights follow from its model, not from how well each
  // drop is measured; a timing error of the same few percent on every drop
  // makes the per-drop values about equally sure, so equal weights suit
  // them, and the largest drops, whose counts are the least sure, cannot
  // pull the mean as they pull the fit.
  output << texts::recommendation_text << '\n';
}

}  // namespace oildrop::report
