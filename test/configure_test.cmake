# SPDX-License-Identifier: MIT
# Configures the tree in SOURCE afresh under BINARY (with GENERATOR) in the
# ways a user may meet CLI11 and nlohmann/json, and checks what each does
# with oildrop-report: without either the default leaves it out with one
# message and still builds oildrop, ON fails, OFF leaves it out without a
# word.
set(hidden -DCMAKE_DISABLE_FIND_PACKAGE_CLI11=ON -DOILDROP_CLI11_INCLUDE_DIR=/nonexistent)
set(left_out "oildrop-report is left out: it needs CLI11's headers")
set(needed "oildrop-report needs CLI11's headers")
set(hidden_json -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON
                -DOILDROP_NLOHMANN_JSON_INCLUDE_DIR=/nonexistent)
set(left_out_json "oildrop-report is left out: it needs nlohmann/json's headers")
set(needed_json "oildrop-report needs nlohmann/json's headers")

# Configures as `name` with the arguments after `message`; the configure
# must give `status` (0 or 1) and say `message`, or nothing of CLI11 or
# nlohmann/json for "".
function(expect name status message)
  set(binary "${BINARY}/${name}")
  file(REMOVE_RECURSE "${binary}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${binary}" -G "${GENERATOR}"
                          ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    set(result 1)
  endif()
  if(NOT result EQUAL status)
    message(FATAL_ERROR "${name}: configure gave ${result}, expected ${status}:\n${output}")
  endif()
  if(message STREQUAL "")
    if(output MATCHES "(CLI11|nlohmann/json).s headers")
      message(FATAL_ERROR "${name}: expected no word of CLI11 or nlohmann/json:\n${output}")
    endif()
  else()
    string(FIND "${output}" "${message}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: expected \"${message}\" in:\n${output}")
    endif()
  endif()
  if(status EQUAL 0)
    file(READ "${binary}/CMakeFiles/TargetDirectories.txt" targets)
    if(NOT targets MATCHES "/oildrop\\.dir" OR targets MATCHES "/oildrop-report\\.dir")
      message(FATAL_ERROR "${name}: expected oildrop without oildrop-report, have:\n${targets}")
    endif()
  endif()
  file(REMOVE_RECURSE "${binary}")
  message(STATUS "${name}: as expected")
endfunction()

expect(without-cli11 0 "${left_out}" ${hidden} -DOILDROP_DEVELOPER_MODE=ON)
expect(without-cli11-required 1 "${needed}" ${hidden} -DOILDROP_REPORT=ON)
expect(report-off 0 "" ${hidden} -DOILDROP_REPORT=OFF)
expect(report-off-with-cli11 0 "" -DOILDROP_REPORT=OFF)
expect(without-nlohmann-json 0 "${left_out_json}" ${hidden_json} -DOILDROP_DEVELOPER_MODE=ON)
expect(without-nlohmann-json-required 1 "${needed_json}" ${hidden_json} -DOILDROP_REPORT=ON)
expect(report-off-without-nlohmann-json 0 "" ${hidden_json} -DOILDROP_REPORT=OFF)
