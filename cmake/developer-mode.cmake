# SPDX-License-Identifier: MIT
# What only a developer's build has: the tests, the analysers, the
# benchmarks and the format targets. clang-tidy runs in the build itself,
# through CMAKE_CXX_CLANG_TIDY, which the lint presets set.

# format-check fails on any source that clang-format would change;
# format-fix changes them.
find_program(OILDROP_CLANG_FORMAT clang-format)
if(OILDROP_CLANG_FORMAT)
  file(GLOB_RECURSE OILDROP_FORMATTED_SOURCES CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/include/*.hpp" "${PROJECT_SOURCE_DIR}/src/*.[ch]pp"
       "${PROJECT_SOURCE_DIR}/test/*.[ch]pp" "${PROJECT_SOURCE_DIR}/bench/*.[ch]pp")
  add_custom_target(format-check
                    COMMAND "${OILDROP_CLANG_FORMAT}" --dry-run --Werror ${OILDROP_FORMATTED_SOURCES}
                    COMMENT "Checking the format of the sources" VERBATIM)
  add_custom_target(format-fix
                    COMMAND "${OILDROP_CLANG_FORMAT}" -i ${OILDROP_FORMATTED_SOURCES}
                    COMMENT "Formatting the sources" VERBATIM)
endif()

include(CTest)
if(BUILD_TESTING)
  add_subdirectory(test)
endif()
if(OILDROP_BENCHMARKS)
  add_subdirectory(bench)
endif()
