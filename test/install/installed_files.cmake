# SPDX-License-Identifier: MIT
# Installs the build in BUILD into a fresh PREFIX and checks that every file
# a user or a consuming project looks for is there, for each of PROGRAMS
# (comma-separated).
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

include(GNUInstallDirs)
set(doc "${CMAKE_INSTALL_DATAROOTDIR}/doc/oildrop")
set(expected
    "${CMAKE_INSTALL_INCLUDEDIR}/oildrop/charge.hpp"
    "${CMAKE_INSTALL_LIBDIR}/cmake/oildrop/oildropConfig.cmake"
    "${CMAKE_INSTALL_LIBDIR}/cmake/oildrop/oildropConfigVersion.cmake"
    "${CMAKE_INSTALL_LIBDIR}/cmake/oildrop/oildropTargets.cmake"
    "${doc}/README.md"
    "${doc}/README.zh-CN.md"
    "${doc}/copyright"
    "${doc}/changelog.gz")
string(REPLACE "," ";" PROGRAMS "${PROGRAMS}")
foreach(program IN LISTS PROGRAMS)
  list(APPEND expected
       "${CMAKE_INSTALL_BINDIR}/${program}"
       "${CMAKE_INSTALL_MANDIR}/man1/${program}.1.gz"
       "${CMAKE_INSTALL_MANDIR}/zh_CN/man1/${program}.1.gz")
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(GLOB library "${PREFIX}/${CMAKE_INSTALL_LIBDIR}/liboildrop_charge.*")
if(NOT library)
  message(FATAL_ERROR "not installed: ${CMAKE_INSTALL_LIBDIR}/liboildrop_charge")
endif()
# Only the public header: nothing of the programs' own.
file(GLOB_RECURSE headers RELATIVE "${PREFIX}/${CMAKE_INSTALL_INCLUDEDIR}"
     "${PREFIX}/${CMAKE_INSTALL_INCLUDEDIR}/*")
if(NOT headers STREQUAL "oildrop/charge.hpp")
  message(FATAL_ERROR "installed headers should be oildrop/charge.hpp alone, are: ${headers}")
endif()
# The licence, whole, in the copyright file.
file(READ "${PREFIX}/${doc}/copyright" copyright)
if(NOT copyright MATCHES "^Format: [^\n]*copyright-format/1.0/\n" OR
   NOT copyright MATCHES "License: Expat\n Permission is hereby granted" OR
   NOT copyright MATCHES "OTHER DEALINGS IN THE\n SOFTWARE.\n$")
  message(FATAL_ERROR "${doc}/copyright is not the machine-readable MIT licence:\n${copyright}")
endif()
message(STATUS "installed into ${PREFIX}: ${expected};${library}")
