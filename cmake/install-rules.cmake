# What `cmake --install` puts where. The program with its documentation is
# the component "program"; the library with its header and CMake package is
# "development".
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

if(WIN32)
  # The Windows ZIP is unpacked and run where it lies.
  install(TARGETS oildrop RUNTIME DESTINATION . COMPONENT program)
  install(FILES README.md DESTINATION . COMPONENT program)
else()
  install(TARGETS oildrop RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT program)
  install(FILES README.md README.zh-CN.md DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT program)
  # The manual pages, English and Chinese, carry the version.
  foreach(page IN ITEMS oildrop.1 zh_CN/oildrop.1)
    configure_file("man/${page}.in" "man/${page}" @ONLY)
  endforeach()
  install(FILES "${PROJECT_BINARY_DIR}/man/oildrop.1"
          DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT program)
  install(FILES "${PROJECT_BINARY_DIR}/man/zh_CN/oildrop.1"
          DESTINATION "${CMAKE_INSTALL_MANDIR}/zh_CN/man1" COMPONENT program)
endif()

set(package_dir "${CMAKE_INSTALL_LIBDIR}/cmake/oildrop")
install(TARGETS oildrop_charge EXPORT oildropTargets
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT development
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT development
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT development
        FILE_SET HEADERS DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT development)
install(EXPORT oildropTargets NAMESPACE oildrop:: DESTINATION "${package_dir}"
        COMPONENT development)
write_basic_package_version_file(oildropConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES cmake/oildropConfig.cmake "${PROJECT_BINARY_DIR}/oildropConfigVersion.cmake"
        DESTINATION "${package_dir}" COMPONENT development)
