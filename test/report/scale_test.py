#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""oildrop-report on a million drops: the figure stays small enough to
render, and the memory stays within about a row and a measurement (104
bytes) a drop, however the session is written.

The environment names the build, as harness.py says.
"""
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

from harness import EMULATOR, SANITIZED

PROGRAM, COMMAND, WINDOWS = harness.program("OILDROP_REPORT_PROGRAM")
SVG = "{http://www.w3.org/2000/svg}"
MILLION = 1_000_000


def session(block, repeats):
    """`block`, a list of lines, `repeats` times over, as bytes."""
    return "".join(line + "\n" for line in block).encode() * repeats


def lab_block(count):
    """`count` distinct drops as a lab measures them, every one counted."""
    return [f"{150 + i % 250} {10 + (i * 7 % 2000) / 100:.2f}" for i in range(count)]


def drops_in(title):
    """How many drops a mark's or a cell's title stands for."""
    if title.startswith("line "):
        return 1
    return int(re.match(r"(\d+) drops?\b", title).group(1))


def arrow_drops(title):
    """How many drops the title of an arrow at an end of the count axis
    stands for: "line 17 (n = 180): ..." or "lines 17, 20, 33 and 4 more
    (n = 61 to 180): ..."."""
    found = re.match(r"lines? ([\d, ]+?)(?: and (\d+) more)? \(n = ", title)
    return len(found.group(1).split(", ")) + int(found.group(2) or 0)


class MillionDropFigure(unittest.TestCase):
    """Every drop is in the figure, which stays under 1 MB, parses and
    renders: a mark a distinct position while there are few of them, a
    density of cells past them."""

    def figure(self, stdin, arguments=()):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "figure.svg")
            result = subprocess.run(COMMAND + ["--svg", path, *arguments], input=stdin,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                    timeout=300)
            self.assertEqual(0, result.returncode, result.stderr[-500:])
            size = os.path.getsize(path)
            self.assertLess(size, 1 << 20, "bytes of the figure")
            renderer = shutil.which("rsvg-convert")
            if renderer:
                subprocess.run([renderer, "-o", os.path.join(directory, "figure.png"), path],
                               check=True, timeout=60)
            return ElementTree.parse(path).getroot()

    def groups(self, root, name):
        return [group for group in root.iter(SVG + "g") if group.get("class") == name]

    def marks(self, root):
        """The marks of every kind: counted, left out and doubtful."""
        return [circle for name in ("measurements", "left-out", "doubtful")
                for group in self.groups(root, name) for circle in group.iter(SVG + "circle")]

    def cells(self, root, name):
        [density] = self.groups(root, name)
        return list(density.iter(SVG + "rect"))

    def test_repeated_positions_are_drawn_once(self):
        block = lab_block(1000)
        root = self.figure(session(block, MILLION // len(block)))
        self.assertEqual([], self.groups(root, "density"))
        marks = self.marks(root)
        titles = [circle.find(SVG + "title").text for circle in marks]
        self.assertLessEqual(len(titles), len(block))
        self.assertEqual(MILLION, sum(drops_in(title) for title in titles))
        # The first drop's position holds it and every thousandth line after.
        [first] = [title for title in titles if re.match(r"\d+ drops: lines 1, ", title)]
        self.assertRegex(first, rf"^{drops_in(first)} drops: lines 1, 1001, 2001 "
                                rf"and {drops_in(first) - 3} more(:|$)")
        self.assertEqual(len(set(circle.get("cx") + " " + circle.get("cy")
                                 for circle in marks)), len(titles))

    def test_most_marks_with_error_bars(self):
        """Nearly 5000 places, each of 200 drops timed twice: still a mark
        and an error bar each. Each count from 6 to 28 has 200 charges
        within 0.2 elementary charges of it, so that no drop is flagged
        (a flag would make a place of its own)."""
        time = 20.2  # the mean of 20 and 20.4
        factor = (time * (1 + 0.0253 * math.sqrt(time))) ** 1.5
        block = [f"{6.636e-15 / ((6 + i // 200 - 0.2 + 0.4 * (i % 200) / 199) * 1.602e-19 * factor):.6f}"
                 " 20 20.4" for i in range(4600)]
        root = self.figure(session(block, 200))
        self.assertEqual([], self.groups(root, "density"))
        marks = self.marks(root)
        self.assertGreater(len(marks), 4000)
        self.assertEqual(200 * len(block),
                         sum(drops_in(circle.find(SVG + "title").text) for circle in marks))
        [bars] = self.groups(root, "error-bars")
        self.assertEqual(len(marks), len(list(bars.iter(SVG + "line"))))

    def check_density(self, root, drops):
        self.assertEqual([], self.marks(root))
        counted = self.cells(root, "density")
        marked = self.cells(root, "density-marked")
        for cells, opacity in [(counted, "fill-opacity"), (marked, "stroke-opacity")]:
            places = {(float(cell.get("x")), float(cell.get("y"))) for cell in cells}
            self.assertEqual(len(cells), len(places))
            self.assertTrue(all(80 <= x < 730 and 70 <= y < 430 for x, y in places), places)
            for cell in cells:
                self.assertTrue(0.15 <= float(cell.get(opacity)) <= 1.0, cell.attrib)
        # The drops of a count past the count axis are arrows at its ends.
        arrows = [path for group in self.groups(root, "off-axis") for path in group]
        self.assertEqual(drops, sum(drops_in(cell.find(SVG + "title").text)
                                    for cell in counted + marked)
                         + sum(arrow_drops(arrow.find(SVG + "title").text) for arrow in arrows))
        return counted, marked

    def test_many_positions_are_drawn_as_a_density(self):
        block = [f"{100 + i * 0.01:.2f} {10 + i % 20}" for i in range(20000)]
        root = self.figure(session(block, MILLION // len(block)), ["--exclude", "1-20000"])
        counted, marked = self.check_density(root, MILLION)
        self.assertGreater(len(counted), 10)
        self.assertGreaterEqual(sum(drops_in(cell.find(SVG + "title").text) for cell in marked),
                                len(block))

    def test_marks_too_large_are_drawn_as_a_density(self):
        """Fewer than 5000 places, but their marks, each with an error bar and
        a warning that its count cannot be decided, would take too many
        bytes: a density. Their counts, 35 to 48, are all on the count
        axis."""
        block = [f"{70 + i * 0.005:.3f} 5 5.1" for i in range(4999)]
        # And a drop of count 0, which has no place in either.
        root = self.figure(session(block + ["1000 40"], 1))
        _, marked = self.check_density(root, len(block))
        self.assertGreater(len(marked), 10)


def peak_kib(stdin):
    """The peak resident memory of the program on `stdin`, in KiB, as
    /usr/bin/time reports it. A child of this script would count the
    script's own memory too, which it holds until the program starts."""
    with tempfile.TemporaryDirectory() as directory:
        source = os.path.join(directory, "session.txt")
        with open(source, "wb") as file:
            file.write(stdin)
        report = os.path.join(directory, "time")
        with open(source, "rb") as file:
            status = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + COMMAND
                                    + ["--csv"], stdin=file, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, timeout=300).returncode
        if status != 0:
            raise AssertionError(f"status {status}")
        with open(report) as file:
            return int(file.read().split()[-1])


@unittest.skipIf(EMULATOR, "the memory of a program under an emulator is the emulator's")
@unittest.skipIf(SANITIZED, "AddressSanitizer keeps freed memory, so its peak is not the program's")
class MemoryPerDrop(unittest.TestCase):
    """A million drops take at most 112 bytes each beyond what one drop
    takes: a row's 64 (a measurement and its charge) and, until the rows
    are made, the measurements' own vector, grown by doubling to 2^20 of
    40 bytes (42 a drop), and a little for the drops to look at again."""

    BYTES_PER_DROP = 112
    LAYOUTS = {
        "two numbers a line": ["200 20"],
        "lab drops": lab_block(1000),
        "repeated timings, long numbers": [
            "200.000000000000000000001 21.4900000000000001 21.58 21.91 20.000000001",
            "174.5 21.60 21.61 21.59"],
        "quoted and comma separated": ['"174","21.60",,', '"193","21.49",'],
    }

    def test_bytes_per_drop(self):
        base = peak_kib(b"200 20\n")
        for name, block in self.LAYOUTS.items():
            with self.subTest(name):
                peak = peak_kib(session(block, MILLION // len(block)))
                self.assertLessEqual((peak - base) * 1024, self.BYTES_PER_DROP * MILLION,
                                     f"peak {peak} KiB beside {base} KiB for one drop")

    def test_numbered_drops_of_several_rows(self):
        rows = "".join(f"{drop},{trial},200,{20 + trial / 10}\n"
                       for drop in range(1, MILLION // 2 + 1) for trial in (1, 2))
        base = peak_kib(b"drop,trial,U,t\n1,1,200,20\n")
        peak = peak_kib(b"drop,trial,U,t\n" + rows.encode())
        # And the drop number of each, kept to find a number seen again, in
        # a vector grown by doubling.
        self.assertLessEqual((peak - base) * 1024, (self.BYTES_PER_DROP + 16) * MILLION // 2)


if __name__ == "__main__":
    harness.main(sys.modules[__name__], bool(PROGRAM),
                 "OILDROP_REPORT_PROGRAM must name the program to test")
