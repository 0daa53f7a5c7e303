# Runs a command that must fail, for the tests of the build's own checks: it
# passes only when the command exits with a failure and its output matches
# every line of the file EXPECTED, a regular expression each; a line that
# starts with "!" is one the output must not match. Empty lines and lines
# starting with "#" are left out.
#
#   cmake -DEXPECTED=<file> -P ExpectFailure.cmake -- <command> [<argument>...]
cmake_minimum_required(VERSION 3.16)

set(command)
set(after_dashes FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 1 ${last})
  if(after_dashes)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after_dashes TRUE)
  endif()
endforeach()
if(NOT EXPECTED OR NOT command)
  message(FATAL_ERROR "usage: cmake -DEXPECTED=<file> -P ExpectFailure.cmake -- <command>...")
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
message("${output}")
if(result EQUAL 0)
  message(FATAL_ERROR "the command succeeded; it must fail")
endif()

file(STRINGS ${EXPECTED} lines)
foreach(line IN LISTS lines)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(line MATCHES "^!(.*)$")
    if(output MATCHES "${CMAKE_MATCH_1}")
      message(FATAL_ERROR "the output matches \"${CMAKE_MATCH_1}\"; it must not")
    endif()
  elseif(NOT output MATCHES "${line}")
    message(FATAL_ERROR "the output does not match \"${line}\"")
  endif()
endforeach()
message("the command failed as expected")
