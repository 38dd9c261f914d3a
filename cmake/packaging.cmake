# SPDX-License-Identifier: MIT
# CPack: a ZIP of the programs for Windows; a Debian package and a .tar.gz
# of everything that is installed elsewhere.
set(CPACK_PACKAGE_NAME oildrop)
set(CPACK_PACKAGE_VENDOR "${OILDROP_AUTHORS}")
set(CPACK_PACKAGE_CONTACT "${OILDROP_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "For each oil drop of Millikan's experiment the experimenter types the\n"
       "balancing voltage and the fall time; oildrop prints the drop's charge, the\n"
       "whole number of elementary charges it holds and the charge per elementary\n"
       "charge, then asks for the next drop. oildrop-report turns a whole session's\n"
       "measurements into a table, the elementary charge with its uncertainty and a\n"
       "figure. The package also holds the computation as a C++ library with its\n"
       "header and CMake package (oildrop::charge).")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  # Only the programs and their documents: one archive of the one component.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENTS_ALL program)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  find_program(OILDROP_DPKG dpkg DOC "dpkg, which names the architecture of a Debian package")
  if(OILDROP_DPKG)
    execute_process(COMMAND "${OILDROP_DPKG}" --print-architecture
                    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endif()
endif()

include(CPack)
