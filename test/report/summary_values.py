#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the statistics that summary_test.cpp expects of summarize() for its
sessions, worked out apart from the C++ code: in exact rational arithmetic
from the doubles of each row, with one rounding at the end (a square root
to 40 digits, then rounded to a double). With `--check TABLE` it prints
nothing, but fails unless the C++ file TABLE holds each session's statistics,
in the order of its expected_statistics, std::nullopt for those not given,
and unless a sum rounded at each step misses the mean and the fit of each
session that the table checks to the bit (TO_THE_BIT).
"""
import re
import sys
from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 40
ELEMENTARY_CHARGE = Fraction(1.602e-19)


def root(value):
    return float((Decimal(value.numerator) / Decimal(value.denominator)).sqrt())


def statistics(rows):
    """rows: (charge, number) pairs of the counted rows, as doubles."""
    n = len(rows)
    charges = [Fraction(q) for q, _ in rows]
    counts = [Fraction(k) for _, k in rows]
    electrons = [Fraction(float(Fraction(q) / k)) for q, k in rows]  # as the row holds it
    mean = sum(electrons) / n
    fit = sum(k * q for q, k in zip(charges, counts)) / sum(k * k for k in counts)
    out = {"mean": float(mean), "fit": float(fit),
           "mean_deviation": float((mean - ELEMENTARY_CHARGE) / ELEMENTARY_CHARGE * 100),
           "fit_deviation": float((fit - ELEMENTARY_CHARGE) / ELEMENTARY_CHARGE * 100)}
    if n >= 2:
        variance = sum((e - mean) ** 2 for e in electrons) / (n - 1)
        out["deviation"] = root(variance)
        out["error_of_mean"] = root(variance / n)
        residuals = sum((q - fit * k) ** 2 for q, k in zip(charges, counts)) / (n - 1)
        out["fit_error"] = root(residuals / sum(k * k for k in counts))
    return out


SESSIONS = {
    "ThreeCounted": [(3.2e-19, 2), (4.7e-19, 3), (1.6e-19, 1)],
    "OneCounted": [(3.2e-19, 2)],
    "CountedAmongLeftOut": [(3.158666359802676e-19, 2), (2.567669018560524e-18, 16)],
    # compute_charge(200, 20) a hundred times: the spread is exactly 0.
    "IdenticalRows": [(3.158666359802676e-19, 2)] * 100,
    # A session of five drops whose mean and fit a sum rounded at each step
    # misses by an ulp; summary_test.cpp checks these two to the bit.
    "NaiveSumLosesDigits": [(4.857e-19, 3), (1.626e-19, 1), (8.239e-19, 5), (3.239e-19, 2),
                            (8.009e-19, 5)],
}

# The sessions whose mean and fit must come out as the exact value rounded.
TO_THE_BIT = ["NaiveSumLosesDigits"]


def naive(rows):
    """The mean and the fit with every sum rounded at each step, in the
    rows' order, as summarize() once took them: what a session of
    TO_THE_BIT must tell apart from the exact values."""
    electrons = 0.0
    nq = 0.0
    nn = 0.0
    for q, k in rows:
        electrons += q / k
        nq += k * q
        nn += float(k * k)
    return electrons / len(rows), nq / nn

# The order of the table's expected_statistics.
ORDER = ["mean", "deviation", "error_of_mean", "fit", "fit_error", "mean_deviation", "fit_deviation"]


def table_text(values):
    return ", ".join(float.hex(values[key]) if key in values else "std::nullopt" for key in ORDER)


def main():
    if sys.argv[1:2] == ["--check"]:
        with open(sys.argv[2], encoding="utf-8") as file:
            table = re.sub(r"\s+", " ", file.read())
        missing = [f"{name}: {table_text(statistics(rows))}" for name, rows in SESSIONS.items()
                   if f'"{name}",' not in table or table_text(statistics(rows)) not in table]
        if missing:
            sys.exit(f"{sys.argv[2]} lacks these statistics:\n" + "\n".join(missing))
        blunt = [name for name in TO_THE_BIT
                 if any(a == statistics(SESSIONS[name])[key]
                        for a, key in zip(naive(SESSIONS[name]), ["mean", "fit"]))]
        if blunt:
            sys.exit(f"a naive sum gets the mean or the fit of {blunt} right: no fault shown")
        return
    for name, rows in SESSIONS.items():
        print(name, {key: float.hex(value) for key, value in statistics(rows).items()})
        print("   ", statistics(rows))


if __name__ == "__main__":
    main()
