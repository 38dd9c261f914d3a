# SPDX-License-Identifier: MIT
"""What the process test scripts share: how CTest runs them, the build they
test, and the ways they drive a program.

`python3 SCRIPT --list-suites` prints the script's suites (its unittest
classes that hold tests), one a line, for CTest to make a test of each;
`python3 SCRIPT [unittest arguments]` runs them, exiting with 77 (CTest's
skip) when every test asked for was skipped.

The build is described by the environment, as CTest sets it:
OILDROP_PROGRAM and OILDROP_REPORT_PROGRAM name the programs,
OILDROP_EMULATOR what runs them where they were built for another system
(Wine for Windows), OILDROP_TEXT_ENCODING the encoding of their texts,
OILDROP_VERSION the project's version, OILDROP_SOURCE_DIR the source tree,
and OILDROP_SANITIZED is set for a sanitized build.
"""
import contextlib
import os
import re
import select
import subprocess
import sys
import threading
import tty
import unittest

EMULATOR = os.environ.get("OILDROP_EMULATOR", "")
# The texts are GBK bytes, or UTF-8 in a build for UTF-8 pipes.
ENCODING = os.environ.get("OILDROP_TEXT_ENCODING", "GBK")
VERSION = os.environ.get("OILDROP_VERSION", "")
SOURCE = os.environ.get("OILDROP_SOURCE_DIR",
                        os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
# AddressSanitizer keeps freed memory in quarantine, so the peak memory of a
# sanitized build says nothing about the program's own.
SANITIZED = bool(os.environ.get("OILDROP_SANITIZED"))
# How long a program may take to stop once its input or output gives out:
# Wine needs a few seconds of its own to start.
STOP_SECONDS = 15 if EMULATOR else 1


# The two comment lines at the head of examples/session.csv.
EXAMPLE_COMMENT_LINES = (1, 2)


def comment_notes(session, lines):
    """What oildrop-report says on standard error of the comment lines
    `lines` of the session that it names `session`: a note each, naming the
    line, in UTF-8 as every message there is, each line ending in LF."""
    return "".join(f"oildrop-report: {session}:{line}: 跳过注释 a comment line, not a drop, "
                   "skipped\n" for line in lines).encode()


def standard_error(result):
    """The standard error of a finished process, its lines ending in LF,
    whatever the platform wrote."""
    return result.stderr.replace(b"\r\n", b"\n")


def program(variable):
    """The program that the environment variable `variable` names: its path,
    the command that runs it, and whether it is a Windows program."""
    path = os.environ.get(variable, "")
    return path, ([EMULATOR] if EMULATOR else []) + [path], path.lower().endswith(".exe")


def plain_exponents(text):
    """3.15867e-019 as 3.15867e-19: the Windows runtime may write three digits."""
    return re.sub(rb"e([+-])0(\d\d)(?!\d)", rb"e\g<1>\2", text)


def feed_for_ever(fd, chunk, stop):
    """Writes `chunk` to `fd` again and again until the reader goes or `stop`
    (a threading.Event) is set. It never blocks, so that it ends with the
    test even where the reader's end of the pipe stays open."""
    os.set_blocking(fd, False)
    while not stop.is_set():
        if not select.select([], [fd], [], 0.1)[1]:
            continue
        try:
            os.write(fd, chunk)
        except BlockingIOError:
            pass
        except OSError:  # the reader has gone
            return


@contextlib.contextmanager
def endless_pipe(chunk):
    """The reading end of a pipe that `chunk` is fed into without end, as
    long as the `with` block lasts."""
    reader, writer = os.pipe()
    stop = threading.Event()
    feeder = threading.Thread(target=feed_for_ever, args=(writer, chunk, stop))
    feeder.start()
    try:
        yield reader
    finally:
        os.close(reader)
        stop.set()
        feeder.join()
        os.close(writer)


def run_until_it_stops(test, command, stdin, what):
    """Runs `command` on `stdin`, which never ends; it must stop of itself
    within STOP_SECONDS, or `test` fails, saying it was still reading `what`.
    Returns its status, standard output and standard error."""
    with subprocess.Popen(command, stdin=stdin, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE) as program:
        try:
            status = program.wait(timeout=STOP_SECONDS)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
            test.fail(f"still reading {STOP_SECONDS} s into {what}")
        return status, program.stdout.read(), program.stderr.read()


class PseudoTerminal:
    """A pseudo-terminal for a program: `start` runs it with the terminal's
    slave side as its standard streams (or those given), and the test talks
    to it through `master`. Leaving the `with` block closes both sides."""

    def __init__(self, raw=False):
        self.master, self._slave = os.openpty()
        if raw:
            tty.setraw(self._slave)  # each byte reaches the program as it is typed

    def start(self, command, **options):
        for stream in ("stdin", "stdout", "stderr"):
            options.setdefault(stream, self._slave)
        try:
            return subprocess.Popen(command, **options)
        finally:
            # The program holds the slave side now: once it closes it, the
            # master reads the end.
            os.close(self._slave)
            self._slave = -1

    def __enter__(self):
        return self

    def __exit__(self, *_):
        os.close(self.master)
        if self._slave >= 0:
            os.close(self._slave)


def suites(module):
    loader = unittest.TestLoader()
    return [name for name, value in vars(module).items()
            if isinstance(value, type) and issubclass(value, unittest.TestCase)
            and loader.getTestCaseNames(value)]


def main(module, ready=True, why_not=""):
    if sys.argv[1:] == ["--list-suites"]:
        print("\n".join(suites(module)))
        return
    if not ready:
        sys.exit(why_not)
    result = unittest.main(module=module, exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    if result.testsRun == len(result.skipped):
        sys.exit(77)
