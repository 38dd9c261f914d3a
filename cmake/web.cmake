# SPDX-License-Identifier: MIT
# oildrop.html, the calculator and the report as one offline web page, made
# by Emscripten from the computation, the dialogue and the report's
# libraries. Under Emscripten's toolchain this is the page's own build
# (src/web/). A native build with OILDROP_WEB makes that build a part of
# itself (an ExternalProject of this same tree, in web/ of the build tree),
# so that the page is installed with the programs, into the .deb and the
# Windows ZIP alike, and sets OILDROP_WEB_PAGE to the page.
if(EMSCRIPTEN)
  # The page's JSON export is the report's JSON writer, which needs
  # nlohmann/json's headers: found as cmake/nlohmann-json.cmake finds them
  # for a cross build, on the build machine, and copied into the build tree
  # alone, so that Emscripten's compiler sees no other header of the build
  # machine.
  find_path(OILDROP_NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp NO_CMAKE_FIND_ROOT_PATH
            DOC "Directory holding nlohmann/json's headers (nlohmann/json.hpp)")
  if(NOT EXISTS "${OILDROP_NLOHMANN_JSON_INCLUDE_DIR}/nlohmann/json.hpp")
    message(FATAL_ERROR "oildrop.html needs nlohmann/json's headers (on Debian or Ubuntu: "
                        "tools/install-dependencies web, or apt-get install nlohmann-json3-dev; "
                        "elsewhere set OILDROP_NLOHMANN_JSON_INCLUDE_DIR to the directory that "
                        "holds nlohmann/json.hpp)")
  endif()
  file(COPY "${OILDROP_NLOHMANN_JSON_INCLUDE_DIR}/nlohmann"
       DESTINATION "${PROJECT_BINARY_DIR}/nlohmann_json")
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  target_include_directories(nlohmann_json::nlohmann_json SYSTEM
                             INTERFACE "${PROJECT_BINARY_DIR}/nlohmann_json")
  add_subdirectory(src/report/json)
  add_subdirectory(src/web)
  # The computation alone for Node, whose bits the tests compare with the
  # native build's.
  add_executable(oildrop_charge_bits EXCLUDE_FROM_ALL test/web/charge_bits.cpp)
  target_link_libraries(oildrop_charge_bits PRIVATE oildrop::charge)
  oildrop_target_options(oildrop_charge_bits)
  target_link_options(oildrop_charge_bits PRIVATE -sENVIRONMENT=node -sSINGLE_FILE -sNODERAWFS
                      -sALLOW_MEMORY_GROWTH)
  return()
endif()

set(OILDROP_WEB_PAGE "")
if(NOT OILDROP_WEB)
  return()
endif()
find_program(OILDROP_EMCC emcc DOC "Emscripten's compiler, for the web page")
set(why "")
if(NOT OILDROP_EMCC)
  set(why "it needs Emscripten (tools/install-dependencies web, or apt-get install emscripten)")
elseif(NOT TARGET oildrop_report_json)
  # OILDROP_REPORT=OFF leaves the report out, as does the want of CLI11's
  # or nlohmann/json's headers (said once already), and the page goes with
  # it.
  if(OILDROP_WEB STREQUAL "AUTO")
    return()
  endif()
  set(why "it needs the report (OILDROP_REPORT)")
else()
  # Emscripten's CMake toolchain lies beside emcc, where Debian links it
  # from /usr/bin.
  file(REAL_PATH "${OILDROP_EMCC}" emcc)
  cmake_path(GET emcc PARENT_PATH emscripten)
  set(OILDROP_EMSCRIPTEN_TOOLCHAIN "${emscripten}/cmake/Modules/Platform/Emscripten.cmake")
  if(NOT EXISTS "${OILDROP_EMSCRIPTEN_TOOLCHAIN}")
    set(why "Emscripten's toolchain file is not at ${OILDROP_EMSCRIPTEN_TOOLCHAIN}")
  endif()
endif()
if(why)
  if(OILDROP_WEB STREQUAL "AUTO")
    message(NOTICE "oildrop.html is left out: ${why}. -DOILDROP_WEB=OFF leaves it out without "
                   "this message.")
    return()
  endif()
  message(FATAL_ERROR "oildrop.html cannot be built: ${why}; -DOILDROP_WEB=OFF builds without it")
endif()

# Debian's Emscripten runs its optimiser under Node, which finds acorn in
# Debian's Node modules only when told.
set(node_path "$ENV{NODE_PATH}")
if(EXISTS /usr/share/nodejs)
  list(APPEND node_path /usr/share/nodejs)
endif()
string(REPLACE ";" ":" node_path "${node_path}")
set(with_node_path "${CMAKE_COMMAND}" -E env "NODE_PATH=${node_path}")

# What the web build makes: the page, and for the tests the computation's
# checker for Node.
set(web_targets oildrop_page)
if(OILDROP_WEB_TESTS)
  list(APPEND web_targets oildrop_charge_bits)
endif()
set(web_build "${PROJECT_BINARY_DIR}/web")
# nlohmann/json's headers, for the page's JSON export: where this build
# found them.
get_target_property(json_headers nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES)
list(GET json_headers 0 json_headers)
# A list passes through the configure command with | between its items.
string(REPLACE ";" "|" warnings "${OILDROP_WARNINGS}")
include(ExternalProject)
ExternalProject_Add(
  oildrop_web
  SOURCE_DIR "${PROJECT_SOURCE_DIR}"
  BINARY_DIR "${web_build}"
  CONFIGURE_COMMAND
    ${with_node_path} "${CMAKE_COMMAND}" -S <SOURCE_DIR> -B <BINARY_DIR> -G "${CMAKE_GENERATOR}"
    "-DCMAKE_TOOLCHAIN_FILE=${OILDROP_EMSCRIPTEN_TOOLCHAIN}" -DCMAKE_BUILD_TYPE=MinSizeRel
    # The page is one file that a phone loads whole: its code made small,
    # across the libraries (link-time optimisation), and without run-time
    # type information, which nothing in it asks for.
    "-DCMAKE_CXX_FLAGS=-flto -fno-rtti" -DCMAKE_EXE_LINKER_FLAGS=-flto
    -DOILDROP_TEXT_ENCODING=UTF-8 -DOILDROP_REPORT=ON "-DOILDROP_WARNINGS=${warnings}"
    "-DOILDROP_NLOHMANN_JSON_INCLUDE_DIR=${json_headers}"
    "-DCMAKE_COMPILE_WARNING_AS_ERROR=${CMAKE_COMPILE_WARNING_AS_ERROR}"
  BUILD_COMMAND ${with_node_path} "${CMAKE_COMMAND}" --build <BINARY_DIR> --target ${web_targets}
  INSTALL_COMMAND ""
  LIST_SEPARATOR |
  # Its own build knows what is out of date.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS "${web_build}/src/web/oildrop.html" "${web_build}/oildrop_charge_bits.js"
  USES_TERMINAL_CONFIGURE ON
  USES_TERMINAL_BUILD ON)
set(OILDROP_WEB_PAGE "${web_build}/src/web/oildrop.html")
set(OILDROP_WEB_CHARGE_BITS "${web_build}/oildrop_charge_bits.js")
