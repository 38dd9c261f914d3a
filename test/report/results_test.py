#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""oildrop-report's summary as a lab report takes it: the result lines,
e = (x ± u) × 10^-19 C for the mean and for the fit with the relative
error, checked against a rounding of this script's own (Python's decimal,
half to even on the shortest digits of the double) applied to the exact
statistics of summary_values.py, and the spread of identical drops.

The environment names the build, as harness.py says.
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest
from decimal import ROUND_HALF_EVEN, Decimal

import harness
import reference_values
import summary_values

from harness import ENCODING, SOURCE, plain_exponents

PROGRAM, COMMAND, WINDOWS = harness.program("OILDROP_REPORT_PROGRAM")
EXAMPLE = os.path.join(SOURCE, "examples", "session.csv")
PLUS_MINUS = " ± "
# GBK has no superscript digits.
UNIT = " × 10⁻¹⁹ C" if ENCODING.upper().replace("-", "") == "UTF8" else " × 10^-19 C"


def report(path, comments=()):
    """The text report of the session at `path`, as text, its lines ending
    with \\n; the program must succeed and write nothing on standard error
    but the notes of the comment lines `comments`."""
    result = subprocess.run(COMMAND + [path], capture_output=True, timeout=120)
    if (result.returncode, harness.standard_error(result)) != (0, harness.comment_notes(path,
                                                                                        comments)):
        raise AssertionError(f"status {result.returncode}, {result.stderr!r}")
    return plain_exponents(result.stdout).replace(b"\r\n", b"\n").decode(ENCODING)


def at_place(number, place):
    return number.quantize(Decimal(1).scaleb(place), rounding=ROUND_HALF_EVEN)


def lab_rounding(value, uncertainty):
    """x and u in units of 10^-19 as the result line gives them."""
    x = Decimal(repr(value)).scaleb(19)
    u = Decimal(repr(uncertainty)).scaleb(19)
    if uncertainty == 0:
        return f"{at_place(x, x.adjusted() - 5):f}", "0"
    place = u.adjusted() - (2 if u.as_tuple().digits[0] in (1, 2) else 1) + 1
    rounded = at_place(u, place)
    if rounded.normalize().as_tuple().digits[0] >= 3 and len(rounded.as_tuple().digits) == 2:
        place += 1
        rounded = at_place(rounded, place)
    return f"{at_place(x, place):f}", f"{rounded:f}"


def two_digits(percent):
    number = Decimal(repr(abs(percent)))
    return "0" if number == 0 else f"{at_place(number, number.adjusted() - 1):f}"


def result_line(value, uncertainty, percent):
    x, u = lab_rounding(value, uncertainty)
    return f": e = ({x}{PLUS_MINUS}{u}){UNIT}, 相对误差 relative error: {two_digits(percent)} %\n"


def counted_rows(drops):
    """(charge, number) of each counted drop of (voltage, time) pairs."""
    rows = []
    for voltage, time in drops:
        charge, number, _ = reference_values.record(voltage, time)
        if number >= 1:
            rows.append((charge, number))
    return rows


class Rounding(unittest.TestCase):
    """This script's own rounding, on the cases whose digits are known by
    hand, so that a fault in it cannot hide one of the program's."""

    def test_hand_cases(self):
        for value, uncertainty, expected in [
                (1.60687e-19, 5.71672e-22, ("1.607", "0.006")),
                (1.60687e-19, 1.23e-21, ("1.607", "0.012")),
                (1.60687e-19, 9.96e-21, ("1.61", "0.10")),
                (1.6e-19, 2.96e-21, ("1.60", "0.03")),
                (1.25e-19, 3e-20, ("1.2", "0.3")),
                (1.579333e-19, 0.0, ("1.57933", "0"))]:
            with self.subTest(value=value, uncertainty=uncertainty):
                self.assertEqual(expected, lab_rounding(value, uncertainty))


class Results(unittest.TestCase):
    """The two result lines and the recommendation, for the example session
    and for sessions of other spreads."""

    def check_session(self, text, drops):
        stats = summary_values.statistics(counted_rows(drops))
        self.assertIn("结果(平均值) result (mean, each drop weighted alike)"
                      + result_line(stats["mean"], stats["error_of_mean"], stats["mean_deviation"]),
                      text)
        self.assertIn("结果(拟合,按n^2加权) result (fit, each drop weighted by n^2)"
                      + result_line(stats["fit"], stats["fit_error"], stats["fit_deviation"]), text)
        self.assertIn("\n推荐平均值 recommended: the mean", text)
        # The figures in full stay for scripts, six significant digits.
        self.assertIn(f"平均值 mean electron: {stats['mean']:.6g} C\n", text)
        self.assertIn(f"标准差 sample standard deviation (N - 1): {stats['deviation']:.6g} C\n", text)

    def test_example_session(self):
        drops = []
        with open(EXAMPLE) as file:
            for line in file:
                fields = line.strip().split(",")
                if len(fields) == 2 and fields[0][:1].isdigit():
                    drops.append((float(fields[0]), float(fields[1])))
        self.assertEqual(12, len(drops))
        self.check_session(report(EXAMPLE, harness.EXAMPLE_COMMENT_LINES), drops)

    def test_other_sessions(self):
        sessions = {
            # Counts from 2 to 16: the fit and the mean part.
            "wide counts": [(200, 20), (120, 9.2), (300, 4), (180, 14), (100, 30)],
            "two drops": [(200, 20), (151, 18.4)],
        }
        for name, drops in sessions.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as directory:
                path = os.path.join(directory, "session.txt")
                with open(path, "w") as file:
                    file.writelines(f"{voltage} {time}\n" for voltage, time in drops)
                self.check_session(report(path), drops)


class ChargesAlone(unittest.TestCase):
    """e from the charges alone, without 1.602e-19: determined on the
    example session, with every count as 1.602e-19 gives it; "cannot
    decide" on two drops, with what to do and no result."""

    def test_example_session(self):
        text = report(EXAMPLE, harness.EXAMPLE_COMMENT_LINES)
        section = text[text.index("由电荷本身求元电荷"):]
        self.assertEqual(["由电荷本身求元电荷 e from the charges alone, without presupposing "
                          "1.602e-19",
                          "判定 status: 确定 determined",
                          "结果(仅由电荷) result (charges alone): e = (1.607" + PLUS_MINUS + "0.006)"
                          + UNIT + ", 相对误差 relative error: 0.29 %",
                          "概率 P, the share of the evidence on this quantum: 0.9994",
                          "电子数一致 counts that agree with those from 1.602e-19: 12 / 12"],
                         section.splitlines())

    def test_two_drops_cannot_decide(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "session.txt")
            with open(path, "w") as file:
                file.write("200 20\n151 18.4\n")
            lines = report(path).splitlines()
        self.assertIn("判定 status: 无法判定 cannot decide", lines)
        # Two and three elementary charges: one clear count besides the
        # most common one is too few to test the quantisation.
        self.assertIn("原因 reason: 只有一个电子数 one count only: fewer than two drops on the comb "
                      "have a clear count other than the most common one, so nothing tests the "
                      "quantisation and the quantum could as well be any fraction of it; measure "
                      "more drops, of different sizes", lines)
        self.assertFalse([line for line in lines if "charges alone): e = (" in line], lines)


class IdenticalDrops(unittest.TestCase):
    """A hundred identical drops have no spread at all, not 1e-34 C; their
    result carries six digits and an error of 0."""

    def test_spread_is_zero(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "session.txt")
            with open(path, "w") as file:
                file.write("200 20\n" * 100)
            text = report(path)
        self.assertIn("标准差 sample standard deviation (N - 1): 0 C\n", text)
        self.assertIn("平均值的标准误差 standard error of the mean: 0 C\n", text)
        _, _, electron = reference_values.record(200.0, 20.0)
        self.assertIn(f"(1.57933{PLUS_MINUS}0){UNIT}", text)
        self.assertEqual(("1.57933", "0"), lab_rounding(electron, 0.0))


class Warnings(unittest.TestCase):
    """A drop whose count is too large to be decided (36 > 33) and one whose
    electron lies far from the median: a warning on standard error naming
    each line, the report written whole and the status still 0. The
    example session has neither."""

    def test_named_by_line(self):
        drops = [(200, 20), (151, 18.4), (148, 24.1), (153, 15.2), (11, 20), (526, 20)]
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "session.txt")
            with open(path, "w") as file:
                file.writelines(f"{voltage} {time}\n" for voltage, time in drops)
            result = subprocess.run(COMMAND + [path], capture_output=True, timeout=120)
        self.assertEqual(0, result.returncode)
        warnings = result.stderr.replace(b"\r\n", b"\n").decode("utf-8").splitlines()
        self.assertEqual(2, len(warnings), warnings)
        counts = [number for _, number in counted_rows(drops)]
        self.assertEqual(36, counts[4])
        self.assertTrue(warnings[0].startswith(
            f"oildrop-report: {path}:5: warning: a count this large cannot be decided"), warnings)
        self.assertTrue(warnings[1].startswith(
            f"oildrop-report: {path}:6: warning: electron lies "), warnings)
        self.assertIn(b"\n6 ", b"\n" + b"\n".join(line.lstrip() for line in
                                                  result.stdout.replace(b"\r\n", b"\n").split(b"\n")))

    def test_none_on_the_example(self):
        result = subprocess.run(COMMAND + [EXAMPLE], capture_output=True, timeout=120)
        # The notes of its comment lines alone.
        self.assertEqual((0, harness.comment_notes(EXAMPLE, harness.EXAMPLE_COMMENT_LINES)),
                         (result.returncode, harness.standard_error(result)))

    def test_a_typo_in_a_timing(self):
        """228,1.409 for 228,14.09: a count of 104 that agrees with e by
        construction, which only the warning catches."""
        with open(EXAMPLE) as file:
            session = file.read() + "228,1.409\n"
        line = session.count("\n")
        result = subprocess.run(COMMAND, input=session.encode(), capture_output=True, timeout=120)
        self.assertEqual(0, result.returncode)
        notes = harness.comment_notes("-", harness.EXAMPLE_COMMENT_LINES).decode().splitlines()
        self.assertEqual(notes + [f"oildrop-report: -:{line}: warning: a count this large cannot "
                                  "be decided: at 1 % in the fall time the charge is uncertain by "
                                  "1.56 elementary charges -- a smaller drop (a higher balancing "
                                  f"voltage) gives a count that can be; --exclude {line} leaves "
                                  "it out"],
                         result.stderr.decode().splitlines())

    def test_from_the_spread_of_the_timings(self):
        """Ten elementary charges timed loosely cannot be counted, from the
        spread of their timings; fifty-one timed closely cannot either: a
        stopwatch worked by hand is good to 1 % at best, however closely a
        few timings agree."""
        session = b"40 20 21.5 18.4\n50 6.0 6.02 6.01 5.99\n"
        result = subprocess.run(COMMAND, input=session, capture_output=True, timeout=120)
        self.assertEqual(0, result.returncode)
        warnings = result.stderr.decode().splitlines()
        self.assertEqual(2, len(warnings), warnings)
        self.assertTrue(warnings[0].startswith(
            "oildrop-report: -:1: warning: a count this large cannot be decided: from the spread "
            "of its timings the charge is uncertain by "), warnings)
        self.assertEqual(
            "oildrop-report: -:2: warning: a count this large cannot be decided: at 1 % in the "
            "fall time the charge is uncertain by 0.765 elementary charges -- a smaller drop (a "
            "higher balancing voltage) gives a count that can be; --exclude 2 leaves it out",
            warnings[1])


class Exclude(unittest.TestCase):
    """--exclude LINES: the drops left out of the summary and of the
    warnings, named so, and still in the table; a line without a drop is a
    fault before anything is written."""

    DROPS = [(200, 20), (151, 18.4), (148, 24.1), (153, 15.2), (11, 20), (526, 20)]

    def run_on(self, arguments):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "session.txt")
            with open(path, "w") as file:
                file.write("# voltage time\n")
                file.writelines(f"{voltage} {time}\n" for voltage, time in self.DROPS)
            result = subprocess.run(COMMAND + arguments + [path], capture_output=True, timeout=120)
        return result, path

    def test_leaves_out_what_the_warnings_name(self):
        for arguments in [["--exclude", "6-7"], ["--exclude", "6", "--exclude=7"],
                          ["--exclude", "7,6"]]:
            with self.subTest(arguments=arguments):
                result, path = self.run_on(arguments)
                # The note of the comment line alone.
                self.assertEqual((0, harness.comment_notes(path, [1])),
                                 (result.returncode, harness.standard_error(result)))
                text = plain_exponents(result.stdout).replace(b"\r\n", b"\n").decode(ENCODING)
                Results.check_session(self, text, self.DROPS[:4])
                self.assertIn("计入数 counted (number >= 1): 4\n"
                              "舍去 left out: line 6 (已排除 excluded (--exclude))\n"
                              "舍去 left out: line 7 (已排除 excluded (--exclude))\n", text)
                self.assertEqual(2 + len(self.DROPS), len(text[:text.index("\n\n")].split("\n")))

    def test_a_line_without_a_drop(self):
        for lines, message in [("1", ":1: --exclude names a line without a drop; give the line "
                                     "that the table shows for it"),
                               ("2,8", ":8: --exclude names a line without a drop; give the line "
                                       "that the table shows for it"),
                               ("8-20", ": --exclude 8-20 holds no drop; give the lines that the "
                                        "table shows for the drops")]:
            with self.subTest(lines=lines):
                result, path = self.run_on(["--exclude", lines])
                self.assertEqual((1, b""), (result.returncode, result.stdout))
                self.assertEqual(harness.comment_notes(path, [1])
                                 + f"oildrop-report: {path}{message}\n".encode(),
                                 harness.standard_error(result))

    def test_lines_that_do_not_read(self):
        for lines in ["", "0", "x", "3-", "-3", "5-4", "3,", "3 4", "+3", "99999999999999999999999"]:
            with self.subTest(lines=lines):
                result, _ = self.run_on(["--exclude", lines])
                self.assertEqual((1, b""), (result.returncode, result.stdout))
                self.assertEqual(
                    [f"oildrop-report: invalid argument '{lines}' for '--exclude': line numbers "
                     "are needed, such as 7 or 4,9-11",
                     "Try 'oildrop-report --help' for more information."],
                    result.stderr.decode().splitlines())


class WithheldResult(unittest.TestCase):
    """Where most counted drops are doubtful there is no result line and no
    recommendation, but how many are doubtful and the cause the charges
    show: the example typed in kV or ms, or computed with a charge
    constant 10 % low. The JSON keeps its numbers and says the same."""

    def run_typed(self, volts, seconds, options=()):
        lines = []
        with open(EXAMPLE) as file:
            for line in file:
                fields = line.strip().split(",")
                if len(fields) == 2 and fields[0][:1].isdigit():
                    line = f"{float(fields[0]) * volts:g},{float(fields[1]) * seconds:g}\n"
                lines.append(line)
        session = "".join(lines).encode()
        text = subprocess.run(COMMAND + list(options), input=session, capture_output=True,
                              timeout=120)
        document = subprocess.run(COMMAND + list(options) + ["--json"], input=session,
                                  capture_output=True, timeout=120)
        self.assertEqual((0, 0), (text.returncode, document.returncode))
        return (plain_exponents(text.stdout).replace(b"\r\n", b"\n").decode(ENCODING),
                json.loads(document.stdout))

    def check_withheld(self, text, document, cause_words, cause):
        for label in ["结果(平均值) result", "结果(拟合,按n^2加权) result", "推荐平均值 recommended"]:
            self.assertNotIn(label, text)
        self.assertIn("平均值 mean electron: ", text)
        self.assertIn("\n不给出结果 no result for the lab report: 存疑的计入油滴过半 more than half "
                      "of the counted drops are doubtful", text)
        self.assertIn("\n可能原因 likely cause: " + cause_words, text)
        summary = document["summary"]
        self.assertEqual((True, cause, None),
                         (summary["result_guard"]["withheld"], summary["result_guard"]["cause"],
                          summary["recommended"]))
        self.assertIsNotNone(summary["mean_result"])

    def test_voltages_in_kilovolts(self):
        text, document = self.run_typed(0.001, 1)
        self.check_withheld(text, document, "电压单位 the voltages look typed in kV: times 1000 "
                            "they give counts that can be decided; write the voltages in V\n",
                            "voltage_in_kilovolts")
        self.assertIn(": 12 / 12\n", text)
        self.assertGreater(document["summary"]["result_guard"]["median_quotient"], 1000)

    def test_another_charge_constant(self):
        text, document = self.run_typed(1, 1, ["--charge-constant", "6e-15"])
        self.check_withheld(text, document, "仪器常数 the apparatus constants: ",
                            "apparatus_constants")
        self.assertIn(": 8 / 12\n", text)

    def test_times_in_milliseconds(self):
        text, document = self.run_typed(1, 1000)
        self.assertIn("没有计入的测量 no measurement is counted, so there is no elementary charge "
                      "to give\n可能原因 likely cause: 时间单位 the times look typed in ms: over "
                      "1000 they give counts that can be decided; write the times in s\n", text)
        guard = document["summary"]["result_guard"]
        self.assertEqual((False, 0, "time_in_milliseconds"),
                         (guard["withheld"], guard["counted"], guard["cause"]))
        self.assertLess(guard["median_quotient"], 0.001)

    def test_given_on_the_example(self):
        text, document = self.run_typed(1, 1)
        self.assertNotIn("可能原因 likely cause", text)
        self.assertIn("推荐平均值 recommended", text)
        self.assertEqual("none", document["summary"]["result_guard"]["cause"])


class OneDrop(unittest.TestCase):
    """With one counted drop there is no error to round to."""

    def test_not_available(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "session.txt")
            with open(path, "w") as file:
                file.write("200 20\n")
            text = report(path)
        for label in ["结果(平均值) result (mean, each drop weighted alike)",
                      "结果(拟合,按n^2加权) result (fit, each drop weighted by n^2)"]:
            self.assertIn(label + ": 无法给出 not available (one measurement counted)\n", text)


if __name__ == "__main__":
    harness.main(sys.modules[__name__], bool(PROGRAM),
                 "OILDROP_REPORT_PROGRAM must name the program to test")
