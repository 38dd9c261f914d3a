// SPDX-License-Identifier: MIT
#include "text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis.hpp"
#include "apparatus.hpp"
#include "doubts.hpp"
#include "labels.hpp"
#include "oildrop/charge.hpp"
#include "quantum.hpp"
#include "quantum_drops.hpp"
#include "report_rows.hpp"
#include "report_texts.hpp"
#include "rows.hpp"
#include "summary.hpp"
#include "test_support.hpp"

namespace {

using oildrop::report::left_out_reason;
using oildrop::report::quantum_reason;
using oildrop::report::quantum_status;
using oildrop::report::row;
using oildrop::test::counted_row;
using oildrop::test::operator<<;

// Three reports take the same path, analyze and then write_text_report, for one counted row, for
// one row whose count is 0 and for no rows, so that each near-empty summary is read back as text.
TEST(TextReport, ShowsNotAvailableForOneCountedAndSaysWhenNoneIs) {
  // The arguments are the line, the charge and the count, so the mean is 3.2e-19 / 2 = 1.6e-19 C.
  const std::vector<row> one = {counted_row(1, 3.2e-19, 2)};
  std::ostringstream one_report;
  oildrop::report::write_text_report(one_report, one, oildrop::report::analyze(one));
  EXPECT_NE(std::string::npos, one_report.str().find("mean electron: 1.6e-19 C\n"));
  // One value leaves N - 1 = 0 as the divisor, so the deviation has to appear as words and not as
  // nan or inf.
  EXPECT_NE(std::string::npos,
            one_report.str().find(std::string("sample standard deviation (N - 1): ") +
                                  oildrop::texts::not_available_text + "\n"));

  // 1000 V and 40 s give about 2.1e-20 C, some 0.13 of 1.602e-19 C, which rounds to a count of 0.
  // The row is read but left out, and nothing remains to average.
  const std::vector<row> none = {{{7, 1000, 40}, oildrop::compute_charge(1000, 40)}};
  std::ostringstream none_report;
  oildrop::report::write_text_report(none_report, none, oildrop::report::analyze(none));
  EXPECT_NE(std::string::npos, none_report.str().find(std::string("left out: line 7 (") +
                                                      oildrop::texts::count_of_zero_text + ")\n"));
  EXPECT_NE(std::string::npos, none_report.str().find("no measurement is counted"));
  // The sentence has to replace the mean line, not stand beside it, since a mean of no values
  // would be a division by 0.
  EXPECT_EQ(std::string::npos, none_report.str().find("mean electron"));

  // With no rows the report still has to be written, with a zero in its first figures instead of
  // an empty output.
  std::ostringstream empty_report;
  oildrop::report::write_text_report(empty_report, {}, oildrop::report::analyze({}));
  EXPECT_NE(std::string::npos, empty_report.str().find("measurements read: 0\n"));
}

TEST(TextReport, SaysWhyEachRowIsLeftOut) {
  const std::vector<row> rows = {{{2, 0, 20}, oildrop::compute_charge(0, 20)},
                                 {{3, -200, 20}, oildrop::compute_charge(-200, 20)},
                                 {{5, 1.8e-07, 20}, oildrop::compute_charge(1.8e-07, 20)},
                                 {{6, 1000, 40}, oildrop::compute_charge(1000, 40)},
                                 {{7, 200, 20}, oildrop::compute_charge(200, 20)}};
  std::ostringstream report;
  oildrop::report::write_text_report(report, rows, oildrop::report::analyze(rows));
  const std::string left_out = std::string(oildrop::texts::left_out_label) + ": line ";
  // One unbroken string, so it fixes the order too: the number counted, then the rows left out in
  // the order they were read, then the mean, with no other line between them.
  EXPECT_NE(std::string::npos,
            report.str().find(std::string(oildrop::texts::counted_label) + ": 1\n" + left_out +
                              "2 (" + oildrop::texts::not_finite_text + ")\n" + left_out + "3 (" +
                              oildrop::texts::negative_text + ")\n" + left_out + "5 (" +
                              oildrop::texts::count_too_large_text + ")\n" + left_out + "6 (" +
                              oildrop::texts::count_of_zero_text + ")\n" +
                              oildrop::texts::mean_label + ": "))
      << report.str();
}

// The result lines for the mean and for the fit: e rounded to its standard
// error in units of 10^-19 C, the relative error in two digits, and the
// recommendation after them.
TEST(TextReport, GivesTheResultsRoundedToTheirErrors) {
  // The mean averages charge over count: (1.619 + 1.626 + 1.6478 + 1.6195 + 1.6018) / 5 = 1.62282.
  // The fit is the slope of a line through the origin, the sum of count times charge over the sum
  // of squared counts: 103.915 / 64 = 1.62367. The two differ in the third decimal, so a report
  // that swapped them would fail.
  const std::vector<row> rows = {counted_row(1, 4.857e-19, 3), counted_row(2, 1.626e-19, 1),
                                 counted_row(3, 8.239e-19, 5), counted_row(4, 3.239e-19, 2),
                                 counted_row(5, 8.009e-19, 5)};
  std::ostringstream report;
  oildrop::report::write_text_report(report, rows, oildrop::report::analyze(rows));
  // The text between a rounded error and its percentage is the same in both result lines. The
  // error 0.00742 is cut to one digit, 0.007, and 0.0102 to two, 0.010, because it leads with a 1;
  // the value is then given to the same decimal place, 1.623 and 1.624.
  const std::string unit = std::string(")") + oildrop::texts::result_unit + ", " +
                           oildrop::texts::relative_error_label + ": ";
  // mean 1.62282, error 0.00742148; fit 1.62367, error 0.0102288 (the
  // oracle's NaiveSumLosesDigits); 1.2996 % and 1.3528 % from 1.602.
  EXPECT_NE(std::string::npos,
            report.str().find(std::string(oildrop::texts::mean_result_label) + ": e = (1.623" +
                              oildrop::texts::plus_minus + "0.007" + unit + "1.3 %\n" +
                              oildrop::texts::fit_result_label + ": e = (1.624" +
                              oildrop::texts::plus_minus + "0.010" + unit + "1.4 %\n" +
                              oildrop::texts::recommendation_text + "\n"))
      << report.str();
}

// With no spread the value keeps six digits and the error is 0; at
// elementary_charge itself the relative error is 0. With one counted row
// there is no error to round to, and an infinite fit has no result.
TEST(TextReport, GivesNoResultWhereThereIsNoErrorOrNoValue) {
  // 1.602e-19 / 1 and 3.204e-19 / 2 are the same value, so the spread and the standard error are
  // both 0 and there is no decimal place to round the value to.
  const std::vector<row> exact = {counted_row(1, 1.602e-19, 1), counted_row(2, 3.204e-19, 2)};
  std::ostringstream exact_report;
  oildrop::report::write_text_report(exact_report, exact, oildrop::report::analyze(exact));
  EXPECT_NE(
      std::string::npos,
      exact_report.str().find(std::string(oildrop::texts::mean_result_label) + ": e = (1.60200" +
                              oildrop::texts::plus_minus + "0)" + oildrop::texts::result_unit +
                              ", " + oildrop::texts::relative_error_label + ": 0 %\n"))
      << exact_report.str();

  const std::vector<row> one = {counted_row(1, 3.2e-19, 2)};
  std::ostringstream one_report;
  oildrop::report::write_text_report(one_report, one, oildrop::report::analyze(one));
  EXPECT_NE(std::string::npos,
            one_report.str().find(std::string(oildrop::texts::fit_result_label) + ": " +
                                  oildrop::texts::not_available_text + "\n"))
      << one_report.str();

  // Each charge is finite, but count times charge is 3.4e308, beyond the largest double of about
  // 1.8e308, so the sum behind the fit overflows to infinity.
  const std::vector<row> huge = {counted_row(1, 1.7e308, 2), counted_row(2, 1.7e308, 2)};
  std::ostringstream huge_report;
  oildrop::report::write_text_report(huge_report, huge, oildrop::report::analyze(huge));
  EXPECT_NE(std::string::npos,
            huge_report.str().find(std::string(oildrop::texts::fit_result_label) + ": " +
                                   oildrop::texts::not_available_text + "\n"))
      << huge_report.str();
}

// The columns a text takes on a console in the texts' encoding.
std::size_t display_width(const std::string& text) {
  std::size_t width = 0;
  for (const char c : text) {
    // char may be signed, and a byte of 0x80 or more would then be negative and pass the
    // comparison with 0x80 below, so it is made unsigned first.
    const auto byte = static_cast<unsigned char>(c);
    // In GBK a Chinese character is two bytes and takes two columns.
    if (byte < 0x80U || oildrop::texts::code_page != 65001) {
      // 65001 is the UTF-8 code page. With any other, every byte counts as one column, which is
      // right for GBK because bytes and columns agree there.
      ++width;
    } else if (byte >= 0xC0U) {
      // In UTF-8 电 is the three bytes E7 94 B5: the lead byte adds 2 and the two that follow,
      // between 0x80 and 0xBF, add nothing. Every character beyond ASCII is taken as two columns
      // wide, so this holds for text of ASCII and Chinese characters alone.
      width += 2;  // the lead byte of a Chinese character
    }
  }
  return width;
}

// Where each field of `line` ends, in console columns.
std::vector<std::size_t> field_ends(const std::string& line) {
  // Fields are runs without spaces. In "  4  151" they end at columns 3 and 8; right-aligned
  // columns give the same list for each line of a table, whatever the lengths of the fields.
  std::vector<std::size_t> ends;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t start = line.find_first_not_of(' ', at);
    // Only spaces are left, so there are no more fields.
    if (start == std::string::npos) {
      break;
    }
    // For the last field find returns npos, which min brings back to the length of the line;
    // without it `at` would be npos instead of the line's end.
    const std::size_t stop = std::min(line.find(' ', start), line.size());
    // The width is taken over the whole line up to here, not over the field, so that Chinese
    // characters further left are counted in columns as well and not in bytes.
    ends.push_back(display_width(line.substr(0, stop)));
    at = stop;
  }
  return ends;
}

// The table of a report, found by position: the lines from the report's start to its first blank
// one. A line put before the table, or a blank one inside it, would change what the table tests
// see.
std::vector<std::string> table_lines(const std::vector<row>& rows) {
  std::ostringstream report;
  oildrop::report::write_text_report(report, rows, oildrop::report::analyze(rows));
  std::istringstream text(report.str());
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line) && !line.empty();) {
    lines.push_back(line);
  }
  return lines;
}

// Splits at runs of white space, so padding is dropped and only the words are compared; field_ends
// checks the padding separately. A field must therefore hold no space itself.
std::vector<std::string> fields_of(const std::string& line) {
  std::istringstream text(line);
  std::vector<std::string> fields;
  for (std::string field; text >> field;) {
    fields.push_back(field);
  }
  return fields;
}

// Two header lines, a line for each drop, every field right-aligned under
// its headers, and within an 80-column console however the drops were
// timed.
struct table_case {
  std::string name;
  std::vector<row> rows;
  // The words of the second header line, from which the number of columns follows.
  std::vector<std::string> names;
  // For each row, in the order of `rows`, the words of its line as printed, so the expected
  // rounding is part of the case.
  std::vector<std::vector<std::string>> fields;
};

class TextTable : public testing::TestWithParam<table_case> {};

// The words and the alignment are checked apart: fields_of compares what each line says, and
// field_ends where each field stops. The second header line is the measure that the first header
// and each drop's line are held to.
TEST_P(TextTable, LinesUpUnderItsHeaders) {
  const table_case& each = GetParam();
  const std::vector<std::string> lines = table_lines(each.rows);
  // An assertion that stops the test, because the indexes 0, 1 and drop + 2 below would otherwise
  // run past the end of a table that is too short.
  ASSERT_EQ(each.rows.size() + 2, lines.size());
  EXPECT_EQ(each.names, fields_of(lines[1]));
  const std::vector<std::size_t> ends = field_ends(lines[1]);
  EXPECT_EQ(ends, field_ends(lines[0])) << lines[0];
  // The last field ends in column 79 at most, so one column stays free and the console has no
  // reason to wrap the line.
  EXPECT_LT(ends.back(), 80U);
  for (std::size_t drop = 0; drop < each.rows.size(); ++drop) {
    EXPECT_EQ(each.fields[drop], fields_of(lines[drop + 2]));
    EXPECT_EQ(ends, field_ends(lines[drop + 2])) << lines[drop + 2];
  }
}

// Builds a row as from a session file: the charge comes from the voltage and the time, with
// compute_charge's own constants, while repeated timings and their deviation stay in the
// measurement and do not change the charge.
row measured(oildrop::report::measurement drop) {
  return {drop, oildrop::compute_charge(drop.voltage, drop.time)};
}

const std::vector<table_case> tables = {
    {"TimedOnce",
     {measured({4, 151, 18.4}), measured({12, -110, 28.5})},
     {"line", "voltage", "time", "electric_charge", "number", "electron"},
     {{"4", "151", "18.4", "4.77073e-19", "3", "1.59024e-19"},
      {"12", "-110", "28.5", "-3.2788e-19", "-1", "3.2788e-19"}}},
    // 0.2 s over three timings of 20.1 s: dq/q = 0.906 %, 2.8e-21 C.
    {"TimedAgain",
     {measured({1, 200, 20.1, 3, 0.2}), measured({2, 180, 14.2}),
      measured({1000, 150, 25.25, 12, 0.0})},
     {"line", "voltage", "time", "times", "sd", "electric_charge", "error", "number", "electron"},
     {{"1", "200", "20.1", "3", "0.2", "3.13393e-19", "2.8e-21", "2", "1.56697e-19"},
      {"2", "180", "14.2", "1", "-", "6.01007e-19", "-", "4", "1.50252e-19"},
      {"1000", "150", "25.25", "12", "0", "2.91381e-19", "0", "2", "1.45691e-19"}}},
};
INSTANTIATE_TEST_SUITE_P(Sessions, TextTable, testing::ValuesIn(tables),
                         oildrop::test::case_name<table_case>);

// The analysis is made by hand because the value 5 has to reach the writer. The rows are empty:
// the line number and the reason come from the summary. An enumerator added to left_out_reason
// with the value 5 would make this a valid reason, and the cast would then need another number.
TEST(TextReport, SaysSoOfAReasonItHasNoWordsFor) {
  oildrop::report::summary statistics;
  statistics.read = 1;
  statistics.left_out = {{9, static_cast<left_out_reason>(5)}};
  oildrop::report::analysis session;
  session.statistics = statistics;
  std::ostringstream report;
  oildrop::report::write_text_report(report, {}, session);
  EXPECT_NE(std::string::npos, report.str().find("left out: line 9 (unknown reason)\n"))
      << report.str();
}

// The quantum's status and its reason in a student's words; rivals are
// named only beside a peak. A value outside the enums, which only an analysis made elsewhere
// than analyze can hold, is given the words of "cannot decide" and of weak
// evidence.
struct quantum_words_case {
  std::string name;
  quantum_status status;
  // Each reason becomes one line of the report, in this order.
  std::vector<quantum_reason> reasons;
  const char* status_words;
  // Runs parallel to `reasons`: the words after the label on each of those lines.
  std::vector<std::string> reason_words;
};

class QuantumWords : public testing::TestWithParam<quantum_words_case> {};

// Compares the end of the report instead of searching it, so a reason too many, a changed order or
// another section after this one fails. quantum.peak stays empty throughout, which is why no case
// expects rivals to be named.
TEST_P(QuantumWords, EndTheReport) {
  const quantum_words_case& words = GetParam();
  oildrop::report::analysis session;
  // One drop read and counted, although no rows are passed, keeps this report off the path for a
  // session where nothing is counted.
  session.statistics.read = 1;
  session.statistics.counted = 1;
  session.quantum.status = words.status;
  session.quantum.reasons = words.reasons;
  std::ostringstream report;
  oildrop::report::write_text_report(report, {}, session);
  std::string section = std::string("\n") + oildrop::texts::quantum_heading + "\n" +
                        oildrop::texts::quantum_status_label + ": " + words.status_words + "\n";
  for (const std::string& reason : words.reason_words) {
    section += std::string(oildrop::texts::quantum_reason_label) + ": " + reason + "\n";
  }
  const std::string text = report.str();
  // The sizes are unsigned: with a report shorter than the section the difference below would wrap
  // to a huge number and substr would throw.
  ASSERT_GE(text.size(), section.size()) << text;
  EXPECT_EQ(section, text.substr(text.size() - section.size()));
}

// Most reasons print their label text alone. too_few_drops adds the number of drops and how many
// are missing, here 7 - 0 = 7, as the estimate has no drops. The casts 3 and 8 have to stay
// outside their enums, so a new enumerator with one of these values needs a new number here.
const std::vector<quantum_words_case> quantum_words = {
    {"Determined", quantum_status::determined, {}, oildrop::texts::determined_text, {}},
    {"RivalsWithoutAPeak",
     quantum_status::tentative,
     {quantum_reason::too_few_drops, quantum_reason::probability_too_low},
     oildrop::texts::tentative_text,
     // No drops at all: all seven are still to measure.
     {std::string(oildrop::report::label_of(quantum_reason::too_few_drops).text) + " (N = 0; " +
          oildrop::texts::more_drops_label + ": 7)",
      oildrop::texts::rivals_text}},
    {"ChargeNotPositive",
     quantum_status::cannot_decide,
     {quantum_reason::charge_not_positive},
     oildrop::texts::cannot_decide_text,
     {oildrop::texts::charge_not_positive_text}},
    {"NoPeak",
     quantum_status::cannot_decide,
     {quantum_reason::no_peak},
     oildrop::texts::cannot_decide_text,
     {oildrop::texts::no_peak_text}},
    {"PeakTooWide",
     quantum_status::cannot_decide,
     {quantum_reason::peak_too_wide},
     oildrop::texts::cannot_decide_text,
     {oildrop::report::label_of(quantum_reason::peak_too_wide).text}},
    {"WeakEvidence",
     quantum_status::cannot_decide,
     {quantum_reason::evidence_too_weak},
     oildrop::texts::cannot_decide_text,
     {oildrop::texts::weak_evidence_text}},
    {"CountsTooLarge",
     quantum_status::cannot_decide,
     {quantum_reason::counts_too_large},
     oildrop::texts::cannot_decide_text,
     {oildrop::report::label_of(quantum_reason::counts_too_large).text}},
    {"OneCountOnly",
     quantum_status::cannot_decide,
     {quantum_reason::one_count_only},
     oildrop::texts::cannot_decide_text,
     {oildrop::texts::one_count_only_text}},
    {"OutsideTheEnums",
     static_cast<quantum_status>(3),
     {static_cast<quantum_reason>(8)},
     oildrop::texts::cannot_decide_text,
     {oildrop::texts::weak_evidence_text}},
};
INSTANTIATE_TEST_SUITE_P(Estimates, QuantumWords, testing::ValuesIn(quantum_words),
                         oildrop::test::case_name<quantum_words_case>);

// --- The section of the estimate from the charges alone -------------------

namespace quantum_section {

using oildrop::report::analysis;
using oildrop::report::doubtful_row;

// The charge that counts are reckoned by, and the reference for the relative errors expected
// below.
constexpr double e0 = oildrop::elementary_charge;

// Rows of these charges on lines 1, 2, ..., each counted by 1.602e-19
// unless `uncounted` names its line.
std::vector<row> rows_of(const std::vector<double>& charges, std::size_t uncounted = 0) {
  std::vector<row> rows;
  for (std::size_t i = 0; i < charges.size(); ++i) {
    // For the stray charge of 4.005e-19 C the quotient is 2.5, on the edge between 2 and 3. Either
    // count is above 0, so the summary counts the row, and that is what the cases rely on.
    const auto number = static_cast<std::int32_t>(std::round(charges[i] / e0));
    // Lines start at 1, so the default of 0 matches no row. A row given the count 0 is left out of
    // the summary, but its charge stays in the rows for the estimate.
    rows.push_back(counted_row(i + 1, charges[i], i + 1 == uncounted ? 0 : number));
  }
  return rows;
}

// Eleven charges, the last a stray at 2.5 e0: tentative, the stray off the
// comb.
std::vector<double> with_a_stray() {
  // Written in units of 1e-19 C and scaled below. The first ten lie near 1 to 5 times 1.6; the
  // last falls midway between two multiples.
  std::vector<double> charges = {1.623185, 3.227657, 4.947917, 3.253557, 6.418959, 4.722474,
                                 7.898087, 3.181433, 4.866061, 1.612135, 4.005000};
  std::transform(charges.begin(), charges.end(), charges.begin(),
                 [](double charge) { return charge * 1e-19; });
  return charges;
}

// Exact multiples without scatter, so the quantum that the estimate should find is known
// beforehand.
std::vector<double> multiples_of(double quantum, const std::vector<int>& counts) {
  std::vector<double> charges;
  std::transform(counts.begin(), counts.end(), std::back_inserter(charges),
                 [quantum](int count) { return count * quantum; });
  return charges;
}

struct section_case {
  std::string name;
  std::vector<double> charges;
  std::size_t uncounted;              // a line whose count is 0, or 0
  std::vector<std::size_t> outliers;  // lines the summary calls outliers
  std::vector<std::string> present;   // lines of the section, whole
  std::vector<std::string> absent;    // parts of it that must not be there
};

// Runs the real estimate on the charges, but takes the outliers from the case, and returns the
// report from the quantum heading to its end. Without the heading, find gives npos and substr
// throws, so the test fails there instead of searching the wrong text.
std::string section_of(const section_case& session) {
  const std::vector<row> rows = rows_of(session.charges, session.uncounted);
  analysis analysed = oildrop::report::analyze(rows);
  // What analyze itself doubts is dropped, so that the section speaks only of the outliers that
  // the case names.
  analysed.doubtful.clear();
  for (const std::size_t line : session.outliers) {
    analysed.doubtful.push_back({line, doubtful_row::kind::outlier, 5.0});
  }
  std::ostringstream report;
  oildrop::report::write_text_report(report, rows, analysed);
  const std::string text = report.str();
  return text.substr(text.find(oildrop::texts::quantum_heading));
}

const std::string off_comb = std::string(oildrop::texts::quantum_off_comb_label) + ": ";
const std::string result_label = std::string(oildrop::texts::quantum_result_label) + ": ";

const std::vector<section_case> sections = {
    {"TentativeWithAStrayThatIsAnOutlier",
     with_a_stray(),
     0,
     {11, 3},
     {off_comb + "line 11 (4.005e-19 C; " + oildrop::texts::quantum_also_outlier_text + ")",
      std::string(oildrop::texts::quantum_outlier_on_comb_label) + ": line 3",
      std::string(oildrop::texts::quantum_status_label) + ": " + oildrop::texts::tentative_text},
     {}},
    {"AStrayTheSummaryStillCounts",
     with_a_stray(),
     0,
     {},
     {off_comb + "line 11 (4.005e-19 C; " + oildrop::texts::quantum_still_counted_text + ")"},
     {oildrop::texts::quantum_outlier_on_comb_label}},
    {"AStrayTheSummaryLeavesOut",
     with_a_stray(),
     11,
     {},
     {off_comb + "line 11 (4.005e-19 C)"},
     {oildrop::texts::quantum_still_counted_text, oildrop::texts::quantum_also_outlier_text}},
    // Two drops, of 2 and 3 e0: one count only, and no result line.
    {"CannotDecideGivesNoResult",
     multiples_of(e0, {2, 3}),
     0,
     {},
     {std::string(oildrop::texts::quantum_status_label) + ": " +
      oildrop::texts::cannot_decide_text},
     {result_label, oildrop::texts::relative_error_label, oildrop::texts::quantum_agreeing_label,
      oildrop::texts::quantum_disagrees_text}},
    {"DeterminedNearTheReference",
     multiples_of(e0, {1, 2, 3, 4, 5, 6, 7, 8}),
     0,
     {},
     {result_label + "e = (1.602" + oildrop::texts::plus_minus + "0.003)" +
      oildrop::texts::result_unit + ", " + oildrop::texts::relative_error_label + ": 0.0024 %"},
     {oildrop::texts::quantum_disagrees_text, oildrop::texts::quantum_tentative_note,
      oildrop::texts::quantum_off_comb_label}},
};

class QuantumSection : public testing::TestWithParam<section_case> {};

TEST_P(QuantumSection, SaysWhatTheEstimateFoundAndWhichDropsItDoubts) {
  const std::string section = section_of(GetParam());
  for (const std::string& line : GetParam().present) {
    // The newlines on both sides make the match a whole line, so a case without a remark in its
    // brackets cannot pass on a line that has one.
    EXPECT_NE(std::string::npos, section.find("\n" + line + "\n")) << line << "\n" << section;
  }
  // Searched without newlines, as these are labels and phrases that must not occur anywhere in the
  // section.
  for (const std::string& part : GetParam().absent) {
    EXPECT_EQ(std::string::npos, section.find(part)) << part << "\n" << section;
  }
}

INSTANTIATE_TEST_SUITE_P(Sessions, QuantumSection, testing::ValuesIn(sections),
                         oildrop::test::case_name<section_case>);

// A tentative result says so on its result line.
TEST(QuantumSection, MarksATentativeResult) {
  const std::string section = section_of({"", with_a_stray(), 0, {}, {}, {}});
  const std::size_t line = section.find(result_label);
  ASSERT_NE(std::string::npos, line) << section;
  // Cut to the one line, so that the note cannot be found elsewhere in the section and pass for a
  // mark on the result.
  const std::string result = section.substr(line, section.find('\n', line) - line);
  EXPECT_NE(std::string::npos,
            result.find(std::string(" (") + oildrop::texts::quantum_tentative_note + ")"))
      << result;
}

// The cannot-decide line gives the quantum found and its P alone.
TEST(QuantumSection, GivesWhatACannotDecideFound) {
  const section_case session = {"", multiples_of(e0, {2, 3}), 0, {}, {}, {}};
  // Estimates from the same charges that section_of puts into its rows, so the expected numbers
  // come from the method and not from this test, which fixes only how they are worded and rounded.
  const oildrop::report::quantum_estimate estimate =
      oildrop::report::estimate_quantum(session.charges);
  ASSERT_TRUE(estimate.peak.has_value());
  std::ostringstream expected;
  // The stream's default of six significant digits is what the report is expected to use for e; P
  // goes through share_text and has four.
  expected << oildrop::texts::quantum_no_result_text << " e = " << estimate.peak->estimate
           << " C (P = " << oildrop::report::share_text(estimate.peak->probability) << ")\n";
  EXPECT_NE(std::string::npos, section_of(session).find(expected.str())) << section_of(session);
}

// 1 to 8 times 1.75e-19: determined, 9 % from 1.602e-19: the charge
// constant that would make them agree is the apparatus's scaled by
// 1.602 / 1.75, and the charges it gives have e-hat = 1.602e-19.
TEST(QuantumSection, GivesTheChargeConstantThatWouldAgree) {
  const section_case session = {"", multiples_of(1.75e-19, {1, 2, 3, 4, 5, 6, 7, 8}), 0, {}, {},
                                {}};
  const std::string section = section_of(session);
  const std::string label = std::string(oildrop::texts::quantum_disagrees_text) + " K = ";
  const std::size_t at = section.find(label);
  ASSERT_NE(std::string::npos, at) << section;
  // stod stops at the first character that is not part of the number, so what follows the constant
  // does not matter.
  const double constant = std::stod(section.substr(at + label.size()));
  // A charge is proportional to the charge constant, so scaling the charges by this ratio stands
  // for computing them again with the new K. It should be near 1.602 / 1.75 = 0.9154, which puts K
  // at about 6.075e-15.
  const double scale = constant / oildrop::charge_constant;
  const oildrop::report::quantum_estimate again =
      oildrop::report::estimate_quantum(multiples_of(1.75e-19 * scale, {1, 2, 3, 4, 5, 6, 7, 8}));
  ASSERT_TRUE(again.peak.has_value());
  // The margin of one part in 100000 leaves room for the rounding of K as printed.
  EXPECT_NEAR(e0, again.peak->estimate, 1e-5 * e0);
}

// Estimates made here rather than by the method: a result whose error
// cannot be rounded, one exactly at 1.602e-19, and two drops off the comb.
struct made_case {
  std::string name;
  quantum_status status;
  double estimate;
  double estimate_error;
  std::vector<std::size_t> flagged;
  std::string line;  // a whole line of the section
};

class QuantumSectionMade : public testing::TestWithParam<made_case> {};

TEST_P(QuantumSectionMade, WritesWhatItIsGiven) {
  const made_case& made = GetParam();
  const std::vector<row> rows = {counted_row(4, 1.6e-19, 1), counted_row(5, 3.3e-19, 2),
                                 counted_row(6, 4.8e-19, 3)};
  // Called with false, analyze leaves the session without a peak, and the test fills in the
  // estimate by hand.
  analysis session = oildrop::report::analyze(rows, {}, {}, false);
  // Ties each drop of the estimate to the index of its row. The peak's counts and the guards'
  // `off` run parallel to this list, so all three need one entry for each drop.
  session.estimate_rows = {0, 1, 2};
  session.quantum.status = made.status;
  if (made.status != quantum_status::determined) {
    session.quantum.reasons = {quantum_reason::probability_too_low};
  }
  session.quantum.peak = oildrop::report::quantum_peak{};
  oildrop::report::quantum_peak& peak = *session.quantum.peak;
  peak.estimate = made.estimate;
  peak.estimate_error = made.estimate_error;
  peak.probability = 0.95;
  peak.counts = {1, 2, 3};
  peak.flagged = made.flagged;
  peak.guards = oildrop::report::quantum_guards{};
  peak.guards->off = {0.0, 0.0, 0.0};
  for (const std::size_t drop : made.flagged) {
    // `flagged` and `off` are set to agree: a high value for the flagged drops and 0 for the
    // others.
    peak.guards->off[drop] = 0.9;
  }
  std::ostringstream report;
  oildrop::report::write_text_report(report, rows, session);
  EXPECT_NE(std::string::npos, report.str().find("\n" + made.line + "\n")) << made.line << "\n"
                                                                           << report.str();
}

// An infinite error gives no decimal place to round to, so the line says that there is no result.
// In the second case 1e-22 C is 0.001 in units of 1e-19 C; it leads with a 1, keeps two digits as
// 0.0010, and the value follows with four decimals as 1.6020. In the third, both drops share one
// line, separated by a comma, each with its own charge and remark.
INSTANTIATE_TEST_SUITE_P(
    Estimates, QuantumSectionMade,
    testing::ValuesIn(std::vector<made_case>{
        {"ErrorThatCannotBeRounded",
         quantum_status::determined,
         1.6e-19,
         std::numeric_limits<double>::infinity(),
         {},
         result_label + oildrop::texts::not_available_text},
        {"ExactlyTheReference",
         quantum_status::determined,
         e0,
         1e-22,
         {},
         result_label + "e = (1.6020" + oildrop::texts::plus_minus + "0.0010)" +
             oildrop::texts::result_unit + ", " + oildrop::texts::relative_error_label + ": 0 %"},
        {"TwoDropsOffTheComb",
         quantum_status::tentative,
         1.6e-19,
         1e-21,
         {1, 2},
         off_comb + "line 5 (3.3e-19 C; " + oildrop::texts::quantum_still_counted_text +
             "), line 6 (4.8e-19 C; " + oildrop::texts::quantum_still_counted_text + ")"}}),
    oildrop::test::case_name<made_case>);

// Many drops off the comb, and many outliers on it: the first ten of each
// named, the rest counted, so that the report stays a page.
TEST(QuantumSection, NamesTenDoubtedDropsOfEachKindAndCountsTheRest) {
  std::vector<row> rows;
  for (std::size_t i = 0; i < 24; ++i) {
    rows.push_back(counted_row(i + 1, 1.6e-19, 1));
  }
  analysis session = oildrop::report::analyze(rows, {}, {}, false);
  for (std::size_t i = 0; i < 24; ++i) {
    session.estimate_rows.push_back(static_cast<std::uint32_t>(i));
  }
  session.quantum.status = quantum_status::cannot_decide;
  session.quantum.reasons = {quantum_reason::probability_too_low};
  session.quantum.peak = oildrop::report::quantum_peak{};
  oildrop::report::quantum_peak& peak = *session.quantum.peak;
  peak.estimate = 1.6e-19;
  peak.counts.assign(24, 1);
  peak.guards = oildrop::report::quantum_guards{};
  peak.guards->off.assign(24, 0.0);
  for (std::size_t drop = 0; drop < 12; ++drop) {
    peak.flagged.push_back(drop);
    peak.guards->off[drop] = 0.9;
    session.doubtful.push_back({drop + 13, doubtful_row::kind::outlier, 5.0});
  }
  std::ostringstream report;
  oildrop::report::write_text_report(report, rows, session);
  std::string flagged = off_comb;
  std::string outliers = std::string(oildrop::texts::quantum_outlier_on_comb_label) + ": ";
  for (std::size_t line = 1; line <= 10; ++line) {
    flagged += (line == 1 ? "line " : ", line ") + std::to_string(line) + " (1.6e-19 C; " +
               oildrop::texts::quantum_still_counted_text + ")";
    outliers += (line == 1 ? "line " : ", line ") + std::to_string(line + 12);
  }
  EXPECT_NE(std::string::npos, report.str().find("\n" + flagged + " and 2 more\n")) << report.str();
  EXPECT_NE(std::string::npos, report.str().find("\n" + outliers + " and 2 more\n"))
      << report.str();
}

// Without a peak, or without a second pass, no drop is doubted.
TEST(QuantumSection, DoubtsNoDropWithoutASecondPass) {
  const std::vector<row> rows = {counted_row(1, 1.6e-19, 1)};
  analysis session = oildrop::report::analyze(rows, {}, {}, false);
  session.estimate_rows = {0};
  // The outlier is there from the start, so the empty results below are due to the missing peak
  // and then to the missing guards, not to a lack of anything to doubt.
  session.doubtful = {{1, doubtful_row::kind::outlier, 5.0}};
  EXPECT_TRUE(oildrop::report::doubted_drops(rows, session).empty());
  session.quantum.peak = oildrop::report::quantum_peak{};
  EXPECT_TRUE(oildrop::report::doubted_drops(rows, session).empty());
  session.quantum.peak->guards = oildrop::report::quantum_guards{};
  session.quantum.peak->guards->off = {0.1};
  // Stops the test on an empty list, on which front() would be undefined.
  ASSERT_EQ(1U, oildrop::report::doubted_drops(rows, session).size());
  EXPECT_TRUE(oildrop::report::doubted_drops(rows, session).front().outlier);
}

}  // namespace quantum_section

}  // namespace

namespace {

using oildrop::report::doubt_cause;
using oildrop::report::own_cause;
using oildrop::report::own_difference;

// The example session's drops with each voltage in kV: every count some
// thousands and undecided, so no result line, no recommendation, and the
// cause the charges show; the statistics stay.
TEST(TextReport, WithholdsTheResultWhereMostDropsAreDoubtful) {
  std::vector<oildrop::report::measurement> drops;
  for (const auto& [voltage, time] : std::vector<std::pair<double, double>>{
           {0.151, 18.4}, {0.161, 12.6}, {0.148, 24.1}, {0.153, 15.2}, {0.189, 10.3}}) {
    // size() is read before the drop is added, so the lines run from 1 to 5.
    drops.push_back({drops.size() + 1, voltage, time});
  }
  const std::vector<row> rows = oildrop::report::compute_rows(drops);
  std::ostringstream report;
  oildrop::report::write_text_report(report, rows, oildrop::report::analyze(rows));
  const std::string text = report.str();
  EXPECT_EQ(std::string::npos, text.find(oildrop::texts::mean_result_label)) << text;
  EXPECT_EQ(std::string::npos, text.find(oildrop::texts::fit_result_label)) << text;
  EXPECT_EQ(std::string::npos, text.find(oildrop::texts::recommendation_text)) << text;
  EXPECT_NE(std::string::npos, text.find(oildrop::texts::mean_label)) << text;
  // A voltage 1000 times too small makes each charge 1000 times too large: 0.151 V and 18.4 s give
  // 4.77e-16 C, about 2978 elementary charges. All five are doubtful, hence 5 / 5. The match ends
  // before the median's value, which is left open.
  EXPECT_NE(
      std::string::npos,
      text.find(std::string(oildrop::texts::result_withheld_label) + ": " +
                oildrop::texts::result_withheld_text + ": 5 / 5\n" +
                oildrop::texts::likely_cause_label + ": " + oildrop::texts::kilovolts_before_text +
                "1000" + oildrop::texts::kilovolts_after_text + "\n" +
                oildrop::texts::median_quotient_label + " q / 1.602e-19: "))
      << text;
}

// Each cause in its words, after the line that withholds the result or,
// where no drop is counted, after the line that says so.
struct cause_case {
  std::string name;
  doubt_cause cause;
  std::string words;
};

class CauseWords : public testing::TestWithParam<cause_case> {};

TEST_P(CauseWords, FollowTheWithheldResult) {
  const std::vector<row> rows = {counted_row(1, 3.2e-19, 2), counted_row(2, 4.8e-19, 3)};
  oildrop::report::analysis session = oildrop::report::analyze(rows);
  // Replaces what analyze found by a withheld result with 2 doubtful of 2 drops, the case's cause
  // and a median quotient of 2.5, so that each cause can be worded without a session that provokes
  // it.
  session.guard = {true, 2, 2, GetParam().cause, 2.5};
  std::ostringstream report;
  oildrop::report::write_text_report(report, rows, session);
  EXPECT_NE(std::string::npos,
            report.str().find(std::string(oildrop::texts::result_withheld_text) + ": 2 / 2\n" +
                              oildrop::texts::likely_cause_label + ": " + GetParam().words + "\n" +
                              oildrop::texts::median_quotient_label + " q / 1.602e-19: 2.5\n"))
      << report.str();

  // The same cause where nothing is counted: it has to follow the sentence that says so, as there
  // is no result to withhold.
  const std::vector<row> none = {{{7, 1000, 40}, oildrop::compute_charge(1000, 40)}};
  session = oildrop::report::analyze(none);
  session.guard.cause = GetParam().cause;
  session.guard.median_quotient = 0.5;
  std::ostringstream none_report;
  oildrop::report::write_text_report(none_report, none, session);
  EXPECT_NE(
      std::string::npos,
      none_report.str().find(std::string(oildrop::texts::none_counted_text) + "\n" +
                             oildrop::texts::likely_cause_label + ": " + GetParam().words + "\n"))
      << none_report.str();
}

// The factor 1000 is written by the report between the two halves of the text for kilovolts and
// milliseconds; the other causes are one text each.
const std::vector<cause_case> cause_words = {
    {"Kilovolts", doubt_cause::voltage_in_kilovolts,
     std::string(oildrop::texts::kilovolts_before_text) + "1000" +
         oildrop::texts::kilovolts_after_text},
    {"Milliseconds", doubt_cause::time_in_milliseconds,
     std::string(oildrop::texts::milliseconds_before_text) + "1000" +
         oildrop::texts::milliseconds_after_text},
    {"ApparatusConstants", doubt_cause::apparatus_constants, oildrop::texts::apparatus_cause_text},
    {"HeavyDrops", doubt_cause::counts_too_large, oildrop::texts::heavy_drops_cause_text},
    {"Unclear", doubt_cause::unclear, oildrop::texts::unclear_cause_text},
};

INSTANTIATE_TEST_SUITE_P(Causes, CauseWords, testing::ValuesIn(cause_words),
                         oildrop::test::case_name<cause_case>);

// Where no drop is counted and no cause shows, nothing follows.
TEST(TextReport, NamesNoCauseWhereNoneShows) {
  // The guard is left as analyze made it, unlike in CauseWords, where the same row is given a
  // cause by hand.
  const std::vector<row> none = {{{7, 1000, 40}, oildrop::compute_charge(1000, 40)}};
  std::ostringstream report;
  oildrop::report::write_text_report(report, none, oildrop::report::analyze(none));
  EXPECT_EQ(std::string::npos, report.str().find(oildrop::texts::likely_cause_label));
}

// How a warning words each difference of the student's own results.
struct own_words_case {
  std::string name;
  own_difference difference;
  std::string words;
};

class OwnDifferenceWords : public testing::TestWithParam<own_words_case> {};

TEST_P(OwnDifferenceWords, NameBothValuesAndTheCause) {
  std::ostringstream words;
  oildrop::report::write_own_difference(words, GetParam().difference);
  EXPECT_EQ(GetParam().words, words.str());
}

// Each difference holds the line, the quantity, the student's value, the report's value, the cause
// and a charge constant. In the first, 5.28 / 4.8 = 1.1 and 6.636e-15 * 1.1 = 7.2996e-15, the
// constant to pass; the other two causes do not print theirs. The line is not part of the words.
// OwnWarnings below picks entries 0 and 2 by position, so new ones belong at the end.
const std::vector<own_words_case> own_words = {
    {"ChargeConstant",
     {4, own_difference::quantity::charge, 5.28e-19, 4.8e-19, own_cause::charge_constant,
      7.2996e-15},
     "your charge 5.28e-19 C is not the report's 4.8e-19 C -- likely another apparatus "
     "constant: with --charge-constant 7.2996e-15 the two agree"},
    {"MissingExponent",
     {4, own_difference::quantity::per_count, 1.6, 1.6e-19, own_cause::missing_exponent, 6.636e-15},
     "your charge per count (e) 1.6 C is not the report's 1.6e-19 C -- likely a missing "
     "10^-19: write a charge in C with its 10^-19, or caption its column in 10^-19 C"},
    {"Formula",
     {4, own_difference::quantity::count, 4, 3, own_cause::formula, 6.636e-15},
     "your count 4 is not the report's 3 -- likely a slip in the formula or in working it out: "
     "check the line"},
};

INSTANTIATE_TEST_SUITE_P(Causes, OwnDifferenceWords, testing::ValuesIn(own_words),
                         oildrop::test::case_name<own_words_case>);

// The warnings, a line each, place and line first; none for none.
// The apparatus line names both constants in use with every digit they
// were given, those that are compute_charge's own too.
struct apparatus_case {
  std::string name;
  oildrop::report::apparatus constants;
  std::string expected;  // after the label
};

class ApparatusLine : public testing::TestWithParam<apparatus_case> {};

TEST_P(ApparatusLine, NamesBothConstantsWithEveryDigit) {
  std::ostringstream output;
  oildrop::report::write_apparatus_line(output, GetParam().constants);
  EXPECT_EQ(std::string(oildrop::texts::apparatus_label) + GetParam().expected, output.str());
}

// Empty braces have to give compute_charge's constants. The digits are as many as it takes to read
// the same double back and no more: 0.1 + 0.2 needs seventeen, while 0.0253 stays short. 5e-324 is
// the smallest positive double.
const std::vector<apparatus_case> apparatus_lines = {
    {"FormulasOwn", {}, ": charge_constant = 6.636e-15, correction_coefficient = 0.0253\n"},
    {"AnotherApparatus",
     {1.022e-14, 0.02139},
     ": charge_constant = 1.022e-14, correction_coefficient = 0.02139\n"},
    {"SeventeenDigits",
     {6.636e-15, 0.1 + 0.2},
     ": charge_constant = 6.636e-15, correction_coefficient = 0.30000000000000004\n"},
    {"LargeAndSmall",
     {1e300, 5e-324},
     ": charge_constant = 1e+300, correction_coefficient = 5e-324\n"},
};
INSTANTIATE_TEST_SUITE_P(Constants, ApparatusLine, testing::ValuesIn(apparatus_lines),
                         oildrop::test::case_name<apparatus_case>);

TEST(OwnWarnings, AreALineForEachDifference) {
  std::ostringstream output;
  oildrop::report::write_own_warnings(output, "oildrop-report: s.csv",
                                      {own_words[2].difference, own_words[0].difference});
  EXPECT_EQ("oildrop-report: s.csv:4: warning: " + own_words[2].words +
                "\noildrop-report: s.csv:4: warning: " + own_words[0].words + "\n",
            output.str());
  std::ostringstream none;
  oildrop::report::write_own_warnings(none, "oildrop-report: s.csv", {});
  EXPECT_EQ("", none.str());
}

// Enough warnings for several blocks: every line whole, in order.
TEST(OwnWarnings, AreEveryLineOfManyInOrder) {
  std::vector<own_difference> differences;
  std::string expected;
  for (std::size_t i = 0; i < 3000; ++i) {
    own_difference difference = own_words[i % own_words.size()].difference;
    // Gives each copy its own line number, so a warning lost, repeated or moved shows in the
    // comparison.
    difference.line = i + 1;
    differences.push_back(difference);
    expected += "oildrop-report: s.csv:" + std::to_string(i + 1) +
                ": warning: " + own_words[i % own_words.size()].words + "\n";
  }
  std::ostringstream output;
  oildrop::report::write_own_warnings(output, "oildrop-report: s.csv", differences);
  // Checks the test itself: the expected text has to exceed 2^17 = 131072 bytes, so that shorter
  // wordings cannot quietly reduce it to too little output for several blocks.
  EXPECT_LT(std::size_t{1} << 17U, expected.size());
  EXPECT_EQ(expected, output.str());
}

}  // namespace
