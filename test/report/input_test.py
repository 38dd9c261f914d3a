#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""oildrop-report as a process on the files students bring: spreadsheets
saved as UTF-16 or GBK, Chinese headers, quoted CSV, repeated timings, read
from a file and from standard input alike; and the faults on a first line,
named with their line.

The environment names the build, as harness.py says. What was read is seen
in --csv, whose first two columns are each drop's voltage and time.
"""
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
        ("utf16le_sheet", b"\xff\xfe" + SHEET.encode("utf-16-le"), SHEET_DROPS),
        ("utf16be_sheet", b"\xfe\xff" + SHEET.encode("utf-16-be"), SHEET_DROPS),
        ("gbk_full_width", "序号，电压，时间\n1，１７４，２１．６０\n".encode("gbk"), [(174.0, 21.60)]),
        ("excel_csv", b'\xef\xbb\xbf"U (V)","t (s)",,\r\n"174","21.60",,\r\n,,,\r\n'
                      b'"193",21.49,,\r\n', SHEET_DROPS),
        ("rows_of_drops", "油滴,次数,电压/V,时间/s\n1,1,193,21.49\n1,2,193,21.58\n"
                          "2,1,174V,21.60s\n".encode(),
         [(193.0, math.fsum([21.49, 21.58]) / 2), (174.0, 21.60)]),
        ("repeated_timings", b"193 21.49 21.58 21.91\n",
         [(193.0, math.fsum([21.49, 21.58, 21.91]) / 3)]),
    ]

    def assertDrops(self, expected, result):
        self.assertEqual((0, b""), (result.returncode, result.stderr))
        got = drops_of(result.stdout)
        self.assertEqual(len(expected), len(got))
        for (voltage, time), (read_voltage, read_time) in zip(expected, got):
            self.assertEqual(voltage, read_voltage)
            self.assertAlmostEqual(time, read_time, delta=1e-12 * time)

    def test_files_read_as_their_drops(self):
        for name, content, expected in self.FILES:
            with self.subTest(name=name, source="stdin"):
                self.assertDrops(expected, run(["--csv"], content))
            with self.subTest(name=name, source="file"), \
                    tempfile.TemporaryDirectory() as directory:
                path = os.path.join(directory, name + ".txt")
                with open(path, "wb") as file:
                    file.write(content)
                self.assertDrops(expected, run(["--csv", path]))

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
