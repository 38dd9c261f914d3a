# SPDX-License-Identifier: MIT
# What the release's documents say of it, each derived from its one home:
# - OILDROP_RELEASE_DATE (set beside the version, YYYY-MM-DD) as the manual
#   pages show it, and OILDROP_RELEASE_DATE_RFC2822 for the Debian
#   changelog;
# - OILDROP_COPYRIGHT, the copyright line of LICENSE, and from it
#   OILDROP_COPYRIGHT_YEARS and OILDROP_AUTHORS.

if(NOT OILDROP_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
  message(FATAL_ERROR "OILDROP_RELEASE_DATE is YYYY-MM-DD, not '${OILDROP_RELEASE_DATE}'")
endif()
# The date's days since 1970-01-01 (H. Hinnant's days_from_civil), so that
# string(TIMESTAMP) can spell it; the year counts from March.
math(EXPR year "${CMAKE_MATCH_1}")
math(EXPR month "${CMAKE_MATCH_2}")
math(EXPR day "${CMAKE_MATCH_3}")
if(month LESS_EQUAL 2)
  math(EXPR year "${year} - 1")
  math(EXPR month "${month} + 9")
else()
  math(EXPR month "${month} - 3")
endif()
math(EXPR era "${year} / 400")
math(EXPR year_of_era "${year} - ${era} * 400")
math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
math(EXPR day_of_era
     "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
math(EXPR seconds "(${era} * 146097 + ${day_of_era} - 719468) * 86400")
# string(TIMESTAMP) gives the time of SOURCE_DATE_EPOCH where that is set.
set(build_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} "${seconds}")
string(TIMESTAMP OILDROP_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP spelled "%Y-%m-%d" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${build_epoch}")
if(NOT spelled STREQUAL OILDROP_RELEASE_DATE)
  message(FATAL_ERROR "OILDROP_RELEASE_DATE ${OILDROP_RELEASE_DATE} is not a date")
endif()

file(STRINGS "${PROJECT_SOURCE_DIR}/LICENSE" OILDROP_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT OILDROP_COPYRIGHT MATCHES "^Copyright \\(c\\) ([0-9, -]+) (.+)$")
  message(FATAL_ERROR "LICENSE has no line 'Copyright (c) YEARS AUTHORS'")
endif()
set(OILDROP_COPYRIGHT_YEARS "${CMAKE_MATCH_1}")
set(OILDROP_AUTHORS "${CMAKE_MATCH_2}")
