# SPDX-License-Identifier: MIT
# What the library's version promises, in one place: before 1.0 every minor
# release may change the interface, from 1.0 on only a major one. The
# shared library's SOVERSION and the CMake package's version compatibility
# both follow from it.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(OILDROP_SOVERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
  set(OILDROP_PACKAGE_COMPATIBILITY SameMinorVersion)
else()
  set(OILDROP_SOVERSION "${PROJECT_VERSION_MAJOR}")
  set(OILDROP_PACKAGE_COMPATIBILITY SameMajorVersion)
endif()
