#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""oildrop-report's figure, read back as XML: every mark where its values
put it on the axes that its tick labels give, the drops that are marked
drawn apart, the score of each trial quantum with e-hat where the text
report puts it, the charges alone with the multiples of e-hat, the
checked-in figures as the program draws them, rendered, and the figure of
a session of charges (--charges) in the unit of the input.

The environment names the build, as harness.py says; the example
sessions come from the source tree.
"""
import collections
import itertools
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

import harness
import reference_values

from harness import ENCODING, SOURCE, plain_exponents

PROGRAM, COMMAND, WINDOWS = harness.program("OILDROP_REPORT_PROGRAM")
SVG = "{http://www.w3.org/2000/svg}"
EXAMPLES = os.path.join(SOURCE, "examples")
EXAMPLE = os.path.join(EXAMPLES, "session.csv")
CANNOT_DECIDE = os.path.join(EXAMPLES, "cannot-decide.csv")
UNIT = 1e-19
RADIUS = 4.0
# How far a mark may lie beside its count, in counts.
SPREAD = 0.3
# The groups of the marks, and a word that each marked one's title has.
MARK_GROUPS = {"measurements": None, "left-out": "--exclude", "doubtful": None}
DOUBTFUL_WORDS = ("outlier", "count cannot be decided", "off the comb at ê")
# The least width of one count on the count axis, more than a mark's
# diameter, and the panel's edges.
COUNT_WIDTH = 12.0
PLOT_LEFT, PLOT_RIGHT, PLOT_TOP, PLOT_BOTTOM = 80.0, 730.0, 70.0, 430.0


def run(arguments, stdin=b""):
    return subprocess.run(COMMAND + arguments, input=stdin, capture_output=True, timeout=120)


def json_rivals(arguments):
    """The rivals of the estimate from the charges alone, as --json gives them."""
    result = run(["--json"] + arguments)
    return json.loads(result.stdout)["quantum"]["peak"]["rivals"]


def report_text(arguments):
    """The text report of a run, decoded, and the lines its warnings name."""
    result = run(arguments)
    if result.returncode != 0:
        raise AssertionError(result.stderr)
    warned = {int(line) for line in re.findall(rb":(\d+): warning:", result.stderr)}
    return plain_exponents(result.stdout).decode(ENCODING).replace("\r\n", "\n"), warned


def figure_of(arguments, stdin=b""):
    """The figure that a run writes, read."""
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "figure.svg")
        result = run(["--svg", path] + arguments, stdin)
        if result.returncode != 0:
            raise AssertionError(result.stderr)
        return Figure(path)


def numbered_drops(path):
    """(line, voltage, time) of each drop of a session file of one drop a
    line, after any comments and a header."""
    drops = []
    with open(path) as file:
        for number, line in enumerate(file, 1):
            fields = line.strip().split(",")
            if len(fields) == 2 and not line.startswith(("#", "voltage")):
                drops.append((number, float(fields[0]), float(fields[1])))
    return drops


def drops_of(numbered):
    """(line, charge, number) of each (line, voltage, time), worked out apart
    from the program; drops outside the formula's domain are never counted."""
    drops = []
    for line, voltage, time in numbered:
        charge, number, _ = (reference_values.record(voltage, time) if voltage != 0 and time > 0
                             else (math.nan, 0, math.nan))
        drops.append((line, charge, number))
    return drops


def arrow_drops(title):
    """The lines an arrow's title names, how many drops it stands for, and
    the least and largest of their counts."""
    found = re.match(r"lines? ([\d, ]+?)(?: and (\d+) more)? \(n = (\d+)(?: to (\d+))?\): ",
                     title)
    lines = [int(line) for line in found.group(1).split(", ")]
    least = int(found.group(3))
    return lines, len(lines) + int(found.group(2) or 0), least, int(found.group(4) or least)


def title_lines(title):
    """The lines that a mark's title names and how many drops it stands for."""
    one = re.match(r"line (\d+)(:|$)", title)
    if one:
        return [int(one.group(1))], 1
    many = re.match(r"(\d+) drops: lines ([\d, ]+?)(?: and (\d+) more)?(:|$)", title)
    lines = [int(line) for line in many.group(2).split(", ")]
    return lines, len(lines) + int(many.group(3) or 0)


class Figure:
    def __init__(self, path):
        self.root = ElementTree.parse(path).getroot()

    def groups(self, name):
        return [group for group in self.root.iter(SVG + "g") if group.get("class") == name]

    def elements(self, tag, name):
        return [element for element in self.root.iter(SVG + tag) if element.get("class") == name]

    def axis(self, name, attribute):
        """From value to page coordinate, along the axis whose tick labels
        have the class NAME-tick; a y label's baseline is 4 below its tick."""
        ticks = [(float(tick.text), float(tick.get(attribute)) - (4.0 if attribute == "y" else 0.0))
                 for tick in self.elements("text", f"{name}-tick")]
        if len(ticks) < 2:
            raise AssertionError(f"{len(ticks)} ticks of the {name} axis")
        (v0, p0), (v1, p1) = ticks[0], ticks[-1]
        return lambda value: p0 + (value - v0) * (p1 - p0) / (v1 - v0)

    def marks(self):
        """(group, title, cx, cy) of each mark of the charges against counts."""
        return [(name, circle.find(SVG + "title").text, float(circle.get("cx")),
                 float(circle.get("cy")))
                for name in MARK_GROUPS for group in self.groups(name)
                for circle in group.iter(SVG + "circle")]

    def arrows(self):
        """(tip x, tip y, pointing right, title) of each arrow of a drop off
        the count axis."""
        arrows = []
        for group in self.groups("off-axis"):
            for path in group.iter(SVG + "path"):
                move = re.match(r"M (\S+) (\S+) l (-?)10 -5 v 10 z$", path.get("d"))
                arrows.append((float(move.group(1)), float(move.group(2)), move.group(3) == "-",
                               path.find(SVG + "title").text))
        return arrows

    def texts(self):
        return "".join(self.root.itertext())


def check_counts_plot(test, figure, drops, marked):
    """Every drop of `drops`, (line, charge, number), whose count is at least 1
    is in one mark, at its charge and within SPREAD of its count, in the group
    that `marked` gives its line (measurements where it gives none); marks of
    one count do not hide each other."""
    x, y = figure.axis("x", "x"), figure.axis("y", "y")
    count_width = x(1) - x(0)
    by_line = {line: (charge, number) for line, charge, number in drops}
    placed = []
    drawn = 0
    for group, title, cx, cy in figure.marks():
        lines, count = title_lines(title)
        drawn += count
        for line in lines:
            charge, number = by_line[line]
            test.assertGreaterEqual(number, 1, title)
            test.assertEqual(marked.get(line, "measurements"), group, title)
            test.assertAlmostEqual(y(charge / UNIT), cy, delta=0.02)
            test.assertLessEqual(abs(cx - x(number)), SPREAD * count_width + 0.02, title)
        if group == "doubtful":
            test.assertTrue(any(word in title for word in DOUBTFUL_WORDS), title)
        elif group == "left-out":
            test.assertIn(MARK_GROUPS[group], title)
        placed.append((by_line[lines[0]][1], cx, cy))
    # The drops of a count past either end of the axis are arrows at that
    # end, at their height within the plot.
    ticks = [float(tick.text) for tick in figure.elements("text", "x-tick")]
    for tip, height, beyond, title in figure.arrows():
        lines, count, least, most = arrow_drops(title)
        drawn += count
        test.assertEqual((PLOT_RIGHT if beyond else PLOT_LEFT), tip, title)
        test.assertTrue(PLOT_TOP <= height <= PLOT_BOTTOM, title)
        for line in lines:
            charge, number = by_line[line]
            test.assertTrue(least <= number <= most, title)
            test.assertTrue(number >= ticks[-1] if beyond else number <= ticks[0], title)
            test.assertAlmostEqual(min(max(y(charge / UNIT), PLOT_TOP), PLOT_BOTTOM), height,
                                   delta=0.51)
    test.assertEqual(sum(1 for _, _, number in drops if number >= 1), drawn)
    # Marks of one count are a mark apart, or as far apart as SPREAD allows.
    marks_of = collections.Counter(number for number, _, _ in placed)
    for (n1, x1, y1), (n2, x2, y2) in itertools.combinations(placed, 2):
        if n1 == n2:
            room = 2 * SPREAD * count_width / (marks_of[n1] - 1)
            test.assertGreaterEqual(math.hypot(x1 - x2, y1 - y2), min(2 * RADIUS, room) - 0.02)
    return placed


def check_charges_alone(test, figure, drops, marked):
    """The bins of the charges alone hold the charges of the estimate (every
    positive, finite one not left out by --exclude, whatever its count),
    each where its charge puts it, and are as tall as their drops."""
    x = figure.axis("strip-x", "x")
    height = figure.axis("strip-y", "y")
    [group] = figure.groups("charges")
    bins = [(float(rect.get("x")), float(rect.get("width")), float(rect.get("y")),
             int(re.match(r"(\d+) drops?$", rect.find(SVG + "title").text).group(1)))
            for rect in group.iter(SVG + "rect")]
    counted = [x(charge / UNIT) for line, charge, number in drops
               if charge > 0 and math.isfinite(charge) and marked.get(line) != "left-out"]
    test.assertEqual(len(counted), sum(drops for _, _, _, drops in bins))
    for left, width, top, held in bins:
        inside = [at for at in counted if left - 0.02 <= at < left + width + 0.02]
        test.assertGreaterEqual(len(inside), held, (left, counted))
        test.assertAlmostEqual(height(held), top, delta=0.02)
    for at in counted:
        test.assertTrue(any(left - 0.02 <= at < left + width + 0.02 for left, width, _, _ in bins),
                        at)


def check_score(test, figure, reference="1.602e-19", unit=UNIT):
    """The score, where there is one, is a line through its points in
    ascending e within its plot; every marker is at its data-electron, e in
    `unit` on the axis; the line of 1.602e-19 is drawn where `reference`
    gives it, and none where it is None."""
    e = figure.axis("score-x", "x")
    score = figure.axis("score-y", "y")
    references = figure.elements("line", "score-reference")
    test.assertEqual([reference] if reference else [],
                     [line.get("data-electron") for line in references])
    for marker in (references + figure.elements("line", "rival")
                   + figure.elements("line", "estimate")):
        at = e(float(marker.get("data-electron")) / unit)
        test.assertAlmostEqual(at, float(marker.get("x1")), delta=0.02)
        test.assertEqual(marker.get("x1"), marker.get("x2"))
    lines = figure.elements("polyline", "score")
    if not lines:
        return []
    [line] = lines
    points = [tuple(map(float, point.split(","))) for point in line.get("points").split()]
    test.assertGreater(len(points), 100)
    # Neighbouring points may round to one coordinate, never go back.
    xs = [px for px, _ in points]
    test.assertEqual(sorted(xs), xs, "points in ascending e")
    test.assertLess(xs[0], xs[-1])
    left, right = e(0), max(float(tick.get("x")) for tick in figure.elements("text", "score-x-tick"))
    bottom, top = score(min(float(t.text) for t in figure.elements("text", "score-y-tick"))), \
        score(max(float(t.text) for t in figure.elements("text", "score-y-tick")))
    for px, py in points:
        test.assertTrue(left <= px <= right and top - 0.02 <= py <= bottom + 0.02, (px, py))
    return points


LABEL_CLASSES = ("status", "reason", "rival-label", "estimate-label", "multiple-label",
                 "off-comb-names")
PAGE_WIDTH = 760.0


def text_box(element, size):
    """The box a text takes, roughly: a Chinese character a square of the
    font size, any other character half as wide; from 0.8 of the size above
    the baseline to 0.2 below it."""
    size = float(element.get("font-size") or size)
    width = sum(size if ord(c) >= 0x2E80 else 0.5 * size for c in element.text or "")
    x, y = float(element.get("x")), float(element.get("y"))
    anchor = element.get("text-anchor") or "start"
    left = x - width / 2 if anchor == "middle" else x - width if anchor == "end" else x
    return left, y - 0.8 * size, left + width, y + 0.2 * size


def check_labels(test, figure):
    """The panels' titles and the labels of the score and the charges lie
    within the page, none cut at its edge, and no two labels overlap."""
    size = float(next(group.get("font-size") for group in figure.root.iter(SVG + "g")
                      if group.get("font-size")))
    boxes = []
    for element in figure.root.iter(SVG + "text"):
        labelled = element.get("class") in LABEL_CLASSES
        if not labelled and element.get("font-size") != "16":
            continue
        left, top, right, bottom = text_box(element, size)
        test.assertGreaterEqual(left, 0.0, element.text)
        test.assertLessEqual(right, PAGE_WIDTH, element.text)
        if labelled:
            boxes.append((element.text, (left, top, right, bottom)))
    for (one, a), (other, b) in itertools.combinations(boxes, 2):
        apart = a[2] <= b[0] or b[2] <= a[0] or a[3] <= b[1] or b[3] <= a[1]
        test.assertTrue(apart, f"{one!r} over {other!r}")


def check_figure(test, path, drops, marked=None):
    """The figure at `path` parses; its marks are where `drops`, (line,
    charge, number), put them, in the groups that `marked` names for their
    lines; so are the charges alone; and its score is drawn in order."""
    marked = marked or {}
    figure = Figure(path)
    test.assertEqual(SVG + "svg", figure.root.tag)
    test.assertEqual("1.1", figure.root.get("version"))
    families = {group.get("font-family") for group in figure.root.iter(SVG + "g")
                if group.get("font-family")}
    test.assertEqual(1, len(families))
    family = families.pop()
    for font in ("Microsoft YaHei", "Noto Sans CJK SC", "sans-serif"):
        test.assertIn(font, family)
    texts = figure.texts()
    for words in ("电子数", "Charges of the oil drops", "由电荷本身求元电荷", "the charges alone"):
        test.assertIn(words, texts)
    figure.placed = check_counts_plot(test, figure, drops, marked)
    check_charges_alone(test, figure, drops, marked)
    check_score(test, figure)
    check_labels(test, figure)
    return figure


def render(test, path):
    renderer = shutil.which("rsvg-convert")
    if not renderer:
        test.skipTest("rsvg-convert is not installed")
    with tempfile.TemporaryDirectory() as directory:
        picture = os.path.join(directory, "figure.png")
        subprocess.run([renderer, "-o", picture, path], check=True, timeout=60)
        with open(picture, "rb") as file:
            test.assertEqual(b"\x89PNG", file.read(4))


def result_of(text):
    """e-hat and its uncertainty, P, and the rivals' e (in coulombs, six
    digits), from the text report's section on the charges alone. A result
    that cannot decide has no e-hat +- u: its P is on the line that says what
    it found."""
    section = text[text.index("由电荷本身求元电荷"):]
    value = re.search(r"result \(charges alone\): e = \((\S+) ± (\S+)\)", section)
    probability = (re.search(r"^概率 P, [^:]*: (\S+)$", section, re.MULTILINE)
                   or re.search(r"the best quantum found is e = \S+ C \(P = (\S+)\)$", section,
                                re.MULTILINE))
    rival_line = re.search(r"^原因 reason: 另有竞争值.*$", section, re.MULTILINE)
    rivals = ([float(rival) for rival in re.findall(r"e = (\S+) C \(P = ", rival_line.group(0))]
              if rival_line else [])
    reasons = re.findall(r"^原因 reason: ", section, re.MULTILINE)
    return (value and value.groups(), probability and probability.group(1), rivals,
            len(reasons))


class CheckedInFigures(unittest.TestCase):
    """examples/session.svg and examples/cannot-decide.svg are what the
    program draws for their sessions now, and render."""

    def test_as_the_program_draws_them(self):
        for name in ("session", "cannot-decide"):
            with self.subTest(name), tempfile.TemporaryDirectory() as directory:
                figure = os.path.join(directory, "figure.svg")
                result = run(["--svg", figure, os.path.join(EXAMPLES, name + ".csv")])
                self.assertEqual(0, result.returncode, result.stderr)
                with open(figure, "rb") as made, \
                        open(os.path.join(EXAMPLES, name + ".svg"), "rb") as shipped:
                    self.assertEqual(shipped.read(), made.read())
                render(self, os.path.join(EXAMPLES, name + ".svg"))


class ExampleFigure(unittest.TestCase):
    """The example session: determined, and the figure shows why."""

    @classmethod
    def setUpClass(cls):
        cls.drops = drops_of(numbered_drops(EXAMPLE))
        cls.text, cls.warned = report_text([EXAMPLE])
        cls.figure = Figure(os.path.join(EXAMPLES, "session.svg"))

    def test_marks_where_their_values_put_them(self):
        self.assertEqual(set(), self.warned)
        figure = check_figure(self, os.path.join(EXAMPLES, "session.svg"), self.drops)
        # There is room for every mark of a count beside the others.
        for (n1, x1, y1), (n2, x2, y2) in itertools.combinations(figure.placed, 2):
            if n1 == n2:
                self.assertGreaterEqual(math.hypot(x1 - x2, y1 - y2), 2 * RADIUS - 0.02)
        # Three drops of count 3 within a mark's width of each other: spread.
        beside = [cx for _, title, cx, _ in self.figure.marks()
                  if title in ("line 4", "line 9", "line 15")]
        self.assertEqual(3, len(set(beside)))

    def test_estimate_as_the_text_report_gives_it(self):
        (value, uncertainty), probability, rivals, reasons = result_of(self.text)
        [estimate] = self.figure.elements("line", "estimate")
        electron = float(estimate.get("data-electron")) / UNIT
        half = 0.5 * 10 ** -len(value.split(".")[1])
        self.assertLessEqual(abs(electron - float(value)), half * (1 + 1e-9))
        self.assertIn(f"ê = ({value} ± {uncertainty})", self.figure.texts())
        self.assertIn(f"判定 status: 确定 determined, P = {probability}", self.figure.texts())
        self.assertEqual(([], 0), (rivals, reasons))
        # Each rival the estimate gives (here e-hat / 2) is marked.
        rivals = json_rivals([EXAMPLE])
        marked = [float(line.get("data-electron")) for line in self.figure.elements("line", "rival")]
        self.assertEqual(len(rivals), len(marked))
        for rival, drawn in zip(rivals, marked):
            self.assertAlmostEqual(rival["electron"], drawn, delta=rival["electron"] * 1e-8)
        # The score peaks at e-hat, within a unit of the page.
        points = check_score(self, self.figure)
        highest = min(points, key=lambda point: point[1])
        self.assertAlmostEqual(float(estimate.get("x1")), highest[0], delta=1.0)

    def test_multiples_of_the_estimate_over_the_charges(self):
        [estimate] = self.figure.elements("line", "estimate")
        electron = float(estimate.get("data-electron")) / UNIT
        x = self.figure.axis("strip-x", "x")
        top = max(float(tick.text) for tick in self.figure.elements("text", "strip-x-tick"))
        [group] = self.figure.groups("multiples")
        lines = list(group.iter(SVG + "line"))
        self.assertEqual(list(range(1, math.floor(top / electron) + 1)),
                         [int(line.get("data-multiple")) for line in lines])
        for line in lines:
            self.assertAlmostEqual(x(int(line.get("data-multiple")) * electron),
                                   float(line.get("x1")), delta=0.02)
        # Every charge lies far nearer a multiple than halfway to the next:
        # the clustering.
        for _, charge, number in self.drops:
            self.assertLess(abs(charge / UNIT / electron - number), 0.25)


class CannotDecideFigure(unittest.TestCase):
    """Six big drops of counts 40 to 80: cannot decide, with its reasons
    and the rivals of its best quantum; every count is doubtful."""

    def test_status_reasons_and_rivals(self):
        text, warned = report_text([CANNOT_DECIDE])
        _, probability, rivals, reasons = result_of(text)
        drops = drops_of(numbered_drops(CANNOT_DECIDE))
        self.assertEqual({line for line, _, _ in drops}, warned)
        path = os.path.join(EXAMPLES, "cannot-decide.svg")
        figure = check_figure(self, path, drops, {line: "doubtful" for line in warned})
        self.assertIn(f"判定 status: 无法判定 cannot decide, P = {probability}", figure.texts())
        self.assertEqual(reasons, len(figure.elements("text", "reason")))
        self.assertGreater(reasons, 0)
        marked = [float(rival.get("data-electron")) for rival in figure.elements("line", "rival")]
        # Weak evidence, not rivals, is its reason: the text names no rival,
        # the figure marks those the estimate gives.
        self.assertEqual([], rivals)
        rivals = [rival["electron"] for rival in json_rivals([CANNOT_DECIDE])]
        self.assertEqual(len(rivals), len(marked))
        for said, drawn in zip(rivals, marked):
            self.assertAlmostEqual(said, drawn, delta=abs(said) * 1e-5)
        self.assertEqual(len(rivals), len(figure.elements("text", "rival-label")))


# The charges of ten drops about 1.6e-19 C and one stray at 2.5 of them
# (the last), the estimate method's session V6: tentative, the stray off the
# comb.
STRAY_SESSION = [1.623185, 3.227657, 4.947917, 3.253557, 6.418959, 4.722474, 7.898087,
                 3.181433, 4.866061, 1.612135, 4.005000]
SUPERSCRIPTS = str.maketrans("-0123456789", "⁻⁰¹²³⁴⁵⁶⁷⁸⁹")


class ChargesFigure(unittest.TestCase):
    """--charges --svg: the charges against the counts that --charges --csv
    gives them, on an axis in the unit of the input that its caption names
    (a power of ten of it folded in), the score without the line of
    1.602e-19, the charges alone with the stray drop marked and named; every
    label whole and apart. The figure to a file leaves the text report as
    it is; --svg - writes the same figure in its place."""

    def check_session(self, caption, scale, axis_power, axis_unit):
        """The figure of STRAY_SESSION times `scale` under `caption`, whose
        axes are in 10^`axis_power` of the input's unit, named `axis_unit`."""
        body = caption + "".join(f"{value * scale!r}\n" for value in STRAY_SESSION)
        with tempfile.TemporaryDirectory() as directory:
            session = os.path.join(directory, "charges.txt")
            with open(session, "w") as file:
                file.write(body)
            path = os.path.join(directory, "figure.svg")
            text = run(["--charges", session])
            with_figure = run(["--charges", "--svg", path, session])
            notes = harness.comment_notes(session, [1]) if caption.startswith("#") else b""
            self.assertEqual((0, notes), (with_figure.returncode, harness.standard_error(with_figure)))
            self.assertEqual(text.stdout, with_figure.stdout)
            alone = run(["--charges", "--svg", "-", session])
            self.assertEqual((0, notes), (alone.returncode, harness.standard_error(alone)))
            with open(path, "rb") as file:
                self.assertEqual(file.read(), alone.stdout)
            table = run(["--charges", "--csv", session]).stdout.decode().split("\r\n")[1:-1]
            first = 1 + caption.count("\n")
            counts = [int(row.split(",")[2]) for row in table]
            figure = Figure(path)
            self.check_figure(figure, first, scale, axis_power, axis_unit, counts)
            render(self, path)

    def check_figure(self, figure, first, scale, axis_power, axis_unit, counts):
        # The checks of the ordinary figure, in units of 1e-19 on their axes.
        drops = [(first + i, value * scale / 10 ** axis_power * UNIT, count)
                 for i, (value, count) in enumerate(zip(STRAY_SESSION, counts))]
        # The stray drop, off the comb, is marked as a warning marks a drop.
        stray = first + len(STRAY_SESSION) - 1
        check_counts_plot(self, figure, drops, {stray: "doubtful"})
        self.assertIn((f"line {stray}: 偏离梳齿 off the comb at ê"),
                      [title for group, title, _, _ in figure.marks() if group == "doubtful"])
        self.assertIn("偏离梳齿 off the comb at ê (its title names its line)", figure.texts())
        check_charges_alone(self, figure, drops, {})
        check_score(self, figure, None, 10 ** axis_power)
        check_labels(self, figure)
        texts = figure.texts()
        self.assertIn(f"电荷 charge / {axis_unit}", texts)
        self.assertIn(f"试探量子 trial quantum e / {axis_unit}", texts)
        self.assertNotIn("1.602", texts)
        self.assertEqual([], figure.elements("line", "fit"))
        [stray] = [path for group in figure.groups("off-comb") for path in group.iter(SVG + "path")]
        self.assertEqual(str(first + len(STRAY_SESSION) - 1), stray.get("data-line"))
        [names] = figure.elements("text", "off-comb-names")
        self.assertTrue(names.text.endswith(f" {first + len(STRAY_SESSION) - 1}"), names.text)

    def test_in_coulombs(self):
        self.check_session("q (C)\n", 1e-19, -19, "10⁻¹⁹ C")

    def test_in_powers_of_ten_of_coulombs(self):
        self.check_session("# a comment\nq (10^-19 C)\n", 1.0, 0, "10⁻¹⁹ C")

    def test_in_esu(self):
        self.check_session("charge [esu]\n", 3e-10, -10, "10⁻¹⁰ esu")

    def test_in_the_unit_of_the_input(self):
        self.check_session("", 1000.0, 3, "10³ (原单位 unit of the input)")

    def test_figure_over_the_session_is_refused(self):
        with tempfile.TemporaryDirectory() as directory:
            session = os.path.join(directory, "charges.txt")
            with open(session, "w") as file:
                file.write("1.6\n3.2\n")
            result = run(["--charges", "--svg", session, session])
            self.assertEqual(1, result.returncode)
            self.assertEqual(b"", result.stdout)
            self.assertIn(b"is the session itself", result.stderr)
            with open(session) as file:
                self.assertEqual("1.6\n3.2\n", file.read())

    def test_figure_that_cannot_be_written(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "missing", "figure.svg")
            result = run(["--charges", "--svg", path], b"1.6\n3.2\n")
            self.assertEqual(2, result.returncode)
            self.assertEqual(b"", result.stdout)
            self.assertIn(b"figure.svg", result.stderr)
            self.assertFalse(os.path.exists(os.path.dirname(path)))


class MarkedDrops(unittest.TestCase):
    """Drops that a warning flags, that the user leaves out, or whose count is
    below 1 are drawn apart, or named."""

    def session_file(self, directory, lines):
        path = os.path.join(directory, "session.txt")
        with open(path, "w") as file:
            file.write("".join(f"{voltage} {time}\n" for voltage, time in lines))
        return path

    # A timing typed wrong, the drop it is, and what flags it: 1.52 s for
    # 15.2 s makes a charge 30 times too large, whose count agrees with
    # 1.602e-19 but cannot be decided; 16.2 s for 12.6 s one of 3.4
    # elementary charges, an outlier.
    TYPOS = [((15.2, 1.52), 4, "电子数无法确定 count cannot be decided"),
             ((12.6, 16.2), 2, "离群 outlier")]

    def test_typo_in_a_timing(self):
        numbered = numbered_drops(EXAMPLE)
        for (typed, wrong), line, flag in self.TYPOS:
            lines = [(voltage, wrong if time == typed else time) for _, voltage, time in numbered]
            with self.subTest(flag), tempfile.TemporaryDirectory() as directory:
                path = self.session_file(directory, lines)
                _, warned = report_text([path])
                self.assertIn(line, warned)
                svg = os.path.join(directory, "figure.svg")
                self.assertEqual(0, run(["--svg", svg, path]).returncode)
                drops = drops_of([(i, v, t) for i, (v, t) in enumerate(lines, 1)])
                figure = check_figure(self, svg, drops, {line: "doubtful" for line in warned})
                # A mark's title, or an arrow's where the typo takes the
                # count past the axis.
                titles = ([title for _, title, _, _ in figure.marks()]
                          + [title for _, _, _, title in figure.arrows()])
                [title] = [title for title in titles if re.match(rf"line {line}[: ]", title)]
                self.assertIn(flag, title)
                self.assertIn("存疑 flagged by a warning", figure.texts())
                render(self, svg)

    def test_excluded_and_left_out(self):
        # Lines 1, 2, 4 and 6 at one place, 3 there too but excluded; 7 and 8
        # excluded, at the place of 5; 9 to 13 have no count of 1 or more.
        lines = [(200, 20)] * 6 + [(151, 18.4), (151, 18.4), (0, 20), (-200, 20), (1000, 40),
                                   (200, -20), (300, 0)]
        lines[4] = (151, 18.4)
        with tempfile.TemporaryDirectory() as directory:
            path = self.session_file(directory, lines)
            svg = os.path.join(directory, "figure.svg")
            result = run(["--svg", svg, "--exclude", "3,7-8,10", path])
            self.assertEqual(0, result.returncode, result.stderr)
            drops = drops_of([(i, v, t) for i, (v, t) in enumerate(lines, 1)])
            figure = check_figure(self, svg, drops, {3: "left-out", 7: "left-out", 8: "left-out"})
            titles = sorted(title for _, title, _, _ in figure.marks())
            self.assertIn("4 drops: lines 1, 2, 4 and 1 more", titles)
            self.assertIn("2 drops: lines 7, 8: 已排除 left out (--exclude)", titles)
            self.assertIn("已排除 left out with --exclude", figure.texts())
            [note] = figure.elements("text", "left-out-note")
            self.assertEqual("未画出 not drawn (count below 1): line 9 (not finite), line 10 "
                             "(negative), line 11 (count of 0) and 2 more", note.text)
            render(self, svg)

    def test_error_bars_from_repeated_timings(self):
        timed = [(200, [20.1, 19.9, 20.3]), (180, [14.2, 14.5, 14.4]), (151, [18.4]),
                 (161, [12.6, 12.6])]
        session = "".join(f"{voltage} " + " ".join(map(str, times)) + "\n"
                          for voltage, times in timed).encode()
        with tempfile.TemporaryDirectory() as directory:
            svg = os.path.join(directory, "figure.svg")
            result = run(["--svg", svg], session)
            self.assertEqual(0, result.returncode, result.stderr)
            figure = Figure(svg)
            y = figure.axis("y", "y")
            marks = {title_lines(title)[0][0]: (cx, cy) for _, title, cx, cy in figure.marks()}
            [group] = figure.groups("error-bars")
            bars = [tuple(float(bar.get(name)) for name in ("x1", "y1", "x2", "y2"))
                    for bar in group.iter(SVG + "line")]
            self.assertEqual(3, len(bars))  # none for the drop timed once
            for line, (voltage, times) in enumerate(timed, 1):
                mean = sum(times) / len(times)
                charge, _, _ = reference_values.record(float(voltage), mean)
                if len(times) == 1:
                    continue
                spread = math.sqrt(sum((t - mean) ** 2 for t in times) / (len(times) - 1))
                c = 0.0253 * math.sqrt(mean)
                relative = 1.5 * (1 + c / 2 / (1 + c)) * spread / math.sqrt(len(times)) / mean
                error = relative * charge / UNIT
                cx, cy = marks[line]
                [bar] = [bar for bar in bars if abs(bar[0] - cx) < 0.005]
                self.assertEqual(bar[0], bar[2])
                self.assertAlmostEqual(y(charge / UNIT + error), bar[1], delta=0.03)
                self.assertAlmostEqual(y(charge / UNIT - error), bar[3], delta=0.03)
            self.assertIn("误差 ± uncertainty from repeated timings", figure.texts())


def check_count_panel_texts(test, figure):
    """No two texts of the count panel (its ticks, captions and legend, from
    the page's title down to the panel's caption) overlap, and each lies
    within the page."""
    size = float(next(group.get("font-size") for group in figure.root.iter(SVG + "g")
                      if group.get("font-size")))
    boxes = [(element.text, text_box(element, size)) for element in figure.root.iter(SVG + "text")
             if element.get("x") is not None and float(element.get("y")) <= PLOT_BOTTOM + 50]
    for text, (left, _, right, _) in boxes:
        test.assertTrue(0.0 <= left and right <= PAGE_WIDTH, text)
    for (one, a), (other, b) in itertools.combinations(boxes, 2):
        apart = a[2] <= b[0] or b[2] <= a[0] or a[3] <= b[1] or b[3] <= a[1]
        test.assertTrue(apart, f"{one!r} over {other!r}")


class DropsOffTheCountAxis(unittest.TestCase):
    """A wild drop, of a count far beyond the others', does not crowd them:
    the count axis keeps counts one apart at least COUNT_WIDTH apart, and
    the wild drop is an arrow at the panel's edge, named with its line and
    count in the legend; in the ordinary figure and the --charges one, whose
    drops off the comb are marked too. No text of the panel overlaps."""

    def check_apart(self, figure, counts):
        """Marks of consecutive counts, `counts` giving each line's, lie at
        least COUNT_WIDTH apart across."""
        places = [(counts[title_lines(title)[0][0]], cx) for _, title, cx, _ in figure.marks()]
        pairs = [(x1, x2) for (n1, x1), (n2, x2) in itertools.product(places, places)
                 if n2 == n1 + 1]
        self.assertGreater(len(pairs), 5)
        for x1, x2 in pairs:
            self.assertGreaterEqual(x2 - x1, COUNT_WIDTH - 0.02, (x1, x2))

    def check_named(self, figure, text):
        [named] = figure.elements("text", "off-axis")
        self.assertEqual(text, named.text)
        left, top, right, bottom = text_box(named, 14.0)
        self.assertTrue(PLOT_LEFT <= left and right <= PLOT_RIGHT, named.text)
        self.assertTrue(PLOT_TOP <= top and bottom <= PLOT_BOTTOM, named.text)

    def test_wild_drop_among_counts_of_one_to_eight(self):
        wild = numbered_drops(EXAMPLE) + [(99, 151.0, 1.2)]
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "session.txt")
            with open(path, "w") as file:
                file.write("".join(f"{voltage} {time}\n" for _, voltage, time in wild))
            _, warned = report_text([path])
            svg = os.path.join(directory, "figure.svg")
            self.assertEqual(0, run(["--svg", svg, path]).returncode)
            drops = drops_of([(i, v, t) for i, (_, v, t) in enumerate(wild, 1)])
            self.assertEqual(200, drops[-1][2])
            self.assertEqual({len(wild)}, warned)
            figure = check_figure(self, svg, drops, {line: "doubtful" for line in warned})
            self.check_apart(figure, {line: number for line, _, number in drops})
            [(tip, height, beyond, title)] = figure.arrows()
            self.assertEqual((PLOT_RIGHT, PLOT_TOP, True), (tip, height, beyond))
            self.assertIn("count cannot be decided", title)
            self.check_named(figure, f"电子数过大 count beyond the axis: line {len(wild)} (n = 200)")
            check_count_panel_texts(self, figure)
            render(self, svg)

    def test_wild_charge_among_charges(self):
        charges = STRAY_SESSION + [300.5]
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "charges.txt")
            with open(path, "w") as file:
                file.write("q (10^-19 C)\n" + "".join(f"{each!r}\n" for each in charges))
            svg = os.path.join(directory, "figure.svg")
            self.assertEqual(0, run(["--charges", "--svg", svg, path]).returncode)
            table = run(["--charges", "--csv", path]).stdout.decode().split("\r\n")[1:-1]
            counts = [int(row.split(",")[2]) for row in table]
            self.assertEqual(187, counts[-1])
            drops = [(2 + i, value * UNIT, count)
                     for i, (value, count) in enumerate(zip(charges, counts))]
            figure = Figure(svg)
            stray = 1 + len(STRAY_SESSION)
            check_counts_plot(self, figure, drops, {stray: "doubtful"})
            check_labels(self, figure)
            self.check_apart(figure, {line: number for line, _, number in drops})
            [(tip, height, beyond, title)] = figure.arrows()
            self.assertEqual((PLOT_RIGHT, PLOT_TOP, True), (tip, height, beyond))
            self.check_named(figure, f"电子数过大 count beyond the axis: line {stray + 1} (n = 187)")
            check_count_panel_texts(self, figure)
            render(self, svg)

    def test_checked_in_figures_have_no_overlapping_texts(self):
        for name in ("session", "cannot-decide"):
            with self.subTest(name):
                check_count_panel_texts(self, Figure(os.path.join(EXAMPLES, name + ".svg")))


class WithoutScore(unittest.TestCase):
    """One drop, or none counted: no score to draw, and the figure says why."""

    def test_one_or_no_drop(self):
        for session in (b"200 20\n", b"1000 40\n-200 20\n"):
            with self.subTest(session=session), tempfile.TemporaryDirectory() as directory:
                svg = os.path.join(directory, "figure.svg")
                self.assertEqual(0, run(["--svg", svg], session).returncode)
                lines = [tuple(map(float, line.split())) for line in session.decode().splitlines()]
                drops = drops_of([(i, v, t) for i, (v, t) in enumerate(lines, 1)])
                figure = check_figure(self, svg, drops)
                [said] = figure.elements("text", "no-score")
                self.assertIn("no score", said.text)
                self.assertIn("无法判定 cannot decide", figure.texts())
                self.assertIn("too few drops", figure.texts())
                for name in ("estimate", "rival"):
                    self.assertEqual([], figure.elements("line", name))
                self.assertEqual([], figure.groups("multiples"))
                render(self, svg)


# The attributes that hold one number, and those that hold a list of them.
NUMBER_ATTRIBUTES = ("x", "y", "x1", "y1", "x2", "y2", "cx", "cy", "r", "width", "height",
                     "fill-opacity", "stroke-opacity", "stroke-width", "font-size",
                     "data-electron", "data-multiple")
NUMBER_LISTS = ("points", "transform", "viewBox", "stroke-dasharray")
PLAIN_NUMBER = re.compile(r"-?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?")
# The sessions that no ordinary drop makes, each after three ordinary
# drops: extreme voltages and times of either sign and zero, counts far past
# any drop's, spreads of timings that make an error bar without end.
EXTREME_SESSIONS = {
    "spread_past_any_charge": b"6.6e70 1e50 -1e50 3e-50\n200 20\n",
    "largest_voltage": b"1e308 20\n",
    "lowest_voltage": b"-1e308 20\n",
    "smallest_voltage": b"5e-324 20\n",
    "zero_voltage": b"0 20\n",
    "negative_voltage": b"-200 20\n",
    "largest_time": b"200 1e308\n",
    "smallest_time": b"200 5e-324\n",
    "zero_time": b"200 0\n",
    "negative_time": b"200 -20\n",
    "both_largest": b"1e308 1e308\n",
    "both_smallest": b"5e-324 5e-324\n",
    "huge_count": b"1e-10 20\n",
    "huge_spread": b"1e-300 1e-250 1e150\n",
    "timings_of_both_signs": b"200 -1e150 1e150 20\n",
}
ORDINARY_DROPS = b"151 18.4\n161 12.6\n148 24.1\n"
FUZZ_SEEDS = os.path.join(SOURCE, "test", "fuzz", "corpus", "report")


def misplaced_numbers(data):
    """What in a figure, as bytes, is not well-formed XML or not a finite
    number on its page: each number attribute, parsed, within the viewBox
    (a size or an opacity at least 0)."""
    if b"\0" in data:
        return ["a NUL byte"]
    root = ElementTree.fromstring(data)
    _, _, width, height = map(float, root.get("viewBox").split())
    found = []
    for element in root.iter():
        for name, value in element.attrib.items():
            if name in NUMBER_ATTRIBUTES:
                numbers = [value]
            elif name in NUMBER_LISTS:
                numbers = [each for each in re.split(r"[ ,()]|translate|rotate", value) if each]
            else:
                continue
            for number in numbers:
                if not PLAIN_NUMBER.fullmatch(number) or not math.isfinite(float(number)):
                    found.append(f"{name}='{value}'")
                elif name in ("x", "x1", "x2", "cx") and not 0.0 <= float(number) <= width:
                    found.append(f"{name}='{value}' off the page")
                elif name in ("y", "y1", "y2", "cy") and not 0.0 <= float(number) <= height:
                    found.append(f"{name}='{value}' off the page")
    return found


class ExtremeSessions(unittest.TestCase):
    """Sessions at the ends of what a double holds, and the fuzzer's seeds:
    each figure well-formed XML, every number in it finite and on the
    page, the error bars within the plot of the charges."""

    def figure(self, session):
        result = run(["--svg", "-"], session)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual([], misplaced_numbers(result.stdout))
        return ElementTree.fromstring(result.stdout)

    def test_extreme_values(self):
        for name, session in EXTREME_SESSIONS.items():
            with self.subTest(session=name):
                root = self.figure(session + ORDINARY_DROPS)
                bars = [line for group in root.iter(SVG + "g")
                        if group.get("class") == "error-bars" for line in group]
                for line in bars:
                    for end in ("y1", "y2"):
                        self.assertLessEqual(70.0, float(line.get(end)))
                        self.assertGreaterEqual(430.0, float(line.get(end)))

    def test_fuzzers_seeds(self):
        for seed in sorted(os.listdir(FUZZ_SEEDS)):
            with self.subTest(seed=seed), open(os.path.join(FUZZ_SEEDS, seed), "rb") as file:
                self.figure(file.read())

    def test_a_figure_without_extremes_has_no_count_of_them(self):
        root = self.figure(ORDINARY_DROPS)
        self.assertEqual([], [text for text in root.iter(SVG + "text")
                              if text.get("class") == "off-scale"])


if __name__ == "__main__":
    harness.main(sys.modules[__name__], bool(PROGRAM),
                 "OILDROP_REPORT_PROGRAM must name the program to test")
