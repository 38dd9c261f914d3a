#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""oildrop-report --json as a script reads it: parsed back with Python's
json, which must find no NaN or Infinity; every row's numbers to the bit,
against --csv and against reference_values.py; the summary against the
exact statistics of summary_values.py; the estimate from the charges alone
against the text report; the warnings, the excluded lines, the values
that are not finite, and the options it cannot go with.

The environment names the build, as harness.py says; the example session
comes from the source tree.
"""
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import unittest

import harness
import reference_values
import summary_values

from harness import ENCODING, SOURCE, VERSION, plain_exponents

PROGRAM, COMMAND, WINDOWS = harness.program("OILDROP_REPORT_PROGRAM")
EXAMPLE = os.path.join(SOURCE, "examples", "session.csv")
TOP_KEYS = ["program", "version", "apparatus", "excluded", "rows", "summary", "warnings",
            "own_results", "quantum"]
ROW_KEYS = ["line", "voltage", "time", "timings", "time_deviation", "electric_charge", "number",
            "electron", "charge_relative_error", "counted"]


def run(arguments, stdin=b""):
    return subprocess.run(COMMAND + arguments, input=stdin, capture_output=True, timeout=120)


def refuse_constant(name):
    raise AssertionError(f"{name} is no JSON")


def parsed(output):
    """The document that `output` holds, which must be plain JSON."""
    return json.loads(output.decode("ascii"), parse_constant=refuse_constant)


def report_json(arguments, stdin=b""):
    """The JSON that oildrop-report gives with `arguments`; it must succeed."""
    result = run(["--json"] + arguments, stdin)
    if result.returncode != 0:
        raise AssertionError(f"status {result.returncode}, {result.stderr!r}")
    return parsed(result.stdout)


def example_drops():
    """(line, voltage, time) of each drop of the example session."""
    drops = []
    with open(EXAMPLE) as file:
        for number, line in enumerate(file, start=1):
            fields = line.strip().split(",")
            if len(fields) == 2 and fields[0][:1].isdigit():
                drops.append((number, float(fields[0]), float(fields[1])))
    return drops


class JsonExampleSession(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.result = run(["--json", EXAMPLE])
        cls.document = parsed(cls.result.stdout)
        cls.drops = example_drops()

    def test_the_document(self):
        self.assertEqual((0, harness.comment_notes(EXAMPLE, harness.EXAMPLE_COMMENT_LINES)),
                         (self.result.returncode, harness.standard_error(self.result)))
        self.assertEqual(TOP_KEYS, list(self.document))
        self.assertEqual("oildrop-report", self.document["program"])
        self.assertEqual(VERSION, self.document["version"])
        self.assertEqual({"charge_constant": 6.636e-15, "correction_coefficient": 0.0253},
                         self.document["apparatus"])
        self.assertEqual([], self.document["excluded"])
        self.assertEqual([], self.document["warnings"])
        self.assertEqual([], self.document["own_results"])
        # A file's bytes: ASCII, with \n alone on every system.
        self.assertNotIn(b"\r", self.result.stdout)
        self.assertTrue(self.result.stdout.endswith(b"}\n"))

    def test_rows_to_the_bit(self):
        rows = self.document["rows"]
        records = run(["--csv", EXAMPLE]).stdout.split(b"\r\n")[1:-1]
        self.assertEqual(len(self.drops), len(rows))
        self.assertEqual(len(self.drops), len(records))
        for (line, voltage, time), row, record in zip(self.drops, rows, records):
            with self.subTest(line=line):
                self.assertEqual(ROW_KEYS, list(row))
                charge, number, electron = reference_values.record(voltage, time)
                fields = record.decode("ascii").split(",")
                self.assertEqual([float(field).hex() for field in fields],
                                 [row[key].hex() for key in ("voltage", "time", "electric_charge")]
                                 + [float(row["number"]).hex(), row["electron"].hex()])
                self.assertEqual([line, voltage.hex(), time.hex(), 1, 0.0, charge.hex(), number,
                                  electron.hex(), None, True],
                                 [row["line"], row["voltage"].hex(), row["time"].hex(),
                                  row["timings"], row["time_deviation"],
                                  row["electric_charge"].hex(), row["number"],
                                  row["electron"].hex(), row["charge_relative_error"],
                                  row["counted"]])

    def test_summary_is_the_exact_statistics(self):
        summary = self.document["summary"]
        stats = summary_values.statistics(
            [reference_values.record(voltage, time)[:2] for _, voltage, time in self.drops])
        self.assertEqual((12, 12, []), (summary["read"], summary["counted"], summary["left_out"]))
        # To 1e-12, as summary_test.cpp holds summarize() to them: the
        # program's sums are compensated, not exact.
        for exact, key in [("mean", "mean_electron"), ("deviation", "standard_deviation"),
                           ("error_of_mean", "standard_error_of_mean"), ("fit", "fitted_charge"),
                           ("fit_error", "fitted_charge_error"),
                           ("mean_deviation", "mean_deviation_percent"),
                           ("fit_deviation", "fit_deviation_percent")]:
            with self.subTest(key):
                self.assertAlmostEqual(stats[exact], summary[key],
                                       delta=abs(stats[exact]) * 1e-12)
        self.assertEqual(1.602e-19, summary["elementary_charge"])
        self.assertEqual("mean", summary["recommended"])
        self.assertEqual({"withheld": False, "doubtful_drops": 0, "counted": 12, "cause": "none"},
                         {key: value for key, value in summary["result_guard"].items()
                          if key != "median_quotient"})
        quotients = sorted(reference_values.record(voltage, time)[0] / 1.602e-19
                           for _, voltage, time in self.drops)
        self.assertEqual(quotients[5] + (quotients[6] - quotients[5]) / 2,
                         summary["result_guard"]["median_quotient"])

    def test_result_lines_are_the_text_reports(self):
        text = plain_exponents(run([EXAMPLE]).stdout).decode(ENCODING)
        shown = re.findall(r"e = \(([0-9.]+) ± ([0-9.]+)\)", text)
        summary = self.document["summary"]
        quantum = self.document["quantum"]["peak"]
        self.assertEqual(3, len(shown), text)
        self.assertEqual(shown, [(line["value"], line["uncertainty"]) for line in (
            summary["mean_result"], summary["fit_result"], quantum["result"])])
        self.assertEqual({-19}, {line["unit_exponent"] for line in (
            summary["mean_result"], summary["fit_result"], quantum["result"])})

    def test_estimate_from_the_charges_alone(self):
        quantum = self.document["quantum"]
        peak = quantum["peak"]
        self.assertEqual(("determined", [], 12, False),
                         (quantum["status"], quantum["reasons"], quantum["drops"],
                          quantum["binned"]))
        # As the text report shows them: (1.6067 +- 0.0065)e-19, P = 0.9994,
        # and no drop off the comb.
        text = run([EXAMPLE]).stdout.decode(ENCODING)
        probability = re.search(r"P, the share of the evidence on this quantum: ([0-9.]+)", text)
        self.assertEqual(probability.group(1), f"{peak['probability']:.4g}")
        self.assertEqual(("1.6067", "0.0065", "0.9994"),
                         (f"{peak['electron'] * 1e19:.4f}", f"{peak['electron_error'] * 1e19:.4f}",
                          f"{peak['probability']:.4f}"))
        self.assertIn(": 12 / 12\n", text.replace("\r\n", "\n"))
        self.assertEqual((12, True), (peak["agreeing"], peak["all_agree"]))
        self.assertEqual([max(1, round(charge / peak["electron"])) for charge in
                          (row["electric_charge"] for row in self.document["rows"])],
                         peak["counts"])
        # Its one rival, e-hat / 2, holds the little mass that P leaves.
        self.assertTrue(all(rival["mass"] <= 1.0 - peak["probability"] + 1e-12
                            for rival in peak["rivals"]), peak["rivals"])
        self.assertEqual([], peak["doubted"])
        self.assertEqual([row["line"] for row in self.document["rows"]], peak["lines"])
        self.assertIsNone(peak["charge_constant_to_agree"])
        self.assertEqual(peak["noise"] * peak["median_count"], peak["guard"])
        self.assertEqual((peak["electron"] - 1.602e-19) / 1.602e-19 * 100.0,
                         peak["deviation_percent"])
        self.assertGreater(quantum["score_max"], peak["evidence"])
        self.assertTrue(0 < peak["width"] < 0.25, peak["width"])


class JsonLargeSession(unittest.TestCase):
    """The example's drops 5000 times over: the rows and the counts, whose
    text is written a part at a time, are whole and in order, and the
    document is the same as any other."""

    def test_every_row_and_count(self):
        drops = example_drops()
        repeats = 5000
        text = "voltage,time\n" + "".join(f"{voltage:g},{time:g}\n"
                                          for _, voltage, time in drops) * repeats
        document = report_json([], text.encode())
        rows = document["rows"]
        self.assertEqual(list(range(2, len(drops) * repeats + 2)), [row["line"] for row in rows])
        self.assertEqual(ROW_KEYS, list(rows[-1]))
        self.assertEqual([(voltage, time) for _, voltage, time in drops] * repeats,
                         [(row["voltage"], row["time"]) for row in rows])
        peak = document["quantum"]["peak"]
        self.assertTrue(document["quantum"]["binned"])
        self.assertEqual([max(1, round(row["electric_charge"] / peak["electron"]))
                          for row in rows], peak["counts"])
        self.assertEqual((len(rows), True), (peak["agreeing"], peak["all_agree"]))


class JsonNumbers(unittest.TestCase):
    def test_shortest_forms(self):
        result = run(["--json", "--charge-constant", "0.1", "--correction-coefficient", "1e-19",
                      EXAMPLE])
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn(b'\n  "apparatus": {"charge_constant":0.1,"correction_coefficient":1e-19},\n',
                      result.stdout)

    def test_not_finite_is_null(self):
        # A voltage of 0 gives an infinite charge, which counts for nothing.
        document = report_json([], b"0 10\n200 20\n")
        first, second = document["rows"]
        self.assertEqual((0.0, None, 0, None, False),
                         (first["voltage"], first["electric_charge"], first["number"],
                          first["electron"], first["counted"]))
        self.assertEqual([{"line": 1, "reason": "not_finite"}], document["summary"]["left_out"])
        self.assertEqual(reference_values.record(200.0, 20.0)[0].hex(),
                         second["electric_charge"].hex())

    def test_what_one_drop_does_not_have_is_null(self):
        document = report_json([], b"200 20\n")
        summary = document["summary"]
        self.assertEqual([None] * 5, [summary[key] for key in (
            "standard_deviation", "standard_error_of_mean", "fitted_charge_error", "mean_result",
            "fit_result")])
        self.assertIsInstance(summary["mean_electron"], float)
        self.assertEqual({"status": "cannot_decide", "reasons": ["too_few_drops"], "drops": 1,
                          "binned": False, "grid_points": 0, "score_max": None, "peak": None},
                         document["quantum"])

    def test_repeated_timings_give_the_charge_its_uncertainty(self):
        document = report_json([], b"200 20 20.5 19.6\n151 18.4\n")
        timed, once = document["rows"]
        self.assertEqual((3, 1, None), (timed["timings"], once["timings"],
                                        once["charge_relative_error"]))
        # As summary.hpp gives it, from the row's own mean time and spread.
        correction = 0.0253 * math.sqrt(timed["time"])
        expected = (1.5 * (1.0 + correction / 2.0 / (1.0 + correction))
                    * (timed["time_deviation"] / math.sqrt(3.0) / timed["time"]))
        self.assertEqual(expected.hex(), timed["charge_relative_error"].hex())


class JsonWarnings(unittest.TestCase):
    def check_warning(self, added, expected):
        with open(EXAMPLE) as file:
            session = file.read() + added
        result = run(["--json"], session.encode())
        self.assertEqual(0, result.returncode)
        self.assertIn(b":16: warning: ", result.stderr)
        self.assertEqual(expected, parsed(result.stdout)["warnings"])

    def test_a_typo_makes_a_count_too_large(self):
        _, number, _ = reference_values.record(228.0, 1.409)
        self.check_warning("228,1.409\n", [{"line": 16, "kind": "undecidable_count",
                                            "measure": number * 0.015, "from_timings": False}])

    def test_an_outlier(self):
        """263 V, 20 s: an electron far out whose charge, 3.38 elementary
        charges, lies between two counts as well."""
        with open(EXAMPLE) as file:
            session = file.read() + "263,20\n"
        warnings = parsed(run(["--json"], session.encode()).stdout)["warnings"]
        self.assertEqual([(16, "outlier", False), (16, "between_counts", False)],
                         [(each["line"], each["kind"], each["from_timings"]) for each in warnings])
        self.assertGreater(warnings[0]["measure"], 3.5)
        charge, _, _ = reference_values.record(263.0, 20.0)
        self.assertEqual(charge / 1.602e-19, warnings[1]["measure"])


class JsonExcluded(unittest.TestCase):
    def test_lines_left_out(self):
        document = report_json(["--exclude", "5", "--exclude", "9-10", EXAMPLE])
        self.assertEqual([{"first": 5, "last": 5}, {"first": 9, "last": 10}],
                         document["excluded"])
        summary = document["summary"]
        self.assertEqual((12, 9), (summary["read"], summary["counted"]))
        self.assertEqual([{"line": line, "reason": "excluded"} for line in (5, 9, 10)],
                         summary["left_out"])
        self.assertEqual([line not in (5, 9, 10) for line in range(4, 16)],
                         [row["counted"] for row in document["rows"]])
        kept = [reference_values.record(voltage, time)[:2] for line, voltage, time
                in example_drops() if line not in (5, 9, 10)]
        self.assertAlmostEqual(summary_values.statistics(kept)["mean"], summary["mean_electron"],
                               delta=summary["mean_electron"] * 1e-12)
        self.assertEqual(9, document["quantum"]["drops"])

    def test_counts_from_the_charges_alone_that_disagree(self):
        # The drops of even counts alone: their quantum is twice 1.602e-19,
        # and every count from it half of that from 1.602e-19.
        document = report_json(["--exclude", "4,5,9,10,13,15", EXAMPLE])
        quantum = document["quantum"]
        peak = quantum["peak"]
        counted = [row["number"] for row in document["rows"] if row["counted"]]
        self.assertEqual([count // 2 for count in counted], peak["counts"])
        self.assertEqual((0, False), (peak["agreeing"], peak["all_agree"]))
        self.assertEqual("tentative", quantum["status"])
        self.assertEqual(["too_few_drops"], quantum["reasons"])
        self.assertEqual([6, 7, 8, 11, 12, 14], peak["lines"])
        self.assertEqual(("3.208", "0.025"), (peak["result"]["value"],
                                              peak["result"]["uncertainty"]))

    def test_rivals(self):
        quantum = report_json([], b"200 20\n151 18.4\n")["quantum"]
        self.assertEqual("cannot_decide", quantum["status"])
        rivals = quantum["peak"]["rivals"]
        self.assertEqual(3, len(rivals))
        for rival in rivals:
            self.assertEqual(["electron", "mass"], list(rival))
            self.assertLess(rival["mass"], quantum["peak"]["probability"])
        # The next peaks are the submultiples e/2, e/3, e/4.
        self.assertEqual([2, 3, 4], [round(quantum["peak"]["electron"] / rival["electron"])
                                     for rival in rivals])


class JsonChargesAlone(unittest.TestCase):
    """What the estimate from the charges alone doubts and what it cannot
    give."""

    def test_a_stray_drop_is_named(self):
        # The example session and one drop at 2.5 elementary charges (line
        # 16): off the comb, and an outlier of the summary too.
        with open(EXAMPLE, "rb") as file:
            session = file.read() + b"181.2,18.4\n"
        quantum = report_json([], session)["quantum"]
        peak = quantum["peak"]
        self.assertEqual(13, quantum["drops"])
        [doubted] = peak["doubted"]
        self.assertEqual((16, True, True, True),
                         (doubted["line"], doubted["off_comb"], doubted["outlier"],
                          doubted["counted"]))
        self.assertGreater(doubted["off"], 0.5)
        self.assertEqual(list(range(4, 17)), peak["lines"])

    def test_a_far_quantum_names_the_charge_constant_that_agrees(self):
        # With a charge constant 5 % too large the quantum is 5.5 % above
        # 1.602e-19; the constant it names gives 1.602e-19 again.
        document = report_json(["--charge-constant", "7e-15", EXAMPLE])
        peak = document["quantum"]["peak"]
        self.assertEqual("determined", document["quantum"]["status"])
        constant = peak["charge_constant_to_agree"]
        self.assertAlmostEqual(7e-15 * 1.602e-19 / peak["electron"], constant,
                               delta=constant * 1e-12)
        again = report_json(["--charge-constant", repr(constant), EXAMPLE])["quantum"]["peak"]
        self.assertAlmostEqual(1.602e-19, again["electron"], delta=1.602e-19 * 1e-6)
        self.assertIsNone(again["charge_constant_to_agree"])

    def test_cannot_decide_has_no_result(self):
        quantum = report_json([os.path.join(SOURCE, "examples", "cannot-decide.csv")])["quantum"]
        self.assertEqual(("cannot_decide", ["evidence_too_weak"]),
                         (quantum["status"], quantum["reasons"]))
        self.assertEqual((None, None), (quantum["peak"]["result"],
                                        quantum["peak"]["deviation_percent"]))
        self.assertIsInstance(quantum["peak"]["electron"], float)


class JsonUsage(unittest.TestCase):
    def test_outputs_that_would_share_standard_output(self):
        for arguments, message in [
                (["--json", "--csv"], b"'--csv' and '--json' would both write to standard output"),
                (["--csv", "--json"], b"'--csv' and '--json' would both write to standard output"),
                (["--json", "--svg", "-"],
                 b"'--json' and '--svg -' would both write to standard output"),
                (["--json=maybe"], b"invalid argument 'maybe' for '--json'"),
                (["--json=yes", "--version=maybe"], b"invalid argument 'maybe' for '--version'")]:
            with self.subTest(arguments=arguments):
                result = run(arguments + [EXAMPLE])
                self.assertEqual((1, b""), (result.returncode, result.stdout))
                self.assertEqual([b"oildrop-report: " + message,
                                  b"Try 'oildrop-report --help' for more information.", b""],
                                 result.stderr.replace(b"\r\n", b"\n").split(b"\n"))

    def test_with_a_figure_in_a_file(self):
        with tempfile.TemporaryDirectory() as directory:
            figure = os.path.join(directory, "figure.svg")
            document = report_json(["--svg", figure, EXAMPLE])
            self.assertEqual(12, len(document["rows"]))
            with open(figure, "rb") as file:
                self.assertTrue(file.read().startswith(b"<?xml"))

    def test_false_leaves_the_text_report(self):
        result = run(["--json=false", EXAMPLE])
        self.assertEqual(0, result.returncode)
        self.assertIn(b"electric_charge", result.stdout.split(b"\n")[1])
        self.assertFalse(result.stdout.startswith(b"{"))


if __name__ == "__main__":
    harness.main(sys.modules[__name__], bool(PROGRAM),
                 "OILDROP_REPORT_PROGRAM must name the program to test")
