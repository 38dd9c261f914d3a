# SPDX-License-Identifier: MIT
# What `cmake --install` puts where. The programs with their documentation
# are the component "program"; the library with its header and CMake
# package is "development".
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

if(WIN32)
  # The Windows ZIP is unpacked and run where it lies.
  install(TARGETS ${OILDROP_PROGRAMS} RUNTIME DESTINATION . COMPONENT program)
  install(FILES LICENSE README.md README.zh-CN.md DESTINATION . COMPONENT program)
  if(OILDROP_WEB_PAGE)
    install(FILES "${OILDROP_WEB_PAGE}" DESTINATION . COMPONENT program)
  endif()
else()
  include(cmake/debian.cmake)
  install(TARGETS ${OILDROP_PROGRAMS} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
          COMPONENT program)
  install(FILES README.md README.zh-CN.md "${OILDROP_COPYRIGHT_FILE}" "${OILDROP_CHANGELOG_FILE}"
          DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT program)
  if(OILDROP_WEB_PAGE)
    install(FILES "${OILDROP_WEB_PAGE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/oildrop"
            COMPONENT program)
  endif()
  foreach(page IN LISTS OILDROP_INSTALLED_MAN_PAGES)
    cmake_path(GET page FILENAME name)
    cmake_path(GET page PARENT_PATH directory)
    cmake_path(GET directory FILENAME language)
    set(section "man1")
    if(NOT language STREQUAL "man")
      set(section "${language}/man1")
    endif()
    install(FILES "${page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/${section}" COMPONENT program)
  endforeach()
endif()

set(package_dir "${CMAKE_INSTALL_LIBDIR}/cmake/oildrop")
install(TARGETS oildrop_charge EXPORT oildropTargets
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT development
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT development
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT development
        FILE_SET HEADERS DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT development)
install(EXPORT oildropTargets NAMESPACE oildrop:: DESTINATION "${package_dir}"
        COMPONENT development)
write_basic_package_version_file(oildropConfigVersion.cmake
                                 COMPATIBILITY ${OILDROP_PACKAGE_COMPATIBILITY})
install(FILES cmake/oildropConfig.cmake "${PROJECT_BINARY_DIR}/oildropConfigVersion.cmake"
        DESTINATION "${package_dir}" COMPONENT development)
