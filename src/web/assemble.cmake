# SPDX-License-Identifier: MIT
# Puts the style, the Emscripten module with its WebAssembly WASM and the
# page's scripts into the markup SHELL, in place of @STYLE@, @MODULE@,
# @SCRIPT@ and @VERSION@, and writes OUTPUT, failing above the size that a
# phone on a slow link takes in a moment. The WebAssembly goes in gzipped,
# in base64, as the variable oildropPackedWasm after the module's script,
# for the page to unpack with the browser's DecompressionStream.
cmake_minimum_required(VERSION 3.25)  # @NAME@ in a string is then text, not a variable
foreach(name IN ITEMS SHELL STYLE SCRIPT MODULE WASM VERSION OUTPUT)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "assemble.cmake needs -D${name}=...")
  endif()
endforeach()
file(READ "${SHELL}" page)
file(READ "${STYLE}" style)
file(READ "${MODULE}" module)

# The WebAssembly gzipped, with no time in its header (bytes 4 to 7, which
# the compressor fills with the time of the build), so that the same
# sources make the same page.
set(packed "${OUTPUT}.wasm.gz")
file(ARCHIVE_CREATE OUTPUT "${packed}" PATHS "${WASM}" FORMAT raw COMPRESSION GZip
     COMPRESSION_LEVEL 9)
file(READ "${packed}" hex HEX)
file(REMOVE "${packed}")
string(SUBSTRING "${hex}" 0 8 head)
string(SUBSTRING "${hex}" 16 -1 rest)
set(hex "${head}00000000${rest}")
# In base64, two characters for each three hexadecimal digits, from a table
# of the 4096 groups of three: the bytes padded with zeros to a multiple of
# three, and the characters that stand for the padding then made "=".
set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
set(digits 0 1 2 3 4 5 6 7 8 9 a b c d e f)
foreach(high RANGE 63)
  string(SUBSTRING "${alphabet}" ${high} 1 first)
  foreach(low RANGE 63)
    string(SUBSTRING "${alphabet}" ${low} 1 second)
    math(EXPR group "${high} * 64 + ${low}")
    math(EXPR a "${group} >> 8")
    math(EXPR b "(${group} >> 4) & 15")
    math(EXPR c "${group} & 15")
    list(GET digits ${a} ${b} ${c} key)
    string(REPLACE ";" "" key "${key}")
    set("base64_${key}" "${first}${second}")
  endforeach()
endforeach()
string(LENGTH "${hex}" hex_length)
math(EXPR padding "(3 - ${hex_length} / 2 % 3) % 3")
if(padding EQUAL 1)
  string(APPEND hex "00")
elseif(padding EQUAL 2)
  string(APPEND hex "0000")
endif()
string(REGEX MATCHALL "..." groups "${hex}")
set(wasm "")
foreach(group IN LISTS groups)
  string(APPEND wasm "${base64_${group}}")
endforeach()
if(padding GREATER 0)
  string(LENGTH "${wasm}" wasm_length)
  math(EXPR kept "${wasm_length} - ${padding}")
  string(SUBSTRING "${wasm}" 0 ${kept} wasm)
  string(REPEAT "=" ${padding} equals)
  string(APPEND wasm "${equals}")
endif()
string(APPEND module "\nvar oildropPackedWasm = '${wasm}';\n")
# SCRIPT: the page's scripts, separated by "|", put one after another.
string(REPLACE "|" ";" scripts "${SCRIPT}")
set(script "")
foreach(each IN LISTS scripts)
  file(READ "${each}" part)
  # A line that is a comment alone is for the source's readers, not for the
  # phone that loads the page: it is left out of the page.
  string(REGEX REPLACE "(^|\n)[ \t]*//[^\n]*" "\\1" part "${part}")
  string(APPEND script "${part}")
endforeach()
# A script's text ends at the first "</script"; none may hold one.
foreach(part IN ITEMS module script)
  string(TOLOWER "${${part}}" lower)
  string(FIND "${lower}" "</script" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the ${part} holds \"</script\", which would end it inside the page")
  endif()
endforeach()
string(REPLACE "@STYLE@" "${style}" page "${page}")
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
# The module and the script last: their text is not searched again.
string(FIND "${page}" "@MODULE@" module_at)
string(FIND "${page}" "@SCRIPT@" script_at)
if(module_at EQUAL -1 OR script_at LESS module_at)
  message(FATAL_ERROR "${SHELL} needs @MODULE@, then @SCRIPT@")
endif()
string(SUBSTRING "${page}" 0 ${module_at} before)
math(EXPR after_module "${module_at} + 8")
math(EXPR between_length "${script_at} - ${after_module}")
string(SUBSTRING "${page}" ${after_module} ${between_length} between)
math(EXPR after_script "${script_at} + 8")
string(SUBSTRING "${page}" ${after_script} -1 after)
file(WRITE "${OUTPUT}" "${before}${module}${between}${script}${after}")
file(SIZE "${OUTPUT}" size)
set(limit 409600)
if(size GREATER limit)
  message(FATAL_ERROR "${OUTPUT} is ${size} bytes, above the ${limit} that it is kept under")
endif()
