# SPDX-License-Identifier: MIT
# The files Debian's policy asks of every package in /usr/share/doc: the
# licence as a machine-readable copyright file, made from LICENSE so that
# the text has one home, and the changelog, compressed (gzip -9n).
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" licence "${licence}")
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
set(OILDROP_COPYRIGHT_FILE "${PROJECT_BINARY_DIR}/debian/copyright")
file(CONFIGURE OUTPUT "${OILDROP_COPYRIGHT_FILE}" CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: oildrop

Files: *
Copyright: @OILDROP_COPYRIGHT_YEARS@ @OILDROP_AUTHORS@
License: Expat
 @licence@
" @ONLY)

configure_file("${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in"
               "${PROJECT_BINARY_DIR}/debian/changelog" @ONLY)
set(OILDROP_CHANGELOG_FILE "${PROJECT_BINARY_DIR}/debian/changelog")
if(OILDROP_GZIP)
  add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/debian/changelog.gz"
                     COMMAND "${OILDROP_GZIP}" -9nkf "${PROJECT_BINARY_DIR}/debian/changelog"
                     DEPENDS "${PROJECT_BINARY_DIR}/debian/changelog"
                     COMMENT "Compressing the changelog" VERBATIM)
  add_custom_target(debian_changelog ALL DEPENDS "${PROJECT_BINARY_DIR}/debian/changelog.gz")
  set(OILDROP_CHANGELOG_FILE "${PROJECT_BINARY_DIR}/debian/changelog.gz")
endif()
