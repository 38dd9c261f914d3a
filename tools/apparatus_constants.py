#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the two constants of the balancing-method formula

    q = K / (U * [t * (1 + C * sqrt(t))]^1.5)

for an apparatus and its oil, as a Markdown table over fall distances.
With r the drop's radius from Stokes' law, r = sqrt(9 eta l / (2 rho g t)),
and Cunningham's correction 1 + b / (p r) to the viscosity,

    K = 18 pi / sqrt(2 rho g) * (eta l)^1.5 * d
    C = (b / p) * sqrt(2 rho g / (9 eta l))

for a fall distance l, plates d apart, an oil of density rho, the
viscosity eta of air, g, and the correction's b over the pressure p. The
defaults are those of the constants the programs use (l = 1.20 mm):
6.636e-15 and 0.0253. With `--check FILE` it prints nothing, but fails
unless FILE holds the table.
"""
import math
import sys

PLATE_DISTANCE = 5.00e-3  # m
OIL_DENSITY = 981.0  # kg/m^3
GRAVITY = 9.80  # m/s^2
AIR_VISCOSITY = 1.83e-5  # Pa s
CORRECTION_B = 6.17e-6  # m cmHg
PRESSURE = 76.0  # cmHg
FALL_DISTANCES = [1.2e-3, 1.5e-3, 1.6e-3, 2.0e-3]  # m


def constants(fall_distance):
    k = (18 * math.pi / math.sqrt(2 * OIL_DENSITY * GRAVITY)
         * (AIR_VISCOSITY * fall_distance) ** 1.5 * PLATE_DISTANCE)
    c = CORRECTION_B / PRESSURE * math.sqrt(2 * OIL_DENSITY * GRAVITY
                                            / (9 * AIR_VISCOSITY * fall_distance))
    return k, c


def table():
    lines = ["| fall distance | `--charge-constant` | `--correction-coefficient` |",
             "|---|---|---|"]
    for fall_distance in FALL_DISTANCES:
        k, c = constants(fall_distance)
        lines.append(f"| {fall_distance * 1e3:.1f} mm | {k:.4g} | {c:.4g} |")
    return "\n".join(lines) + "\n"


def main():
    if sys.argv[1:2] == ["--check"]:
        with open(sys.argv[2], encoding="utf-8") as file:
            if table() not in file.read():
                sys.exit(f"{sys.argv[2]} lacks the table of constants:\n{table()}")
        return
    print(table(), end="")


if __name__ == "__main__":
    main()
