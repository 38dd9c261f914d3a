// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "column_names.hpp"
#include "gbk_text.hpp"
#include "measurements.hpp"
#include "test_support.hpp"
#include "utf8.hpp"

namespace {

using oildrop::report::column;
using oildrop::test::operator<<;

// Stands in an own_part for a result the student did not write. NaN is unequal even to itself, so
// these fields go through expect_value and not straight to EXPECT_DOUBLE_EQ.
constexpr double none = std::numeric_limits<double>::quiet_NaN();

using oildrop::test::gbk;

struct drop {
  std::size_t line;
  double voltage;
  double time;
  // Counts the time values behind the mean, not the rows or columns. The default lets a drop timed
  // once be written with three values.
  std::size_t timings = 1;
};

// One expected note. The test compares notes index by index, so a case must list them in the order
// in which the reader returns them.
struct note_part {
  std::size_t line;
  std::string part;  // a part of the note's text
};

// The results a student worked out for one drop. A field without a value in the input is expected
// as none, while a drop whose three cells are all empty still has its entry where the table has
// such columns.
struct own_part {
  // Index from 0 into the measurements read, unlike the line, which counts from 1.
  std::size_t measurement;
  std::size_t line;
  double charge;
  double count;
  double per_count;
};

// One input and all that the reader must return for it. The cases are filled in by position, so
// the order of the fields is part of every table below, and a new field belongs at the end with a
// default. A case that is read can stop after its drops; one that fails gives {} for them, as a
// fault leaves no measurements.
struct session_case {
  std::string name;
  std::string input;
  std::vector<drop> drops;         // what is read, if it is
  // Stays 0 also for a fault that belongs to no single line, such as an input without
  // measurements. Whether a fault is expected is therefore told by the error text, not by this
  // number.
  std::size_t error_line = 0;      // else where the fault is
  std::string error{};             // and a part of its message
  std::vector<note_part> notes{};  // the lines left out
  // Roles from left to right, handed to the reader as they are. Left empty, the reader finds the
  // roles by itself, from a header or from the order of the numbers.
  std::vector<column> columns{};   // --columns
  std::vector<own_part> own{};     // the student's own results
};

// NaN where NaN is expected, else the value to a few units in the last
// place.
void expect_value(double expected, double got) {
  // The expected value picks the check, so a number where none was due fails, and so does NaN
  // where a number was due.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(got)) << got;
  } else {
    EXPECT_DOUBLE_EQ(expected, got);
  }
}

// Holds no state: each suite below runs the one test over its own table of cases. The suite's
// prefix is part of the full test name, so two tables may use the same case name.
class ReadSessions : public testing::TestWithParam<session_case> {};

// Each file as students make them gives its drops, notes and own results,
// or the fault that names its cause.
TEST_P(ReadSessions, GiveTheirDropsOrNameTheCause) {
  const session_case& each = GetParam();
  std::istringstream input(each.input);
  const oildrop::report::read_result result =
      oildrop::report::read_measurements(input, each.columns);
  // A fault is matched by a part of its message, which leaves the rest of the wording free.
  // Success is matched exactly: any message at all fails a case that expects none.
  if (each.error.empty()) {
    EXPECT_EQ("", result.error);
  } else {
    EXPECT_NE(std::string::npos, result.error.find(each.error)) << result.error;
  }
  // Checked on success too, where it must be 0.
  EXPECT_EQ(each.error_line, result.error_line);
  // ASSERT and not EXPECT, since the loop below indexes both vectors by the expected size: going
  // on after a mismatch could read past the end of the result.
  ASSERT_EQ(each.drops.size(), result.measurements.size());
  for (std::size_t i = 0; i < each.drops.size(); ++i) {
    EXPECT_EQ(each.drops[i].line, result.measurements[i].line);
    EXPECT_EQ(each.drops[i].timings, result.measurements[i].timings);
    // Means of decimal fractions are rounded in binary, so (21.5 + 21.7) / 2 need not be the very
    // double that 21.6 is. EXPECT_DOUBLE_EQ allows four units in the last place.
    EXPECT_DOUBLE_EQ(each.drops[i].voltage, result.measurements[i].voltage);
    EXPECT_DOUBLE_EQ(each.drops[i].time, result.measurements[i].time);
  }
  // Compared after a fault as well: the notes on lines before it must still be returned. The equal
  // size also means that a note no case foresaw fails the test.
  ASSERT_EQ(each.notes.size(), result.notes.size());
  for (std::size_t i = 0; i < each.notes.size(); ++i) {
    EXPECT_EQ(each.notes[i].line, result.notes[i].line);
    EXPECT_NE(std::string::npos, result.notes[i].what.find(each.notes[i].part))
        << result.notes[i].what;
  }
  // Where the input has no column of own results, this holds the list to being empty, rather than
  // filled with NaN entries.
  ASSERT_EQ(each.own.size(), result.own.size());
  for (std::size_t i = 0; i < each.own.size(); ++i) {
    EXPECT_EQ(each.own[i].measurement, result.own[i].measurement);
    EXPECT_EQ(each.own[i].line, result.own[i].line);
    expect_value(each.own[i].charge, result.own[i].charge);
    expect_value(each.own[i].count, result.own[i].count);
    expect_value(each.own[i].per_count, result.own[i].per_count);
  }
}

// Kept as one constant because the same text is read twice, as UTF-8 and turned into GBK, and must
// give the same drops both times.
const std::string handout = "序号,平衡电压U/V,下落时间t/s\n1,174,21.87\n2,193,21.49\n";
const std::vector<drop> handout_drops = {{2, 174, 21.87}, {3, 193, 21.49}};
// This and the next constants are parts of the reader's messages, shared by the cases. They are
// defined above the tables because objects at namespace scope in one file are initialized in
// order, and the tables copy them.
const std::string title = "a title";
// Noted for a row that begins with a word for a mean, a sum or a result, even if numbers follow:
// it must not become one more drop.
const std::string summary = "a row of means";
const std::string comment = "跳过注释 a comment line, not a drop, skipped";
const std::string across = "the drops run across the columns: each is named by its column";
// Unlike the parts above, this one belongs to a fault and not to a note, so it is used in the
// error field.
const std::string numbered_line = "the one line of numbers begins with 1: a drop number";

// Many lines of words before the drops: a note for each of the first 100,
// and one that says there were more.
std::string many_titles() {
  std::string text;
  // 150 is well over the 100 lines that are named, so the 50 lines left over have to share one
  // note.
  for (int i = 0; i < 150; ++i) {
    text += "words\n";
  }
  return text + "174 21.6\n";
}
std::vector<note_part> many_title_notes() {
  std::vector<note_part> notes;
  for (std::size_t line = 1; line <= 100; ++line) {
    notes.push_back({line, title});
  }
  notes.push_back({101, "more lines were skipped"});
  return notes;
}

// Comments and titles by turns, more than are named: one cap for both.
std::string many_comments_and_titles() {
  std::string text;
  // 60 of each kind make 120 lines. Neither kind reaches 100 alone, so a reader with a cap for
  // each would name them all, and the case would fail.
  for (int i = 0; i < 60; ++i) {
    text += "# a comment\nwords\n";
  }
  return text + "174 21.6\n";
}
std::vector<note_part> many_comment_and_title_notes() {
  std::vector<note_part> notes;
  for (std::size_t line = 1; line <= 100; ++line) {
    // Each turn writes the comment first, so odd lines are comments and even lines titles.
    notes.push_back({line, line % 2 == 1 ? comment : title});
  }
  notes.push_back({101, "more lines were skipped"});
  return notes;
}

// With a header the captions give each column its role. Several voltage or time columns are
// averaged: 174 and 176 give 175. A mean column is used as the time only if no timing column
// exists; otherwise it is compared. With 21.5 and 21.7 the mean is 21.6, so a cell of 21.9 gives a
// warning, while 22 passes, being 21.6 rounded to whole seconds. Numbers under an unknown caption
// are a fault, words there are not. The label 9223372036854775808 is one more than a signed 64-bit
// integer holds, and still names a drop.
const std::vector<session_case> by_captions = {
    {"HandoutInEnglish", "Drop,Voltage (V),Fall time (s)\n1,174,21.87\n2,193,21.49\n",
     handout_drops},
    {"PublishedHandout", handout, handout_drops},
    {"PublishedHandoutInGbk", gbk(handout), handout_drops},
    {"CaptionsWithSpacesAndBrackets", "平衡电压 U/V,下落时间t(s)\n174,21.87\n", {{2, 174, 21.87}}},
    {"FullWidthBrackets", "U（V）,t（s）\n174,21.87\n", {{2, 174, 21.87}}},
    {"TraditionalCaptions", "電壓,時間\n174,21.87\n", {{2, 174, 21.87}}},
    {"TraditionalCaptionsInGbk", gbk("電壓,時間\n174,21.87\n"), {{2, 174, 21.87}}},
    {"EnglishCaptions", "Balancing voltage,Fall time\n174,21.87\n", {{2, 174, 21.87}}},
    {"OtherWordsForTime", "V/V,tg/s,t_g/s,下降时间/s\n174,21.5,21.6,21.7\n", {{2, 174, 21.6, 3}}},
    {"TimeBeforeVoltage", "下落时间t/s,平衡电压U/V\n21.87,174\n", {{2, 174, 21.87}}},
    {"OwnResultsAfterTimings",
     "U/V,t/s,电荷q/C,电子数n,e/C\n174,14.2,4.8e-19,3,1.6e-19\n",
     {{2, 174, 14.2}},
     0,
     "",
     {},
     {},
     {{0, 2, 4.8e-19, 3, 1.6e-19}}},
    {"OwnResultsInTenToTheMinus19",
     "U/V,t/s,q/(10^-19 C),n,e/(×10^-19C)\n174,14.2,4.8,3,1.6\n193,21.49,,,\n",
     {{2, 174, 14.2}, {3, 193, 21.49}},
     0,
     "",
     {},
     {},
     {{0, 2, 4.8 * 1e-19, 3, 1.6 * 1e-19}, {1, 3, none, none, none}}},
    {"OwnResultsOnTheFirstRowOfADrop",
     "序号,U,t,q/C\n1,174,21.5,4.8e-19\n1,174,21.7,5e-19\n2,193,21.49,\n2,193,21.49,3.2e-19\n",
     {{2, 174, 21.6, 2}, {4, 193, 21.49, 2}},
     0,
     "",
     {},
     {},
     {{0, 2, 4.8e-19, none, none}, {1, 4, 3.2e-19, none, none}}},
    {"OwnCsvOutput",
     "voltage,time,electric_charge,number,electron\n174,21.6,3.2e-19,2,1.6e-19\n",
     {{2, 174, 21.6}},
     0,
     "",
     {},
     {},
     {{0, 2, 3.2e-19, 2, 1.6e-19}}},
    {"UnknownNumericCaption",
     "U/V,t/s,x\n174,14.2,3\n",
     {},
     2,
     "unknown caption \"x\" of column 3 holds \"3\" in \"174,14.2,3\", and is not read "
     "by its place -- the captions known are drop: "},
    {"UnknownCaptionPointsToColumns",
     "U,t1,t2,tx\n174,21.5,21.6,21.7\n",
     {},
     2,
     "or give each column's role with --columns, such as --columns drop,U,t,t,t,-"},
    {"TextUnderAnUnknownCaption", "U,t,Bemerkung\n174,14.2,gut\n", {{2, 174, 14.2}}},
    {"PauseBeforeANumberUnderAnUnknownCaption",
     "U,t,x\n174,14.2,、3\n",
     {},
     2,
     "unknown caption \"x\" of column 3 holds"},
    {"PercentUnderAnUnknownCaption",
     "U,t,相对误差\n174,14.2,0.92%\n",
     {},
     2,
     " of column 3 holds \"0.92%\" in"},
    {"MeanColumnAfterTimings",
     "U,t1,t2,t3,t/s(平均)\n174,21.5,21.7,21.6,21.6\n",
     {{2, 174, 21.6, 3}}},
    {"MeanColumnThatDiffers",
     "U,t1,t2,t/s(平均)\n174,21.5,21.7,21.9\n193,21.5,21.5,21.5\n",
     {{2, 174, 21.6, 2}, {3, 193, 21.5, 2}},
     0,
     "",
     {{2, "warning: "}}},
    {"MeanColumnAlone", "U,平均时间\n174,21.6\n", {{2, 174, 21.6}}},
    {"MeanColumnWithoutItsTimings", "U,t,mean\n174,,21.6\n", {}, 2, "no time in \"174,,21.6\""},
    {"RepeatedVoltageAndTimeColumns", "U1,t1,U2,t2\n174,21.5,176,21.7\n", {{2, 175, 21.6, 2}}},
    {"TwoVoltagesOneTime", "U1,U2,t\n174,176,21.6\n", {{2, 175, 21.6}}},
    {"DropLabelsOfText",
     "油滴,U,t\n油滴1,174,21.5\n油滴1,174,21.7\n油滴2,193,21.49\n9223372036854775808,1,1\n",
     {{2, 174, 21.6, 2}, {4, 193, 21.49}, {5, 1, 1}}},
    {"DropNumberAgainAfterALabel",
     "drop,U,t\n1,174,21\nA,174,21\n1,174,21\n",
     {},
     4,
     "the label of an earlier drop again, after the drop on line 3"},
    {"OwnCellNotANumber", "U,t,q\n174,21.6,abc\n", {}, 2, "\"abc\" is not a number"},
    {"MeanCellNotANumber", "U,t,mean\n174,21.6,abc\n", {}, 2, "\"abc\" is not a number"},
    {"MeanCellEmpty", "U,mean,t1\n174,,21.6\n", {{2, 174, 21.6}}},
    {"MeanWithAUnitApart", "U,t1,t2,mean\n174,21.5,21.7,21.6 s\n", {{2, 174, 21.6, 2}}},
    {"MeanWithoutAPoint", "U,t1,t2,mean\n174,21.5,21.7,22\n", {{2, 174, 21.6, 2}}},
    {"MeanWithAUnit", "U,t1,t2,mean\n174,21.5,21.7,21.6s\n", {{2, 174, 21.6, 2}}},
    {"MeanWithoutAVoltage", "U,t,mean\n,,21.6\n", {}, 2, "no voltage in \",,21.6\""},
    {"TwoChargeColumns",
     "U,t,q,q\n174,21.6,1,2\n",
     {{2, 174, 21.6}},
     0,
     "",
     {},
     {},
     {{0, 2, 1, none, none}}},
    {"CountAlone", "U,t,n\n174,21.6,3\n", {{2, 174, 21.6}}, 0, "", {}, {}, {{0, 2, none, 3, none}}},
    {"PerCountAlone",
     "U,t,e\n174,21.6,1.6e-19\n",
     {{2, 174, 21.6}},
     0,
     "",
     {},
     {},
     {{0, 2, none, none, 1.6e-19}}},
    {"HeaderOfBlanksWithUnitsApart",
     "U (V) t [s] n /x\n174 21.6 3\n",
     {{2, 174, 21.6}},
     0,
     "",
     {},
     {},
     {{0, 2, none, 3, none}}},
    {"EmptyCellUnderAnUnknownCaption", "U,x,t\n174,,21.6\n", {{2, 174, 21.6}}},
    {"CaptionsAfterTheHeader",
     "U,t\nsome words\nU,t\n174,21.6\n",
     {{4, 174, 21.6}},
     0,
     "",
     {{2, title}, {3, "the header again"}}},
    {"OneKnownCaptionAlone", "Time\nU,t\n174,21.6\n", {{3, 174, 21.6}}, 0, "", {{1, title}}},
    {"DropLabelAgain",
     "drop,U,t\nA,174,21\nB,174,21\nA,174,21\n",
     {},
     4,
     "the label of an earlier drop again, after the drop on line 3 -- keep the rows of one drop "
     "together"},
    {"HashAsDropCaption", "#,U,t\n1,174,21.6\n1,174,21.8\n", {{2, 174, 21.7, 2}}},
    {"IncompleteHeaderBeforeADrop",
     "notes,U/V\n20,200\n",
     {},
     1,
     "these captions name no time column -- the captions known are"},
    {"NoVoltageColumn", "t,drop\n21,1\n", {}, 1, "these captions name no voltage column"},
    {"UnknownCaptionsWhereTheVoltageIsMissed",
     "Drop,Volts,,Secs\n1,151,18.4,3\n",
     {},
     1,
     "these captions name no voltage column; not known: \"Volts\" (column 2), \"Secs\" (column "
     "4) -- the captions known are"},
    {"UnknownCaptionWhereTheVoltageIsMissed",
     "Drop,Volts,Fall time (s)\n1,151,18.4\n",
     {},
     1,
     "these captions name no voltage column; not known: \"Volts\" (column 2) -- the captions "
     "known are"},
    {"IncompleteHeaderAlone", "U,drop\n", {}, 1, "these captions name no time column"},
    {"IncompleteHeaderWasATitle", "time, drop\nU,t\n174,21\n", {{3, 174, 21}}, 0, "", {{1, title}}},
};
// The last argument makes the test names from the cases. Within one suite gtest needs these names
// to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ByCaptions, ReadSessions, testing::ValuesIn(by_captions),
                         oildrop::test::case_name<session_case>);

// Without a header the first number is the voltage and the rest are timings, so "2 174 21.87"
// gives 2 V and the mean (174 + 21.87) / 2 = 97.935 of two timings. This would misread a numbered
// list, hence the faults: a first column of 1, 2 is refused on the second numbered line, and a
// lone line that starts with 1 before two or more numbers is refused on itself. "1.0" does not
// count as a number of the list, nor does 1 followed by 193. Roles given by the columns option
// settle the matter and win even over a header.
const std::vector<session_case> without_captions = {
    {"Pairs", "174 21.87\n193 21.49\n", {{1, 174, 21.87}, {2, 193, 21.49}}},
    {"NumberedList",
     "1 174 21.87\n2 193 21.49\n",
     {},
     2,
     "the first column counts 1, 2, ... line by line: drop numbers, not voltages?"},
    {"NumberedPairs", "1 21.87\n2 22.1\n", {}, 2, "give the file a header"},
    {"NumberedListWithACommentBetween",
     "1 174 21.87\n# next\n2 193 21.49\n",
     {},
     3,
     "the first column counts 1, 2",
     {{2, comment}}},
    // A numbered list of one line: a 1 before two numbers or more, with no
    // second line to tell whether the column counts, is a drop number too.
    {"NumberedListOfOneLine", "1 174 21.87\n", {}, 1, numbered_line},
    {"NumberedListOfOneLineWithTimings", "1;174;21,5;21,7\n", {}, 1, "--columns drop,U,t"},
    {"NumberedListOfOneLineWithTimingsInACell", "1,174 21.5\n", {}, 1, numbered_line},
    {"NumberedListOfOneLineAfterComments",
     "// list\n% of drops\n1 174 21.87\n",
     {},
     3,
     numbered_line,
     {{1, comment}, {2, comment}}},
    {"NumberedListOfOneLineThenASummaryRow",
     "1 174 21.87\nmean 174 21.87\n",
     {},
     1,
     numbered_line,
     {{2, summary}}},
    {"NumberedListOfOneLineThenATitle",
     "1 174 21.87\nend of list\n",
     {},
     1,
     numbered_line,
     {{2, title}}},
    // Two numbers are a voltage and a time, whatever the voltage.
    {"OneVoltAndATimeAlone", "1 21.87\n", {{1, 1, 21.87}}},
    {"OneLineNotBeginningWithOne", "2 174 21.87\n", {{1, 2, (174 + 21.87) / 2, 2}}},
    {"OneLineBeginningWithOnePointZero", "1.0 174 21.87\n", {{1, 1, (174 + 21.87) / 2, 2}}},
    {"FirstLineOfOneThenNotCounting",
     "1 174 21.87\n# more\n193 21.49 21.51\n",
     {{1, 1, (174 + 21.87) / 2, 2}, {3, 193, 21.5, 2}},
     0,
     "",
     {{2, comment}}},
    {"OneNumberedLineUnderAHeader", "U,t,t\n1,174,21.87\n", {{2, 1, (174 + 21.87) / 2, 2}}},
    {"OneNumberedLineWithTheColumnsOption",
     "1 174 21.87\n",
     {{1, 174, 21.87}},
     0,
     "",
     {},
     {column::drop, column::voltage, column::time}},
    {"FirstColumnNotCounting", "1 174\n3 193\n", {{1, 1, 174}, {2, 3, 193}}},
    {"FirstColumnNotStartingAtOne", "2 174\n3 193\n", {{1, 2, 174}, {2, 3, 193}}},
    {"ColumnsOption",
     "1,174,21.5,21.7,21.6,ok\n2,193,21.49,,,\n",
     {{1, 174, 21.6, 3}, {2, 193, 21.49}},
     0,
     "",
     {},
     {column::drop, column::voltage, column::time, column::time, column::time, column::ignored}},
    {"ColumnsOptionOverATitle",
     "a,b,c\n174,21.6,9\n",
     {{2, 174, 21.6}},
     0,
     "",
     {{1, title}},
     {column::voltage, column::time, column::ignored}},
    {"ColumnsOptionOverTheHeader",
     "U,t\n174,21.6\n",
     {{2, 21.6, 174}},
     0,
     "",
     {},
     {column::time, column::voltage}},
    {"MoreCellsThanTheColumnsOption",
     "174;21.6;3\n",
     {},
     1,
     "3 fields in \"174;21.6;3\" under a header of 2",
     {},
     {column::voltage, column::time}},
};
INSTANTIATE_TEST_SUITE_P(WithoutCaptions, ReadSessions, testing::ValuesIn(without_captions),
                         oildrop::test::case_name<session_case>);

const std::vector<session_case> rows_that_are_not_drops = {
    {"TitleWithADate",
     "油滴实验 2024-05-01\nU,t\n174,21.6\n",
     {{3, 174, 21.6}},
     0,
     "",
     {{1, title}}},
    {"WordsBeforeTheDrops", "Group 3 results\n174 21.6\n", {{2, 174, 21.6}}, 0, "", {{1, title}}},
    {"CommentsOfEveryKind",
     "// exported\n% matlab\n  # note\n#\nU,t\n174,21.6\n",
     {{6, 174, 21.6}},
     0,
     "",
     {{1, comment}, {2, comment}, {3, comment}, {4, comment}}},
    {"CommentsAmongTheDrops",
     "U,t\n174,21.6\n\t// retimed\n193,21.49\n%\n",
     {{2, 174, 21.6}, {4, 193, 21.49}},
     0,
     "",
     {{3, comment}, {5, comment}}},
    {"CommentBeforeAFault",
     "# one\n174 21.6\n193\n",
     {},
     3,
     "expected two numbers",
     {{1, comment}}},
    {"CommentsAlone", "# one\n// two\n", {}, 0, "no measurements", {{1, comment}, {2, comment}}},
    {"HashCaptionIsNoComment", "#;U;t\n1;174;21,6\n", {{2, 174, 21.6}}},
    {"ManyCommentsAndTitles",
     many_comments_and_titles(),
     {{121, 174, 21.6}},
     0,
     "",
     many_comment_and_title_notes()},
    {"QuotedEmptyFields", "\"\"\n174,21.6,\"\"\n", {{2, 174, 21.6}}},
    {"UnitAloneFirst", "V 174 21\n", {}, 1, "these captions name no time column"},
    {"UnitAfterAWord", "200 20\nabc V 20\n", {}, 2, "\"abc\" is not a number"},
    {"LetterOThatIsNotAZero", "200 20\n200 Ox\n", {}, 2, "-- write it as a decimal number"},
    {"HeaderForASecondBlock",
     "U,t\n174,21.6\nU,t\n193,21.49\n",
     {{2, 174, 21.6}, {4, 193, 21.49}},
     0,
     "",
     {{3, "the header again"}}},
    {"TitleOfASecondBlock",
     "174 21.6\nGroup B\n193 21.49\n",
     {{1, 174, 21.6}, {3, 193, 21.49}},
     0,
     "",
     {{2, title}}},
    {"AverageAndResultRows",
     "序号,U,t\n1,174,21.6\n2,193,21.49\n平均,183.5,21.5\n结果,1.6,\nmean,1,2\n合计,1,2\n",
     {{2, 174, 21.6}, {3, 193, 21.49}},
     0,
     "",
     {{4, summary}, {5, summary}, {6, summary}, {7, summary}}},
    {"AverageRowWithoutHeader",
     "174 21.6\naverage 174 21.6\n",
     {{1, 174, 21.6}},
     0,
     "",
     {{2, summary}}},
    {"TemplateRows",
     "序号,U,t\n1,174,21.6\n2,,\n3,,\n",
     {{2, 174, 21.6}},
     0,
     "",
     {{3, "a row without values"}, {4, "a row without values"}}},
    {"VoltageWithoutTime", "U,t\n174,\n", {}, 2, "no time in \"174,\""},
    {"ManyTitles", many_titles(), {{151, 174, 21.6}}, 0, "", many_title_notes()},
};
INSTANTIATE_TEST_SUITE_P(RowsThatAreNotDrops, ReadSessions,
                         testing::ValuesIn(rows_that_are_not_drops),
                         oildrop::test::case_name<session_case>);

// Semicolons, tabs or bars between fields free the comma to be a decimal point; in a comma file
// "174,21,60" is three fields. One cell may hold several timings but only one voltage. In
// GbkPairBeforeWhatLooksLikeAPause the characters are the pairs b0 a1 and a2 b1; the bytes a1 a2
// across them are the GBK code of the pause mark, so a search byte by byte would split the cell
// wrongly. In a table across, faults of a drop give its column, as with 1.7e308 twice, whose sum
// overflows; faults of a row or cell give the line.
const std::vector<session_case> forms = {
    {"SemicolonsWithDecimalCommas",
     "U/V;t/s\n174;21,60\n193;21,49\n",
     {{2, 174, 21.60}, {3, 193, 21.49}}},
    {"TabsWithDecimalCommas", "U/V\tt/s\n174\t21,60\n", {{2, 174, 21.60}}},
    {"MarkdownTable",
     "| x-y | z |\n| U/V | t/s |\n|---||:---:|\n|\"\"|\n| 174 | 21.60 |\n| 193 | 21.49 |\n",
     {{5, 174, 21.60}, {6, 193, 21.49}},
     0,
     "",
     {{1, title}}},
    {"WordTableWithBars", "U/V|t/s\n174|21,60\n", {{2, 174, 21.60}}},
    {"TimingsInOneCell", "U/V,t/s\n174,21.5、21.7、21.6\n", {{2, 174, 21.6, 3}}},
    {"TimingsInOneCellInGbk", gbk("U/V,t/s\n174,21.5、21.7\n"), {{2, 174, 21.6, 2}}},
    {"TimingsSpacedInOneCell", "U/V;t/s\n174;21.5 21.7 21.6\n", {{2, 174, 21.6, 3}}},
    {"TimingsInOneFieldWithoutHeader", "174 21.5、21.7\n", {{1, 174, 21.6, 2}}},
    {"UnitsAfterASpace", "U,t\n226 V,14.2 s\n226 v,14.2\n", {{2, 226, 14.2}, {3, 226, 14.2}}},
    {"PauseAtTheStartOfACell", gbk("U,t\n174,、21.5\n"), {{2, 174, 21.5}}},
    {"GbkPairBeforeWhatLooksLikeAPause",
     "U,t\n174,21.5\xb0\xa1\xa2\xb1\n",
     {},
     2,
     "is not a number"},
    {"PointAndCommaInOneNumber", "U;t\n174;1.234,5\n", {}, 2, "\"1.234,5\" is not a number"},
    {"TabBeforeAComma", "U\t,t\n174\t,21.6\n", {{2, 174, 21.6}}},
    {"UnitsAfterASpaceWithoutHeader", "226 V 14.2 s\n", {{1, 226, 14.2}}},
    {"DecimalCommaInACommaFile",
     "U,t\n174,21,60\n",
     {},
     2,
     "3 fields in \"174,21,60\" under a header of 2 -- a decimal comma? Where commas separate the "
     "fields, a comma cannot be a decimal point"},
    {"VoltageCellWithTwoNumbers",
     "U;t\n174 176;21.6\n",
     {},
     2,
     R"("174 176" holds more than one number in "174 176;21.6" -- one value goes in this column)"},
    {"TabsAndCommasOfText", "U,\tt\n174,\t21.6\n", {{2, 174, 21.6}}},
    // A table across: rows captioned U and t, a drop a column, each drop
    // named by its column (the captions being column 1), which a note on
    // the table's first line says.
    {"TableAcross",
     "U/V,174,193\nt/s,21.6,21.49\n",
     {{2, 174, 21.6}, {3, 193, 21.49}},
     0,
     "",
     {{1, across}}},
    {"TableAcrossWithLabelsAndTimings",
     "# group 3\n序号,1,,2\nU,174,,193\nt1,21.5,,21.49\nt2,21.7,,\n",
     {{2, 174, 21.6, 2}, {4, 193, 21.49}},
     0,
     "",
     {{1, comment}, {2, across}}},
    {"TableAcrossOfOneLabelTwice",
     "序号,1,1,2\nU,174,174,193\nt,21.5,21.7,21.49\n",
     {{2, 174, 21.6, 2}, {4, 193, 21.49}},
     0,
     "",
     {{1, across}}},
    {"TableAcrossWithALabelAgain",
     "序号,1,2,1\nU,174,193,174\nt,21.5,21.49,21.7\n",
     {},
     4,
     "drop 1 again after drop 2 -- keep the rows of one drop together",
     {{1, across}}},
    {"TableAcrossWithOwnResults",
     "U,174,193\nt,21.6,21.49\nn,3,4\n",
     {{2, 174, 21.6}, {3, 193, 21.49}},
     0,
     "",
     {{1, across}},
     {},
     {{0, 2, none, 3, none}, {1, 3, none, 4, none}}},
    {"TableAcrossWithAMeanThatDiffers",
     "U,174,193\nt1,21.5,21.4\nt2,21.7,21.6\n平均时间,21.6,21.9\n",
     {{2, 174, 21.6, 2}, {3, 193, 21.5, 2}},
     0,
     "",
     {{1, across}, {3, "warning: 平均值不符 the mean time"}}},
    {"TableAcrossAfterATitle",
     "Group three\nU,174,193\nt,21.6,21.49\n",
     {{2, 174, 21.6}, {3, 193, 21.49}},
     0,
     "",
     {{1, title}, {2, across}}},
    {"TableAcrossThenTitle",
     "U;174;193\nt;21,6;21,5\nend of table\n",
     {{2, 174, 21.6}, {3, 193, 21.5}},
     0,
     "",
     {{1, across}, {3, title}}},
    {"TableAcrossWithoutTimes",
     "U,174,193\n",
     {},
     1,
     "these captions name no time column -- a table whose drops run across its columns needs"},
    {"TableAcrossWithoutVoltages", "t,21.6,21.5\n", {}, 1, "these captions name no voltage"},
    {"TableAcrossWithoutTimesThenWords",
     "U,174,193\nend of table\n",
     {},
     1,
     "these captions name no time column"},
    {"TableAcrossWithAMean", "U,174\n平均时间,21.6\n", {{2, 174, 21.6}}, 0, "", {{1, across}}},
    // The drop whose values overflow is named by its column.
    {"TableAcrossTooLargeToAverage",
     "U,174,174\nt1,1.7e308,20\nt2,1.7e308,20\n",
     {},
     2,
     "too large to average",
     {{1, across}}},
    {"TableAcrossWithTwoVoltagesInACell",
     "U;174 175;193\nt;21.6;21.5\n",
     {},
     1,
     "\"174 175\" holds more than one number",
     {{1, across}}},
    {"RowAfterTableAcross",
     "U,174\nt,21.6\n200 20\n",
     {},
     3,
     "a row of values after a table whose drops run across its columns",
     {{1, across}}},
};
INSTANTIATE_TEST_SUITE_P(Forms, ReadSessions, testing::ValuesIn(forms),
                         oildrop::test::case_name<session_case>);

// A line held until a later one tells what it is (a header without a time
// column, a table across) is noted in its place, before the lines after it
// that were noted first, however many they are: a student reads the notes
// as the lines run.
std::string comments(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "# c\n";
  }
  return text;
}

// The note of line 1, then comments from line 2 on, and the note that
// more were skipped on the line after the last one named.
std::vector<note_part> first_then_comments(const std::string& first, std::size_t from) {
  std::vector<note_part> notes = {{1, first}};
  for (std::size_t line = from; line < from + oildrop::report::notes_named - 1; ++line) {
    notes.push_back({line, comment});
  }
  notes.push_back({from + oildrop::report::notes_named - 1, "more lines were skipped"});
  return notes;
}

// "voltage,remark" names a voltage but no time, so it could be a faulty header or a title. Only
// the full header on a later line makes it a title, and its note must still come before those of
// the comments between. In the case with a differing mean, the 3 of the warning is a column while
// 1 and 5 are lines, so the list cannot be put right by sorting on the number alone.
const std::vector<session_case> notes_in_line_order = {
    {"TitleHeldOverAComment",
     "voltage,remark\n# c\nU,t\n174,21.6\n",
     {{4, 174, 21.6}},
     0,
     "",
     {{1, title}, {2, comment}}},
    {"TableAcrossThenAComment",
     "U,174,193\nt,21.6,21.49\n# c\n",
     {{2, 174, 21.6}, {3, 193, 21.49}},
     0,
     "",
     {{1, across}, {3, comment}}},
    {"CommentWithinATableAcross",
     "U,174\n# c\nt,21.6\n",
     {{2, 174, 21.6}},
     0,
     "",
     {{1, across}, {2, comment}}},
    {"TitleHeldOverACommentThenTableAcross",
     "voltage,remark\n# c\nU,174\n# d\nt,21.6\n# e\n",
     {{2, 174, 21.6}},
     0,
     "",
     {{1, title}, {2, comment}, {3, across}, {4, comment}, {6, comment}}},
    // A drop's note names its column, after the table's note.
    {"TableAcrossWithAMeanThatDiffersThenAComment",
     "U,174,193\nt1,21.5,21.4\nt2,21.7,21.6\n平均时间,21.6,21.9\n// retimed\n",
     {{2, 174, 21.6, 2}, {3, 193, 21.5, 2}},
     0,
     "",
     {{1, across}, {3, "warning: 平均值不符 the mean time"}, {5, comment}}},
    {"TitleHeldOverAsManyCommentsAsAreNamed",
     "voltage,remark\n" + comments(100) + "U,t\n174,21.6\n",
     {{103, 174, 21.6}},
     0,
     "",
     first_then_comments(title, 2)},
    {"TitleHeldOverMoreCommentsThanAreNamed",
     "voltage,remark\n" + comments(101) + "U,t\n174,21.6\n",
     {{104, 174, 21.6}},
     0,
     "",
     first_then_comments(title, 2)},
    {"TableAcrossThenMoreCommentsThanAreNamed",
     "U,174\nt,21.6\n" + comments(120),
     {{2, 174, 21.6}},
     0,
     "",
     first_then_comments(across, 3)},
};
// Run with the same test as the other tables, because it compares notes by index and so fails on a
// wrong order by itself.
INSTANTIATE_TEST_SUITE_P(NotesInLineOrder, ReadSessions, testing::ValuesIn(notes_in_line_order),
                         oildrop::test::case_name<session_case>);

// Kept apart from session_case because it asks only what the line numbers of a result mean,
// whatever else was read.
struct by_column_case {
  std::string name;
  std::string input;
  bool by_column;
};

// A second fixture is needed since the parameter type differs from that of ReadSessions.
class DropsByColumn : public testing::TestWithParam<by_column_case> {};

// The drops are named by their columns in a table across alone, so that a
// caller can tell what the numbers of read_result name.
TEST_P(DropsByColumn, InATableAcrossAlone) {
  const by_column_case& each = GetParam();
  std::istringstream input(each.input);
  // The error is left unchecked on purpose of the table: the flag has to be right for a failed
  // read too, when a caller must word the place of the fault.
  EXPECT_EQ(each.by_column, oildrop::report::read_measurements(input).by_column);
}

// TableAcrossWithAFault is recognized as a table across before its cell "174 175" is refused, so
// the flag is true. A single row of voltages without times never becomes such a table, and the
// flag stays false.
const std::vector<by_column_case> by_column_cases = {
    {"TableAcross", "U,174,193\nt,21.6,21.49\n", true},
    {"TableAcrossWithAFault", "U;174 175;193\nt;21.6;21.5\n", true},
    {"TableAcrossWithoutTimes", "U,174,193\n", false},
    {"TableDown", "U,t\n174,21.6\n", false},
    {"WithoutHeader", "174 21.6\n193 21.49\n", false},
};
INSTANTIATE_TEST_SUITE_P(Sessions, DropsByColumn, testing::ValuesIn(by_column_cases),
                         oildrop::test::case_name<by_column_case>);

}  // namespace
