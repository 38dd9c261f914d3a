# Installs the build in BUILD into a fresh PREFIX and checks that every file
# a user or a consuming project looks for is there.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

include(GNUInstallDirs)
set(expected
    "${CMAKE_INSTALL_BINDIR}/oildrop"
    "${CMAKE_INSTALL_INCLUDEDIR}/oildrop/charge.hpp"
    "${CMAKE_INSTALL_LIBDIR}/cmake/oildrop/oildropConfig.cmake"
    "${CMAKE_INSTALL_LIBDIR}/cmake/oildrop/oildropConfigVersion.cmake"
    "${CMAKE_INSTALL_LIBDIR}/cmake/oildrop/oildropTargets.cmake"
    "${CMAKE_INSTALL_MANDIR}/man1/oildrop.1"
    "${CMAKE_INSTALL_MANDIR}/zh_CN/man1/oildrop.1"
    "${CMAKE_INSTALL_DATAROOTDIR}/doc/oildrop/README.md"
    "${CMAKE_INSTALL_DATAROOTDIR}/doc/oildrop/README.zh-CN.md")
foreach(file IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(GLOB library "${PREFIX}/${CMAKE_INSTALL_LIBDIR}/liboildrop_charge.*")
if(NOT library)
  message(FATAL_ERROR "not installed: ${CMAKE_INSTALL_LIBDIR}/liboildrop_charge")
endif()
message(STATUS "installed into ${PREFIX}: ${expected};${library}")
