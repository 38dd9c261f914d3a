# SPDX-License-Identifier: MIT
# Puts the style, the Emscripten module and the page's scripts into the
# markup SHELL, in place of @STYLE@, @MODULE@, @SCRIPT@ and @VERSION@, and
# writes OUTPUT, failing above the size that a phone on a slow link takes
# in a moment.
cmake_minimum_required(VERSION 3.25)  # @NAME@ in a string is then text, not a variable
foreach(name IN ITEMS SHELL STYLE SCRIPT MODULE VERSION OUTPUT)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "assemble.cmake needs -D${name}=...")
  endif()
endforeach()
file(READ "${SHELL}" page)
file(READ "${STYLE}" style)
file(READ "${MODULE}" module)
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
