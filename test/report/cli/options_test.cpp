// SPDX-License-Identifier: MIT
// oildrop-report's command line in-process: each argument list to the
// options it gives, to the help or the version, or to the usage error and
// its words, byte for byte as the program writes them.
#include "options.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ios>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "exit_status.hpp"
#include "oildrop/charge.hpp"
#include "rows.hpp"
#include "summary.hpp"
#include "test_support.hpp"

namespace {

using oildrop::report::apparatus;
using oildrop::report::command_line;
using oildrop::report::figure_to_output;
using oildrop::report::output_format;
using oildrop::report::parse_options;
using oildrop::report::printout;
using oildrop::report::report_options;
using oildrop::report::report_to_output;
using oildrop::report::usage_error;
using oildrop::test::operator<<;

// Passed to parse_options and set in the expected options alike. version_line below spells the
// same number out again, so the two must change together.
constexpr char version[] = "1.2.3";

// Every field of `given`, the constants to the bit, so that two values
// compare equal when their descriptions do, and a failure shows both.
std::string describe(const command_line& given) {
  std::ostringstream out;
  // get_if gives null when the variant holds another alternative, so the chain finds out which of
  // the three outcomes this is.
  if (const auto* const options = std::get_if<report_options>(&given)) {
    // The quotes make an empty session name visible as ''.
    out << "report of '" << options->session << "' to ";
    if (const auto* const report = std::get_if<report_to_output>(&options->output)) {
      // The words are picked by the enumerator's number, so they must stand in the order of
      // output_format. A format added there needs its word here, or the index runs past the end of
      // the array.
      const char* const formats[] = {"text", "csv", "json"};
      out << formats[static_cast<int>(report->format)];
      // Absent and empty differ: no file name adds nothing, an empty one would show as ''.
      if (report->figure_file) {
        out << ", figure to '" << *report->figure_file << "'";
      }
    } else {
      // The other output is the figure on standard output in place of the report, which carries
      // neither a format nor a file name.
      out << "figure alone";
    }
    // Printed only when set, so a report that leaves the constants unset differs from one that
    // sets them to their default values.
    if (options->constants) {
      // Hexadecimal floats write out the whole value, where the default six digits would make
      // 1.022e-14 and 1.0220000001e-14 look the same. defaultfloat then puts the stream back.
      out << std::hexfloat << ", constants " << options->constants->charge_constant << " "
          << options->constants->correction_coefficient << std::defaultfloat;
    }
    // The heading is written even for an empty list. The ranges follow in their stored order, both
    // ends shown: {7, 7} and {9, 11} give " 7-7 9-11", so a change of order or a merging of ranges
    // fails the comparison.
    out << ", excluding";
    for (const oildrop::report::line_range& range : options->excluded) {
      out << " " << range.first << "-" << range.last;
    }
    out << ", columns";
    // A role shows as its enumerator's number, so a failure has to be read against the order of
    // column's enumerators. The position in the list is the column's position in the session,
    // hence the order counts here too.
    for (const oildrop::report::column role : options->columns) {
      out << " " << static_cast<int>(role);
    }
    // Without --charges nothing is added, so the descriptions of ordinary sessions stay short.
    out << (options->charges ? ", of charges" : "") << ", version " << options->version;
  } else if (const auto* const asked = std::get_if<printout>(&given)) {
    out << "printout:\n" << asked->text;
  } else {
    // Reached only when neither of the other two is held. std::get throws std::bad_variant_access
    // for any further alternative, so one added to command_line needs its own branch above.
    out << "usage error: " << std::get<usage_error>(given).what;
  }
  return out.str();
}

// The options that no argument changes, but for `change`.
command_line options(const std::function<void(report_options&)>& change = {}) {
  // Starts from the defaults of report_options itself, so a case states only what its arguments
  // change. A changed default therefore moves the expected value along with the result and goes
  // unnoticed here.
  report_options made;
  // Set before the change is applied, since each report that is parsed carries the version handed
  // to parse_options.
  made.version = version;
  // The default argument is an empty std::function, which tests false; calling it would throw
  // std::bad_function_call.
  if (change) {
    change(made);
  }
  return made;
}

// For a report in some format, with or without a figure file. A figure alone is another
// alternative of the output, so cases with "--svg -" build theirs through options.
command_line in(output_format format, std::optional<std::string> figure_file = std::nullopt) {
  // The captures by reference hold because options calls the function before it returns and does
  // not keep it.
  return options([&](report_options& made) {
    made.output = report_to_output{format, figure_file};
  });
}

// For cases where the session's name is the only thing that differs from the defaults.
command_line from(const std::string& session) {
  return options([&](report_options& made) { made.session = session; });
}

// Takes the pair because the options hold both constants or none. A case that gives one on the
// command line has to name the default of the other: "--charge-constant 1.022e-14" expects
// {1.022e-14, oildrop::correction_coefficient}.
command_line with(const apparatus& constants) {
  return options([&](report_options& made) { made.constants = constants; });
}

// The words alone, without the program's name or the hint to --help; write_usage_error puts those
// around them.
command_line wrong(const std::string& what) { return usage_error{what}; }

// Compared byte for byte, so spacing and wording both count. The literals are joined by the
// compiler and break where the source needs it; a line of output ends only at a \n. The order of
// the options has a meaning beyond the text: of two repeated options, the one listed first here is
// reported, as RepeatedInTheOrderOfHelp shows with --svg before --charge-constant.
const std::string help =
    "Reads a session of oil drops, one line each with the balancing voltage and the fall\n"
    "time, and writes a table of every drop with its charge, count of elementary charges and\n"
    "charge per elementary charge, then the elementary charge estimated from them all, with\n"
    "its uncertainty, and found again from the charges alone, without presupposing it.\n"
    "Usage: oildrop-report [OPTIONS] [SESSION]\n"
    "\n"
    "Positionals:\n"
    "  SESSION                     The session; standard input if absent or -\n"
    "\n"
    "Options:\n"
    "  -h,--help                   Print this help message and exit\n"
    "  --csv                       Write the table alone, as CSV with every bit of each number\n"
    "  --json                      Write the whole report as JSON in place of the text, every "
    "number with every bit\n"
    "  --charges                   Read a session of charges, one a line or in a column captioned "
    "as a charge, in any unit, in place of voltages and times\n"
    "  --svg FILE                  Also write the figure (charge against count, the score of each "
    "trial quantum, the charges alone) to FILE, as SVG; with - to standard output in place of the "
    "report\n"
    "  --charge-constant K         The constant K of the formula for another apparatus "
    "(6.636e-15 unless given)\n"
    "  --correction-coefficient C  The coefficient C of sqrt(t) in the formula (0.0253 unless "
    "given)\n"
    "  --exclude LINES             Leave the drops on LINES out of the summary: line numbers as "
    "the table shows them, such as 7 or 4,9-11; may be given again\n"
    "  --columns ROLES             Give each column's role, in their order, in place of the "
    "header's captions: drop, trial, U, t, mean, q, n, e, note or - (ignored), such as "
    "drop,U,t,t,t,-\n"
    "  --version                   Display program version information and exit\n"
    "\n";

const std::string version_line = "oildrop-report 1.2.3\n";

// Where this error ranks depends on how the empty name is given. "--svg=" is reported even over
// --help and over an operand too many, while "--svg" followed by an empty argument gives way to
// --help. Both come before a clash of outputs.
const std::string empty_figure_name =
    "invalid argument '' for '--svg': a file name is needed, or - for standard output";
// Begins with the closing quote of the option's name, so the cases write "for '--charge-constant"
// without one. One leading plus is accepted, so "+2" reads as 2, but "++2", "+-2" and "+ 2" are
// refused. So are 0, infinities, nan, a leading space, trailing text, and 1e400, which is too
// large for a double.
const std::string not_a_constant = "': a positive number is needed";
// Holds the option's name already, so a case adds only the argument in quotes. Lines count from 1,
// hence "0" and "0-4" are refused; a range may not fall, so "5-4" is too. The whole argument is
// quoted, not the part at fault: "3," shows as '3,'. Of several --exclude options the first
// unreadable one is named.
const std::string not_lines = " for '--exclude': line numbers are needed, such as 7 or 4,9-11";

// One shape for all outcomes: expected holds options, a printout or a usage error, so a single
// test body serves each list of cases below.
struct options_case {
  std::string name;
  // What follows the program's name on the command line; the name itself is not included, so an
  // empty list means no arguments.
  std::vector<std::string> arguments;
  command_line expected;
};

// Carries no state of its own. Four lists of cases are run through it, each under its own prefix,
// so a case's name needs to be unique only within its list.
class ParseOptions : public testing::TestWithParam<options_case> {};

TEST_P(ParseOptions, GiveWhatTheProgramDoes) {
  // The two sides are compared through describe, so a field that describe leaves out is not
  // tested: one added to report_options needs a line there. parse_options hands back help and
  // errors as values, which lets them be compared in-process.
  EXPECT_EQ(describe(GetParam().expected), describe(parse_options(GetParam().arguments, version)));
}

// What each option gives, alone and together; "--opt=value" as "--opt
// value"; operands after "--"; the last value of a flag counts.
const std::vector<options_case> reports = {
    {"NoArguments", {}, options()},
    {"SessionNamed", {"a.csv"}, from("a.csv")},
    {"DashIsStandardInput", {"-"}, options()},
    {"EmptySessionName", {""}, from("")},
    {"OperandAfterDoubleDash", {"--", "-a.csv"}, from("-a.csv")},
    {"OptionNameAfterDoubleDash", {"--", "--csv"}, from("--csv")},
    {"ThreeDashesAfterDoubleDash", {"--", "---csv"}, from("---csv")},
    {"SessionBeforeTheOptions", {"a.csv", "--csv"}, options([](report_options& made) {
       // Options are still recognized after an operand; only "--" ends them.
       made.session = "a.csv";
       made.output = report_to_output{output_format::csv, std::nullopt};
     })},
    {"Csv", {"--csv"}, in(output_format::csv)},
    {"Charges", {"--charges", "q.txt"}, options([](report_options& made) {
       // --charges is a flag and takes no value from the next argument, so q.txt is the session.
       made.session = "q.txt";
       made.charges = true;
     })},
    {"ChargesAsCsv", {"--charges", "--csv"}, options([](report_options& made) {
       made.charges = true;
       // The table alone is a valid output for a session of charges too.
       made.output = report_to_output{output_format::csv, std::nullopt};
     })},
    {"ChargesAsJsonWithAFigure",
     {"--charges", "--json", "--svg", "f.svg"},
     options([](report_options& made) {
       made.charges = true;
       // Two outputs without a clash: the JSON goes to standard output and the figure to a file.
       // With - for the file the same pair is an error.
       made.output = report_to_output{output_format::json, "f.svg"};
     })},
    {"ChargesFigureAlone", {"--svg=-", "--charges"}, options([](report_options& made) {
       made.charges = true;
       // The dash is not kept as a file name; it changes the kind of output, and does so whether
       // it follows an equals sign or stands as its own argument.
       made.output = figure_to_output{};
     })},
    {"ChargesFalse",
     {"--charges=no", "--charge-constant", "1e-14"},
     options([](report_options& made) {
       // A flag turned off counts as not given, so --charge-constant is accepted here, while
       // beside a plain --charges it is a usage error. The coefficient comes from a default
       // apparatus, since only K is on the command line.
       made.constants =
           oildrop::report::apparatus{1e-14, oildrop::report::apparatus{}.correction_coefficient};
     })},
    {"Json", {"--json"}, in(output_format::json)},
    {"FlagValueTrue", {"--csv=on"}, in(output_format::csv)},
    {"FlagValueNumber", {"--json=2"}, in(output_format::json)},
    {"FlagEmptyValue", {"--csv="}, in(output_format::csv)},
    {"LastFlagValueCounts", {"--csv", "--csv=no"}, in(output_format::text)},
    {"BadFlagValueNotLast", {"--csv=maybe", "--csv"}, in(output_format::csv)},
    {"FalseFlagClashesWithNothing", {"--csv=false", "--json"}, in(output_format::json)},
    {"FigureFile", {"--svg", "f.svg"}, in(output_format::text, "f.svg")},
    {"FigureFileWithCsv", {"--csv", "--svg=f.svg"}, in(output_format::csv, "f.svg")},
    {"FigureFileWithJson", {"--svg", "f.svg", "--json"}, in(output_format::json, "f.svg")},
    {"FigureAlone", {"--svg", "-"}, options([](report_options& made) {
       made.output = figure_to_output{};
     })},
    {"FigureAloneWithFalseFlags",
     {"--svg=-", "--csv=false", "--json=no", "a.csv"},
     options([](report_options& made) {
       // Both flags are false, so nothing else claims standard output and the figure may have it.
       made.output = figure_to_output{};
       made.session = "a.csv";
     })},
    {"ArgumentThatLooksLikeAnOption", {"--svg", "--csv"}, in(output_format::text, "--csv")},
    {"ArgumentWithThreeDashes", {"--svg", "---csv"}, in(output_format::text, "---csv")},
    {"SessionNamedAsAnEmptyFigureAfterTheEndOfOptions",
     {"--", "--svg="},
     options([](report_options& made) { made.session = "--svg="; })},
    {"ChargeConstantAlone",
     {"--charge-constant", "1.022e-14"},
     with({1.022e-14, oildrop::correction_coefficient})},
    {"CorrectionCoefficientAlone",
     {"--correction-coefficient=0.02139"},
     with({oildrop::charge_constant, 0.02139})},
    {"ChargeConstantWithPlus",
     {"--charge-constant", "+2"},
     with({2.0, oildrop::correction_coefficient})},
    {"ChargeConstantWithPlusAndExponent",
     {"--charge-constant=+6.6e-15"},
     with({6.6e-15, oildrop::correction_coefficient})},
    {"CoefficientWithPlus",
     {"--correction-coefficient", "+0.02139"},
     with({oildrop::charge_constant, 0.02139})},
    {"PlusBeforeAPoint",
     {"--correction-coefficient", "+.5"},
     with({oildrop::charge_constant, 0.5})},
    {"BothConstants",
     {"--correction-coefficient", "0.02139", "--charge-constant", "1.022e-14"},
     with({1.022e-14, 0.02139})},
    {"ExcludedInTheOrderGiven",
     {"--exclude", "7", "a.csv", "--exclude=4,9-11"},
     options([](report_options& made) {
       made.session = "a.csv";
       // The values of repeated --exclude options are appended in the order given, neither sorted
       // nor merged: "7" gives {7, 7}, then "4,9-11" gives {4, 4} and {9, 11}. A single line is a
       // range whose ends are equal.
       made.excluded = {{7, 7}, {4, 4}, {9, 11}};
     })},
    {"VersionFalse", {"--version=0", "a.csv"}, from("a.csv")},
    // Each role by a word of the vocabulary, in any case, - for a column
    // ignored.
    {"ColumnsByRole",
     {"--columns", "drop,U,t,T1,-,mean,q,n,e,note,trial", "a.csv"},
     options([](report_options& made) {
       using oildrop::report::column;
       made.session = "a.csv";
       // One role for each of the eleven words, by position. "t" and "T1" both give a time column,
       // so several readings of one drop may stand side by side, and "-" keeps its place as
       // ignored so that the columns after it do not shift.
       made.columns = {column::drop,      column::voltage,   column::time,   column::time,
                       column::ignored,   column::mean_time, column::charge, column::count,
                       column::per_count, column::notes,     column::trial};
     })},
    {"ColumnsByChineseWords",
     {"--columns=\xe5\xba\x8f\xe5\x8f\xb7,\xe7\x94\xb5\xe5\x8e\x8b,\xe6\x97\xb6\xe9\x97\xb4"},
     options([](report_options& made) {
       using oildrop::report::column;
       // The words are given as escaped bytes, which keeps the source in ASCII. A hex escape
       // swallows any hex digits that follow it, so a word must be ended by a character such as
       // the comma here.
       made.columns = {column::drop, column::voltage, column::time};
     })},
    {"ColumnsWithAMeanForTime", {"--columns", "U,mean"}, options([](report_options& made) {
       using oildrop::report::column;
       // A column of mean times is enough without single readings; a voltage with neither is
       // refused, as in ColumnsWithoutATime.
       made.columns = {column::voltage, column::mean_time};
     })},
};
// Two rules these cases fix are easy to upset. Only a flag's last value is read, so "--csv=maybe
// --csv" passes, though the other order is an error. An option that needs a value takes the next
// argument whatever it looks like: "--svg --csv" writes the text report and a figure to a file
// named --csv.
INSTANTIATE_TEST_SUITE_P(Reports, ParseOptions, testing::ValuesIn(reports),
                         oildrop::test::case_name<options_case>);

// The version before the help; either before unknown options and operands,
// but not before a misused option.
const std::vector<options_case> printouts = {
    {"Help", {"--help"}, printout{help}},
    {"ShortHelp", {"-h"}, printout{help}},
    {"HelpWithAnyValue", {"--help=no"}, printout{help}},
    {"ShortHelpWithAValue", {"-h=1"}, printout{help}},
    {"HelpOverUnknownsAndOperands", {"a.csv", "--help", "--bogus", "b.csv"}, printout{help}},
    {"HelpInAClusterOfUnknowns", {"-hq"}, printout{help}},
    {"HelpOverAnEmptyFigureName", {"-h", "--svg", ""}, printout{help}},
    {"HelpOverAClash", {"--csv", "--json", "--help"}, printout{help}},
    {"HelpOverThreeDashes", {"---csv", "--help"}, printout{help}},
    {"Version", {"--version"}, printout{version_line}},
    {"VersionAsANumber", {"--version=2"}, printout{version_line}},
    {"VersionOverHelp", {"--help", "--version"}, printout{version_line}},
    {"HelpWhenVersionIsFalse", {"--version=false", "--help"}, printout{help}},
};
// The two printouts treat their values differently: "--help=no" still prints the help, whereas
// "--version=false" turns the version off and lets a following --help through. A clash of outputs
// such as "--csv --json" does not hold the help back, but an unreadable flag value or a lacking
// argument does; those cases stand among the usage errors.
INSTANTIATE_TEST_SUITE_P(Printouts, ParseOptions, testing::ValuesIn(printouts),
                         oildrop::test::case_name<options_case>);

// The argument at fault, in coreutils' words, the first in the order that
// parse_options gives.
const std::vector<options_case> usage_errors = {
    {"UnknownOption", {"--bogus"}, wrong("unrecognized option '--bogus'")},
    {"UnknownShortOption", {"-o", "x.txt", "s.csv"}, wrong("unrecognized option '-o'")},
    {"OptionNamesAreCaseSensitive", {"--CSV"}, wrong("unrecognized option '--CSV'")},
    {"NoAbbreviations", {"--cs"}, wrong("unrecognized option '--cs'")},
    {"SingleDashLongName", {"-svg", "x"}, wrong("unrecognized option '-svg'")},
    {"UnknownOptionQuoted",
     {"--bogus\x1b[2J"},
     wrong("unrecognized option '--bogus'$'\\033''[2J'")},
    {"ThreeDashesAreAnUnknownOption", {"---csv", "s.csv"}, wrong("unrecognized option '---csv'")},
    {"ThreeDashesAlone", {"---"}, wrong("unrecognized option '---'")},
    {"DashAndBangIsAnOption", {"--!x"}, wrong("unrecognized option '--!x'")},
    {"ThreeDashesBeforeAnUnknown", {"---a", "--bogus"}, wrong("unrecognized option '---a'")},
    {"UnknownBeforeThreeDashes", {"--bogus", "---a"}, wrong("unrecognized option '--bogus'")},
    {"ThreeDashesAfterOperands",
     {"a.csv", "b.csv", "---csv"},
     wrong("unrecognized option '---csv'")},
    {"ThreeDashesAfterAValueOfDoubleDash",
     {"--svg", "--", "---csv"},
     wrong("unrecognized option '---csv'")},
    {"UnknownBeforeLacking",
     {"a.csv", "b.csv", "--bogus=1", "--svg"},
     wrong("unrecognized option '--bogus=1'")},
    {"UnknownBeforeFlagValue", {"--bogus", "--csv=maybe"}, wrong("unrecognized option '--bogus'")},
    {"UnknownWhenMisuseStopsHelp",
     {"--help", "--bogus", "--csv=maybe"},
     wrong("unrecognized option '--bogus'")},
    {"LackingArgument", {"--svg"}, wrong("option '--svg' requires an argument")},
    {"LackingArgumentNamedAsGiven",
     {"--charge-constant="},
     wrong("option '--charge-constant=' requires an argument")},
    {"ExcludeLacking", {"--exclude="}, wrong("option '--exclude=' requires an argument")},
    {"ChargeConstantLacking",
     {"--charge-constant"},
     wrong("option '--charge-constant' requires an argument")},
    {"CorrectionCoefficientLacking",
     {"a.csv", "--correction-coefficient"},
     wrong("option '--correction-coefficient' requires an argument")},
    {"LackingAfterOperands",
     {"a.csv", "b.csv", "--svg"},
     wrong("option '--svg' requires an argument")},
    {"LackingOverHelp", {"--help", "--svg"}, wrong("option '--svg' requires an argument")},
    {"LackingOverVersion",
     {"--version", "--exclude"},
     wrong("option '--exclude' requires an argument")},
    {"LackingOverAFlagValue",
     {"--csv=maybe", "--svg"},
     wrong("option '--svg' requires an argument")},
    {"LackingAfterOneFigure",
     {"--svg", "a", "--svg"},
     wrong("option '--svg' requires an argument")},
    {"RepeatedBeforeLacking",
     {"--svg", "a", "--svg", "b", "--svg"},
     wrong("option '--svg' given more than once")},
    {"RepeatedBeforeLackingExclude",
     {"--svg", "a", "--svg", "b", "--exclude"},
     wrong("option '--svg' given more than once")},
    {"RepeatedCoefficientBeforeLacking",
     {"--correction-coefficient", "1", "--correction-coefficient", "2", "--svg"},
     wrong("option '--correction-coefficient' given more than once")},
    {"FigureTwice",
     {"--svg", "a.svg", "--svg", "b.svg"},
     wrong("option '--svg' given more than once")},
    {"FigureAloneTwice", {"--svg", "-", "--svg=-"}, wrong("option '--svg' given more than once")},
    {"ChargeConstantTwice",
     {"--charge-constant", "1", "--charge-constant", "1"},
     wrong("option '--charge-constant' given more than once")},
    {"RepeatedInTheOrderOfHelp",
     {"--charge-constant", "1", "--charge-constant", "2", "--svg", "a", "--svg", "b"},
     wrong("option '--svg' given more than once")},
    {"RepeatedOverVersion",
     {"--svg=a", "--svg=b", "--version"},
     wrong("option '--svg' given more than once")},
    {"FlagValue", {"--csv=maybe", "a.csv", "b.csv"}, wrong("invalid argument 'maybe' for '--csv'")},
    {"LastFlagValue", {"--csv", "--csv=maybe"}, wrong("invalid argument 'maybe' for '--csv'")},
    {"JsonValue", {"--json=maybe"}, wrong("invalid argument 'maybe' for '--json'")},
    {"FlagValueQuoted", {"--json=it's"}, wrong("invalid argument 'it'\\''s' for '--json'")},
    {"VersionValue", {"--version=x"}, wrong("invalid argument 'x' for '--version'")},
    {"VersionValueAfterAGoodFlag",
     {"--csv=on", "--version=x"},
     wrong("invalid argument 'x' for '--version'")},
    {"CsvBeforeJson",
     {"--json=maybe", "--csv=maybe"},
     wrong("invalid argument 'maybe' for '--csv'")},
    {"FlagValueBeforeRepeated",
     {"--csv=maybe", "--svg", "a", "--svg", "b"},
     wrong("invalid argument 'maybe' for '--csv'")},
    {"RepeatedBeforeVersionValue",
     {"--svg", "a", "--svg", "b", "--version=x"},
     wrong("option '--svg' given more than once")},
    {"FlagValueOverHelp", {"--help", "--csv=maybe"}, wrong("invalid argument 'maybe' for '--csv'")},
    {"FlagValueOverVersion",
     {"--version", "--json=maybe"},
     wrong("invalid argument 'maybe' for '--json'")},
    {"VersionValueOverHelp",
     {"--help", "--version=x"},
     wrong("invalid argument 'x' for '--version'")},
    {"ExtraOperand", {"a.csv", "b.csv"}, wrong("extra operand 'b.csv'")},
    {"FirstExtraOperand", {"a.csv", "b.csv", "c.csv"}, wrong("extra operand 'b.csv'")},
    {"ExtraOperandAfterDoubleDash", {"a.csv", "--", "-b.csv"}, wrong("extra operand '-b.csv'")},
    {"SecondDoubleDashIsAnOperand", {"--", "a.csv", "--"}, wrong("extra operand '--'")},
    {"StandardInputTwice", {"-", "-"}, wrong("extra operand '-'")},
    {"ExtraOperandQuoted", {"a b.csv", "c d.csv"}, wrong("extra operand 'c d.csv'")},
    {"ExtraOperandOverAClash", {"--csv", "--json", "a", "b"}, wrong("extra operand 'b'")},
    {"EmptyFigureName", {"--svg", ""}, wrong(empty_figure_name)},
    {"EmptyFigureNameBeforeAClash", {"--svg", "", "--csv", "--json"}, wrong(empty_figure_name)},
    {"EmptyFigureNameAfterEquals", {"--svg="}, wrong(empty_figure_name)},
    {"EmptyFigureNameAfterEqualsOverHelp", {"--help", "--svg="}, wrong(empty_figure_name)},
    {"EmptyFigureNameAfterEqualsOverAnOperandTooMany",
     {"a.csv", "b.csv", "--svg="},
     wrong(empty_figure_name)},
    {"EmptyFigureNameAfterOneFigure", {"--svg", "a", "--svg="}, wrong(empty_figure_name)},
    {"EmptyFigureNameBeforeTheSession", {"--svg=", "s.csv"}, wrong(empty_figure_name)},
    {"EmptyFigureNameBeforeAnotherOption", {"--svg=", "--csv", "s.csv"}, wrong(empty_figure_name)},
    {"EmptyFigureNameAsTheValueOfAnExclusion",
     {"--exclude", "--svg=", "s.csv"},
     wrong("invalid argument '--svg=' for '--exclude': line numbers are needed, such as 7 or "
           "4,9-11")},
    {"UnknownBeforeEmptyFigureNameAfterEquals",
     {"--bogus", "--svg="},
     wrong("unrecognized option '--bogus'")},
    {"RepeatedBeforeEmptyFigureNameAfterEquals",
     {"--svg", "a", "--svg", "b", "--svg="},
     wrong("option '--svg' given more than once")},
    {"CsvAndFigureAlone",
     {"--svg", "-", "--csv"},
     wrong("'--csv' and '--svg -' would both write to standard output")},
    {"CsvAndJson",
     {"--json", "--csv"},
     wrong("'--csv' and '--json' would both write to standard output")},
    {"JsonAndFigureAlone",
     {"--json", "--svg=-"},
     wrong("'--json' and '--svg -' would both write to standard output")},
    {"EveryOutputToStandardOutput",
     {"--json", "--csv", "--svg", "-"},
     wrong("'--csv' and '--svg -' would both write to standard output")},
    {"ClashBeforeAConstant",
     {"--csv", "--json", "--charge-constant", "x"},
     wrong("'--csv' and '--json' would both write to standard output")},
    {"ConstantNotANumber",
     {"--charge-constant", "x"},
     wrong("invalid argument 'x' for '--charge-constant" + not_a_constant)},
    {"ConstantZero",
     {"--charge-constant", "0"},
     wrong("invalid argument '0' for '--charge-constant" + not_a_constant)},
    {"ConstantNegative",
     {"--charge-constant=-1e-14"},
     wrong("invalid argument '-1e-14' for '--charge-constant" + not_a_constant)},
    {"ConstantInfinite",
     {"--charge-constant", "inf"},
     wrong("invalid argument 'inf' for '--charge-constant" + not_a_constant)},
    {"ConstantBeyondADouble",
     {"--charge-constant", "1e400"},
     wrong("invalid argument '1e400' for '--charge-constant" + not_a_constant)},
    {"ConstantWithTrailingText",
     {"--charge-constant", "1e-14x"},
     wrong("invalid argument '1e-14x' for '--charge-constant" + not_a_constant)},
    {"ConstantWithSpace",
     {"--charge-constant", " 1e-14"},
     wrong("invalid argument ' 1e-14' for '--charge-constant" + not_a_constant)},
    {"ConstantEmpty",
     {"--charge-constant", ""},
     wrong("invalid argument '' for '--charge-constant" + not_a_constant)},
    {"ConstantLikeAnOption",
     {"--charge-constant", "--csv"},
     wrong("invalid argument '--csv' for '--charge-constant" + not_a_constant)},
    {"ConstantPlusZero",
     {"--charge-constant", "+0"},
     wrong("invalid argument '+0' for '--charge-constant" + not_a_constant)},
    {"ConstantPlusMinus",
     {"--charge-constant", "+-2"},
     wrong("invalid argument '+-2' for '--charge-constant" + not_a_constant)},
    {"ConstantTwoPluses",
     {"--charge-constant", "++2"},
     wrong("invalid argument '++2' for '--charge-constant" + not_a_constant)},
    {"ConstantPlusAlone",
     {"--charge-constant", "+"},
     wrong("invalid argument '+' for '--charge-constant" + not_a_constant)},
    {"ConstantPlusInfinite",
     {"--charge-constant", "+inf"},
     wrong("invalid argument '+inf' for '--charge-constant" + not_a_constant)},
    {"ConstantPlusPointAlone",
     {"--charge-constant", "+."},
     wrong("invalid argument '+.' for '--charge-constant" + not_a_constant)},
    {"ConstantPlusAndSpace",
     {"--charge-constant", "+ 2"},
     wrong("invalid argument '+ 2' for '--charge-constant" + not_a_constant)},
    {"ConstantMinusPlus",
     {"--charge-constant", "-+2"},
     wrong("invalid argument '-+2' for '--charge-constant" + not_a_constant)},
    {"CoefficientPlusMinus",
     {"--correction-coefficient", "+-0.02"},
     wrong("invalid argument '+-0.02' for '--correction-coefficient" + not_a_constant)},
    {"CoefficientNotANumber",
     {"--correction-coefficient", "nan"},
     wrong("invalid argument 'nan' for '--correction-coefficient" + not_a_constant)},
    {"ChargeConstantBeforeCoefficient",
     {"--correction-coefficient", "y", "--charge-constant", "x"},
     wrong("invalid argument 'x' for '--charge-constant" + not_a_constant)},
    {"CoefficientAfterAGoodConstant",
     {"--charge-constant", "1e-14", "--correction-coefficient=0"},
     wrong("invalid argument '0' for '--correction-coefficient" + not_a_constant)},
    {"ConstantBeforeExclude",
     {"--exclude", "y", "--charge-constant", "x"},
     wrong("invalid argument 'x' for '--charge-constant" + not_a_constant)},
    {"ExcludeEmpty", {"--exclude", ""}, wrong("invalid argument ''" + not_lines)},
    {"ColumnsUnknownRole",
     {"--columns", "drop,U,x,t"},
     wrong("invalid argument 'drop,U,x,t' for '--columns': 'x' is not a role; give one for each "
           "column, such as drop,U,t,t,t,- (drop, trial, U, t, mean, q, n, e, note, - to "
           "ignore)")},
    {"ColumnsEmptyRole",
     {"--columns", "U,,t"},
     wrong("invalid argument 'U,,t' for '--columns': '' is not a role; give one for each "
           "column, such as drop,U,t,t,t,- (drop, trial, U, t, mean, q, n, e, note, - to "
           "ignore)")},
    {"ColumnsWithoutATime",
     {"--columns", "drop,U,-"},
     wrong("invalid argument 'drop,U,-' for '--columns': a voltage (U) and a time (t) column are "
           "needed")},
    {"ColumnsWithoutAVoltage",
     {"--columns=t,t"},
     wrong("invalid argument 't,t' for '--columns': a voltage (U) and a time (t) column are "
           "needed")},
    {"ColumnsTwice",
     {"--columns", "U,t", "--columns", "U,t"},
     wrong("option '--columns' given more than once")},
    {"ColumnsLacking", {"a.csv", "--columns"}, wrong("option '--columns' requires an argument")},
    {"ExcludeZero", {"--exclude", "0"}, wrong("invalid argument '0'" + not_lines)},
    {"ExcludeWord", {"--exclude", "bad"}, wrong("invalid argument 'bad'" + not_lines)},
    {"ExcludeOpenRange", {"--exclude", "3-"}, wrong("invalid argument '3-'" + not_lines)},
    {"ExcludeNegative", {"--exclude", "-3"}, wrong("invalid argument '-3'" + not_lines)},
    {"ExcludeFallingRange", {"--exclude", "5-4"}, wrong("invalid argument '5-4'" + not_lines)},
    {"ExcludeRangeFromZero", {"--exclude", "0-4"}, wrong("invalid argument '0-4'" + not_lines)},
    {"ExcludeRangeToZero", {"--exclude", "1-0"}, wrong("invalid argument '1-0'" + not_lines)},
    {"ExcludeTrailingComma", {"--exclude", "3,"}, wrong("invalid argument '3,'" + not_lines)},
    {"ExcludeSpace", {"--exclude", "3 4"}, wrong("invalid argument '3 4'" + not_lines)},
    {"ExcludeSign", {"--exclude", "+3"}, wrong("invalid argument '+3'" + not_lines)},
    {"ExcludeBeyondASize",
     {"--exclude", "99999999999999999999999"},
     wrong("invalid argument '99999999999999999999999'" + not_lines)},
    {"ExcludeFirstThatDoesNotRead",
     {"--exclude", "2", "--exclude", "x", "--exclude", "y"},
     wrong("invalid argument 'x'" + not_lines)},
};
// A session of charges uses no formula, no roles and no excluded lines, so --charges clashes with
// the options for them. The message names --charges first whichever came first:
// "--correction-coefficient=0.02 --charges" shows it. The last three cases check that --charges
// leaves the messages shared with ordinary sessions as they are.
const std::vector<options_case> charges_clashes = {
    {"ChargesWithChargeConstant",
     {"--charges", "--charge-constant", "1e-14"},
     wrong("'--charges' and '--charge-constant' clash: the charges are given, no formula makes "
           "them")},
    {"ChargesWithCorrectionCoefficient",
     {"--correction-coefficient=0.02", "--charges"},
     wrong("'--charges' and '--correction-coefficient' clash: the charges are given, no formula "
           "makes them")},
    {"ChargesWithColumns",
     {"--charges", "--columns", "q"},
     wrong("'--charges' and '--columns' clash: a session of charges is read by its caption, in "
           "full")},
    {"ChargesWithExclude",
     {"--charges", "--exclude", "3"},
     wrong("'--charges' and '--exclude' clash: a session of charges is read by its caption, in "
           "full")},
    {"ChargesCsvWithFigureAlone",
     {"--charges", "--csv", "--svg", "-"},
     wrong("'--csv' and '--svg -' would both write to standard output")},
    {"ChargesJsonWithFigureAlone",
     {"--svg=-", "--json", "--charges"},
     wrong("'--json' and '--svg -' would both write to standard output")},
    {"ChargesFlagValueUnreadable",
     {"--charges=maybe"},
     wrong("invalid argument 'maybe' for '--charges'")},
};
// The clashes over standard output also have a fixed order of names: "--svg=- --json --charges" is
// reported as '--json' and '--svg -', not in the order typed.
INSTANTIATE_TEST_SUITE_P(ChargesClashes, ParseOptions, testing::ValuesIn(charges_clashes),
                         oildrop::test::case_name<options_case>);

// The kinds of error have no single ranking, so take care when moving a check in parse_options. A
// lacking argument beats a bad flag value ("--csv=maybe --svg"), a bad flag value beats a repeated
// option ("--csv=maybe --svg a --svg b"), yet a repeated option beats a lacking argument ("--svg a
// --svg b --svg"). Later checks do follow one line: extra operands before clashing outputs, those
// before the constants, K before C, and K before the excluded lines.
INSTANTIATE_TEST_SUITE_P(UsageErrors, ParseOptions, testing::ValuesIn(usage_errors),
                         oildrop::test::case_name<options_case>);

// A usage error as the program writes it, and its status.
TEST(WriteUsageError, TwoLinesAndInputFailed) {
  // Stands in for the program's standard error, so the exact bytes can be read back.
  std::ostringstream standard_error;
  // The function returns the status and leaves ending the program to its caller, which is what
  // allows calling it from a test.
  const oildrop::exit_status status =
      oildrop::report::write_usage_error(standard_error, usage_error{"extra operand 'b.csv'"});
  // The first line is the program's name and the error's own words; the second is the hint to
  // --help. Each ends in a newline.
  EXPECT_EQ(
      "oildrop-report: extra operand 'b.csv'\n"
      "Try 'oildrop-report --help' for more information.\n",
      standard_error.str());
  // Cast to int so that a failure prints the two status numbers.
  EXPECT_EQ(static_cast<int>(oildrop::exit_status::input_failed), static_cast<int>(status));
}

}  // namespace
