# SPDX-License-Identifier: MIT
# The manual pages, English and Chinese, with the version filled in, and
# compressed as Debian installs them (gzip -9n: no name, no time, so that
# two builds give the same bytes). Windows has no manual pages.
if(WIN32)
  return()
endif()

set(OILDROP_MAN_PAGES "")
foreach(program IN LISTS OILDROP_PROGRAMS)
  list(APPEND OILDROP_MAN_PAGES ${program}.1 zh_CN/${program}.1)
endforeach()
find_program(OILDROP_GZIP gzip DOC "gzip, to compress the manual pages")
set(OILDROP_INSTALLED_MAN_PAGES "")
foreach(page IN LISTS OILDROP_MAN_PAGES)
  configure_file("${PROJECT_SOURCE_DIR}/man/${page}.in" "${PROJECT_BINARY_DIR}/man/${page}" @ONLY)
  if(OILDROP_GZIP)
    add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/man/${page}.gz"
                       COMMAND "${OILDROP_GZIP}" -9nkf "${PROJECT_BINARY_DIR}/man/${page}"
                       DEPENDS "${PROJECT_BINARY_DIR}/man/${page}"
                       COMMENT "Compressing the manual page ${page}" VERBATIM)
    list(APPEND OILDROP_INSTALLED_MAN_PAGES "${PROJECT_BINARY_DIR}/man/${page}.gz")
  else()
    list(APPEND OILDROP_INSTALLED_MAN_PAGES "${PROJECT_BINARY_DIR}/man/${page}")
  endif()
endforeach()
add_custom_target(man_pages ALL DEPENDS ${OILDROP_INSTALLED_MAN_PAGES})
