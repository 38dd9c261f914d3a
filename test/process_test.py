#!/usr/bin/env python3
"""The built calculator as a process: through pipes, through a terminal, and
with output that cannot be written. OILDROP_PROGRAM names the program."""
import os
import pty
import select
import signal
import subprocess
import time
import unittest

PROGRAM = os.environ.get("OILDROP_PROGRAM", "")

VOLTAGE = "平衡电压voltage=".encode("gbk")
TIME = "下落时间time=".encode("gbk")
CHARGE = "电荷电压electric_charge=".encode("gbk")
NUMBER = "电子数number=".encode("gbk")
ELECTRON = "电荷值electron=".encode("gbk")

# What the first cycle of 200 V and 20 s prints after the time prompt.
RESULTS_200_20 = CHARGE + b"3.15867e-19\n" + NUMBER + b"2\n" + ELECTRON + b"1.57933e-19\n\n"


def run(stdin_bytes):
    return subprocess.run([PROGRAM], input=stdin_bytes, capture_output=True, timeout=30)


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


class PipedSession(unittest.TestCase):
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
        self.assertEqual(expected, result.stdout)
        self.assertEqual(b"", result.stderr)
        self.assertEqual(0, result.returncode)

    def test_each_prompt_shows_before_its_input(self):
        with subprocess.Popen([PROGRAM], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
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
            self.assertEqual(RESULTS_200_20 + VOLTAGE, read_until(out, VOLTAGE))
            program.stdin.close()
            self.assertEqual(0, program.wait(timeout=10))
            self.assertEqual(b"", program.stdout.read())
            self.assertEqual(b"", program.stderr.read())


class Terminal(unittest.TestCase):
    """Typed at a terminal, which echoes the input and ends lines with CR LF."""

    def converse(self, typed_lines):
        """Types each line once the program waits for it, then Ctrl-D; returns
        the screen and the exit status."""
        master, slave = os.openpty()
        try:
            program = subprocess.Popen([PROGRAM], stdin=slave, stdout=slave, stderr=slave)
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


class Endings(unittest.TestCase):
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
                self.assertEqual(written, result.stdout)
                self.assertEqual(b"", result.stderr)
                self.assertEqual(status, result.returncode)


class OutputFailure(unittest.TestCase):
    """Output that fails stops the program with status 2 even though the
    input (`yes`) never ends."""

    def run_endless(self, stdout, ignore_sigpipe=False):
        drops = subprocess.Popen(["yes", "200 20"], stdout=subprocess.PIPE)
        try:
            setup = (lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN)) if ignore_sigpipe else None
            with subprocess.Popen([PROGRAM], stdin=drops.stdout, stdout=stdout,
                                  stderr=subprocess.PIPE, preexec_fn=setup) as program:
                try:
                    status = program.wait(timeout=1)
                except subprocess.TimeoutExpired:
                    program.kill()
                    self.fail("still running a second after its output failed")
                self.assertEqual(b"", program.stderr.read())
            return status
        finally:
            drops.kill()
            drops.wait()
            drops.stdout.close()

    def test_full_disk(self):
        with open("/dev/full", "wb") as full:
            status = self.run_endless(full)
        self.assertEqual(2, status)

    def test_closed_pipe_with_sigpipe_ignored(self):
        reader, writer = os.pipe()
        os.close(reader)
        try:
            status = self.run_endless(writer, ignore_sigpipe=True)
        finally:
            os.close(writer)
        self.assertEqual(2, status)


if __name__ == "__main__":
    if not PROGRAM:
        raise SystemExit("OILDROP_PROGRAM must name the program to test")
    unittest.main()
