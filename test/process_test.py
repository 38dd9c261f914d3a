#!/usr/bin/env python3
"""The built calculator as a process: through pipes, through a terminal,
with output that cannot be written, and with extreme input.

OILDROP_PROGRAM names the program, OILDROP_EMULATOR what runs it where it
was built for another system (Wine for Windows), OILDROP_TEXT_ENCODING the
encoding of its texts. Exits with 77 when every test asked for was skipped.
"""
import os
import random
import re
import select
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

PROGRAM = os.environ.get("OILDROP_PROGRAM", "")
EMULATOR = os.environ.get("OILDROP_EMULATOR", "")
COMMAND = ([EMULATOR] if EMULATOR else []) + [PROGRAM]
WINDOWS = PROGRAM.lower().endswith(".exe")
# AddressSanitizer keeps freed memory in quarantine, so the peak memory of a
# sanitized build says nothing about the program's own.
SANITIZED = bool(os.environ.get("OILDROP_SANITIZED"))
# How long a program may take to stop once its output fails: Wine needs a
# few seconds of its own to start.
STOP_SECONDS = 15 if EMULATOR else 1

# The program's texts are GBK bytes, or UTF-8 in a build for UTF-8 terminals.
ENCODING = os.environ.get("OILDROP_TEXT_ENCODING", "GBK")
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


def three_digit_exponents(text):
    return re.sub(rb"e([+-])(\d\d)(?!\d)", rb"e\g<1>0\2", text)


def run(stdin_bytes):
    return subprocess.run(COMMAND, input=stdin_bytes, capture_output=True, timeout=60)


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
        if WINDOWS and actual == three_digit_exponents(expected):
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
        result = run(typed)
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

    def converse(self, typed_lines):
        """Types each line once the program waits for it, then Ctrl-D; returns
        the screen and the exit status."""
        master, slave = os.openpty()
        try:
            program = subprocess.Popen(COMMAND, stdin=slave, stdout=slave, stderr=slave)
            os.close(slave)
            slave = -1
            screen = read_until(master, VOLTAGE)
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
        finally:
            os.close(master)
            if slave >= 0:
                os.close(slave)

    def test_typed_drop_then_ctrl_d(self):
        screen, status = self.converse([(b"200\n", TIME), (b"20\n", VOLTAGE)])
        expected = (VOLTAGE + b"200\r\n" + TIME + b"20\r\n"
                    + RESULTS_200_20.replace(b"\n", b"\r\n") + VOLTAGE)
        self.assertEqual(expected, screen)
        self.assertEqual(0, status)

    def test_both_numbers_on_one_line_need_no_second_wait(self):
        screen, status = self.converse([(b"200 20\n", VOLTAGE)])
        expected = VOLTAGE + b"200 20\r\n" + TIME + RESULTS_200_20.replace(b"\n", b"\r\n") + VOLTAGE
        self.assertEqual(expected, screen)
        self.assertEqual(0, status)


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
        ]
        for typed, written, status in cases:
            with self.subTest(typed=typed):
                result = run(typed)
                self.assertDialogue(written, result.stdout)
                self.assertEqual(b"", result.stderr)
                self.assertEqual(status, result.returncode)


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
    def test_stops_with_status_2(self):
        """The reader has gone. With SIGPIPE ignored (and on Windows, which
        has none) only the failed write can stop the program."""
        reader, writer = os.pipe()
        os.close(reader)
        try:
            status = run_with_endless_input(self, writer, ignore_sigpipe=True)
        finally:
            os.close(writer)
        self.assertEqual(2, status)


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

    def test_ten_megabyte_tokens(self):
        digits = 10 << 20
        # A number too large for a double, however many digits it has.
        status, peak, head, _ = run_streamed(b"1" + b"0" * (digits - 1), digits)
        self.assertEqual((1, VOLTAGE), (status, head))
        # Leading zeros make a long but ordinary number.
        result = run(b"0" * digits + b"200 20\n")
        self.assertEqual(0, result.returncode)
        self.assertDialogue(self.CYCLE + VOLTAGE, result.stdout)
        # The stream keeps a number's digits while it reads them, so its
        # memory follows the longest number, and only that.
        self.assertFlat(peak, slack_kib=4 * digits // 1024)

    def test_nul_bytes_and_noise(self):
        for name, noise in [("NUL bytes", b"\0" * (1 << 20)),
                            ("random bytes", random.Random(1).randbytes(1 << 20))]:
            with self.subTest(name):
                result = run(b"200 20\n" + noise)
                self.assertEqual(1, result.returncode)
                self.assertEqual(b"", result.stderr)
                self.assertDialogue(self.CYCLE + VOLTAGE, result.stdout)


if __name__ == "__main__":
    if not PROGRAM:
        sys.exit("OILDROP_PROGRAM must name the program to test")
    result = unittest.main(exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    if result.testsRun == len(result.skipped):
        sys.exit(77)
