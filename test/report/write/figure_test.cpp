// SPDX-License-Identifier: MIT
// The figure in-process, on sessions made for each part of it: its
// document, the marks and their titles, the note on drops it cannot place,
// the density past its marks, the score's words and the estimate's label.
#include "figure.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis.hpp"
#include "figure_panels.hpp"
#include "oildrop/charge.hpp"
#include "quantum.hpp"
#include "report_rows.hpp"
#include "rows.hpp"
#include "summary.hpp"
#include "test_support.hpp"

namespace {

using oildrop::report::analysis;
using oildrop::report::quantum_reason;
using oildrop::report::quantum_status;
using oildrop::report::row;
using oildrop::test::counted_row;

std::string figure_of(const std::vector<row>& rows, const analysis& session) {
  std::ostringstream output;
  oildrop::report::write_svg(output, rows, session);
  return output.str();
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++found;
  }
  return found;
}

// The page's height, as its <svg> element gives it.
int height_of(const std::string& figure) {
  const std::size_t at = figure.find("height='", figure.find("<svg ")) + 8;
  return std::stoi(figure.substr(at, figure.find('\'', at) - at));
}

// One document, whose height follows from its notes and reasons; one
// circle for the two identical drops, titled with both lines, one for each
// other place, and the legend's own circle.
TEST(Figure, IsOneDocumentWithAMarkForEachPlace) {
  const std::vector<row> rows = {counted_row(1, 3.2e-19, 2), counted_row(2, 3.2e-19, 2),
                                 counted_row(3, 4.8e-19, 3), counted_row(4, 1.6e-19, 1)};
  const std::string figure = figure_of(rows, oildrop::report::analyze(rows));
  EXPECT_EQ(0U, figure.find("<?xml version='1.0' encoding='UTF-8' standalone='no'?>\n<svg "));
  EXPECT_EQ(1U, occurrences(figure, "<svg "));
  EXPECT_EQ(figure.size() - 12, figure.rfind("</g>\n</svg>\n"));
  EXPECT_EQ(4U, occurrences(figure, "<circle "));
  EXPECT_NE(std::string::npos, figure.find("<title>2 drops: lines 1, 2</title>"));
  EXPECT_NE(std::string::npos, figure.find("<title>line 3</title>"));
  EXPECT_NE(std::string::npos, figure.find(">测量 measurements (N = 4)</text>"));
  EXPECT_NE(std::string::npos, figure.find("<title>2 drops</title>"));
  EXPECT_EQ(std::string::npos, figure.find("left-out-note"));
}

// Each warning flags its mark in the mark's title: 7.5 elementary charges
// lie between two counts, a count of 40 cannot be decided, and 1.25 of one
// is far from the others' electron.
TEST(Figure, NamesEachWarningInTheTitleOfItsMark) {
  const std::vector<row> rows = {counted_row(1, 1.602e-19, 1), counted_row(2, 3.204e-19, 2),
                                 counted_row(3, 7.5 * 1.602e-19, 8),
                                 counted_row(4, 40 * 1.602e-19, 40),
                                 counted_row(5, 1.25 * 1.602e-19, 1)};
  const std::string figure = figure_of(rows, oildrop::report::analyze(rows));
  EXPECT_NE(
      std::string::npos,
      figure.find("<title>line 3: 离群 outlier: 介于两个电子数之间 between two counts</title>"))
      << figure;
  EXPECT_NE(std::string::npos,
            figure.find("<title>line 4: 电子数无法确定 count cannot be decided</title>"));
  EXPECT_NE(std::string::npos, figure.find("<title>line 5: 离群 outlier</title>")) << figure;
  EXPECT_NE(std::string::npos, figure.find("<title>line 2</title>"));
}

// The drops that cannot be placed are named, three of them and how many
// more, each with why; the note pushes the panels below it down a line.
TEST(Figure, NamesTheDropsItCannotPlace) {
  const std::vector<row> placed = {counted_row(1, 3.2e-19, 2), counted_row(2, 4.8e-19, 3)};
  std::vector<row> rows = placed;
  for (std::size_t line = 3; line <= 6; ++line) {
    rows.push_back({{line, 1000, 40}, oildrop::compute_charge(1000, 40)});
  }
  const std::string figure = figure_of(rows, oildrop::report::analyze(rows));
  EXPECT_NE(std::string::npos,
            figure.find(">未画出 not drawn (count below 1): line 3 (count of 0), line 4 (count of "
                        "0), line 5 (count of 0) and 1 more</text>"))
      << figure;
  const std::string without = figure_of(placed, oildrop::report::analyze(placed));
  EXPECT_EQ(height_of(without) + 20, height_of(figure));
}

// Past 5000 places (here 6000, on counts 1 to 40) the drops are cells of a
// density, counted and flagged apart, with the legend's note; no mark is
// drawn.
TEST(Figure, DrawsADensityPastItsMarks) {
  std::vector<row> rows;
  for (std::int32_t count = 1; count <= 40; ++count) {
    for (int step = 0; step < 150; ++step) {
      const double charge = (count + step * 0.004) * oildrop::elementary_charge;
      rows.push_back(counted_row(rows.size() + 1, charge, count));
    }
  }
  const std::string figure = figure_of(rows, oildrop::report::analyze(rows, {}, {}, false));
  EXPECT_NE(std::string::npos, figure.find("<g class='density' fill='#1f5fa8'>"));
  EXPECT_NE(std::string::npos, figure.find("density: the darker a cell, the more drops"));
  EXPECT_EQ(1U, occurrences(figure, "<circle "));
  EXPECT_NE(std::string::npos, figure.find(" drops</title></rect>"));
}

// Rows of one place are one mark however many distinct charges put them
// there, and rows that come back to a place after others join its mark:
// 6000 charges within a millionth of 1.6e-19 (more than the figure keeps
// the places of by value), each after a drop of twice the charge.
TEST(Figure, MakesOneMarkOfAPlaceWhereverItsRowsAre) {
  std::vector<row> rows;
  for (int i = 0; i < 6000; ++i) {
    rows.push_back(counted_row(rows.size() + 1, 1.6e-19 * (1.0 + 1e-10 * i), 1));
    rows.push_back(counted_row(rows.size() + 1, 3.2e-19, 2));
  }
  const std::string figure = figure_of(rows, oildrop::report::analyze(rows, {}, {}, false));
  EXPECT_EQ(3U, occurrences(figure, "<circle ")) << figure.substr(0, 4000);
  EXPECT_NE(std::string::npos, figure.find("<title>6000 drops: lines 1, 3, 5 and 5997 more"));
  EXPECT_NE(std::string::npos, figure.find("<title>6000 drops: lines 2, 4, 6 and 5997 more"));
}

// The score's caption: the status and its reason in the figure's words,
// and the key that names elementary_charge.
TEST(Figure, GivesTheScoresStatusAndReasons) {
  analysis session;
  session.quantum.status = quantum_status::cannot_decide;
  session.quantum.reasons = {quantum_reason::one_count_only};
  const std::string figure = figure_of({}, session);
  EXPECT_NE(std::string::npos, figure.find(">判定 status: 无法判定 cannot decide</text>"));
  EXPECT_NE(std::string::npos,
            figure.find("class='reason'>原因 why: 只有一个电子数 one count only: measure drops of "
                        "different sizes</text>"));
  EXPECT_NE(std::string::npos, figure.find("虚线 dashed: 1.602e-19 C</text>"));
  EXPECT_NE(std::string::npos, figure.find("没有得分 no score"));
  EXPECT_NE(std::string::npos, figure.find("没有计入的测量 no measurement is counted"));
}

// The estimate as the text report rounds it, with its P and a rival's;
// e-hat alone where its error cannot be rounded; and its multiples over
// the charges.
TEST(Figure, LabelsTheEstimateAndItsRivals) {
  const std::vector<row> rows = {counted_row(1, 3.2e-19, 2), counted_row(2, 4.8e-19, 3)};
  analysis session = oildrop::report::analyze(rows, {}, {}, false);
  oildrop::report::quantum_peak peak{};
  peak.estimate = 1.6021e-19;
  peak.estimate_error = 1.23e-21;
  peak.probability = 0.912345;
  peak.rivals = {{0.8e-19, 0.05}};
  session.quantum.status = quantum_status::tentative;
  session.quantum.peak = peak;
  std::string figure = figure_of(rows, session);
  EXPECT_NE(std::string::npos, figure.find(">判定 status: 暂定 tentative, P = 0.9123</text>"));
  EXPECT_NE(std::string::npos, figure.find(">ê = (1.602 ± 0.012) × 10⁻¹⁹ C</text>"));
  EXPECT_NE(std::string::npos, figure.find(">P = 0.05</text>"));
  EXPECT_NE(std::string::npos, figure.find("data-electron='8e-20'"));
  EXPECT_NE(std::string::npos, figure.find("data-multiple='3'"));
  session.quantum.peak->estimate_error = std::numeric_limits<double>::infinity();
  figure = figure_of(rows, session);
  EXPECT_NE(std::string::npos, figure.find(">ê = (1.6021 ± ?) × 10⁻¹⁹ C</text>"));
}

// The first of `figure`'s coordinates and sizes that is not a plain
// decimal number on the page (an x or a width within its width, a y or a
// height within its height), as NAME='VALUE', or "" where every one is; a
// NUL byte, which no XML holds, and a tick labelled with no number are
// found too.
std::string first_misplaced(const std::string& figure) {
  if (figure.find('\0') != std::string::npos) {
    return "a NUL byte";
  }
  static const std::regex tick(R"(-tick' [^>]*>(-?nan|-?inf)<)");
  std::smatch label;
  if (std::regex_search(figure, label, tick)) {
    return label.str();
  }
  const double height = height_of(figure);
  static const std::regex attribute(R"( (x|y|x1|y1|x2|y2|cx|cy|width|height)='([^']*)')");
  static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?)");
  for (std::sregex_iterator at(figure.begin(), figure.end(), attribute), end; at != end; ++at) {
    const std::string name = (*at)[1];
    const std::string value = (*at)[2];
    if (!std::regex_match(value, number)) {
      return at->str();
    }
    const double place = std::stod(value);
    const bool across = name[0] == 'x' || name == "cx" || name == "width";
    const double most = across ? 760.0 : height;
    if (place < 0.0 || place > most) {
      return at->str();
    }
  }
  return "";
}

struct extreme_case {
  std::string name;
  std::vector<row> extremes;  // after two ordinary drops
  std::size_t off_scale;      // the rows the figure cannot place
};

class ExtremeFigure : public testing::TestWithParam<extreme_case> {};

constexpr double huge = std::numeric_limits<double>::max();
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// Every coordinate a number on the page, whatever the charges; the rows
// it cannot place counted below the legend, and no line of it otherwise.
TEST_P(ExtremeFigure, PlacesEveryCoordinateOnThePage) {
  const extreme_case& session = GetParam();
  std::vector<row> rows = {counted_row(1, 3.2e-19, 2), counted_row(2, 4.8e-19, 3)};
  rows.insert(rows.end(), session.extremes.begin(), session.extremes.end());
  const std::string figure = figure_of(rows, oildrop::report::analyze(rows));
  EXPECT_EQ("", first_misplaced(figure));
  const std::string note = "class='off-scale'>未画出 not drawn (charge off the scale): ";
  if (session.off_scale == 0) {
    EXPECT_EQ(std::string::npos, figure.find("off-scale"));
  } else {
    EXPECT_NE(std::string::npos,
              figure.find(note + std::to_string(session.off_scale) +
                          (session.off_scale == 1 ? " drop</text>" : " drops</text>")))
        << figure;
  }
}

row timed_row(std::size_t line, double charge, std::int32_t number, double time, double deviation) {
  row each = counted_row(line, charge, number);
  each.drop.time = time;
  each.drop.timings = 3;
  each.drop.time_deviation = deviation;
  return each;
}

const std::vector<extreme_case> extreme_cases = {
    {"LargestCharge", {counted_row(3, huge, 1)}, 1},
    {"LowestCharge", {counted_row(3, -huge, 2)}, 1},
    {"InfiniteCharge", {counted_row(3, infinity, 1)}, 1},
    {"ChargeNotANumber", {counted_row(3, not_a_number, 1)}, 1},
    {"TwoOffTheScale", {counted_row(3, huge, 1), counted_row(4, infinity, 7)}, 2},
    {"LargestPlacedCharge", {counted_row(3, 1e281, 1)}, 0},
    {"SmallestSubnormalCharge", {counted_row(3, 5e-324, 1)}, 0},
    {"HugeCount", {counted_row(3, 3.2e-19, std::numeric_limits<std::int32_t>::max())}, 0},
    {"HugeErrorBar", {timed_row(3, 6.4e-19, 4, 1e-300, 1e300)}, 0},
    {"ErrorBarOfATinyCharge", {timed_row(3, 5e-324, 1, 20.0, 19.0)}, 0},
};
INSTANTIATE_TEST_SUITE_P(Sessions, ExtremeFigure, testing::ValuesIn(extreme_cases),
                         oildrop::test::case_name<extreme_case>);

// Without a counted row the count of those it cannot place stands under
// the word of that; in a density, those are counted as well.
TEST(Figure, CountsTheRowsOffTheScaleWithoutAFitAndInADensity) {
  const std::vector<row> alone = {counted_row(1, infinity, 1)};
  const analysis session = oildrop::report::analyze(alone, {}, {{1, 1}}, false);
  std::string figure = figure_of(alone, session);
  EXPECT_EQ("", first_misplaced(figure));
  EXPECT_NE(std::string::npos, figure.find("没有计入的测量 no measurement is counted"));
  EXPECT_NE(std::string::npos,
            figure.find("class='off-scale' text-anchor='middle'>未画出 not drawn (charge off the "
                        "scale): 1 drop</text>"));
  std::vector<row> rows;
  for (std::int32_t count = 1; count <= 40; ++count) {
    for (int step = 0; step < 150; ++step) {
      const double charge = (count + step * 0.004) * oildrop::elementary_charge;
      rows.push_back(counted_row(rows.size() + 1, charge, count));
    }
  }
  rows.push_back(counted_row(rows.size() + 1, not_a_number, 1));
  rows.push_back(counted_row(rows.size() + 1, -infinity, 1));
  figure = figure_of(rows, oildrop::report::analyze(rows, {}, {}, false));
  EXPECT_EQ("", first_misplaced(figure));
  EXPECT_NE(std::string::npos, figure.find("<g class='density' fill='#1f5fa8'>"));
  EXPECT_NE(std::string::npos,
            figure.find(">未画出 not drawn (charge off the scale): 2 drops</text>"));
}

// The drops off the comb: marked on the charges' axis, one mark for the
// drops on a pixel with the first few lines in its title, and named below
// it, the first ten by line and the rest by their number.
struct off_comb_case {
  std::string name;
  std::size_t drops;
  std::size_t kinds;  // drop i has charge (i % kinds + 1) x 1.6e-19
  std::vector<std::size_t> flagged;
  std::vector<std::string> marks;  // each mark's data-line and title
  std::string names;
};

class FigureOffComb : public testing::TestWithParam<off_comb_case> {};

TEST_P(FigureOffComb, MarksAndNamesTheDropsOffTheComb) {
  std::vector<row> rows;
  analysis session;
  const std::size_t kinds = GetParam().kinds;
  for (std::size_t i = 0; i < GetParam().drops; ++i) {
    rows.push_back(counted_row(i + 1, 1.6e-19 * static_cast<double>(i % kinds + 1),
                               static_cast<std::int32_t>(i % kinds + 1)));
    session.estimate_rows.push_back(static_cast<std::uint32_t>(i));
  }
  session.quantum.status = quantum_status::cannot_decide;
  session.quantum.peak = oildrop::report::quantum_peak{};
  session.quantum.peak->estimate = 1.6e-19;
  session.quantum.peak->flagged = GetParam().flagged;
  const std::string figure = figure_of(rows, session);
  EXPECT_EQ(GetParam().marks.size(), occurrences(figure, "<path d='M "));
  for (const std::string& mark : GetParam().marks) {
    EXPECT_NE(std::string::npos, figure.find(mark + "</title></path>")) << mark;
  }
  if (GetParam().names.empty()) {
    EXPECT_EQ(std::string::npos, figure.find("off-comb"));
  } else {
    EXPECT_NE(std::string::npos, figure.find("class='off-comb-names' font-size='12' "
                                             "fill='#c0392b'>偏离梳齿 off the comb at ê, " +
                                             GetParam().names + "</text>"))
        << figure;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, FigureOffComb,
    testing::ValuesIn(std::vector<off_comb_case>{
        {"None", 4, 8, {}, {}, ""},
        {"One", 4, 8, {2}, {"'3'><title>line 3"}, "line 3"},
        {"Two", 4, 8, {1, 3}, {"'2'><title>line 2", "'4'><title>line 4"}, "lines 2, 4"},
        {"TenNamed",
         12,
         8,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {"'1'><title>lines 1, 9", "'2'><title>lines 2, 10", "'3'><title>line 3",
          "'4'><title>line 4", "'5'><title>line 5", "'6'><title>line 6", "'7'><title>line 7",
          "'8'><title>line 8"},
         "lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10"},
        {"TwelveOfWhichTenNamed",
         12,
         8,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         {"'1'><title>lines 1, 9", "'2'><title>lines 2, 10", "'3'><title>lines 3, 11",
          "'4'><title>lines 4, 12", "'5'><title>line 5", "'6'><title>line 6", "'7'><title>line 7",
          "'8'><title>line 8"},
         "lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 2 more"},
        {"ManyOnOnePixel",
         20,
         1,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
         {"'1'><title>lines 1, 2, 3 and 17 more"},
         "lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 10 more"}}),
    oildrop::test::case_name<off_comb_case>);

// Sessions whose counts stretch past what the count axis can show with a
// count's width: the axis keeps counts one apart at least that far apart,
// and each drop off it is an arrow at the end it lies past, at its height
// within the panel, named in the legend by its line and count.
struct off_axis_case {
  std::string name;
  std::vector<row> rows;
  std::vector<std::string> named;              // the legend's rows of the drops off the axis
  std::vector<std::string> arrows;             // each arrow's place and title, as written
  bool density = false;                        // a density in place of the marks
  oildrop::report::line_ranges excluded = {};  // as --exclude gives them
};

const std::string undecided = "电子数无法确定 count cannot be decided";

// The session's lines of counts 1 to 8, two of each, with `more` after them.
std::vector<row> one_to_eight(const std::vector<row>& more) {
  std::vector<row> rows;
  for (std::int32_t count = 1; count <= 8; ++count) {
    for (int twice = 0; twice < 2; ++twice) {
      const double charge = (count + 0.01 * twice) * oildrop::elementary_charge;
      rows.push_back(counted_row(rows.size() + 1, charge, count));
    }
  }
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

// Counts `from` to `to`, one drop each, on the lines from `line` on.
std::vector<row> counts(std::size_t line, std::int32_t from, std::int32_t to) {
  std::vector<row> rows;
  for (std::int32_t count = from; count <= to; ++count) {
    rows.push_back(counted_row(line++, count * oildrop::elementary_charge, count));
  }
  return rows;
}

// The centre of each mark of the first panel that stands for one drop, by
// its line.
std::vector<std::pair<std::size_t, double>> mark_places(const std::string& figure) {
  static const std::regex mark(R"(<circle cx='([0-9.]+)' cy='[0-9.]+' r='4'><title>line (\d+))");
  std::vector<std::pair<std::size_t, double>> places;
  for (std::sregex_iterator at(figure.begin(), figure.end(), mark), end; at != end; ++at) {
    places.emplace_back(std::stoul((*at)[2]), std::stod((*at)[1]));
  }
  return places;
}

// The texts of `figure` of the class `name`, in order.
std::vector<std::string> texts_of(const std::string& figure, const std::string& name) {
  const std::regex text("<text [^>]*class='" + name + "'[^>]*>([^<]*)</text>");
  std::vector<std::string> found;
  for (std::sregex_iterator at(figure.begin(), figure.end(), text), end; at != end; ++at) {
    found.push_back((*at)[1]);
  }
  return found;
}

// The arrows of the drops off the count axis, each as its place and title,
// after "doubtful " where a warning flags one of its drops.
std::vector<std::string> arrows_of(const std::string& figure) {
  static const std::regex arrow(
      R"(<path (class='doubtful' )?d='M ([0-9.]+ [0-9.]+) l (-?)10 -5 v 10 z' )"
      R"(fill='#[0-9a-f]+'><title>([^<]*)</title>)");
  std::vector<std::string> found;
  for (std::sregex_iterator at(figure.begin(), figure.end(), arrow), end; at != end; ++at) {
    found.push_back(((*at)[1].matched ? "doubtful " : "") + (*at)[2].str() +
                    ((*at)[3] == "-" ? " > " : " < ") + (*at)[4].str());
  }
  return found;
}

class FigureOffAxis : public testing::TestWithParam<off_axis_case> {};

TEST_P(FigureOffAxis, KeepsCountsApartAndNamesTheDropsOffTheAxis) {
  const std::vector<row>& rows = GetParam().rows;
  const std::string figure =
      figure_of(rows, oildrop::report::analyze(rows, {}, GetParam().excluded, false));
  EXPECT_EQ("", first_misplaced(figure));
  EXPECT_EQ(GetParam().named, texts_of(figure, "off-axis"));
  EXPECT_EQ(GetParam().arrows, arrows_of(figure));
  EXPECT_EQ(GetParam().density, figure.find("<g class='density'") != std::string::npos);
  // Marks of counts one apart, each at its count (no two of one count
  // crowd), are at least a count's width apart.
  const std::vector<std::pair<std::size_t, double>> places = mark_places(figure);
  std::size_t pairs = 0;
  for (const auto& [line, x] : places) {
    for (const auto& [other_line, other_x] : places) {
      if (rows.at(other_line - 1).result.number == rows.at(line - 1).result.number + 1) {
        EXPECT_LE(oildrop::report::svg::least_count_width, other_x - x)
            << "lines " << line << " and " << other_line;
        ++pairs;
      }
    }
  }
  EXPECT_EQ(GetParam().density, pairs == 0);
}

const std::vector<off_axis_case> off_axis_cases = {
    {"OneWildDrop",
     one_to_eight({counted_row(17, 180 * oildrop::elementary_charge, 180)}),
     {"电子数过大 count beyond the axis: line 17 (n = 180)"},
     {"doubtful 730.00 70.00 > line 17 (n = 180): 电子数过大 count beyond the axis: "
      "电子数无法确定 count cannot be decided"}},
    {"TwoWildDropsAtOneHeight",
     one_to_eight({counted_row(17, 180 * oildrop::elementary_charge, 180),
                   counted_row(18, 95 * oildrop::elementary_charge, 95)}),
     {"电子数过大 count beyond the axis: lines 17, 18 (n = 95 to 180)"},
     {"doubtful 730.00 70.00 > lines 17, 18 (n = 95 to 180): 电子数过大 count beyond the axis: "
      "电子数无法确定 count cannot be decided"}},
    // A row of a count of 0 and one of no placeable charge are neither
    // marks nor arrows.
    {"WildDropBesideRowsNotPlaced",
     one_to_eight({counted_row(17, 180 * oildrop::elementary_charge, 180),
                   counted_row(18, 0.1 * oildrop::elementary_charge, 0),
                   counted_row(19, not_a_number, 1)}),
     {"电子数过大 count beyond the axis: line 17 (n = 180)"},
     {"doubtful 730.00 70.00 > line 17 (n = 180): 电子数过大 count beyond the axis: " + undecided}},
    // Every drop left out: no fit and no legend, the arrow grey as the
    // marks of the drops left out, and named under the note that says so.
    {"AllLeftOut",
     one_to_eight({counted_row(17, 180 * oildrop::elementary_charge, 180)}),
     {"电子数过大 count beyond the axis: line 17 (n = 180)"},
     {"730.00 70.00 > line 17 (n = 180): 电子数过大 count beyond the axis: 已排除 left out "
      "(--exclude)"},
     false,
     {{1, 17}}},
    // Counts 55 to 70 take an axis from 50 to 75 in steps of 5.
    {"CountsFiftyFiveToSeventy",
     [] {
       std::vector<row> rows = counts(1, 55, 70);
       rows.push_back(counted_row(17, 300 * oildrop::elementary_charge, 300));
       return rows;
     }(),
     {"电子数过大 count beyond the axis: line 17 (n = 300)"},
     {"doubtful 730.00 70.00 > line 17 (n = 300): 电子数过大 count beyond the axis: " + undecided}},
    {"SmallDropsAmongBigOnes",
     [] {
       std::vector<row> rows = counts(1, 1, 2);
       for (const row& each : counts(3, 40, 80)) {
         rows.push_back(each);
       }
       return rows;
     }(),
     {"电子数过小 count before the axis: lines 1, 2 (n = 1 to 2)"},
     {"80.00 426.00 < line 1 (n = 1): 电子数过小 count before the axis",
      "80.00 423.00 < line 2 (n = 2): 电子数过小 count before the axis"}},
    // Counts 10 and 50 are 40 apart: an axis from 5 to 55 holds both.
    {"CountsTenAndFifty",
     {counted_row(1, 10 * oildrop::elementary_charge, 10),
      counted_row(2, 11 * oildrop::elementary_charge, 11),
      counted_row(3, 50 * oildrop::elementary_charge, 50)},
     {},
     {}},
    // Counts 1 to 49 fit an axis to 50; the rest are arrows, one a height.
    {"CountsOneToFiftyFive",
     counts(1, 1, 55),
     {"电子数过大 count beyond the axis: lines 50, 51, 52 and 3 more (n = 50 to 55)"},
     {"doubtful 730.00 142.00 > line 50 (n = 50): 电子数过大 count beyond the axis: " + undecided,
      "doubtful 730.00 136.00 > line 51 (n = 51): 电子数过大 count beyond the axis: " + undecided,
      "doubtful 730.00 130.00 > line 52 (n = 52): 电子数过大 count beyond the axis: " + undecided,
      "doubtful 730.00 124.00 > line 53 (n = 53): 电子数过大 count beyond the axis: " + undecided,
      "doubtful 730.00 119.00 > line 54 (n = 54): 电子数过大 count beyond the axis: " + undecided,
      "doubtful 730.00 113.00 > line 55 (n = 55): 电子数过大 count beyond the axis: " + undecided}},
    // Past 5000 places a density, and the wild drop an arrow still.
    {"DensityAndAWildDrop",
     [] {
       std::vector<row> rows;
       for (std::int32_t count = 1; count <= 40; ++count) {
         for (int step = 0; step < 150; ++step) {
           const double charge = (count + step * 0.004) * oildrop::elementary_charge;
           rows.push_back(counted_row(rows.size() + 1, charge, count));
         }
       }
       rows.push_back(counted_row(6001, 180 * oildrop::elementary_charge, 180));
       return rows;
     }(),
     {"电子数过大 count beyond the axis: line 6001 (n = 180)"},
     {"doubtful 730.00 70.00 > line 6001 (n = 180): 电子数过大 count beyond the axis: " +
      undecided},
     true},
};
INSTANTIATE_TEST_SUITE_P(Sessions, FigureOffAxis, testing::ValuesIn(off_axis_cases),
                         oildrop::test::case_name<off_axis_case>);

}  // namespace
