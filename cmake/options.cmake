# SPDX-License-Identifier: MIT
# Every setting of oildrop's build, in one place. A user's build needs none
# of them; the presets set the developer's.

# --- What is built ------------------------------------------------------

set(OILDROP_TEXT_ENCODING GBK CACHE STRING
    "Encoding of the dialogue's texts: GBK for a Chinese Windows console, UTF-8 for pipes and files read as UTF-8")
set_property(CACHE OILDROP_TEXT_ENCODING PROPERTY STRINGS GBK UTF-8)
if(NOT OILDROP_TEXT_ENCODING MATCHES "^(GBK|UTF-8)$")
  message(FATAL_ERROR "OILDROP_TEXT_ENCODING is GBK or UTF-8, not '${OILDROP_TEXT_ENCODING}'")
endif()

set(OILDROP_REPORT AUTO CACHE STRING
    "Build oildrop-report: AUTO where the headers of CLI11 and nlohmann/json are found, ON to require them, OFF")
set_property(CACHE OILDROP_REPORT PROPERTY STRINGS AUTO ON OFF)
# OILDROP_CLI11_INCLUDE_DIR (cmake/cli11.cmake) and
# OILDROP_NLOHMANN_JSON_INCLUDE_DIR (cmake/nlohmann-json.cmake) name the
# headers where no CMake package of the library is found.

set(OILDROP_WEB AUTO CACHE STRING
    "Build the web page oildrop.html with Emscripten: AUTO where emcc and the report are found, ON to require them, OFF")
set_property(CACHE OILDROP_WEB PROPERTY STRINGS AUTO ON OFF)

set(OILDROP_PACKAGE_MAINTAINER "oildrop maintainers <maintainers@oildrop.invalid>" CACHE STRING
    "Maintainer named in the packages and their changelog")

# --- A developer's build ------------------------------------------------

option(OILDROP_DEVELOPER_MODE
       "Build the tests (CTest's BUILD_TESTING) and the format targets, and offer the settings below"
       OFF)
if(NOT OILDROP_DEVELOPER_MODE)
  return()
endif()

set(OILDROP_WARNINGS "" CACHE STRING
    "Warning options for oildrop's own targets; the presets set them")
set(OILDROP_SANITIZERS "" CACHE STRING
    "Sanitizers for oildrop's own targets, as -fsanitize takes them (address,undefined)")
option(OILDROP_COVERAGE "Instrument oildrop's own targets for gcov and report the coverage as a test"
       OFF)
option(OILDROP_FUZZ "Build the libFuzzer targets (with clang) in place of the tests" OFF)
set(OILDROP_FUZZ_SECONDS 60 CACHE STRING "How long each fuzz test runs")
option(OILDROP_BENCHMARKS "Build the benchmarks (run them with the target run_benchmarks)" OFF)
option(OILDROP_WEB_TESTS
       "Test the web page in headless Chromium (the setup installs puppeteer-core from npm into the build tree)"
       OFF)
option(OILDROP_LINT
       "Check the sources with clang-format, cppcheck and their SPDX lines, and the manual pages with groff, as tests"
       OFF)
# A cross build has no GoogleTest for its target: it builds one from the
# sources, which Debian's googletest package puts in /usr/src/googletest.
set(default_googletest_sources "")
if(CMAKE_CROSSCOMPILING AND EXISTS /usr/src/googletest/CMakeLists.txt)
  set(default_googletest_sources /usr/src/googletest)
endif()
set(OILDROP_GOOGLETEST_SOURCE_DIR "${default_googletest_sources}" CACHE PATH
    "GoogleTest sources to build for the target instead of an installed GoogleTest (cross builds)")
