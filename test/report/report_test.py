#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""oildrop-report as a process: its options, every input form, every
fault, the CSV's bits, the figure, failing output and a million drops.

The environment names the build, as harness.py says; the example session
and its figure come from the source tree.
"""
import math
import re
import os
import resource
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

import figure_test
import harness
import reference_values

from harness import (EMULATOR, ENCODING, SANITIZED, SOURCE, VERSION, PseudoTerminal,
                     plain_exponents)

PROGRAM, COMMAND, WINDOWS = harness.program("OILDROP_REPORT_PROGRAM")
EXAMPLE = os.path.join(SOURCE, "examples", "session.csv")
# What the report says on standard error of the example's comment lines.
EXAMPLE_NOTES = harness.comment_notes(EXAMPLE, harness.EXAMPLE_COMMENT_LINES)

# The table's two header lines: the captions' Chinese, then their names.
CAPTIONS = [caption.encode(ENCODING) for caption in
            ["行号", "平衡电压", "下落时间", "电荷电压", "电子数", "电荷值"]]
NAMES = [b"line", b"voltage", b"time", b"electric_charge", b"number", b"electron"]


def run(arguments, stdin=b"", **options):
    return subprocess.run(COMMAND + arguments, input=stdin, capture_output=True, timeout=120,
                          **options)


def lines_of(output):
    """The lines of a text report, whatever the platform's line ends."""
    return output.replace(b"\r\n", b"\n").split(b"\n")



TRY_HELP = b"Try 'oildrop-report --help' for more information."


class Usage(unittest.TestCase):
    def test_help_and_version_go_to_standard_output(self):
        for option, expected in [("--help", b"Usage: oildrop-report"),
                                 ("--version", f"oildrop-report {VERSION}".encode())]:
            with self.subTest(option):
                result = run([option])
                self.assertEqual(0, result.returncode)
                self.assertIn(expected, result.stdout)
                self.assertEqual(b"", result.stderr)

    def test_help_names_the_session(self):
        lines = lines_of(run(["--help"]).stdout)
        self.assertIn(b"Usage: oildrop-report [OPTIONS] [SESSION]", lines)
        self.assertTrue(any(line.split()[:1] == [b"SESSION"] for line in lines), lines)
        self.assertTrue(any(line.split()[:1] == [b"-h,--help"] for line in lines), lines)
        # FILE is --svg's argument, and nothing else's.
        self.assertEqual([[b"--svg", b"FILE"]],
                         [line.split()[:2] for line in lines if b"FILE" in line.split()[:2]])

    # The arguments, and what the first line says of them: the argument at
    # fault, in coreutils' words. The unknown files are never opened.
    USAGE_ERRORS = [
        (["--bogus"], b"unrecognized option '--bogus'"),
        (["-o", "x.txt", "s.csv"], b"unrecognized option '-o'"),
        (["--svg"], b"option '--svg' requires an argument"),
        (["a.csv", "b.csv"], b"extra operand 'b.csv'"),
        (["a.csv", "b.csv", "c.csv"], b"extra operand 'b.csv'"),
        # Every option is parsed before the operands are counted.
        (["a.csv", "b.csv", "--bogus=1", "--svg"], b"unrecognized option '--bogus=1'"),
        (["a.csv", "b.csv", "--svg"], b"option '--svg' requires an argument"),
        (["--svg", "a.svg", "--svg", "b.svg"], b"option '--svg' given more than once"),
        (["--csv=maybe", "a.csv", "b.csv"], b"invalid argument 'maybe' for '--csv'"),
        (["--csv", "--csv=maybe"], b"invalid argument 'maybe' for '--csv'"),
        (["--version=x"], b"invalid argument 'x' for '--version'"),
        (["--csv=on", "--version=x"], b"invalid argument 'x' for '--version'"),
        # After "--" an argument is an operand, whatever it looks like.
        (["a.csv", "--", "-b.csv"], b"extra operand '-b.csv'"),
        (["--", "a.csv", "--"], b"extra operand '--'"),
        (["-", "-"], b"extra operand '-'"),
        (["--bogus\x1b[2J"], b"unrecognized option '--bogus'$'\\033''[2J'"),
        # Before "--" an argument that begins with a dash is an option.
        (["---csv", "s.csv"], b"unrecognized option '---csv'"),
        (["--svg="], b"invalid argument '' for '--svg': a file name is needed, "
                     b"or - for standard output"),
    ]

    def test_usage_errors_name_the_argument_at_fault(self):
        for arguments, message in self.USAGE_ERRORS:
            with self.subTest(arguments=arguments), tempfile.TemporaryDirectory() as directory:
                result = run(arguments, b"200 20\n", cwd=directory, env=FileNames.ENVIRONMENT)
                self.assertEqual((1, b""), (result.returncode, result.stdout))
                self.assertEqual([b"oildrop-report: " + message, TRY_HELP, b""],
                                 lines_of(result.stderr))
                self.assertEqual([], os.listdir(directory))


class InputForms(unittest.TestCase):
    """Every form a session may come in gives the same table."""

    CSV = (b"voltage,time,electric_charge,number,electron\r\n"
           b"200,20,3.158666359802676e-19,2,1.579333179901338e-19\r\n"
           b"100,25,4.440169714405172e-19,3,1.4800565714683904e-19\r\n")

    def test_each_form(self):
        # Each form, and its comment lines, which standard error names.
        forms = {
            "white space": (b"200 20\n100 25\n", []),
            "tabs": (b"200\t20\n100\t25\n", []),
            "commas": (b"200,20\n100,25\n", []),
            "semicolons": (b"200;20\n100;25\n", []),
            "header": (b"voltage,time\n200,20\n100,25\n", []),
            "Chinese header": ("平衡电压;下落时间\n200;20\n100;25\n".encode(ENCODING), []),
            "comments and blank lines": (b"# 2026-12-18\n\n200 20\n  # again\n\n100 25\n", [1, 4]),
            "every kind of comment": (b"// a\n%b\n200 20\n#c\n100 25\n", [1, 2, 4]),
            "byte order mark and CR LF": (b"\xef\xbb\xbfvoltage,time\r\n200,20\r\n100,25\r\n", []),
        }
        for name, (session, comments) in forms.items():
            with self.subTest(name):
                for arguments in (["--csv"], ["--csv", "-"]):
                    result = run(arguments, session)
                    self.assertEqual((0, harness.comment_notes("-", comments)),
                                     (result.returncode, harness.standard_error(result)))
                    self.assertEqual(self.CSV, result.stdout)
                with tempfile.TemporaryDirectory() as directory:
                    path = os.path.join(directory, "session.csv")
                    with open(path, "wb") as file:
                        file.write(session)
                    result = run(["--csv", path])
                    self.assertEqual((0, self.CSV), (result.returncode, result.stdout))
                    self.assertEqual(harness.comment_notes(path, comments),
                                     harness.standard_error(result))


class Faults(unittest.TestCase):
    """A bad line is refused with its line number; nothing reaches standard
    output or the figure."""

    def test_each_fault_names_its_line(self):
        # Each session, its fault, and its comment lines, named before it.
        faults = [
            (b"200 20\n200\n", b"-:2: expected two numbers", []),
            (b"200 20\n\n# note\n200\n", b"-:4: expected two numbers", [3]),
            (b"200 20\n200 abc\n", b'-:2: "abc" is not a number', []),
            (b"200,20\n200,,20\n", b'-:2: empty field in "200,,20"', []),
            (b"voltage time\n200 20\n1e400 20\n", b'-:3: "1e400" is beyond the range', []),
            (b"", b"-: no measurements", []),
            (b"voltage,time\n", b"-: no measurements", []),
            (b"# only a comment\n", b"-: no measurements", [1]),
        ]
        with tempfile.TemporaryDirectory() as directory:
            figure = os.path.join(directory, "figure.svg")
            with open(figure, "w") as file:
                file.write("earlier figure")
            for session, message, comments in faults:
                with self.subTest(session=session):
                    result = run(["--svg", figure], session)
                    self.assertEqual(1, result.returncode)
                    self.assertEqual(b"", result.stdout)
                    notes = harness.comment_notes("-", comments)
                    errors = harness.standard_error(result)
                    self.assertTrue(errors.startswith(notes + b"oildrop-report: " + message),
                                    errors)
                    self.assertEqual(1, errors[len(notes):].count(b"\n"), errors)
                    with open(figure) as file:
                        self.assertEqual("earlier figure", file.read())
                    self.assertEqual(["figure.svg"], os.listdir(directory))

    def test_file_that_cannot_be_opened(self):
        with tempfile.TemporaryDirectory() as directory:
            missing = os.path.join(directory, "missing.csv")
            result = run([missing])
        self.assertEqual(1, result.returncode)
        self.assertEqual(b"", result.stdout)
        self.assertEqual([b"oildrop-report: " + missing.encode()
                          + b": cannot open: No such file or directory", b""],
                         lines_of(result.stderr))

    @unittest.skipIf(WINDOWS, "Windows opens no directory as a file")
    def test_read_error(self):
        result = run(["/"])
        self.assertEqual((1, b""), (result.returncode, result.stdout))
        self.assertIn(b"oildrop-report: /: read error", result.stderr)


class EndlessLine(unittest.TestCase):
    """A line that never ends is refused as soon as it passes 4096 bytes, and
    NUL bytes without end as soon as the first block shows them: no text
    file holds one."""

    def run_endless(self, arguments, stdin):
        """Runs the program, which must stop in time having written nothing to
        standard output; returns its status and its standard error."""
        status, out, err = harness.run_until_it_stops(self, COMMAND + arguments, stdin,
                                                      "an endless line")
        self.assertEqual(b"", out)
        return status, err

    LONG_LINE = (b"line longer than 4096 bytes -- is this a session? Each line holds one drop: "
                 b"its voltage and its fall times")
    NO_TEXT = ("这不是文本文件 this is not a text file: it holds NUL bytes -- 用表格软件打开,"
               "文件 → 另存为 → CSV UTF-8 open it in a spreadsheet and choose File → Save As → "
               "CSV UTF-8").encode()

    def assertRefused(self, stopped, name, what=LONG_LINE):
        status, message = stopped
        self.assertEqual(b"oildrop-report: " + name + b":1: " + what, message.rstrip())
        self.assertEqual(1, status)

    def test_dev_zero_named(self):
        stopped = self.run_endless(["/dev/zero"], subprocess.DEVNULL)
        if WINDOWS and b"cannot open" in stopped[1]:
            self.skipTest("this Windows has no /dev/zero to open by its name")
        self.assertRefused(stopped, b"/dev/zero", self.NO_TEXT)

    def test_dev_zero_on_standard_input(self):
        with open("/dev/zero", "rb") as zeros:
            self.assertRefused(self.run_endless([], zeros), b"-", self.NO_TEXT)

    def test_pipe_that_never_ends(self):
        with harness.endless_pipe(b"7" * 4096) as digits:
            self.assertRefused(self.run_endless([], digits), b"-")


class ExampleSession(unittest.TestCase):
    """The example that ships: its table to the bit, its report, its figure."""

    @staticmethod
    def numbered_drops():
        """The (line, voltage, time) of each drop of the example session."""
        drops = []
        with open(EXAMPLE) as file:
            for number, line in enumerate(file, 1):
                fields = line.strip().split(",")
                if len(fields) == 2 and not line.startswith(("#", "voltage")):
                    drops.append((number, float(fields[0]), float(fields[1])))
        return drops

    @classmethod
    def setUpClass(cls):
        cls.drops = cls.numbered_drops()

    def test_csv_is_bit_exact(self):
        result = run(["--csv", EXAMPLE])
        self.assertEqual((0, EXAMPLE_NOTES), (result.returncode, harness.standard_error(result)))
        records = result.stdout.split(b"\r\n")
        self.assertEqual(b"voltage,time,electric_charge,number,electron", records[0])
        self.assertEqual(b"", records[-1])
        self.assertEqual(len(self.drops), len(records) - 2)
        for (_, voltage, time), record in zip(self.drops, records[1:]):
            charge, number, electron = reference_values.record(voltage, time)
            fields = record.decode("ascii").split(",")
            self.assertEqual([voltage.hex(), time.hex(), charge.hex(), str(number), electron.hex()],
                             [float(fields[0]).hex(), float(fields[1]).hex(), float(fields[2]).hex(),
                              fields[3], float(fields[4]).hex()])

    def test_report_table_and_summary(self):
        result = run([EXAMPLE])
        self.assertEqual((0, EXAMPLE_NOTES), (result.returncode, harness.standard_error(result)))
        lines = lines_of(plain_exponents(result.stdout))
        self.assertEqual(CAPTIONS, lines[0].split())
        self.assertEqual(NAMES, lines[1].split())
        # Each row: the line, then the numbers as the dialogue prints them.
        first = lines[2].split()
        self.assertEqual([b"4", b"151", b"18.4", b"4.77073e-19", b"3", b"1.59024e-19"], first)
        # Right-aligned: every row as long as the headers, in console
        # columns, and within an 80-column console.
        header = lines[0]
        width = len(header.decode(ENCODING)) + sum(1 for c in header.decode(ENCODING) if ord(c) > 0x7f)
        self.assertLess(width, 80)
        for line in lines[1:len(self.drops) + 2]:
            self.assertEqual(width, len(line), line)
        text = b"\n".join(lines)
        self.assertIn(b"measurements read: 12\n", text)
        self.assertIn(b"counted (number >= 1): 12\n", text)
        self.assertIn(b"mean electron: 1.60687e-19 C\n", text)
        self.assertIn(b"least-squares e (charge = number * e): 1.61016e-19 C\n", text)

    def test_figure(self):
        with tempfile.TemporaryDirectory() as directory:
            figure = os.path.join(directory, "session.svg")
            result = run(["--svg", figure, EXAMPLE])
            self.assertEqual((0, EXAMPLE_NOTES), (result.returncode, harness.standard_error(result)))
            self.assertTrue(result.stdout.startswith(CAPTIONS[0]))
            self.assertEqual(["session.svg"], os.listdir(directory))
            check_figure(self, figure, records_of([(v, t) for _, v, t in self.drops]),
                         [line for line, _, _ in self.drops])
            renderer = shutil.which("rsvg-convert")
            if renderer:
                picture = os.path.join(directory, "session.png")
                subprocess.run([renderer, "-o", picture, figure], check=True, timeout=60)
                with open(picture, "rb") as file:
                    self.assertEqual(b"\x89PNG", file.read(4))

    def test_checked_in_figure_is_what_the_program_makes(self):
        """The README's figure is this session's, as the program draws it now."""
        with tempfile.TemporaryDirectory() as directory:
            figure = os.path.join(directory, "session.svg")
            self.assertEqual(0, run(["--svg", figure, EXAMPLE]).returncode)
            with open(figure, "rb") as made, \
                    open(os.path.join(SOURCE, "examples", "session.svg"), "rb") as shipped:
                self.assertEqual(shipped.read(), made.read())


def distinct_drops(count, time):
    """A session of `count` drops of voltages 0.1 V apart from 100 V, so that
    nearly every one has a mark of its own in the figure, which is large."""
    return "".join(f"{100 + i * 0.1:.1f} {time}\n" for i in range(count)).encode()


def records_of(drops):
    """What compute_charge gives for each (voltage, time), worked out apart
    from it; drops outside the formula's domain are never counted."""
    return [reference_values.record(voltage, time) if voltage != 0 and time > 0
            else (math.nan, 0, math.nan) for voltage, time in drops]


def check_figure(test, path, records, lines=None):
    """The SVG parses, has a mark for each counted record, and puts it where
    its count and charge place it on the axes' ticks, with the score and the
    charges alone drawn as figure_test.py checks them. The records are those
    of lines 1, 2, ... unless `lines` names them."""
    lines = lines or range(1, len(records) + 1)
    figure_test.check_figure(test, path, [(line, charge, number) for line, (charge, number, _)
                                          in zip(lines, records)])


class Figures(unittest.TestCase):
    """Sessions at the edges still give a figure that parses and renders."""

    def test_edge_sessions(self):
        sessions = {
            "one counted": b"200 20\n",
            "none counted": b"1000 40\n-200 20\n",
            "counted among left out": b"200 20\n0 20\n-200 20\n200 -20\n300 4\n",
        }
        for name, session in sessions.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as directory:
                figure = os.path.join(directory, "figure.svg")
                result = run(["--svg", figure], session)
                self.assertEqual(0, result.returncode, result.stderr)
                drops = [tuple(map(float, line.split())) for line in session.decode().splitlines()]
                check_figure(self, figure, records_of(drops))


class WriteErrors(unittest.TestCase):
    @unittest.skipIf(WINDOWS, "/dev/full is a device of Linux")
    def test_full_standard_output(self):
        for arguments in ([], ["--csv"]):
            with self.subTest(arguments=arguments), open("/dev/full", "wb") as full:
                result = subprocess.run(COMMAND + arguments, input=b"200 20\n", stdout=full,
                                        stderr=subprocess.PIPE, timeout=60)
                self.assertEqual(2, result.returncode)
                self.assertIn(b"write error", result.stderr)

    @unittest.skipIf(WINDOWS, "/dev/full is a device of Linux")
    def test_help_to_a_full_disk(self):
        with open("/dev/full", "wb") as full:
            result = subprocess.run(COMMAND + ["--help"], stdout=full, stderr=subprocess.PIPE,
                                    timeout=60)
        self.assertEqual(2, result.returncode)
        self.assertIn(b"write error", result.stderr)

    def test_figure_that_cannot_be_written(self):
        with tempfile.TemporaryDirectory() as directory:
            figure = os.path.join(directory, "no such directory", "figure.svg")
            result = run(["--svg", figure], b"200 20\n")
            self.assertEqual(2, result.returncode)
            self.assertEqual(b"", result.stdout)
            self.assertIn(b"cannot create a temporary file beside it", result.stderr)
            self.assertEqual([], os.listdir(directory))

    NOT_REGULAR = b", not a regular file; the figure replaces only a regular file -- to write it " \
        b"to a device or a FIFO, give --svg - and redirect standard output there"

    def test_figure_over_what_is_no_regular_file(self):
        """A directory, a FIFO, a link to a device or to a FIFO at the name:
        refused, each named for what it is, and left as it was, with nothing
        made beside it."""
        def directory_at(path):
            os.mkdir(path)
            with open(os.path.join(path, "inside"), "wb") as file:
                file.write(b"kept")

        def fifo_beside(path):
            os.mkfifo(os.path.join(os.path.dirname(path), "fifo"))
            os.symlink("fifo", path)

        kinds = [(directory_at, b"a directory")]
        if not WINDOWS:
            kinds += [(os.mkfifo, b"a FIFO"),
                      (lambda path: os.symlink("/dev/null", path), b"a link to a device"),
                      (fifo_beside, b"a link to a FIFO")]
        for plant, kind in kinds:
            with self.subTest(kind), tempfile.TemporaryDirectory() as directory:
                figure = os.path.join(directory, "figure.svg")
                plant(figure)
                before = {name: os.lstat(os.path.join(directory, name))
                          for name in os.listdir(directory)}
                result = run(["--svg", figure], b"200 20\n")
                self.assertEqual((2, b""), (result.returncode, result.stdout))
                self.assertEqual([f"oildrop-report: {figure}: is ".encode() + kind
                                  + self.NOT_REGULAR, b""], lines_of(result.stderr))
                after = {name: os.lstat(os.path.join(directory, name))
                         for name in os.listdir(directory)}
                self.assertEqual(sorted(before), sorted(after))
                for name, status in before.items():
                    self.assertEqual((status.st_ino, status.st_mode, status.st_mtime_ns),
                                     (after[name].st_ino, after[name].st_mode,
                                      after[name].st_mtime_ns), name)

    @unittest.skipIf(WINDOWS, "/dev/null and /dev/full are devices of Linux")
    def test_figure_over_a_device(self):
        for device in ("/dev/null", "/dev/full"):
            with self.subTest(device), tempfile.TemporaryDirectory() as directory:
                before = os.stat(device)
                result = run(["--svg", device], b"200 20\n", cwd=directory)
                self.assertEqual((2, b""), (result.returncode, result.stdout))
                self.assertEqual([f"oildrop-report: {device}: is a device".encode()
                                  + self.NOT_REGULAR, b""], lines_of(result.stderr))
                after = os.stat(device)
                self.assertEqual((before.st_ino, before.st_mode, before.st_rdev),
                                 (after.st_ino, after.st_mode, after.st_rdev))
                self.assertEqual([], os.listdir(directory))

    def test_figure_over_standard_outputs_own_file(self):
        """--svg out.svg ... > out.svg: refused, so that the report is not
        written into a file that the figure replaces; out.svg stays the file
        that standard output writes, holding nothing."""
        with tempfile.TemporaryDirectory() as directory:
            figure = os.path.join(directory, "out.svg")
            for name in (figure, os.path.join(directory, ".", "out.svg")):
                with self.subTest(name):
                    with open(figure, "wb") as output:
                        inode = os.fstat(output.fileno()).st_ino
                        result = subprocess.run(COMMAND + ["--svg", name], input=b"200 20\n",
                                                stdout=output, stderr=subprocess.PIPE,
                                                timeout=120)
                    self.assertEqual(2, result.returncode)
                    said = [[f"oildrop-report: {name}: ".encode() + what + b"; the figure would "
                             b"take its place, and what goes to standard output would be lost -- "
                             b"give the figure another name, or send standard output elsewhere",
                             b""]
                            for what in (b"is standard output's file too",
                                         b"cannot be told apart from standard output's file, "
                                         b"which cannot be looked at")]
                    # Wine may give a standard output redirected to a Unix
                    # file no file information, as it does standard input.
                    self.assertIn(lines_of(result.stderr), said if EMULATOR else said[:1])
                    self.assertEqual((inode, 0),
                                     (os.stat(figure).st_ino, os.stat(figure).st_size))
                    self.assertEqual(["out.svg"], os.listdir(directory))

    @unittest.skipIf(WINDOWS, "file size limits are Linux's")
    def test_figure_cut_short_by_a_write_error(self):
        """Writes past a file size limit fail (EFBIG), as on a full disk. The
        limit leaves room for a coverage build's own data files; the figure of
        4500 drops, nearly every one at a position of its own, does not fit."""
        def limit_file_size():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (256 << 10, 256 << 10))

        with tempfile.TemporaryDirectory() as directory:
            figure = os.path.join(directory, "figure.svg")
            result = run(["--svg", figure], distinct_drops(4500, 20), preexec_fn=limit_file_size)
            self.assertEqual((2, b""), (result.returncode, result.stdout))
            self.assertIn(b"cannot write it", result.stderr)
            self.assertEqual([], os.listdir(directory))

    @unittest.skipIf(WINDOWS, "permission bits are POSIX's")
    def test_permissions_of_a_new_figure(self):
        """A new figure, or one that takes the place of a link, has 0666 less
        the umask; the link's target lends it nothing and stays as it was."""
        for umask, expected in ((0o022, 0o644), (0o077, 0o600), (0o002, 0o664)):
            with self.subTest(umask=oct(umask)), tempfile.TemporaryDirectory() as directory:
                figure = os.path.join(directory, "figure.svg")
                target = os.path.join(directory, "target")
                with open(target, "wb") as file:
                    file.write(b"kept")
                os.chmod(target, 0o751)
                for link in (False, True):
                    if link:
                        os.remove(figure)
                        os.symlink(target, figure)
                    result = run(["--svg", figure], b"200 20\n",
                                 preexec_fn=lambda umask=umask: os.umask(umask))
                    self.assertEqual(0, result.returncode, result.stderr)
                    self.assertFalse(os.path.islink(figure))
                    self.assertEqual(expected, os.stat(figure).st_mode & 0o7777, link)
                self.assertEqual(0o751, os.stat(target).st_mode & 0o7777)
                with open(target, "rb") as file:
                    self.assertEqual(b"kept", file.read())

    def test_figure_replaces_an_earlier_one_whole(self):
        """And keeps its permission bits."""
        with tempfile.TemporaryDirectory() as directory:
            figure = os.path.join(directory, "figure.svg")
            with open(figure, "w") as file:
                file.write("earlier figure")
            os.chmod(figure, 0o640)
            self.assertEqual(0, run(["--svg", figure], b"200 20\n").returncode)
            self.assertEqual(["figure.svg"], os.listdir(directory))
            ElementTree.parse(figure)
            if not WINDOWS:
                self.assertEqual(0o640, os.stat(figure).st_mode & 0o777)


class FigureHazards(unittest.TestCase):
    """The figure never takes the place of the measurements, never writes
    through a name that someone else put beside it, and is always one whole
    figure."""

    def test_figure_over_the_session_is_refused(self):
        """By any name of the same file: nothing is written, the session stays."""
        with tempfile.TemporaryDirectory() as directory:
            session = os.path.join(directory, "data.csv")
            with open(session, "wb") as file:
                file.write(b"200 20\n")
            other_name = os.path.join(directory, "link.csv")
            os.link(session, other_name)
            for figure, operands in [(session, [session]), (other_name, [session]),
                                     (os.path.join(directory, ".", "data.csv"), [session]),
                                     (other_name, []), (session, ["-"])]:
                with self.subTest(figure=figure, operands=operands), open(session, "rb") as stdin:
                    # The session on standard input, or by its name.
                    result = subprocess.run(COMMAND + ["--svg", figure] + operands, stdin=stdin,
                                            capture_output=True, timeout=120)
                    self.assertEqual((1, b""), (result.returncode, result.stdout))
                    said = [f"oildrop-report: {figure}: is the session itself; the figure would "
                            "take the place of the measurements".encode(), b""]
                    if EMULATOR and operands != [session]:
                        # Wine gives a standard input redirected from a Unix
                        # file no file information (GetFileInformationByHandle
                        # fails): the figure may be it, and is refused as such.
                        said = [f"oildrop-report: {figure}: cannot be told apart from the "
                                "session, whose file cannot be looked at; the figure could take "
                                "the place of the measurements -- give the figure a name that no "
                                "file has yet, or the session by its name".encode(), b""]
                    self.assertEqual(said, lines_of(result.stderr))
                    with open(session, "rb") as file:
                        self.assertEqual(b"200 20\n", file.read())
                    self.assertEqual(["data.csv", "link.csv"], sorted(os.listdir(directory)))

    @unittest.skipIf(WINDOWS, "FIFOs and looping links are POSIX's")
    def test_figure_that_may_be_the_session_is_refused(self):
        """The session's name leads nowhere by the time it has been read (a
        link to itself now), so whether the figure is the session cannot be
        told: an existing figure is refused and stays, a new one is written."""
        for existing in (True, False):
            with self.subTest(existing=existing), tempfile.TemporaryDirectory() as directory:
                session = os.path.join(directory, "session")
                figure = os.path.join(directory, "figure.svg")
                if existing:
                    with open(figure, "wb") as file:
                        file.write(b"earlier figure")
                os.mkfifo(session)
                with subprocess.Popen(COMMAND + ["--svg", figure, session],
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE) as program:
                    # The program holds on its read until this end closes.
                    with open(session, "wb") as feed:
                        feed.write(b"200 20\n")
                        os.remove(session)
                        os.symlink("session", session)
                    out, err = program.communicate(timeout=120)
                if not existing:
                    self.assertEqual(0, program.returncode, err)
                    ElementTree.parse(figure)
                    continue
                self.assertEqual((1, b""), (program.returncode, out))
                self.assertEqual([f"oildrop-report: {figure}: cannot be told apart from the "
                                  "session, whose file cannot be looked at; the figure could take "
                                  "the place of the measurements -- give the figure a name that no "
                                  "file has yet, or the session by its name".encode(), b""],
                                 lines_of(err))
                with open(figure, "rb") as file:
                    self.assertEqual(b"earlier figure", file.read())
                self.assertEqual(["figure.svg", "session"], sorted(os.listdir(directory)))

    @unittest.skipIf(WINDOWS, "planting links is a POSIX test")
    def test_links_beside_the_figure_are_not_followed(self):
        """A symlink and a hard link where the old program put its temporary
        file, and a symlink at the figure's own name: their targets stay."""
        with tempfile.TemporaryDirectory() as directory:
            victim = os.path.join(directory, "victim")
            with open(victim, "wb") as file:
                file.write(b"keep me")
            figure = os.path.join(directory, "figure.svg")
            os.symlink(victim, figure + ".partial")
            os.link(victim, os.path.join(directory, "figure.svg.tmp"))
            result = run(["--svg", figure], b"200 20\n")
            self.assertEqual(0, result.returncode, result.stderr)
            with open(victim, "rb") as file:
                self.assertEqual(b"keep me", file.read())
            ElementTree.parse(figure)
            # A link at the figure's name is replaced, not written through.
            os.remove(figure)
            os.symlink(victim, figure)
            self.assertEqual(0, run(["--svg", figure], b"200 20\n").returncode)
            self.assertFalse(os.path.islink(figure))
            with open(victim, "rb") as file:
                self.assertEqual(b"keep me", file.read())

    @unittest.skipIf(WINDOWS, "these signals are POSIX's")
    def test_signal_during_the_write_leaves_nothing(self):
        """SIGHUP, SIGINT or SIGTERM with the temporary file complete, as the
        program sets its bits: it is removed, the earlier figure stays, and
        the program ends of the signal. strace holds the program there by
        delivering the signal as it enters fchmod."""
        strace = shutil.which("strace")
        if not strace:
            self.skipTest("strace is not installed")
        for number in (signal.SIGHUP, signal.SIGINT, signal.SIGTERM):
            with self.subTest(number.name), tempfile.TemporaryDirectory() as directory:
                figure = os.path.join(directory, "figure.svg")
                with open(figure, "wb") as file:
                    file.write(b"earlier figure")
                traced = [strace, "-f", "-o", os.devnull, "-e", "trace=fchmod", "-e",
                          f"inject=fchmod:signal={number.name}"]
                result = subprocess.run(traced + COMMAND + ["--svg", figure], input=b"200 20\n",
                                        capture_output=True, timeout=120)
                self.assertEqual((-number, b""), (result.returncode, result.stdout),
                                 result.stderr)
                self.assertEqual(["figure.svg"], os.listdir(directory))
                with open(figure, "rb") as file:
                    self.assertEqual(b"earlier figure", file.read())

    def test_concurrent_runs_leave_one_whole_figure(self):
        """Two runs write the same figure at once, each from its own session:
        afterwards it is one of the two figures, whole, and nothing else is
        left beside it."""
        sessions = [distinct_drops(4500, 20), distinct_drops(4500, 25)]
        with tempfile.TemporaryDirectory() as directory:
            figure = os.path.join(directory, "figure.svg")
            made = []
            for session in sessions:
                alone = os.path.join(directory, f"alone{len(made)}.svg")
                self.assertEqual(0, run(["--svg", alone], session).returncode)
                with open(alone, "rb") as file:
                    made.append(file.read())
                os.remove(alone)
            for _ in range(3):
                # Their warnings go to files: a pipe that nobody reads
                # while the programs run would fill and hold them.
                errors = [tempfile.TemporaryFile() for _ in sessions]
                programs = [subprocess.Popen(COMMAND + ["--svg", figure], stdin=subprocess.PIPE,
                                             stdout=subprocess.DEVNULL, stderr=error)
                            for error in errors]
                for program, session in zip(programs, sessions):
                    program.stdin.write(session)
                    program.stdin.close()
                for program, error in zip(programs, errors):
                    status = program.wait(timeout=120)
                    error.seek(0)
                    self.assertEqual(0, status, error.read())
                    error.close()
                with open(figure, "rb") as file:
                    self.assertIn(file.read(), made)
                self.assertEqual(["figure.svg"], os.listdir(directory))

    def test_figure_to_standard_output(self):
        """--svg - writes the figure, and only the figure, to standard output."""
        with tempfile.TemporaryDirectory() as directory:
            result = run(["--svg", "-", EXAMPLE], cwd=directory)
            self.assertEqual((0, EXAMPLE_NOTES), (result.returncode, harness.standard_error(result)))
            self.assertEqual([], os.listdir(directory))
            with open(os.path.join(SOURCE, "examples", "session.svg"), "rb") as shipped:
                self.assertEqual(shipped.read(), result.stdout)

    def test_names_that_are_no_figure(self):
        for arguments, message in [
                (["--svg", ""], b"oildrop-report: invalid argument '' for '--svg'"),
                (["--svg="], b"oildrop-report: invalid argument '' for '--svg'"),
                (["--svg", "-", "--csv"], b"oildrop-report: '--csv' and '--svg -' would both")]:
            with self.subTest(arguments=arguments), tempfile.TemporaryDirectory() as directory:
                result = run(arguments, b"200 20\n", cwd=directory)
                self.assertEqual((1, b""), (result.returncode, result.stdout))
                self.assertTrue(result.stderr.startswith(message), result.stderr)
                self.assertIn(b"Try 'oildrop-report --help'", result.stderr)
                self.assertEqual([], os.listdir(directory))


class ApparatusConstants(unittest.TestCase):
    """Another apparatus's two constants, to the bit, named in the report."""

    CONSTANTS = (1.022e-14, 0.02139)
    OPTIONS = ["--charge-constant", "1.022e-14", "--correction-coefficient", "0.02139"]

    def check_warnings(self, result):
        """Status 0, and a warning for each of the three drops that these
        constants put between two counts, after the notes of the example's
        comment lines, and nothing else."""
        self.assertEqual(0, result.returncode)
        errors = harness.standard_error(result)
        self.assertTrue(errors.startswith(EXAMPLE_NOTES), errors)
        warnings = errors[len(EXAMPLE_NOTES):]
        warned = re.findall(rb":(\d+): warning: the charge is [0-9.]+ elementary charges, between "
                            rb"the counts", warnings)
        self.assertEqual([b"4", b"11", b"14"], warned)
        self.assertEqual(3, warnings.count(b"\n"))

    def test_every_charge_with_the_constants_given(self):
        result = run(self.OPTIONS + ["--csv", EXAMPLE])
        self.check_warnings(result)
        drops = ExampleSession.numbered_drops()
        records = result.stdout.split(b"\r\n")[1:-1]
        self.assertEqual(len(drops), len(records))
        for (_, voltage, time), record in zip(drops, records):
            charge, number, electron = reference_values.record(voltage, time, *self.CONSTANTS)
            fields = record.decode("ascii").split(",")
            self.assertEqual([charge.hex(), str(number), electron.hex()],
                             [float(fields[2]).hex(), fields[3], float(fields[4]).hex()])

    def test_report_names_them(self):
        result = run(self.OPTIONS + [EXAMPLE])
        self.check_warnings(result)
        self.assertTrue(lines_of(result.stdout.rstrip())[-1].endswith(
            b" apparatus constants: charge_constant = 1.022e-14, correction_coefficient = 0.02139"))
        self.assertNotIn(b"apparatus constants", run([EXAMPLE]).stdout)

    def test_a_plus_before_each(self):
        plus = [argument if argument.startswith("--") else "+" + argument
                for argument in self.OPTIONS]
        self.assertNotEqual(self.OPTIONS, plus)
        unsigned = run(self.OPTIONS + ["--json", EXAMPLE])
        signed = run(plus + ["--json", EXAMPLE])
        self.check_warnings(unsigned)
        self.assertEqual((0, unsigned.stdout, unsigned.stderr),
                         (signed.returncode, signed.stdout, signed.stderr))

    def test_values_that_are_no_constant(self):
        for option in ("--charge-constant", "--correction-coefficient"):
            for value in ("x", "0", "-1e-14", "inf", "nan", "1e400", "1e-14x", "", "+-2", "++2",
                          "+", "+inf"):
                with self.subTest(option=option, value=value):
                    result = run([option, value], b"200 20\n")
                    self.assertEqual((1, b""), (result.returncode, result.stdout))
                    self.assertTrue(result.stderr.startswith(
                        f"oildrop-report: invalid argument '{value}' for '{option}'".encode()),
                        result.stderr)
            with self.subTest(option=option, value=None):
                result = run([option], b"200 20\n")
                self.assertEqual(1, result.returncode)
                self.assertTrue(result.stderr.startswith(
                    f"oildrop-report: option '{option}' requires an argument".encode()),
                    result.stderr)


class FileNames(unittest.TestCase):
    """Names beyond ASCII and beyond any one ANSI code page, as Chinese
    students give their files, read and written alike. Under Wine they go
    from the UTF-8 locale to the program's wide command line."""

    SESSION = b"200 20\n100 25\n"
    ENVIRONMENT = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")

    def test_session_and_figure_names(self):
        for session_name, figure_name in [("油滴数据.csv", "图 1.svg"), ("€ session.csv", "€.svg")]:
            with self.subTest(session=session_name, figure=figure_name), \
                    tempfile.TemporaryDirectory() as directory:
                with open(os.path.join(directory, session_name), "wb") as file:
                    file.write(self.SESSION)
                result = run(["--csv", "--svg", figure_name, session_name], cwd=directory,
                             env=self.ENVIRONMENT)
                self.assertEqual((0, b""), (result.returncode, result.stderr))
                self.assertEqual(InputForms.CSV, result.stdout)
                self.assertEqual(sorted([session_name, figure_name]), sorted(os.listdir(directory)))
                check_figure(self, os.path.join(directory, figure_name),
                             records_of([(200.0, 20.0), (100.0, 25.0)]))

    def test_missing_file_is_named(self):
        with tempfile.TemporaryDirectory() as directory:
            result = run(["缺失的数据.csv"], cwd=directory, env=self.ENVIRONMENT)
        self.assertEqual((1, b""), (result.returncode, result.stdout))
        self.assertTrue(result.stderr.startswith("oildrop-report: 缺失的数据.csv: cannot open".encode()),
                        result.stderr)

    # Names and how a message shows them: as they are where they need no
    # quoting, else as a POSIX shell reads them back, so that no control byte
    # reaches the terminal.
    QUOTED = [
        ("plain.csv", "plain.csv"),
        ("café.csv", "café.csv"),
        ("油滴 €😀.csv", "'油滴 €😀.csv'"),
        ("it's.csv", "'it'\\''s.csv'"),
        ("'a$b", "\\''a$b'"),
        ("a\x1b[2Jb.csv", "'a'$'\\033''[2Jb.csv'"),
        ("a\nb.csv", "'a'$'\\n''b.csv'"),
        ("\x01\a\b\t\n\v\f\r\x0e\x7f.csv", "$'\\001\\a\\b\\t\\n\\v\\f\\r\\016\\177''.csv'"),
        ("", "''"),
        ("a-b_c.d,e+f%g@h:i", "a-b_c.d,e+f%g@h:i"),
    ]
    # On Linux alone: bytes that are not UTF-8, which a Windows program never
    # gets in a name (it takes them as UTF-16), and each character that the
    # shell reads specially, which under Wine would cost seconds a name and
    # show nothing more of the wide command line.
    QUOTED_ON_LINUX = [
        (f"a{special}b".encode(), f"'a{special}b'".encode())
        for special in " !\"#$&()*;<=>?[\\]^`{|}~"
    ] + [
        (b"\xc2\x9b2J.csv", b"$'\\302\\233''2J.csv'"),  # the C1 control CSI
        # A lone continuation byte, overlong forms, a surrogate, beyond U+10FFFF,
        # a byte no UTF-8 has.
        (b"\x80\xc0\xaf\xe0\x80\xaf\xed\xa0\x80\xf4\x90\x80\x80\xff.csv",
         b"$'\\200\\300\\257\\340\\200\\257\\355\\240\\200\\364\\220\\200\\200\\377''.csv'"),
        (b"\xe6x.csv", b"$'\\346''x.csv'"),  # a lead byte without its continuation
        (b"x.\xe6\xb2", b"'x.'$'\\346\\262'"),  # a character cut short by the end
    ]

    def assertOneLineWithoutControls(self, stderr, start):
        lines = lines_of(stderr)
        self.assertEqual(2, len(lines), stderr)
        self.assertEqual(b"", lines[1], stderr)
        self.assertTrue(lines[0].startswith(start), stderr)
        self.assertEqual([], [byte for byte in lines[0] if byte < 0x20 or byte == 0x7f], stderr)

    def test_names_quoted_where_they_need_it(self):
        cases = [(name.encode(), shown.encode()) for name, shown in self.QUOTED]
        if not WINDOWS:
            cases += self.QUOTED_ON_LINUX
        for name, shown in cases:
            with self.subTest(name=name), tempfile.TemporaryDirectory() as directory:
                result = run([os.fsdecode(name)], cwd=directory, env=self.ENVIRONMENT)
                self.assertEqual((1, b""), (result.returncode, result.stdout))
                self.assertOneLineWithoutControls(
                    result.stderr, b"oildrop-report: " + shown + b": cannot open: ")

    def test_line_of_a_file_with_a_quoted_name(self):
        names = [("my session.csv", "'my session.csv'")]
        if not WINDOWS:  # where a control byte may stand in a name
            names.append(("a\x1bb.csv", "'a'$'\\033''b.csv'"))
        for name, shown in names:
            with self.subTest(name=name), tempfile.TemporaryDirectory() as directory:
                with open(os.path.join(directory, name), "wb") as file:
                    file.write(b"200 20\n200 abc\n")
                result = run([name], cwd=directory, env=self.ENVIRONMENT)
                self.assertEqual((1, b""), (result.returncode, result.stdout))
                self.assertEqual([f"oildrop-report: {shown}:2: ".encode()
                                  + b'"abc" is not a number in "200 abc" -- write it as a decimal '
                                  b'number, such as 21.60', b""],
                                 lines_of(result.stderr))


@unittest.skipIf(WINDOWS, "a Windows console program is not run on a pseudo-terminal")
class Terminal(unittest.TestCase):
    """The report's captions follow the terminal's character set."""

    def screen(self, locale):
        with PseudoTerminal() as terminal:
            program = terminal.start(COMMAND + [EXAMPLE], stdin=subprocess.DEVNULL,
                                     env=dict(os.environ, LC_ALL=locale))
            screen = b""
            while chunk := read_or_hang_up(terminal.master):
                screen += chunk
            self.assertEqual(0, program.wait(timeout=30))
            return screen

    def header(self, locale):
        """The table's first line on the screen, after the notes of the
        example's comment lines, which come first."""
        notes = EXAMPLE_NOTES.replace(b"\n", b"\r\n")
        screen = self.screen(locale)
        self.assertTrue(screen.startswith(notes), screen)
        return screen[len(notes):].split(b"\r\n")[0]

    def test_captions_in_utf8_where_the_locale_is_utf8(self):
        self.assertEqual([caption.decode(ENCODING).encode("utf-8") for caption in CAPTIONS],
                         self.header("C.UTF-8").split())

    def test_captions_as_built_elsewhere(self):
        self.assertEqual(CAPTIONS, self.header("C").split())


@unittest.skipIf(WINDOWS, "a Windows console program is not run on a pseudo-terminal")
class Keyboard(unittest.TestCase):
    """With no file and standard input a terminal, one line on standard error
    says that the session is typed there and how to end it; with standard
    input a pipe, nothing is said."""

    HINT = ("oildrop-report: 从键盘读取测量数据,输完后按 Ctrl+D 结束 reading the session "
            "from the keyboard: end it with Ctrl+D\n").encode()

    def test_hint_at_a_terminal(self):
        with PseudoTerminal() as terminal:
            program = terminal.start(COMMAND, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            # Ctrl+D at the start of a line ends the input of a terminal.
            os.write(terminal.master, b"174 21.60\n193 21.49\n\x04")
            out, err = program.communicate(timeout=30)
        self.assertEqual(0, program.returncode)
        self.assertEqual(self.HINT, err)
        self.assertIn(b"174", out)

    def test_nothing_said_for_a_pipe(self):
        result = run([], b"174 21.60\n193 21.49\n")
        self.assertEqual((0, b""), (result.returncode, result.stderr))

    def test_nothing_said_for_a_file_at_a_terminal(self):
        with PseudoTerminal() as terminal:
            program = terminal.start(COMMAND + [EXAMPLE], stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE)
            _, err = program.communicate(timeout=30)
        # The notes of the example's comment lines, and no hint.
        self.assertEqual((0, EXAMPLE_NOTES), (program.returncode, err))


def read_or_hang_up(fd):
    """The next bytes from a terminal's master side; none once the program
    has closed the terminal."""
    if not select.select([fd], [], [], 30)[0]:
        raise AssertionError("the program wrote nothing for 30 s")
    try:
        return os.read(fd, 4096)
    except OSError:  # EIO: the last holder of the terminal is gone
        return b""


@unittest.skipUnless(WINDOWS and EMULATOR, "a Windows console, as Wine makes one on a terminal")
class WineConsole(unittest.TestCase):
    """On a console in another code page (437 with LANG=C.UTF-8) the
    headers' captions still read as Chinese."""

    def test_captions_in_chinese(self):
        with PseudoTerminal() as terminal:
            program = terminal.start(COMMAND + [EXAMPLE], env=dict(os.environ, LANG="C.UTF-8"))
            screen = b""
            while b"deviation of e" not in screen:
                if not select.select([terminal.master], [], [], 30)[0]:
                    self.fail(f"waited for the report, got {screen!r}")
                screen += os.read(terminal.master, 4096)
            self.assertEqual(0, program.wait(timeout=30))
        for caption in CAPTIONS:
            self.assertIn(caption.decode(ENCODING).encode("utf-8"), screen)


@unittest.skipIf(EMULATOR, "the memory of a program under an emulator is the emulator's")
class MillionDrops(unittest.TestCase):
    def test_memory_stays_bounded(self):
        with tempfile.TemporaryDirectory() as directory:
            session = os.path.join(directory, "session.txt")
            with open(session, "w") as file:
                for i in range(1_000_000):
                    file.write(f"{100 + i % 300} {5 + (i % 37) * 0.95:.2f}\n")
            report = os.path.join(directory, "time")
            with open(os.devnull, "wb") as nowhere:
                status = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + COMMAND
                                        + [session], stdout=nowhere, timeout=120).returncode
            self.assertEqual(0, status)
            with open(report) as file:
                peak_kib = int(file.read().split()[-1])
        if SANITIZED:
            self.skipTest("no memory bound in a sanitized build")
        self.assertLess(peak_kib, 256 << 10, "peak memory in KiB")


if __name__ == "__main__":
    harness.main(sys.modules[__name__], bool(PROGRAM),
                 "OILDROP_REPORT_PROGRAM must name the program to test")
