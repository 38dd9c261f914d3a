#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""oildrop-report's usage as its documents give it. The options and the
positional arguments that `oildrop-report --help` lists, each option with
the argument that the help gives it, are the ones that the SYNOPSIS and the
OPTIONS of each manual page (English and Chinese) name, no more and no
fewer; and the usage line of each README names the same, less the options
that only print something and exit (--help, --version), which the
SYNOPSIS shows on a line of their own.

The Chinese documents keep the options' names and give the arguments'
names in Chinese (CHINESE_NAMES). The manual pages are read from their
sources in the tree (man/*.1.in) as groff text.

The environment names the build, as harness.py says; the documents come
from the source tree. Exits with 77 when every test asked for was skipped.
"""
import functools
import os
import re
import subprocess
import sys
import unittest

import harness

from harness import SOURCE

PROGRAM, COMMAND, WINDOWS = harness.program("OILDROP_REPORT_PROGRAM")
NAME = "oildrop-report"

# The Chinese documents' names for the arguments the help names.
CHINESE_NAMES = {"FILE": "文件", "SESSION": "数据", "LINES": "行号", "ROLES": "列角色", "K": "K",
                 "C": "C"}

# Each manual page's source, the titles of its SYNOPSIS and OPTIONS
# sections, and whether it is Chinese.
MANUAL_PAGES = [
    (os.path.join("man", "oildrop-report.1.in"), "SYNOPSIS", "OPTIONS", False),
    (os.path.join("man", "zh_CN", "oildrop-report.1.in"), "概要", "选项", True),
]
READMES = [("README.md", False), ("README.zh-CN.md", True)]


class Named:
    """What a document or the help names: a set of (option, argument or
    None) and a set of positional arguments."""

    def __init__(self, options=(), positionals=()):
        self.options = set(options)
        self.positionals = set(positionals)


@functools.lru_cache(maxsize=None)
def helped():
    """The usage that `--help` gives: what it names, and the options that only
    print something and exit. Fails unless the help has the form that CLI11
    gives it: a usage line naming the positionals, then a section of each
    kind whose entries are `NAMES [ARGUMENT]  description`."""
    result = subprocess.run(COMMAND + ["--help"], stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60,
                            check=False)
    if (result.returncode, result.stderr) != (0, b""):
        raise AssertionError(f"--help gave {result.returncode} and {result.stderr!r}")
    text = result.stdout.decode("ascii").replace("\r\n", "\n")
    lines = text.split("\n")
    usage_lines = [line for line in lines if line.startswith("Usage:")]
    if len(usage_lines) != 1:
        raise AssertionError(f"--help should give one usage line, gives {usage_lines}:\n{text}")
    # The program's description comes before the usage line, its sections after.
    entries = {"Positionals": [], "Options": []}
    section = None
    for line in lines[lines.index(usage_lines[0]) + 1:]:
        heading = re.fullmatch(r"(\S[^:]*):", line)
        if heading:
            if heading.group(1) not in entries:
                raise AssertionError(f"--help has a section this test cannot read: {line!r}")
            section = entries[heading.group(1)]
        elif section is not None and re.match(r"  \S", line):
            # The names, then the description after two spaces or more (on
            # the next lines where the names are long).
            names, _, description = line.strip().partition("  ")
            section.append([names.strip(), description.strip()])
        elif section is not None and line.startswith("   ") and section:
            section[-1][1] = (section[-1][1] + " " + line.strip()).strip()
        elif line.strip():
            section = None
    usage = Named()
    exiting = set()
    for names, description in entries["Options"]:
        words = names.split()
        if not words or len(words) > 2 or not all(
                re.fullmatch(r"--?[A-Za-z][\w-]*", alias) for alias in words[0].split(",")):
            raise AssertionError(f"--help has an option this test cannot read: {names!r}")
        argument = words[1] if len(words) == 2 else None
        for alias in words[0].split(","):
            usage.options.add((alias, argument))
            if description.endswith("and exit"):
                exiting.add((alias, argument))
    for names, _ in entries["Positionals"]:
        if not re.fullmatch(r"[A-Z][A-Z_]*", names):
            raise AssertionError(f"--help has a positional this test cannot read: {names!r}")
        usage.positionals.add(names)
    if not usage.options:
        raise AssertionError(f"--help lists no option:\n{text}")
    # The usage line: the program, [OPTIONS], and each positional.
    shown = usage_lines[0].split()[2:]
    if usage_lines[0].split()[1:2] != [NAME] or shown[:1] != ["[OPTIONS]"] or sorted(
            word.strip("[]") for word in shown[1:]) != sorted(usage.positionals):
        raise AssertionError(f"the usage line {usage_lines[0]!r} does not name {NAME}, "
                             f"[OPTIONS] and the positionals {sorted(usage.positionals)}")
    return usage, frozenset(exiting)


def in_chinese(usage):
    """The usage with the arguments' names as the Chinese documents give them."""
    def chinese(name):
        if name is None:
            return None
        if name not in CHINESE_NAMES:
            raise AssertionError(f"--help names {name}, which has no Chinese name here: give it "
                                 "one in CHINESE_NAMES and in the Chinese documents")
        return CHINESE_NAMES[name]
    return Named({(option, chinese(argument)) for option, argument in usage.options},
                 {chinese(name) for name in usage.positionals})


def named(text):
    """The options, with their arguments, and the positionals that a usage
    text such as `oildrop-report [--csv] [--svg FILE] [SESSION]` names. An
    option's argument is the word that follows it within its brackets."""
    usage = Named()
    tokens = re.findall(r"[\[\]|,]|[^\s\[\]|,]+", text)
    delimiters = {"[", "]", "|", ","}
    index = 0
    while index < len(tokens):
        token = tokens[index]
        if token in delimiters or token == NAME:
            pass
        elif token.startswith("-"):
            option, _, argument = token.partition("=")
            following = tokens[index + 1] if index + 1 < len(tokens) else "]"
            if not argument and following not in delimiters and not following.startswith("-"):
                argument = following
                index += 1
            usage.options.add((option, argument or None))
        else:
            usage.positionals.add(token)
        index += 1
    return usage


# --- Reading groff ----------------------------------------------------------

# What the escapes in a usage stand for; the others that may occur stand for
# nothing that a usage names.
CHARACTERS = {"-": "-", "e": "\\", " ": " ", "~": " ", "0": " ", "&": "", "%": "", "|": "",
              "^": "", ":": "", ",": "", "/": "", "c": "", "(lq": "\u201c", "(rq": "\u201d",
              "[lq]": "\u201c", "[rq]": "\u201d", "(em": "\u2014", "[em]": "\u2014",
              "(hy": "-", "[hy]": "-"}
ESCAPE = re.compile(r"\\(f(?:\[[^\]]*\]|\(..|.)|\[[^\]]*\]|\(..|.)")


def plain(text):
    """The groff text `text` as it reads: fonts changed and escapes replaced."""
    def replace(match):
        escape = match.group(1)
        if escape.startswith("f"):
            return ""
        return CHARACTERS.get(escape, escape)
    return ESCAPE.sub(replace, text)


def macro_arguments(text):
    """The arguments of a macro call, as groff splits them: at spaces, a
    double-quoted argument holding its spaces ("" standing for a quote)."""
    arguments = []
    for match in re.finditer(r'"((?:[^"]|"")*)"?|((?:\\.|[^ \\])+)', text):
        if match.group(2) is not None:
            arguments.append(match.group(2))
        else:
            arguments.append(match.group(1).replace('""', '"'))
    return arguments


def groff_line(line):
    """A line of man(7) source as the text it sets, "" for a request that
    sets none; the font macros alternate with no space (.BR) or join their
    arguments with spaces (.B)."""
    if not line.startswith((".", "'")):
        return plain(line)
    request, _, rest = line[1:].strip().partition(" ")
    arguments = [plain(argument) for argument in macro_arguments(rest)]
    if request in ("B", "I", "SM", "SB"):
        return " ".join(arguments)
    if request in ("BR", "RB", "BI", "IB", "RI", "IR"):
        return "".join(arguments)
    return ""


def sections(path):
    """The man(7) source at `path` as {section title: its lines}."""
    with open(path, encoding="utf-8") as file:
        lines = file.read().split("\n")
    found = {}
    title = None
    for line in lines:
        heading = re.match(r'\.SH\s+"?([^"]*)"?\s*$', line)
        if heading:
            title = heading.group(1).strip()
            found[title] = []
        elif title is not None:
            found[title].append(line)
    return found


def synopsis_usage(lines):
    """What a SYNOPSIS names: every form of the command, each begun by a
    line break (.br) or a new paragraph."""
    text = " ".join(groff_line(line) if not line.startswith((".br", ".PP", ".sp")) else "\n"
                    for line in lines)
    usage = Named()
    for form in text.split("\n"):
        if form.strip():
            found = named(form)
            usage.options |= found.options
            usage.positionals |= found.positionals
    return usage


def options_usage(lines):
    """What the OPTIONS section names: the tag (the line after each .TP) of
    every entry."""
    usage = Named()
    for index, line in enumerate(lines):
        if line.split()[:1] == [".TP"]:
            if index + 1 >= len(lines):
                raise AssertionError(".TP without a tag at the end of OPTIONS")
            found = named(groff_line(lines[index + 1]))
            usage.options |= found.options
            usage.positionals |= found.positionals
    return usage


def readme_usage(path):
    """What the README's usage line (the one indented line of code that is
    the program's name followed by bracketed words alone) names."""
    with open(path, encoding="utf-8") as file:
        lines = [line for line in file.read().split("\n")
                 if re.fullmatch(r" {4}" + re.escape(NAME) + r"(?: \[[^\]]+\])*\s*", line)]
    if len(lines) != 1:
        raise AssertionError(f"{path} should have one usage line `    {NAME} [...]`, has {lines}")
    return named(lines[0])


def spelled(named_):
    """What a Named holds, as a usage spells it: `--svg FILE`, `SESSION`."""
    return set(f"{option} {argument}" if argument else option
               for option, argument in named_.options) | named_.positionals


def assert_names(test, expected, found, where):
    """Fails unless `found` names what `expected` does, saying what is
    missing and what is too much."""
    missing = sorted(spelled(expected) - spelled(found))
    extra = sorted(spelled(found) - spelled(expected))
    if missing or extra:
        test.fail(f"{where} does not name what --help does: missing {missing}, "
                  f"beyond --help {extra}")


class UsageInManualPages(unittest.TestCase):
    """The SYNOPSIS and the OPTIONS of each manual page name what --help
    names."""

    def check(self, section_of):
        usage, _ = helped()
        for relative, synopsis, options, chinese in MANUAL_PAGES:
            path = os.path.join(SOURCE, relative)
            title = synopsis if section_of == "SYNOPSIS" else options
            with self.subTest(page=relative, section=title):
                expected = in_chinese(usage) if chinese else usage
                found = sections(path)
                self.assertIn(title, found, f"{path} has no section {title}")
                reader = synopsis_usage if section_of == "SYNOPSIS" else options_usage
                assert_names(self, expected, reader(found[title]), f"{path}, {title}")

    def test_synopsis(self):
        self.check("SYNOPSIS")

    def test_options(self):
        self.check("OPTIONS")


class UsageInReadmes(unittest.TestCase):
    """Each README's usage line names what --help names, less the options
    that only print something and exit."""

    def test_usage_line(self):
        usage, exiting = helped()
        reported = Named(usage.options - exiting, usage.positionals)
        for relative, chinese in READMES:
            path = os.path.join(SOURCE, relative)
            with self.subTest(readme=relative):
                expected = in_chinese(reported) if chinese else reported
                assert_names(self, expected, readme_usage(path), f"{path}, usage line")

    def test_exiting_options_are_told_apart(self):
        # Without them the README would be asked for --help and --version.
        usage, exiting = helped()
        self.assertIn(("--help", None), exiting)
        self.assertLess(exiting, usage.options)


if __name__ == "__main__":
    harness.main(sys.modules[__name__], bool(PROGRAM),
                 "OILDROP_REPORT_PROGRAM must name the program to test")
