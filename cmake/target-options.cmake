# SPDX-License-Identifier: MIT
# What every target of the project gets, in a user's build and a
# developer's alike.

# The results must be the same to the bit on every build with a given C
# library, so no multiply-add may be fused (GCC fuses by default even in ISO
# mode, Clang within an expression), whatever -march is.
function(oildrop_target_options target)
  target_compile_features("${target}" PRIVATE cxx_std_17)
  target_compile_options("${target}" PRIVATE ${OILDROP_WARNINGS})
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options("${target}" PRIVATE -ffp-contract=off)
  elseif(MSVC)
    target_compile_options("${target}" PRIVATE /fp:precise)
  endif()
  if(OILDROP_SANITIZERS)
    # Any finding ends the run, so that no test can pass over one.
    set(sanitize -fsanitize=${OILDROP_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options("${target}" PRIVATE ${sanitize})
    target_link_options("${target}" PRIVATE ${sanitize})
  endif()
  if(OILDROP_COVERAGE)
    target_compile_options("${target}" PRIVATE --coverage)
    target_link_options("${target}" PRIVATE --coverage)
  endif()
  # The C and C++ runtimes linked in, so that a program runs on a bare
  # Windows with no MinGW DLLs beside it.
  if(MINGW)
    target_link_options("${target}" PRIVATE -static)
  endif()
endfunction()

# Adds the library `target` holding the computation (pass STATIC or SHARED
# after it to choose, as add_library takes them). The tests use it to build
# the computation a second time for this machine's instruction set.
function(oildrop_add_charge_library target)
  add_library("${target}" ${ARGN} "${PROJECT_SOURCE_DIR}/src/charge.cpp")
  target_sources("${target}" PUBLIC FILE_SET HEADERS BASE_DIRS "${PROJECT_SOURCE_DIR}/include"
                 FILES "${PROJECT_SOURCE_DIR}/include/oildrop/charge.hpp")
  target_compile_features("${target}" PUBLIC cxx_std_17)
  oildrop_target_options("${target}")
endfunction()

# On Windows, gives the program `target` a version resource (what Explorer
# shows under Properties, Details) with `description` as its file
# description.
function(oildrop_add_version_resource target description)
  if(NOT WIN32)
    return()
  endif()
  set(OILDROP_PROGRAM_NAME "${target}")
  set(OILDROP_FILE_DESCRIPTION "${description}")
  set(resource "${PROJECT_BINARY_DIR}/${target}-version.rc")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/version.rc.in" "${resource}" @ONLY)
  target_sources("${target}" PRIVATE "${resource}")
endfunction()
