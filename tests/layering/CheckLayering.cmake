# Checks the include direction of every file below one folder against a table
# of areas (see areas.txt): every source has an area, and every header it
# includes, in quotes or in angle brackets, belongs to an area that its own
# area may include. Qt's widget headers (the names in the QtWidgets include
# folder) form the area "widgets".
#
#   cmake -DSOURCES=<folder> -DAREAS=<table> -DWIDGETS=<QtWidgets folder>
#         -P CheckLayering.cmake
cmake_minimum_required(VERSION 3.16)

if(NOT SOURCES OR NOT AREAS OR NOT WIDGETS)
  message(FATAL_ERROR "usage: cmake -DSOURCES=<folder> -DAREAS=<table> "
                      "-DWIDGETS=<QtWidgets folder> -P CheckLayering.cmake")
endif()
if(NOT IS_DIRECTORY "${WIDGETS}")
  message(FATAL_ERROR "${WIDGETS} is no folder of Qt's widget headers")
endif()

# The table: "allow <area>: <areas>", "except <names>: <areas>" (files that
# may include these areas beyond their own area's) and "<area>: <names>",
# where a name is a file name without its extension and * stands for any
# characters.
file(STRINGS ${AREAS} table)
set(areas)
foreach(line IN LISTS table)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(line MATCHES "^allow ([a-z]+):(.*)$")
    string(STRIP "${CMAKE_MATCH_2}" allowed)
    separate_arguments(allowed)
    set(allow_${CMAKE_MATCH_1} ${allowed})
  elseif(line MATCHES "^except ([^:]+):(.*)$")
    set(names "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" allowed)
    separate_arguments(names)
    separate_arguments(allowed)
    foreach(name IN LISTS names)
      list(APPEND except_${name} ${allowed})
    endforeach()
  elseif(line MATCHES "^([a-z]+):(.*)$")
    set(area ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" names)
    separate_arguments(names)
    foreach(name IN LISTS names)
      string(REPLACE "*" ".*" pattern "${name}")
      list(APPEND areas "${area}=^${pattern}$")
    endforeach()
  else()
    message(FATAL_ERROR "${AREAS}: cannot read \"${line}\"")
  endif()
endforeach()

file(GLOB widget_headers RELATIVE ${WIDGETS} ${WIDGETS}/*)

# The area of an included or checked file, in out; empty when it has none.
function(area_of file out)
  get_filename_component(name ${file} NAME)
  if(file MATCHES "^QtWidgets(/|$)" OR name IN_LIST widget_headers)
    set(${out} widgets PARENT_SCOPE)
    return()
  endif()
  get_filename_component(stem ${file} NAME_WLE)
  foreach(entry IN LISTS areas)
    string(REGEX MATCH "^([a-z]+)=(.*)$" ignored "${entry}")
    set(area ${CMAKE_MATCH_1})
    set(pattern ${CMAKE_MATCH_2})
    if(stem MATCHES "${pattern}")
      set(${out} ${area} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Every file at any depth: a source by its extension, or any file that
# includes something.
set(include_line "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
file(GLOB_RECURSE files RELATIVE ${SOURCES} ${SOURCES}/*)
list(SORT files)
set(faults 0)
set(count 0)
foreach(source IN LISTS files)
  file(STRINGS ${SOURCES}/${source} includes REGEX "${include_line}")
  if(NOT includes AND NOT source MATCHES "\\.(h|hh|hpp|hxx|c|cc|cpp|cxx|inl|ipp)$")
    continue()
  endif()
  math(EXPR count "${count} + 1")
  area_of(${source} area)
  if("${area}" STREQUAL "")
    message("${source} has no area in ${AREAS}")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  get_filename_component(stem ${source} NAME_WLE)
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">].*$" "\\1\\2"
           include "${include}")
    string(SUBSTRING "${include}" 0 1 form)
    string(SUBSTRING "${include}" 1 -1 header)
    area_of(${header} theirs)
    if("${theirs}" STREQUAL "")
      # Angle brackets without an area: a header of the system or a library.
      if(form STREQUAL "\"")
        message("${source} (${area}) includes ${header}, which has no area")
        math(EXPR faults "${faults} + 1")
      endif()
    elseif(NOT theirs IN_LIST allow_${area} AND NOT theirs IN_LIST except_${stem})
      message("${source} (${area}) includes ${header} (${theirs})")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the layering of ${AREAS}")
endif()
message("${count} sources follow the layering of ${AREAS}")
