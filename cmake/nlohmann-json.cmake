# SPDX-License-Identifier: MIT
# nlohmann/json, the header-only library that writes oildrop-report's
# --json, as the target nlohmann_json::nlohmann_json when it is found: its
# CMake package where the target has one; in a cross build the build
# machine's headers, copied into the build tree alone, so that the target's
# compiler sees no other header of the build machine. It is looked for only
# where the report is built and CLI11 was found (cmake/cli11.cmake has then
# said why not), and not by the web page's own build, which links the
# report's core alone. OILDROP_REPORT says what its absence means: an error
# (ON) or one message (AUTO). OILDROP_NLOHMANN_JSON_INCLUDE_DIR names its
# headers where no CMake package of it is found.
if(NOT OILDROP_REPORT OR EMSCRIPTEN OR NOT TARGET CLI11::CLI11)
  return()
endif()
if(NOT CMAKE_CROSSCOMPILING)
  find_package(nlohmann_json CONFIG QUIET)
endif()
if(NOT TARGET nlohmann_json::nlohmann_json)
  find_path(OILDROP_NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp NO_CMAKE_FIND_ROOT_PATH
            DOC "Directory holding nlohmann/json's headers (nlohmann/json.hpp)")
  if(EXISTS "${OILDROP_NLOHMANN_JSON_INCLUDE_DIR}/nlohmann/json.hpp")
    file(COPY "${OILDROP_NLOHMANN_JSON_INCLUDE_DIR}/nlohmann"
         DESTINATION "${PROJECT_BINARY_DIR}/nlohmann_json")
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
    target_include_directories(nlohmann_json::nlohmann_json SYSTEM
                               INTERFACE "${PROJECT_BINARY_DIR}/nlohmann_json")
  endif()
endif()
if(NOT TARGET nlohmann_json::nlohmann_json)
  string(CONCAT how "on Debian or Ubuntu: tools/install-dependencies user, or apt-get install "
         "nlohmann-json3-dev; elsewhere set OILDROP_NLOHMANN_JSON_INCLUDE_DIR to the directory "
         "that holds nlohmann/json.hpp")
  if(OILDROP_REPORT STREQUAL "AUTO")
    message(NOTICE "oildrop-report is left out: it needs nlohmann/json's headers (${how}). "
                   "-DOILDROP_REPORT=OFF leaves it out without this message.")
  else()
    message(FATAL_ERROR "oildrop-report needs nlohmann/json's headers (${how}); "
                        "-DOILDROP_REPORT=OFF builds oildrop alone")
  endif()
endif()
