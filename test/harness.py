# SPDX-License-Identifier: MIT
"""What the process test scripts share: how CTest runs them.

`python3 SCRIPT --list-suites` prints the script's suites (its unittest
classes that hold tests), one a line, for CTest to make a test of each;
`python3 SCRIPT [unittest arguments]` runs them, exiting with 77 (CTest's
skip) when every test asked for was skipped.
"""
import sys
import unittest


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
