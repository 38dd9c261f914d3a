#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""oildrop-report --charges as a process: a session of charges, bare or
under a caption, in any unit, gives the same statuses, counts and quantum
at every scale, in the text, the CSV and the JSON; its faults name their
line; and it clashes with the options of the formula and with two outputs
to standard output.

The environment names the build, as harness.py says.
"""
import json
import re
import subprocess
import sys
import unittest

import harness

PROGRAM, COMMAND, WINDOWS = harness.program("OILDROP_REPORT_PROGRAM")

# Charges in the manner of Millikan's published tables: multiples of 4.774
# (his e in 10^-10 esu) from 4 to 18 charges, each off by a few parts in a
# thousand, as his readings were.
MILLIKAN_COUNTS = [4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 5, 7, 9, 11, 6]
MILLIKAN = [round(4.774 * n * (1 + 0.002 * ((i % 5) - 2)), 3)
            for i, n in enumerate(MILLIKAN_COUNTS)]

# A student's session in 10^-19 C: counts 1 to 5.
STUDENT_COUNTS = [1, 2, 3, 2, 4, 3, 5, 2, 3, 1]
STUDENT = [round(1.6 * n * (1 + 0.004 * ((i % 3) - 1)), 4) for i, n in enumerate(STUDENT_COUNTS)]


def run(arguments, stdin):
    return subprocess.run(COMMAND + arguments, input=stdin.encode(), stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=120)


def lines_of(values, scale):
    return "".join(f"{value * scale!r}\n" for value in values)


def csv_rows(output):
    text = harness.plain_exponents(output).decode()
    rows = [line.split(",") for line in text.split("\r\n") if line]
    return rows[0], rows[1:]


def status_of(output):
    found = re.search(rb"status: \S+ (determined|tentative|cannot decide)", output)
    return found.group(1).decode() if found else None


def quantum_of(output):
    """The rounded quantum and its uncertainty, with their power of ten."""
    found = re.search(rb"e = \(([0-9.]+)\S* \S+ ([0-9.]+)\)(?: \S+ 10\^(-?\d+))?",
                      harness.plain_exponents(output))
    return found.groups() if found else None


class ChargesScales(unittest.TestCase):
    """The same charges times 1, 1e-19 and 1e19, and under a caption in
    10^-19 C, give one status, one set of counts and one quantum."""

    def each_scale(self, values):
        for name, stdin in [
                ("times 1", lines_of(values, 1.0)),
                ("times 1e-19", lines_of(values, 1e-19)),
                ("times 1e19", lines_of(values, 1e19)),
                ("in 10^-19 C", "q (10^-19 C)\n" + lines_of(values, 1.0))]:
            yield name, stdin

    def check(self, values, expected_counts, expected_status):
        quanta = set()
        for name, stdin in self.each_scale(values):
            with self.subTest(name):
                text = run(["--charges"], stdin)
                self.assertEqual(0, text.returncode, text.stderr)
                self.assertEqual(expected_status, status_of(text.stdout))
                table = run(["--charges", "--csv"], stdin)
                self.assertEqual(0, table.returncode, table.stderr)
                header, rows = csv_rows(table.stdout)
                self.assertEqual(["line", "charge", "count", "charge_per_count"], header)
                self.assertEqual(expected_counts, [int(row[2]) for row in rows])
                value, error, _ = quantum_of(text.stdout)
                quanta.add((value, error))
        self.assertEqual(1, len(quanta), quanta)
        return quanta.pop()

    def test_student_session(self):
        value, _ = self.check(STUDENT, STUDENT_COUNTS, "determined")
        self.assertAlmostEqual(1.6, float(value), delta=0.01)

    def test_millikan_style_charges_in_arbitrary_units(self):
        value, _ = self.check(MILLIKAN, MILLIKAN_COUNTS, "determined")
        self.assertAlmostEqual(4.774, float(value), delta=0.02)


class ChargesUnits(unittest.TestCase):
    """The unit that the caption names is said; without one the charges are
    in the unit of the input."""

    def test_units(self):
        of_input = rb"unit of the charges: \S+ in the unit of the input\r?\n"
        cases = [("q (C)\n", 1e-19, rb"unit of the charges: C\r?\n"),
                 ("charge [esu]\n", 4.8e-10, rb"unit of the charges: esu\r?\n"),
                 ("q/10^-19 C\n", 1.0, rb"unit of the charges: 10\^-19 C\r?\n"),
                 ("", 1.0, of_input),
                 ("drop,q,note\n", 1.0, of_input)]
        for header, scale, expected in cases:
            with self.subTest(header):
                if "," in header:
                    body = "".join(f"{i + 1},{value * scale!r},ok\n"
                                   for i, value in enumerate(STUDENT))
                else:
                    body = lines_of(STUDENT, scale)
                result = run(["--charges"], header + body)
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertRegex(result.stdout, expected)
                self.assertNotIn(b"1.602e-19 C,", result.stdout)
                self.assertNotIn(b"voltage", result.stdout)


class ChargesJson(unittest.TestCase):
    """--charges --json: one ASCII JSON object with the keys that the manual
    page lists, its rows and counts those of --csv, its status that of the
    text report, its unit the caption's (null without one), and its result
    line in the power of ten that the text report writes."""

    TOP_KEYS = ["program", "version", "unit", "rows", "quantum"]
    ROW_KEYS = ["line", "charge", "number", "electron"]
    PEAK_KEYS = ["electron", "electron_error", "probability", "evidence", "noise", "width",
                 "median_count", "guard", "modal_count", "second", "counts", "lines", "doubted",
                 "rivals", "result"]

    def document(self, stdin):
        result = run(["--charges", "--json"], stdin)
        self.assertEqual((0, b""), (result.returncode, result.stderr))
        return json.loads(result.stdout.decode("ascii"))

    def test_every_unit(self):
        cases = [("q (C)\n", 1e-19, "C", -19), ("q (10^-19 C)\n", 1.0, "10^-19 C", 0),
                 ("charge [esu]\n", 3e-10, "esu", -10), ("", 1.0, None, 0)]
        for header, scale, unit, exponent in cases:
            with self.subTest(header):
                stdin = header + lines_of(STUDENT, scale)
                document = self.document(stdin)
                self.assertEqual(self.TOP_KEYS, list(document))
                self.assertEqual("oildrop-report", document["program"])
                self.assertEqual(unit, document["unit"])
                first = 2 if header else 1
                _, rows = csv_rows(run(["--charges", "--csv"], stdin).stdout)
                self.assertEqual(len(rows), len(document["rows"]))
                for row, (line, charge, count, _) in zip(document["rows"], rows):
                    self.assertEqual(self.ROW_KEYS, list(row))
                    self.assertEqual(int(line), row["line"])
                    self.assertEqual(float(charge), row["charge"])
                    self.assertEqual(int(count), row["number"])
                self.assertEqual(STUDENT_COUNTS, [row["number"] for row in document["rows"]])
                self.assertEqual(list(range(first, first + len(STUDENT))),
                                 [row["line"] for row in document["rows"]])
                quantum = document["quantum"]
                self.assertEqual("determined", quantum["status"])
                self.assertEqual(status_of(run(["--charges"], stdin).stdout), "determined")
                self.assertEqual(len(STUDENT), quantum["drops"])
                peak = quantum["peak"]
                self.assertEqual(self.PEAK_KEYS, list(peak))
                self.assertEqual(STUDENT_COUNTS, peak["counts"])
                self.assertEqual([], peak["doubted"])
                self.assertEqual(exponent, peak["result"]["unit_exponent"])
                value, error, _ = quantum_of(run(["--charges"], stdin).stdout)
                self.assertEqual((value.decode(), error.decode()),
                                 (peak["result"]["value"], peak["result"]["uncertainty"]))
                self.assertAlmostEqual(1.6 * scale, peak["electron"], delta=0.01 * scale)
                for key in ("apparatus", "summary", "warnings", "deviation_percent",
                            "charge_constant_to_agree", "agreeing"):
                    self.assertNotIn(key, document)
                    self.assertNotIn(key, peak)

    def test_a_stray_drop_and_one_charge(self):
        stray = STUDENT[:9] + [round(1.6 * 2.5, 4)]
        peak = self.document(lines_of(stray, 1.0))["quantum"]["peak"]
        self.assertEqual([10], [drop["line"] for drop in peak["doubted"]])
        self.assertEqual([True], [drop["off_comb"] for drop in peak["doubted"]])
        self.assertGreater(peak["doubted"][0]["off"], 0.5)
        alone = self.document("1.6\n")
        self.assertEqual([{"line": 1, "charge": 1.6, "number": None, "electron": None}],
                         alone["rows"])
        self.assertEqual(("cannot_decide", ["too_few_drops"], None),
                         (alone["quantum"]["status"], alone["quantum"]["reasons"],
                          alone["quantum"]["peak"]))


class ChargesFaults(unittest.TestCase):
    """Each fault names its line and its cause, with status 1."""

    def test_faults(self):
        cases = [
            ("zero", "1.6\n0\n3.2\n", ":2: the charge \"0\" is not positive"),
            ("negative", "1.6\n# note\n\n-3.2\n", ":4: the charge \"-3.2\" is not positive"),
            ("infinite", "1.6\ninf\n", ":2: \"inf\" is not a number"),
            ("two values", "1.6 3.2\n", ":1: \"1.6 3.2\" holds more than one value"),
            ("voltage column", "U,q\n200,1.6\n", ":2: column 1 \"U\" holds \"200\""),
            ("unknown column", "q,foo\n1.6,7\n", ":2: column 2 \"foo\" holds \"7\""),
            ("no charge column", "U,t\n200,20\n", ":1: no column is captioned as a charge"),
            ("two charge columns", "q,charge\n1,2\n", ":1: two columns are captioned"),
            ("row without charge", "drop,q\n1,\n", ":2: no charge in \"1,\""),
            ("empty", "# nothing\n", ": no charge in the session"),
        ]
        for name, stdin, expected in cases:
            with self.subTest(name):
                result = run(["--charges"], stdin)
                self.assertEqual(1, result.returncode)
                self.assertEqual(b"", result.stdout)
                self.assertIn(("oildrop-report: -" + expected).encode(), result.stderr)

    def test_clashes(self):
        cases = [(["--charge-constant", "6e-15"], "'--charges' and '--charge-constant' clash"),
                 (["--correction-coefficient=0.02"],
                  "'--charges' and '--correction-coefficient' clash"),
                 (["--columns", "q"], "'--charges' and '--columns' clash"),
                 (["--exclude", "2"], "'--charges' and '--exclude' clash"),
                 (["--csv", "--svg", "-"],
                  "'--csv' and '--svg -' would both write to standard output"),
                 (["--json", "--svg=-"],
                  "'--json' and '--svg -' would both write to standard output")]
        for arguments, expected in cases:
            with self.subTest(expected):
                result = run(["--charges", *arguments], lines_of(STUDENT, 1.0))
                self.assertEqual(1, result.returncode)
                self.assertEqual(b"", result.stdout)
                self.assertIn(("oildrop-report: " + expected).encode(), result.stderr)


class ChargesFew(unittest.TestCase):
    """One charge cannot decide, and says so; its row has no count."""

    def test_one_charge(self):
        result = run(["--charges"], "1.6\n")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual("cannot decide", status_of(result.stdout))
        self.assertRegex(result.stdout, rb"\n   1  +1.6  +-  +-\r?\n")
        self.assertRegex(result.stdout, rb"N = 1;")
        table = run(["--charges", "--csv"], "1.6\n")
        self.assertEqual(b"line,charge,count,charge_per_count\r\n1,1.6,,\r\n", table.stdout)


if __name__ == "__main__":
    harness.main(sys.modules[__name__], bool(PROGRAM),
                 "OILDROP_REPORT_PROGRAM must name the program to test")
