# SPDX-License-Identifier: MIT
# CLI11, the header-only library that parses oildrop-report's options: its
# CMake package where the target has one; in a cross build the build
# machine's headers, copied into the build tree alone, so that the target's
# compiler sees no other header of the build machine.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(CLI11 CONFIG QUIET)
endif()
if(NOT TARGET CLI11::CLI11)
  find_path(OILDROP_CLI11_INCLUDE_DIR CLI/CLI.hpp NO_CMAKE_FIND_ROOT_PATH
            DOC "Directory holding CLI11's headers (CLI/CLI.hpp)")
  if(NOT OILDROP_CLI11_INCLUDE_DIR)
    message(FATAL_ERROR "oildrop-report needs CLI11's headers (on Debian: apt-get install "
                        "libcli11-dev); set OILDROP_CLI11_INCLUDE_DIR, or configure with "
                        "-DOILDROP_REPORT=OFF to build oildrop alone")
  endif()
  file(COPY "${OILDROP_CLI11_INCLUDE_DIR}/CLI" DESTINATION "${PROJECT_BINARY_DIR}/cli11")
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${PROJECT_BINARY_DIR}/cli11")
endif()
