#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""oildrop-report as a process on the files students bring: spreadsheets
saved as UTF-16 or GBK, Chinese headers, quoted CSV, repeated timings, read
from a file and from standard input alike; the faults on a first line,
named with their line; the columns by their captions or by --columns, the
refusals that name their cause, the lines left out named on standard
error, and the drops of a table across named by their columns.

The environment names the build, as harness.py says. What was read is seen
in --csv, whose first two columns are each drop's voltage and time.
"""
import json
import math
import os
import subprocess
import sys
import tempfile
import unittest

import harness

PROGRAM, COMMAND, WINDOWS = harness.program("OILDROP_REPORT_PROGRAM")

# A sheet as Excel saves "Unicode text": tabs, CR LF, a Chinese header with
# units, a comment, a full-width number.
SHEET = "# 第3组 油滴实验\r\n电压/V\t时间/s\r\n174\t21.60\r\n１９３\t21.49\r\n"
SHEET_DROPS = [(174.0, 21.60), (193.0, 21.49)]


def run(arguments, stdin=b"", **options):
    return subprocess.run(COMMAND + arguments, input=stdin, capture_output=True, timeout=120,
                          **options)


def drops_of(csv):
    """The (voltage, time) of each row of --csv output."""
    rows = csv.replace(b"\r\n", b"\n").split(b"\n")[1:]
    return [tuple(float(field) for field in row.split(b",")[:2]) for row in rows if row]


class Files(unittest.TestCase):
    """Each file reads as the drops it holds, from disk and from standard
    input."""

    FILES = [
        # The name, the bytes, the drops, and the comment lines named on
        # standard error.
        ("utf16le_sheet", b"\xff\xfe" + SHEET.encode("utf-16-le"), SHEET_DROPS, [1]),
        ("utf16be_sheet", b"\xfe\xff" + SHEET.encode("utf-16-be"), SHEET_DROPS, [1]),
        ("gbk_full_width", "序号，电压，时间\n1，１７４，２１．６０\n".encode("gbk"), [(174.0, 21.60)],
         []),
        ("excel_csv", b'\xef\xbb\xbf"U (V)","t (s)",,\r\n"174","21.60",,\r\n,,,\r\n'
                      b'"193",21.49,,\r\n', SHEET_DROPS, []),
        ("rows_of_drops", "油滴,次数,电压/V,时间/s\n1,1,193,21.49\n1,2,193,21.58\n"
                          "2,1,174V,21.60s\n".encode(),
         [(193.0, math.fsum([21.49, 21.58]) / 2), (174.0, 21.60)], []),
        ("repeated_timings", b"193 21.49 21.58 21.91\n",
         [(193.0, math.fsum([21.49, 21.58, 21.91]) / 3)], []),
    ]

    def assertDrops(self, expected, result, notes=b""):
        self.assertEqual((0, notes), (result.returncode, harness.standard_error(result)))
        got = drops_of(result.stdout)
        self.assertEqual(len(expected), len(got))
        for (voltage, time), (read_voltage, read_time) in zip(expected, got):
            self.assertEqual(voltage, read_voltage)
            self.assertAlmostEqual(time, read_time, delta=1e-12 * time)

    def test_files_read_as_their_drops(self):
        for name, content, expected, comments in self.FILES:
            with self.subTest(name=name, source="stdin"):
                self.assertDrops(expected, run(["--csv"], content),
                                 harness.comment_notes("-", comments))
            with self.subTest(name=name, source="file"), \
                    tempfile.TemporaryDirectory() as directory:
                path = os.path.join(directory, name + ".txt")
                with open(path, "wb") as file:
                    file.write(content)
                self.assertDrops(expected, run(["--csv", path]),
                                 harness.comment_notes(path, comments))

    def test_own_csv_reads_back(self):
        """--csv output, charge columns and all, reads as the same drops."""
        first = run(["--csv"], b"174 21.60\n193 21.49\n")
        self.assertEqual(0, first.returncode, first.stderr)
        again = run(["--csv"], first.stdout)
        self.assertEqual((0, first.stdout), (again.returncode, again.stdout))


class FirstLine(unittest.TestCase):
    """A first line that is not a header reads, or is a fault naming line 1:
    no measurement is taken for a header."""

    def test_first_line_reads(self):
        for session in [b"174V 21.60s\n", "174，21.60\n".encode(), b"174 21.60 21.60\n"]:
            with self.subTest(session=session):
                result = run(["--csv"], session)
                self.assertEqual((0, b""), (result.returncode, result.stderr))
                self.assertEqual([(174.0, 21.60)], drops_of(result.stdout))

    def test_first_line_faults(self):
        for session, message in [
                (b"200 2O\n", b'-:1: "2O" is not a number in "200 2O" -- a letter O for a zero?'),
                (b"200\n200 20\n", b"-:1: expected two numbers, voltage and time; found 1 number"),
                # Valid UTF-8 is shown as it is, in any build.
                ("174，中\n".encode(), '-:1: "中" is not a number in "174,中"'.encode()),
                (b"\xff\xfe" + "200 20\n200 x\n".encode("utf-16-le"), b'-:2: "x" is not a number'),
                (b"drop,U,t\n4,200,20\n3,200,20\n4,200,20\n",
                 b"-:4: drop 4 again after drop 3 -- keep the rows of one drop together")]:
            with self.subTest(session=session):
                result = run([], session)
                self.assertEqual((1, b""), (result.returncode, result.stdout))
                self.assertTrue(result.stderr.startswith(b"oildrop-report: " + message),
                                result.stderr)


class Captions(unittest.TestCase):
    """Every column by its caption or by --columns, or a refusal that names
    its cause; lines left out are named on standard error, the report still
    written."""

    def test_lines_left_out_are_named(self):
        result = run(["--csv"], "实验 2024-05-01\nU,t\n174,21.6\n平均,174,21.6\n".encode())
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual([(174.0, 21.6)], drops_of(result.stdout))
        lines = result.stderr.split(b"\n")
        self.assertEqual(3, len(lines), result.stderr)
        self.assertTrue(lines[0].startswith(b"oildrop-report: -:1: "), result.stderr)
        self.assertIn(b"a title, not a drop, skipped", lines[0])
        # Standard error is UTF-8 in every build, its Chinese words too.
        self.assertIn("跳过标题".encode(), lines[0])
        self.assertTrue(lines[1].startswith(b"oildrop-report: -:4: "), result.stderr)
        self.assertIn(b"a row of means, totals or results, not a drop, skipped", lines[1])
        self.assertEqual(b"", lines[2])

    def test_mean_that_differs_is_a_warning(self):
        result = run(["--csv"], b"U,t1,t2,mean\n174,21.5,21.7,21.9\n")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertTrue(result.stderr.startswith(b"oildrop-report: -:2: warning: "), result.stderr)

    def test_columns_name_the_roles(self):
        result = run(["--csv", "--columns", "drop,U,t,t,-"], b"1,174,21.5,21.7,x\n2,193,21.49,,y\n")
        self.assertEqual((0, b""), (result.returncode, result.stderr))
        got = drops_of(result.stdout)
        self.assertEqual([174.0, 193.0], [voltage for voltage, _ in got])
        self.assertAlmostEqual(21.6, got[0][1], delta=1e-12)

    def test_refusals_name_their_cause(self):
        for session, message in [
                (b"U,t,x\n174,21.6,3\n", b'-:2: '),
                (b"1 174 21.87\n2 193 21.49\n", b"-:2: "),
                (b"U,t\n174,21,60\n", b'-:2: 3 fields in "174,21,60" under a header of 2 -- '
                                      b"a decimal comma?")]:
            with self.subTest(session=session):
                result = run([], session)
                self.assertEqual((1, b""), (result.returncode, result.stdout))
                self.assertTrue(result.stderr.startswith(b"oildrop-report: " + message),
                                result.stderr)
        result = run([], b"U,t,x\n174,21.6,3\n")
        self.assertIn(b'unknown caption "x" of column 3', result.stderr)
        self.assertIn(b"--columns", result.stderr)
        result = run([], b"1 174 21.87\n2 193 21.49\n")
        self.assertIn(b"the first column counts 1, 2", result.stderr)


class NumberedListOfOneLine(unittest.TestCase):
    """A 1 before two numbers or more on the one line of numbers is refused
    as a drop number, as a first column that counts is, with the same
    advice; two numbers, a header or --columns read it."""

    REFUSAL = ("第一个数是序号 the one line of numbers begins with 1: a drop number, not a "
               "voltage? -- give the file a header, such as 序号,平衡电压U/V,下落时间t/s, or give "
               "each column's role with --columns, such as --columns drop,U,t\n")

    def test_refused_with_what_to_do(self):
        for session, comments, line in [(b"1 174 21.87\n", [], 1),
                                        (b"# drops\n1,174,21.5,21.7\n", [1], 2)]:
            with self.subTest(session=session):
                result = run(["--csv"], session)
                self.assertEqual((1, b""), (result.returncode, result.stdout))
                self.assertEqual(harness.comment_notes("-", comments)
                                 + f"oildrop-report: -:{line}: {self.REFUSAL}".encode(),
                                 harness.standard_error(result))

    def test_read_where_nothing_is_ambiguous(self):
        for arguments, session, drops in [
                ([], b"1 21.87\n", [(1.0, 21.87)]),
                (["--columns", "drop,U,t"], b"1 174 21.87\n", [(174.0, 21.87)]),
                ([], "序号,U,t\n1,174,21.87\n".encode(), [(174.0, 21.87)])]:
            with self.subTest(session=session):
                result = run(["--csv"] + arguments, session)
                # A voltage of 1 V is warned of, as any count too large is,
                # and nothing is refused.
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertNotIn(b"drop number", result.stderr)
                self.assertEqual(drops, drops_of(result.stdout))


class TableAcross(unittest.TestCase):
    """A table whose drops run across its columns: each drop is named by its
    column, the captions being column 1, in the table, the JSON, the
    warnings and --exclude, as a note on the table's first line says."""

    # Three drops in columns 2 to 4; the last one's charge lies between two
    # counts, which a warning names.
    SESSION = b"U,200,210,220\nt,20,21,22\n"
    NOTE = ("oildrop-report: -:1: 油滴按列编号 the drops run across the columns: each is named "
            "by its column (the captions being column 1) in place of its line, in the table, the "
            "JSON, the warnings and --exclude\n").encode()

    def test_table_and_warning_name_the_columns(self):
        result = run([], self.SESSION)
        self.assertEqual(0, result.returncode)
        errors = harness.standard_error(result)
        self.assertTrue(errors.startswith(self.NOTE), errors)
        self.assertEqual([b"oildrop-report: -:4: warning: the charge is 1.54218 elementary "
                          b"charges, between the counts 1 and 2, so that neither is sure -- check "
                          b"the line for a typo, and the apparatus constants; --exclude 4 leaves "
                          b"it out"], errors[len(self.NOTE):].splitlines())
        rows = result.stdout.replace(b"\r\n", b"\n").split(b"\n")[2:5]
        self.assertEqual([[b"2", b"200"], [b"3", b"210"], [b"4", b"220"]],
                         [row.split()[:2] for row in rows])

    def test_json_names_the_columns(self):
        result = run(["--json"], self.SESSION)
        self.assertEqual(0, result.returncode, result.stderr)
        document = json.loads(result.stdout)
        self.assertEqual([2, 3, 4], [row["line"] for row in document["rows"]])
        self.assertEqual([4], [warning["line"] for warning in document["warnings"]])

    def test_exclude_takes_a_column(self):
        result = run(["--exclude", "4"], self.SESSION)
        self.assertEqual((0, self.NOTE), (result.returncode, harness.standard_error(result)))
        text = result.stdout.replace(b"\r\n", b"\n")
        self.assertIn(b"counted (number >= 1): 2\n", text)
        self.assertIn(b" left out: line 4 (", text)
        for column in ("1", "5"):
            with self.subTest(column=column):
                result = run(["--exclude", column], self.SESSION)
                self.assertEqual((1, b""), (result.returncode, result.stdout))
                self.assertEqual(self.NOTE + f"oildrop-report: -:{column}: --exclude names a line "
                                 "without a drop; give the line that the table shows for "
                                 "it\n".encode(), harness.standard_error(result))


class QuotedLine(unittest.TestCase):
    """A line quoted in a message shows no control to a UTF-8 terminal, even
    where its bytes are GBK pairs: they are shown as their characters in
    UTF-8, as every message is, whatever the build."""

    def test_gbk_pairs_make_no_c1_control(self):
        # 81 C2 and 9B 41 are GBK pairs; written as they are, C2 9B is CSI.
        shown = b"x\x81\xc2\x9bA".decode("gb18030").encode()
        result = run([], b"200 20\nx\x81\xc2\x9bA 20\n")
        self.assertEqual((1, b""), (result.returncode, result.stdout))
        self.assertNotIn(b"\xc2\x9b", result.stderr)
        self.assertTrue(result.stderr.startswith(
            b'oildrop-report: -:2: "' + shown + b'" is not a number in "' + shown + b' 20"'),
                        result.stderr)


if __name__ == "__main__":
    harness.main(sys.modules[__name__], bool(PROGRAM),
                 "OILDROP_REPORT_PROGRAM must name the program to test")
