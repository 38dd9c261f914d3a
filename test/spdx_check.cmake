# SPDX-License-Identifier: MIT
# Fails unless every source file under ROOT names its licence in an
# SPDX-License-Identifier line among its first three lines. Files that
# cannot hold a comment (JSON, the changelog, the fuzzers' seeds, the
# example session and its figure) are left out.
file(GLOB_RECURSE sources RELATIVE "${ROOT}"
     "${ROOT}/include/*" "${ROOT}/src/*" "${ROOT}/test/*" "${ROOT}/bench/*" "${ROOT}/cmake/*"
     "${ROOT}/man/*" "${ROOT}/tools/*" "${ROOT}/.ci/*" "${ROOT}/CMakeLists.txt" "${ROOT}/.clang-tidy"
     "${ROOT}/.clang-format")
set(missing "")
foreach(source IN LISTS sources)
  # A glob for CMakeLists.txt at the top goes down every directory, build
  # trees (and the web test's Node modules in them) among them.
  if(source MATCHES "^build/|(^|/)(corpus|__pycache__|node_modules)/|\\.json$|changelog\\.in$")
    continue()
  endif()
  file(STRINGS "${ROOT}/${source}" head LIMIT_COUNT 3)
  if(NOT head MATCHES "SPDX-License-Identifier: MIT")
    list(APPEND missing "${source}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "no SPDX-License-Identifier: MIT line at the head of: ${missing}")
endif()
list(LENGTH sources count)
message(STATUS "every one of ${count} source files names its licence")
