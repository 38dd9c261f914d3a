# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with MinGW-w64 (on Debian the package
# g++-mingw-w64-x86-64-posix); the programs run here under Wine (wine64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(OILDROP_MINGW_TRIPLET x86_64-w64-mingw32)
# Debian names its compilers by thread model (-posix, -win32); other systems
# have only the plain names.
find_program(CMAKE_C_COMPILER NAMES ${OILDROP_MINGW_TRIPLET}-gcc-posix ${OILDROP_MINGW_TRIPLET}-gcc
             REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${OILDROP_MINGW_TRIPLET}-g++-posix ${OILDROP_MINGW_TRIPLET}-g++
             REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${OILDROP_MINGW_TRIPLET}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${OILDROP_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian puts the 64-bit loader in /usr/lib/wine; other systems have wine64
# or a wine that runs both kinds on the PATH.
find_program(OILDROP_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine
             DOC "Wine loader that runs the cross-built programs")
if(OILDROP_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${OILDROP_WINE}")
endif()
