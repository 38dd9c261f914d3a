# Cross build for 64-bit Windows with Debian's MinGW-w64 (package
# g++-mingw-w64-x86-64-posix); the programs run here under Wine (wine64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(OILDROP_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${OILDROP_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OILDROP_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${OILDROP_MINGW_TRIPLET}-windres)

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
