# SPDX-License-Identifier: MIT
# Runs a fuzzer (FUZZER, with the arguments in ARGUMENTS) and, when it fails,
# prints every input it saved under ARTIFACTS (a file name prefix) in hex,
# so that the reproducer outlives the build tree it was written to.
file(GLOB stale "${ARTIFACTS}*")
if(stale)
  file(REMOVE ${stale})
endif()
execute_process(COMMAND "${FUZZER}" ${ARGUMENTS} "-artifact_prefix=${ARTIFACTS}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(GLOB saved "${ARTIFACTS}*")
  foreach(input IN LISTS saved)
    file(READ "${input}" bytes HEX)
    message("${input} (hex): ${bytes}")
  endforeach()
  message(FATAL_ERROR "${FUZZER} failed: ${status}")
endif()
