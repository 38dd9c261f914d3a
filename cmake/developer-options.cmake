# SPDX-License-Identifier: MIT
# The settings of a developer's build; the presets set them.
set(OILDROP_WARNINGS "" CACHE STRING
    "Warning options for oildrop's own targets; the presets set them")
set(OILDROP_SANITIZERS "" CACHE STRING
    "Sanitizers for oildrop's own targets, as -fsanitize takes them (address,undefined)")
option(OILDROP_COVERAGE "Instrument oildrop's own targets for gcov" OFF)
option(OILDROP_FUZZ "Build the libFuzzer targets (with clang) in place of the tests" OFF)
option(OILDROP_BENCHMARKS "Build the benchmarks (run them with the target run_benchmarks)" OFF)
option(OILDROP_LINT "Check the sources with cppcheck and the manual pages with groff, as tests"
       OFF)
