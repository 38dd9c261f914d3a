#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the expected bits of compute_charge for the rows of charge_test.cpp.

Each step of the formula is evaluated as IEEE double arithmetic would do it,
but independently of the C++ code: exact rational arithmetic rounded once to
the nearest double per step, and the power b**1.5 taken to 60 digits and
rounded once. A C++ build that reorders a step, fuses a multiply-add or
replaces the power by b * sqrt(b) disagrees with these values.

It also searches the voltages at which the count leaves the 32-bit range, for
the edge rows, and gives the rows of another apparatus's two constants. With `--check TABLE` it prints nothing, but fails unless the
C++ file TABLE holds every row it would print.
"""
import math
import re
import sys
from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 60

CHARGE_CONSTANT = 6.636e-15
CORRECTION_COEFFICIENT = 0.0253
ELEMENTARY_CHARGE = 1.602e-19


def rounded(exact):
    return float(exact)  # Fraction -> float rounds to nearest, ties to even


def exact(value):
    return Fraction(value)


def charge_and_x(voltage, time, charge_constant=CHARGE_CONSTANT,
                 correction_coefficient=CORRECTION_COEFFICIENT):
    a = rounded(exact(rounded(1 / exact(voltage))) * exact(charge_constant))
    s = math.sqrt(time)  # IEEE square root is correctly rounded
    inner = rounded(exact(rounded(exact(s) * exact(correction_coefficient))) + 1)
    b = rounded(exact(inner) * exact(time))
    p = float(Decimal(b) * Decimal(b).sqrt())
    electric_charge = rounded(exact(rounded(1 / exact(p))) * exact(a))
    x = rounded(exact(rounded(exact(electric_charge) / exact(ELEMENTARY_CHARGE))) + exact(0.5))
    return electric_charge, x


def record(voltage, time, *constants):
    electric_charge, x = charge_and_x(voltage, time, *constants)
    number = math.trunc(x) if -(2**31) - 1 < x < 2**31 else 0
    if number == 0:  # the IEEE quotient by zero
        electron = math.copysign(math.inf, electric_charge)
    else:
        electron = rounded(exact(electric_charge) / number)
    return electric_charge, number, electron


def boundary(time, inside, outside, is_inside):
    """Adjacent voltages, the first with x inside the 32-bit range."""
    while math.nextafter(inside, outside) != outside:
        middle = (inside + outside) / 2
        if is_inside(charge_and_x(middle, time)[1]):
            inside = middle
        else:
            outside = middle
    return inside, outside


def rows():
    """The rows of charge_test.cpp: (voltage, time, record), the worked drops
    first, then each edge of the count's range as a pair of adjacent
    voltages."""
    for voltage, time in [(200.0, 20.0), (100.0, 25.0), (300.0, 4.0), (1000.0, 40.0), (-200.0, 20.0),
                          (102.0, 17.2)]:
        yield voltage, time, record(voltage, time)
    time = 20.0
    high = 2.0**31  # x must stay below this
    low = -(2.0**31) - 1  # and above this
    for start, end, is_inside in [(1e-6, 1e-8, lambda x: x < high), (-1e-6, -1e-8, lambda x: x > low)]:
        for voltage in boundary(time, start, end, is_inside):
            yield voltage, time, record(voltage, time)


def table_text(voltage, time, electric_charge, number, electron):
    """The row as the table spells it: the voltage in hexadecimal where it is
    not a round number, then the record in hexadecimal, with the least count
    as C++ must spell it."""
    spelled = repr(voltage) if voltage == int(voltage) else voltage.hex()
    count = "-2147483647 - 1" if number == -(2**31) else str(number)
    return f"{spelled}, {time!r}, {electric_charge.hex()}, {count}, {electron.hex()}"


# Another apparatus: a fall distance of 1.6 mm, as a lab manual prints it.
APPARATUS = (1.022e-14, 0.02139)


def apparatus_rows():
    """The rows of charge_test.cpp's apparatus table: (voltage, time, record)."""
    for voltage, time in [(200.0, 20.0), (102.0, 17.2), (300.0, 4.0)]:
        yield voltage, time, record(voltage, time, *APPARATUS)


def apparatus_text(voltage, time, electric_charge, number, electron):
    return (f"{voltage!r}, {time!r}, {APPARATUS[0]!r}, {APPARATUS[1]!r}, {electric_charge.hex()}, "
            f"{number}, {electron.hex()}")


def main():
    if sys.argv[1:2] == ["--check"]:
        with open(sys.argv[2], encoding="utf-8") as file:
            table = re.sub(r"\s+", " ", file.read())
        missing = [table_text(voltage, time, *values) for voltage, time, values in rows()
                   if table_text(voltage, time, *values) not in table]
        missing += [apparatus_text(voltage, time, *values)
                    for voltage, time, values in apparatus_rows()
                    if apparatus_text(voltage, time, *values) not in table]
        if missing:
            sys.exit(f"{sys.argv[2]} lacks these rows:\n" + "\n".join(missing))
        return
    for voltage, time, (electric_charge, number, electron) in rows():
        print(f"{{{voltage.hex()}, {time.hex()}, {electric_charge.hex()}, {number}, {electron.hex()}}},"
              f"  // {voltage!r}, {time!r}: {electric_charge!r}, {number}, {electron!r}")
    print("apparatus", APPARATUS)
    for voltage, time, values in apparatus_rows():
        print(f"{{{apparatus_text(voltage, time, *values)}}},  // {values[0]!r}")


if __name__ == "__main__":
    main()
