# SPDX-License-Identifier: MIT
# Checks that the version has one home, project() in SOURCE/CMakeLists.txt:
# no other file of the tree spells VERSION, and the files that the build in
# BUILD made from it (the manual pages, the Debian changelog, the CMake
# package's version file) all carry it.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SOURCE}" "${SOURCE}/*")
set(spelled "")
foreach(file IN LISTS files)
  if(file MATCHES "^(\\.git|build)/|(^|/)__pycache__/" OR file STREQUAL "CMakeLists.txt")
    continue()
  endif()
  file(STRINGS "${SOURCE}/${file}" lines REGEX "(^|[^0-9.])${VERSION}([^0-9]|$)")
  if(lines)
    list(APPEND spelled "${file}")
  endif()
endforeach()
if(spelled)
  message(FATAL_ERROR "the version ${VERSION} is spelled out beyond CMakeLists.txt in: ${spelled}")
endif()

set(made "man/oildrop.1" "man/zh_CN/oildrop.1" "debian/changelog" "oildropConfigVersion.cmake")
foreach(file IN LISTS made)
  file(READ "${BUILD}/${file}" text)
  string(FIND "${text}" "${VERSION}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${BUILD}/${file}, made from the version, lacks ${VERSION}")
  endif()
endforeach()
message(STATUS "the version ${VERSION} has its one home, and ${made} carry it")
