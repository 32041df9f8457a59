# The README's table of subsystems names folders that are there: every folder given by its path
# from the repository root in the folders column of a subsystem that is built (in part or whole)
# exists. A subsystem not built yet (its targets column says so) shows where it will live, and a
# folder marked "(to come)" is one its issue will make. Names inside parentheses are what a folder
# holds (classes, files, sub-folders) and are not checked.
#
#   cmake -DQV_ROOT=<repository> [-DREADME=<file>] -P tests/cmake/ReadmeFoldersCheck.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT QV_ROOT)
  message(FATAL_ERROR "usage: cmake -DQV_ROOT=<repository> [-DREADME=<file>] -P ReadmeFoldersCheck.cmake")
endif()
if(NOT README)
  set(README "${QV_ROOT}/README.md")
endif()

file(READ "${README}" text)
# One list element per line: the text's own semicolons must not split it.
string(REPLACE ";" "<semicolon>" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

set(rows 0)
set(checked 0)
set(missing "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^\\| ([0-9]+|–) \\| ")
    continue()
  endif()
  math(EXPR rows "${rows} + 1")
  string(REPLACE " | " "\t" cells "${line}")
  string(REPLACE "\t" ";" cells "${cells}")
  list(LENGTH cells count)
  if(count LESS 5)
    list(APPEND missing "a row of fewer than five cells: ${line}")
    continue()
  endif()
  list(GET cells 0 number)
  string(REGEX REPLACE "^\\| " "" number "${number}")
  list(GET cells 2 folders)
  list(GET cells 3 targets)
  if(targets MATCHES "not built yet")
    continue()
  endif()
  string(REGEX REPLACE "`[^`]+` \\(to come\\)" "" folders "${folders}")
  # Innermost parentheses first, until none are left.
  set(previous "")
  while(NOT folders STREQUAL previous)
    set(previous "${folders}")
    string(REGEX REPLACE "\\([^()]*\\)" "" folders "${folders}")
  endwhile()
  string(REGEX MATCHALL "`[^`]+`" names "${folders}")
  foreach(name IN LISTS names)
    string(REPLACE "`" "" name "${name}")
    if(NOT name MATCHES "/")
      continue()  # a folder inside the one before it
    endif()
    math(EXPR checked "${checked} + 1")
    string(REGEX REPLACE "/$" "" path "${name}")
    if(NOT IS_DIRECTORY "${QV_ROOT}/${path}")
      list(APPEND missing "row ${number}: ${name}")
    endif()
  endforeach()
endforeach()

# A table that could not be read must not pass for one whose folders are all there.
if(rows LESS 30 OR checked LESS 40)
  message(FATAL_ERROR "the README's table was not read: ${rows} rows, ${checked} folders checked")
endif()
if(missing)
  list(JOIN missing "\n  " report)
  message(FATAL_ERROR "folders the README names that are not there:\n  ${report}")
endif()
message(STATUS "${rows} rows, ${checked} folders, all there")
