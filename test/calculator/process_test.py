#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The built calculator as a process: through pipes, through a terminal,
with output that cannot be written, and with extreme input.

The environment names the build, as harness.py says. Exits with 77 when
every test asked for was skipped.
"""
import fcntl
import os
import random
import re
import select
import signal
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unittest

import harness

from harness import EMULATOR, ENCODING, SANITIZED, STOP_SECONDS, PseudoTerminal

PROGRAM, COMMAND, WINDOWS = harness.program("OILDROP_PROGRAM")

VOLTAGE = "平衡电压voltage=".encode(ENCODING)
TIME = "下落时间time=".encode(ENCODING)
CHARGE = "电荷电压electric_charge=".encode(ENCODING)
NUMBER = "电子数number=".encode(ENCODING)
ELECTRON = "电荷值electron=".encode(ENCODING)

# What the first cycle of 200 V and 20 s prints after the time prompt.
RESULTS_200_20 = CHARGE + b"3.15867e-19\n" + NUMBER + b"2\n" + ELECTRON + b"1.57933e-19\n\n"


def on_platform(text):
    """The dialogue as this platform writes it: Windows ends lines with CR LF."""
    return text.replace(b"\n", b"\r\n") if WINDOWS else text


# The environment of a terminal in a character set other than UTF-8, and of
# one in UTF-8.
NOT_UTF8 = dict(os.environ, LC_ALL="C")
UTF8 = dict(os.environ, LC_ALL="C.UTF-8")


def run(stdin_bytes, env=None):
    return subprocess.run(COMMAND, input=stdin_bytes, capture_output=True, timeout=60, env=env)


def read_until(fd, expected, timeout=10.0):
    """Reads from fd until what was read ends with `expected`."""
    data = b""
    deadline = time.monotonic() + timeout
    while not data.endswith(expected):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise AssertionError(f"waited for {expected!r}, got {data!r}")
        chunk = os.read(fd, 4096)
        if not chunk:
            raise AssertionError(f"output ended before {expected!r}, got {data!r}")
        data += chunk
    return data


def nothing_arrives(fd, seconds=0.3):
    return not select.select([fd], [], [], seconds)[0]


class DialogueTestCase(unittest.TestCase):
    def assertDialogue(self, expected, actual):
        """Byte for byte, with the platform's line breaks; the Windows runtime
        may write exponents with three digits (3.15867e-019)."""
        expected = on_platform(expected)
        if WINDOWS and harness.plain_exponents(actual) == expected:
            return
        self.assertEqual(expected, actual)


class PipedSession(DialogueTestCase):
    def test_worked_drops_byte_for_byte(self):
        typed = b"200\n20\n100\n25\n300\n4\n1000\n40\n-200\n20\n"
        expected = (
            VOLTAGE + TIME + CHARGE + b"3.15867e-19\n" + NUMBER + b"2\n" + ELECTRON + b"1.57933e-19\n\n"
            + VOLTAGE + TIME + CHARGE + b"4.44017e-19\n" + NUMBER + b"3\n" + ELECTRON + b"1.48006e-19\n\n"
            + VOLTAGE + TIME + CHARGE + b"2.56767e-18\n" + NUMBER + b"16\n" + ELECTRON + b"1.60479e-19\n\n"
            + VOLTAGE + TIME + CHARGE + b"2.09953e-20\n" + NUMBER + b"0\n" + ELECTRON + b"inf\n\n"
            + VOLTAGE + TIME + CHARGE + b"-3.15867e-19\n" + NUMBER + b"-1\n" + ELECTRON + b"3.15867e-19\n\n"
            + VOLTAGE
        )
        # Piped, the bytes are the texts' own, whatever the locale.
        for env in (NOT_UTF8, UTF8):
            with self.subTest(LC_ALL=env["LC_ALL"]):
                result = run(typed, env)
                self.assertDialogue(expected, result.stdout)
                self.assertEqual(b"", result.stderr)
                self.assertEqual(0, result.returncode)

    def test_each_prompt_shows_before_its_input(self):
        with subprocess.Popen(COMMAND, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE) as program:
            out = program.stdout.fileno()
            self.assertEqual(VOLTAGE, read_until(out, VOLTAGE))
            self.assertTrue(nothing_arrives(out), "wrote on before the voltage was typed")
            program.stdin.write(b"200\n")
            program.stdin.flush()
            self.assertEqual(TIME, read_until(out, TIME))
            self.assertTrue(nothing_arrives(out), "wrote on before the time was typed")
            program.stdin.write(b"20\n")
            program.stdin.flush()
            self.assertDialogue(RESULTS_200_20 + VOLTAGE, read_until(out, VOLTAGE))
            program.stdin.close()
            self.assertEqual(0, program.wait(timeout=30))
            self.assertEqual(b"", program.stdout.read())
            self.assertEqual(b"", program.stderr.read())


@unittest.skipIf(WINDOWS, "a Windows console program is not run on a pseudo-terminal")
class Terminal(unittest.TestCase):
    """Typed at a terminal, which echoes the input and ends lines with CR LF."""

    def converse(self, typed_lines, env=NOT_UTF8, first_prompt=VOLTAGE):
        """Types each line once the program waits for it, then Ctrl-D; returns
        the screen and the exit status."""
        with PseudoTerminal() as terminal:
            program = terminal.start(COMMAND, env=env)
            master = terminal.master
            screen = read_until(master, first_prompt)
            for line, wait_for in typed_lines:
                os.write(master, line)
                screen += read_until(master, wait_for)
            os.write(master, b"\x04")
            status = program.wait(timeout=10)
            while select.select([master], [], [], 0.5)[0]:
                try:
                    chunk = os.read(master, 4096)
                except OSError:  # the terminal closed with the program
                    break
                if not chunk:
                    break
                screen += chunk
            return screen, status

    def test_typed_drop_then_ctrl_d(self):
        """In the "C" locale, and in one that is not installed, the texts are
        written as they were built."""
        expected = (VOLTAGE + b"200\r\n" + TIME + b"20\r\n"
                    + RESULTS_200_20.replace(b"\n", b"\r\n") + VOLTAGE)
        for env in (NOT_UTF8, dict(os.environ, LC_ALL="xx_XX.UTF-8")):
            with self.subTest(LC_ALL=env["LC_ALL"]):
                screen, status = self.converse([(b"200\n", TIME), (b"20\n", VOLTAGE)], env=env)
                self.assertEqual(expected, screen)
                self.assertEqual(0, status)

    def test_both_numbers_on_one_line_need_no_second_wait(self):
        screen, status = self.converse([(b"200 20\n", VOLTAGE)])
        expected = VOLTAGE + b"200 20\r\n" + TIME + RESULTS_200_20.replace(b"\n", b"\r\n") + VOLTAGE
        self.assertEqual(expected, screen)
        self.assertEqual(0, status)

    def test_captions_in_utf8_where_the_locale_is_utf8(self):
        """The texts are converted to UTF-8, the numbers are not touched."""
        def shown(text):
            return text.decode(ENCODING).encode("utf-8")

        screen, status = self.converse([(b"200 20\n", shown(VOLTAGE))], env=UTF8,
                                       first_prompt=shown(VOLTAGE))
        results = RESULTS_200_20.replace(b"\n", b"\r\n")
        for text in (CHARGE, NUMBER, ELECTRON):
            results = results.replace(text, shown(text))
        self.assertEqual(shown(VOLTAGE) + b"200 20\r\n" + shown(TIME) + results + shown(VOLTAGE),
                         screen)
        self.assertEqual(0, status)

    def test_slips_ask_again(self):
        """A slip at either prompt brings the same prompt back and nothing
        else; the voltage typed before a slip at the time stays. Then the end
        of the input at the next drop is the normal end."""
        full_width = "２０".encode()  # what a Chinese input method may type
        screen, status = self.converse([(b"abc\n", VOLTAGE), (b"200\n", TIME), (b"x\n", TIME),
                                        (full_width + b"\n", TIME), (b"20\n", VOLTAGE)])
        expected = (VOLTAGE + b"abc\r\n" + VOLTAGE + b"200\r\n" + TIME + b"x\r\n"
                    + TIME + full_width + b"\r\n" + TIME + b"20\r\n"
                    + RESULTS_200_20.replace(b"\n", b"\r\n") + VOLTAGE)
        self.assertEqual(expected, screen)
        self.assertEqual(0, status)

    def test_hang_up_of_the_controlling_terminal(self):
        """A terminal that hangs up sends SIGHUP, which ends the program as
        it ends any. Where SIGHUP is ignored (nohup), the next read gives an
        error or the end of the input, as the kernel has it: inside a drop
        either is status 1."""
        for ignored, expected in [(False, -signal.SIGHUP), (True, 1)]:
            def controlling_terminal():
                fcntl.ioctl(0, termios.TIOCSCTTY, 0)
                if ignored:
                    signal.signal(signal.SIGHUP, signal.SIG_IGN)

            with self.subTest(sighup_ignored=ignored):
                with PseudoTerminal() as terminal:
                    program = terminal.start(COMMAND, env=NOT_UTF8, start_new_session=True,
                                             preexec_fn=controlling_terminal)
                    read_until(terminal.master, VOLTAGE)
                    os.write(terminal.master, b"200\n")
                    read_until(terminal.master, TIME)
                # The master side is closed: the terminal has hung up.
                self.assertEqual(expected, program.wait(timeout=10))

    def test_read_error_inside_a_number_prints_nothing_for_it(self):
        """The terminal hangs up after "200 2" was typed: reading gives EIO.
        The time read so far is not used; the status is 1."""
        with PseudoTerminal(raw=True) as terminal:
            program = terminal.start(COMMAND, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            out = program.stdout.fileno()
            read_until(out, VOLTAGE)
            os.write(terminal.master, b"200 2")
            read_until(out, TIME)
            self.assertTrue(nothing_arrives(out), "used the time before it ended")
        self.assertEqual(1, program.wait(timeout=10))
        self.assertEqual(b"", program.stdout.read())
        self.assertEqual(b"", program.stderr.read())
        program.stdout.close()
        program.stderr.close()


# What Wine's console adds around what it writes to a terminal: cursor
# escapes, and a CR before each line break.
CONSOLE_NOISE = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07|\r")


def screen_of(raw):
    """What a terminal shows of `raw`, without Wine's noise, and exponents
    with two digits as on Linux, whatever the runtime chose."""
    return harness.plain_exponents(CONSOLE_NOISE.sub(b"", raw))


def read_screen_until(fd, expected, timeout=30.0):
    """Reads from fd until the screen ends with `expected`; returns it."""
    raw = b""
    deadline = time.monotonic() + timeout
    while not screen_of(raw).endswith(expected):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise AssertionError(f"waited for {expected!r}, got {screen_of(raw)!r}")
        raw += os.read(fd, 4096)
    return screen_of(raw)


@unittest.skipUnless(WINDOWS and EMULATOR, "a Windows console, as Wine makes one on a terminal")
class WineConsole(unittest.TestCase):
    """Started on a pseudo-terminal, the program gets a console whose code
    page (437 with LANG=C.UTF-8) is not the texts'. The captions must still
    reach the terminal as Chinese, which Wine writes in UTF-8, and a slip
    must ask again."""

    def test_captions_in_chinese_and_a_slip_asks_again(self):
        shown = {name: text.decode(ENCODING).encode("utf-8") for name, text in
                 [("voltage", VOLTAGE), ("time", TIME), ("charge", CHARGE), ("number", NUMBER),
                  ("electron", ELECTRON)]}
        results = (shown["time"] + shown["charge"] + b"3.15867e-19\n" + shown["number"] + b"2\n"
                   + shown["electron"] + b"1.57933e-19\n\n")
        with PseudoTerminal() as terminal:
            program = terminal.start(COMMAND, env=dict(os.environ, LANG="C.UTF-8"))
            master = terminal.master
            try:
                screen = read_screen_until(master, shown["voltage"])
                # Wine puts the terminal into raw mode a moment after its
                # first output; what is typed before that would be echoed
                # and lost.
                time.sleep(1)
                os.write(master, b"abc\r")
                screen += read_screen_until(master, b"abc\n" + shown["voltage"])
                os.write(master, b"200 20\r")
                screen += read_screen_until(master, b"200 20\n" + results + shown["voltage"])
                self.assertEqual(shown["voltage"] + b"abc\n" + shown["voltage"] + b"200 20\n"
                                 + results + shown["voltage"], screen)
            finally:
                # Wine's console on a terminal takes no key for the end of
                # input.
                program.kill()
                program.wait()


class Endings(DialogueTestCase):
    def test_each_ending_gives_its_status(self):
        one_drop = VOLTAGE + TIME + RESULTS_200_20
        cases = [
            # input, what is written, exit status
            (b"", VOLTAGE, 0),
            (b" \r\n\t\n", VOLTAGE, 0),
            (b"200 20\n", one_drop + VOLTAGE, 0),
            (b"200\n", VOLTAGE + TIME, 1),
            (b"abc\n", VOLTAGE, 1),
            (b"200V\n20\n", VOLTAGE + TIME, 1),
            (b"\0\0\0", VOLTAGE, 1),
            (b"200 20\n\xff\xfe", one_drop + VOLTAGE, 1),
            # Windows reads piped input in text mode, where Ctrl-Z ends it;
            # elsewhere it is a byte that is not a number.
            (b"200 20\n\x1a300 4\n", one_drop + VOLTAGE, 0 if WINDOWS else 1),
            # The slips that a terminal forgives end piped input.
            (b"abc\n200\nx\n20\n", VOLTAGE, 1),
            (b"200\nx\n20\n", VOLTAGE + TIME, 1),
        ]
        for typed, written, status in cases:
            with self.subTest(typed=typed):
                result = run(typed)
                self.assertDialogue(written, result.stdout)
                self.assertEqual(b"", result.stderr)
                self.assertEqual(status, result.returncode)


class ReadErrors(DialogueTestCase):
    """A read error is not the end of the input: status 1, only the first
    prompt written, nothing on standard error."""

    def assertReadError(self, stdin, preexec_fn=None):
        result = subprocess.run(COMMAND, stdin=stdin, capture_output=True, timeout=60,
                                preexec_fn=preexec_fn)
        self.assertDialogue(VOLTAGE, result.stdout)
        self.assertEqual(b"", result.stderr)
        self.assertEqual(1, result.returncode)

    @unittest.skipIf(WINDOWS, "Windows opens no directory as a file")
    def test_input_a_directory(self):
        directory = os.open("/", os.O_RDONLY)
        try:
            self.assertReadError(directory)
        finally:
            os.close(directory)

    def test_input_closed(self):
        self.assertReadError(subprocess.DEVNULL, preexec_fn=lambda: os.close(0))


class LongEntries(DialogueTestCase):
    """An entry longer than 4096 bytes is unreadable, however long."""

    LIMIT = 4096
    CYCLE = VOLTAGE + TIME + RESULTS_200_20

    def test_at_the_limit_reads_past_it_does_not(self):
        at_limit = b"0" * (self.LIMIT - 3) + b"200"
        result = run(at_limit + b" 20\n")
        self.assertEqual(0, result.returncode)
        self.assertDialogue(self.CYCLE + VOLTAGE, result.stdout)
        result = run(b"0" + at_limit + b" 20\n")
        self.assertEqual(1, result.returncode)
        self.assertDialogue(VOLTAGE, result.stdout)

    def test_ten_megabyte_number_is_refused_within_seconds(self):
        """The stream's own number reading takes minutes for this under Wine."""
        start = time.monotonic()
        result = run(b"200 20\n1." + b"0" * (10 << 20) + b" 20\n")
        self.assertLess(time.monotonic() - start, 30)
        self.assertEqual(1, result.returncode)
        self.assertDialogue(self.CYCLE + VOLTAGE, result.stdout)


class EndlessEntry(DialogueTestCase):
    """An entry that never ends is unreadable as soon as it passes 4096
    bytes: the program stops at once with status 1."""

    def assertStopsAtOnce(self, stdin):
        status, out, err = harness.run_until_it_stops(self, COMMAND, stdin, "an endless entry")
        self.assertDialogue(VOLTAGE, out)
        self.assertEqual(b"", err)
        self.assertEqual(1, status)

    def test_nul_bytes_from_dev_zero(self):
        with open("/dev/zero", "rb") as zeros:
            self.assertStopsAtOnce(zeros)

    def test_digits_from_a_pipe_that_never_ends(self):
        with harness.endless_pipe(b"7" * 4096) as digits:
            self.assertStopsAtOnce(digits)


def run_with_endless_input(test, stdout, ignore_sigpipe):
    """Runs the program on `yes` drops with output to `stdout`; it must stop
    of itself, without writing to standard error. Returns its status."""
    drops = subprocess.Popen(["yes", "200 20"], stdout=subprocess.PIPE)
    try:
        setup = (lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN)) if ignore_sigpipe else None
        with subprocess.Popen(COMMAND, stdin=drops.stdout, stdout=stdout, stderr=subprocess.PIPE,
                              preexec_fn=setup) as program:
            try:
                status = program.wait(timeout=STOP_SECONDS)
            except subprocess.TimeoutExpired:
                program.kill()
                test.fail(f"still running {STOP_SECONDS} s after its output failed")
            test.assertEqual(b"", program.stderr.read())
        return status
    finally:
        drops.kill()
        drops.wait()
        drops.stdout.close()


class ClosedPipe(unittest.TestCase):
    def status_into_closed_pipe(self, ignore_sigpipe):
        reader, writer = os.pipe()
        os.close(reader)
        try:
            return run_with_endless_input(self, writer, ignore_sigpipe)
        finally:
            os.close(writer)

    def test_stops_with_status_2(self):
        """The reader has gone. With SIGPIPE ignored (and on Windows, which
        has none) only the failed write can stop the program."""
        self.assertEqual(2, self.status_into_closed_pipe(ignore_sigpipe=True))

    @unittest.skipIf(WINDOWS, "Windows has no SIGPIPE")
    def test_killed_by_sigpipe_by_default(self):
        """As for any program that writes to a closed pipe."""
        self.assertEqual(-signal.SIGPIPE, self.status_into_closed_pipe(ignore_sigpipe=False))


@unittest.skipIf(WINDOWS, "/dev/full is a device of Linux")
class FullDisk(unittest.TestCase):
    def test_stops_with_status_2(self):
        with open("/dev/full", "wb") as full:
            status = run_with_endless_input(self, full, ignore_sigpipe=False)
        self.assertEqual(2, status)


def run_streamed(chunk, total):
    """Feeds `total` bytes of `chunk` repeated to the program while counting
    what it writes. Returns its status, its peak resident memory in KiB, the
    first 4 KiB it wrote and how many bytes it wrote in all."""
    # GNU time measures the program alone: a child of this script would be
    # charged the script's own memory from before its exec.
    with tempfile.NamedTemporaryFile("r") as report:
        program = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", report.name] + COMMAND,
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL)

        def feed():
            try:
                for _ in range(total // len(chunk)):
                    program.stdin.write(chunk)
                program.stdin.close()
            except BrokenPipeError:  # it stopped reading; its status tells why
                pass

        feeder = threading.Thread(target=feed)
        feeder.start()
        head = program.stdout.read(4096)
        written = len(head)
        while block := program.stdout.read(1 << 20):
            written += len(block)
        feeder.join()
        status = program.wait()
        program.stdout.close()
        return status, int(report.read().split()[-1]), head, written


@unittest.skipIf(EMULATOR, "the memory of a program under an emulator is the emulator's")
class ExtremeInput(DialogueTestCase):
    """Input far beyond any experiment: the program must neither crash, nor
    loop, nor let its memory grow with the length of the input."""

    # One drop with long numbers, so that 100 MB is a million drops.
    DROP = b"200." + b"0" * 40 + b" 20." + b"0" * 40 + b"\n"
    CYCLE = VOLTAGE + TIME + RESULTS_200_20

    @classmethod
    def setUpClass(cls):
        status, cls.small_peak, _, _ = run_streamed(cls.DROP, 1 << 20)
        assert status == 0, status

    def assertFlat(self, peak, slack_kib=1024):
        """Called last: a sanitized build skips the memory bound."""
        if SANITIZED:
            self.skipTest("no memory bound in a sanitized build")
        self.assertLessEqual(peak, self.small_peak + slack_kib,
                             f"peak memory {peak} KiB, after 1 MB of drops {self.small_peak} KiB")

    def test_hundred_megabytes_of_drops(self):
        total = 100 << 20
        status, peak, head, written = run_streamed(self.DROP, total)
        drops = total // len(self.DROP)
        self.assertEqual(0, status)
        self.assertDialogue(self.CYCLE + self.CYCLE, head[: 2 * len(self.CYCLE)])
        self.assertEqual(drops * len(on_platform(self.CYCLE)) + len(VOLTAGE), written)
        self.assertFlat(peak)
        self.assertLess(peak, 8 << 10, "peak memory in KiB")

    def test_hundred_megabytes_of_white_space(self):
        status, peak, head, written = run_streamed(b" \t\r\n" * 256, 100 << 20)
        self.assertEqual((0, VOLTAGE, len(VOLTAGE)), (status, head, written))
        self.assertFlat(peak)

    def test_long_numbers(self):
        """Past 4096 bytes an entry is unreadable, and the program's memory
        stays flat however long it is."""
        digits = 200 << 20
        for name, chunk in [("digits", b"1" * 4096), ("leading zeros", b"0" * 4096)]:
            with self.subTest(name):
                status, peak, head, _ = run_streamed(chunk, digits)
                self.assertEqual((1, VOLTAGE), (status, head))
                self.assertFlat(peak)

    def test_nul_bytes_and_noise(self):
        for name, noise in [("NUL bytes", b"\0" * (1 << 20)),
                            ("random bytes", random.Random(1).randbytes(1 << 20))]:
            with self.subTest(name):
                result = run(b"200 20\n" + noise)
                self.assertEqual(1, result.returncode)
                self.assertEqual(b"", result.stderr)
                self.assertDialogue(self.CYCLE + VOLTAGE, result.stdout)


if __name__ == "__main__":
    harness.main(sys.modules[__name__], bool(PROGRAM), "OILDROP_PROGRAM must name the program to test")
