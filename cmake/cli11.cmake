# SPDX-License-Identifier: MIT
# CLI11, the header-only library that parses oildrop-report's options, as the
# target CLI11::CLI11 when it is found: its CMake package where the target
# has one; in a cross build the build machine's headers, copied into the
# build tree alone, so that the target's compiler sees no other header of
# the build machine. OILDROP_REPORT says what its absence means: an error
# (ON), one message (AUTO) or nothing (OFF, where it is not looked for).
if(NOT OILDROP_REPORT OR EMSCRIPTEN)
  return()
endif()
if(NOT CMAKE_CROSSCOMPILING)
  find_package(CLI11 CONFIG QUIET)
endif()
if(NOT TARGET CLI11::CLI11)
  find_path(OILDROP_CLI11_INCLUDE_DIR CLI/CLI.hpp NO_CMAKE_FIND_ROOT_PATH
            DOC "Directory holding CLI11's headers (CLI/CLI.hpp)")
  if(EXISTS "${OILDROP_CLI11_INCLUDE_DIR}/CLI/CLI.hpp")
    file(COPY "${OILDROP_CLI11_INCLUDE_DIR}/CLI" DESTINATION "${PROJECT_BINARY_DIR}/cli11")
    add_library(CLI11::CLI11 INTERFACE IMPORTED)
    target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${PROJECT_BINARY_DIR}/cli11")
  endif()
endif()
if(NOT TARGET CLI11::CLI11)
  set(how "on Debian or Ubuntu: tools/install-dependencies user, or apt-get install libcli11-dev; "
          "elsewhere set OILDROP_CLI11_INCLUDE_DIR to the directory that holds CLI/CLI.hpp")
  if(OILDROP_REPORT STREQUAL "AUTO")
    message(NOTICE "oildrop-report is left out: it needs CLI11's headers (${how}). "
                   "-DOILDROP_REPORT=OFF leaves it out without this message.")
  else()
    message(FATAL_ERROR "oildrop-report needs CLI11's headers (${how}); "
                        "-DOILDROP_REPORT=OFF builds oildrop alone")
  endif()
endif()
