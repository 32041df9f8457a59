# The include check (cmake/QvIncludeCheck.cmake) on small trees made here, one per case: each
# case names its files, its targets and whether the check passes; a failing case also names what
# the report must say.
#
#   cmake -DQV_ROOT=<repository> -DWORK=<scratch folder> -P tests/cmake/IncludeCheckTests.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT QV_ROOT OR NOT WORK)
  message(FATAL_ERROR "usage: cmake -DQV_ROOT=<repository> -DWORK=<scratch folder> -P IncludeCheckTests.cmake")
endif()
file(REMOVE_RECURSE "${WORK}")

set(failures 0)

# qv_case(<name> PASS|FAIL [EXPECT <text that the report must hold>...]
#         FILES <path> <content> [<path> <content>...]
#         TARGET <name> [KIND area|test] [FOLDERS ...] [OWNS ...] [SOURCES ...] [PUBLIC ...] [PRIVATE ...]
#         [TARGET ...] [INCLUDE_FOLDERS ...])
function(qv_case name outcome)
  set(root "${WORK}/${name}")
  set(manifest "set(QV_CHECK_ROOT \"${root}\")\n")
  set(targets)
  set(expect)
  set(mode "")
  set(target "")
  set(pending_path "")
  # ARGV<i> rather than ARGN: file contents hold semicolons.
  math(EXPR last "${ARGC} - 1")
  foreach(i RANGE 2 ${last})
    set(arg "${ARGV${i}}")
    if(arg MATCHES "^(EXPECT|FILES|INCLUDE_FOLDERS)$")
      set(mode ${arg})
      continue()
    elseif(arg STREQUAL "TARGET")
      set(mode TARGET_NAME)
      continue()
    elseif(mode MATCHES "^(TARGET_NAME|TARGET_KEY)$" AND arg MATCHES "^(KIND|FOLDERS|OWNS|SOURCES|PUBLIC|PRIVATE)$")
      set(mode TARGET_KEY)
      set(key ${arg})
      continue()
    endif()
    if(mode STREQUAL "EXPECT")
      list(APPEND expect "${arg}")
    elseif(mode STREQUAL "FILES")
      if(pending_path STREQUAL "")
        set(pending_path "${arg}")
      else()
        file(WRITE "${root}/${pending_path}" "${arg}")
        set(pending_path "")
      endif()
    elseif(mode STREQUAL "INCLUDE_FOLDERS")
      string(APPEND manifest "list(APPEND QV_CHECK_INCLUDE_FOLDERS ${arg})\n")
    elseif(mode STREQUAL "TARGET_NAME")
      set(target ${arg})
      list(APPEND targets ${target})
      string(APPEND manifest "set(QV_CHECK_${target}_KIND area)\n")
    elseif(mode STREQUAL "TARGET_KEY" AND key STREQUAL "KIND")
      string(APPEND manifest "set(QV_CHECK_${target}_KIND ${arg})\n")
    elseif(mode STREQUAL "TARGET_KEY")
      string(APPEND manifest "list(APPEND QV_CHECK_${target}_${key} ${arg})\n")
    endif()
  endforeach()
  string(APPEND manifest "set(QV_CHECK_TARGETS ${targets})\n")
  file(WRITE "${root}.manifest.cmake" "${manifest}")

  execute_process(
    COMMAND ${CMAKE_COMMAND} -DQV_CHECK_MANIFEST=${root}.manifest.cmake -P ${QV_ROOT}/cmake/QvIncludeCheck.cmake
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(report "${out}${err}")
  set(ok TRUE)
  if(outcome STREQUAL "PASS" AND NOT status EQUAL 0)
    set(ok FALSE)
    set(why "expected the check to pass")
  elseif(outcome STREQUAL "FAIL" AND status EQUAL 0)
    set(ok FALSE)
    set(why "expected the check to fail")
  endif()
  foreach(text IN LISTS expect)
    string(FIND "${report}" "${text}" at)
    if(at EQUAL -1)
      set(ok FALSE)
      set(why "the report lacks: ${text}")
    endif()
  endforeach()
  if(ok)
    message(STATUS "ok   ${name}")
  else()
    message("FAIL ${name}: ${why}\n--- report ---\n${report}--------------")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
  endif()
endfunction()

set(A_H "#pragma once\nint a();\n")
set(B_H "#pragma once\nint b();\n")
set(C_H "#pragma once\nint c();\n")

# A target includes its own headers.
qv_case(own_header PASS
  FILES A/a.h "${A_H}" A/a.cpp "#include \"A/a.h\"\nint a() { return 1; }\n"
  TARGET qv_a FOLDERS A SOURCES A/a.cpp)

# The deliberately wrong include: a header of a target the includer does not depend on.
qv_case(undeclared_dependency FAIL
  EXPECT "A/a.cpp includes \"B/b.h\" of qv_b, but qv_a does not depend on qv_b" "1 problem(s)"
  FILES A/a.cpp "#include \"B/b.h\"\nint a() { return b(); }\n" B/b.h "${B_H}"
  TARGET qv_a FOLDERS A SOURCES A/a.cpp
  TARGET qv_b FOLDERS B)

qv_case(declared_dependency PASS
  FILES A/a.cpp "#include \"B/b.h\"\nint a() { return b(); }\n" B/b.h "${B_H}"
  TARGET qv_a FOLDERS A SOURCES A/a.cpp PRIVATE qv_b
  TARGET qv_b FOLDERS B)

# What a dependency uses privately is not the includer's to include...
qv_case(private_dependency_of_a_dependency FAIL
  EXPECT "A/a.cpp includes \"C/c.h\" of qv_c, but qv_a does not depend on qv_c"
  FILES A/a.cpp "#include \"C/c.h\"\n" B/b.h "${B_H}" C/c.h "${C_H}"
  TARGET qv_a FOLDERS A SOURCES A/a.cpp PRIVATE qv_b
  TARGET qv_b FOLDERS B PRIVATE qv_c
  TARGET qv_c FOLDERS C)

# ... but what its headers expose is, however deep.
qv_case(public_dependencies_are_visible_through_the_chain PASS
  FILES A/a.cpp "#include \"C/c.h\"\n#include \"D/d.h\"\n" B/b.h "${B_H}" C/c.h "${C_H}" D/d.h "int d();\n"
  TARGET qv_a FOLDERS A SOURCES A/a.cpp PRIVATE qv_b
  TARGET qv_b FOLDERS B PUBLIC qv_c
  TARGET qv_c FOLDERS C PUBLIC qv_d
  TARGET qv_d FOLDERS D)

# Headers are held to the rule as well as sources.
qv_case(header_of_the_area_is_scanned FAIL
  EXPECT "A/a.h includes \"B/b.h\" of qv_b, but qv_a does not depend on qv_b"
  FILES A/a.h "#pragma once\n#include \"B/b.h\"\n" B/b.h "${B_H}"
  TARGET qv_a FOLDERS A
  TARGET qv_b FOLDERS B)

# A sub-folder that another target names belongs to that target.
qv_case(sub_folder_of_another_target FAIL
  EXPECT "A/a.cpp includes \"A/Sub/s.h\" of qv_sub, but qv_a does not depend on qv_sub"
  FILES A/a.cpp "#include \"A/Sub/s.h\"\n" A/Sub/s.h "int s();\n"
  TARGET qv_a FOLDERS A SOURCES A/a.cpp
  TARGET qv_sub FOLDERS A/Sub)

# A single file owned by a target in another area's folder.
qv_case(single_owned_file FAIL
  EXPECT "A/a.cpp includes \"A/r.h\" of qv_r, but qv_a does not depend on qv_r"
  FILES A/a.cpp "#include \"A/r.h\"\n" A/r.h "int r();\n"
  TARGET qv_a FOLDERS A SOURCES A/a.cpp
  TARGET qv_r OWNS A/r.h)

# An angle include that resolves in a project include folder is a project header.
qv_case(angle_include_through_an_include_folder FAIL
  EXPECT "A/a.cpp includes \"W/windows.h\" of qv_w, but qv_a does not depend on qv_w"
  FILES A/a.cpp "#include <windows.h>\n" W/windows.h "int w();\n"
  TARGET qv_a FOLDERS A SOURCES A/a.cpp
  TARGET qv_w FOLDERS W
  INCLUDE_FOLDERS W)

# System headers, names that are no project file, and commented-out includes are left alone.
qv_case(outside_headers_and_comments PASS
  FILES A/a.cpp "#include <vector>\n#include \"config.h\"\n// #include \"B/b.h\"\n  #  include <string>\n" B/b.h "${B_H}"
  TARGET qv_a FOLDERS A SOURCES A/a.cpp
  TARGET qv_b FOLDERS B)

# A project header that no target owns: its folder needs a target.
qv_case(header_in_no_target FAIL
  EXPECT "A/a.cpp includes \"N/n.h\", which lies in no target's folders"
  FILES A/a.cpp "#include \"N/n.h\"\n" N/n.h "int n();\n"
  TARGET qv_a FOLDERS A SOURCES A/a.cpp)

# A target builds only files of its own area.
qv_case(source_outside_the_area FAIL
  EXPECT "qv_a builds B/b.cpp, which lies in the folders of qv_b"
  FILES A/a.h "${A_H}" B/b.cpp "int b() { return 2; }\n"
  TARGET qv_a FOLDERS A SOURCES B/b.cpp
  TARGET qv_b FOLDERS B)

# Targets that use each other (static libraries may) are fine when both declare it.
qv_case(cyclic_dependencies PASS
  FILES A/a.h "${A_H}" A/a.cpp "#include \"B/b.h\"\n" B/b.h "#pragma once\n#include \"A/a.h\"\n"
  TARGET qv_a FOLDERS A SOURCES A/a.cpp PRIVATE qv_b
  TARGET qv_b FOLDERS B PUBLIC qv_a)

# Test programs: their own files are held to their DEPS; test support that no target owns is not;
# a test that compiles an area's files itself may include that area's headers.
qv_case(test_without_the_dependency FAIL
  EXPECT "tests/A/aTests.cpp includes \"A/a.h\" of qv_a, but a_tests does not depend on qv_a"
  FILES A/a.h "${A_H}" tests/A/aTests.cpp "#include \"A/a.h\"\n#include \"tests/Support/S.h\"\n"
        tests/Support/S.h "int s();\n"
  TARGET qv_a FOLDERS A
  TARGET a_tests KIND test SOURCES tests/A/aTests.cpp)

qv_case(test_with_its_dependencies PASS
  FILES A/a.h "${A_H}" A/a.cpp "#include \"A/a.h\"\n" B/b.h "${B_H}"
        tests/A/aTests.cpp "#include \"A/a.h\"\n#include \"B/b.h\"\n#include \"tests/Support/S.h\"\n"
        tests/Support/S.h "int s();\n"
  TARGET qv_a FOLDERS A
  TARGET qv_b FOLDERS B
  TARGET a_tests KIND test SOURCES tests/A/aTests.cpp A/a.cpp PRIVATE qv_b)

# Every finding is reported, not only the first.
qv_case(every_finding_is_reported FAIL
  EXPECT "A/a.cpp includes \"B/b.h\" of qv_b" "A/a.cpp includes \"C/c.h\" of qv_c" "2 problem(s)"
  FILES A/a.cpp "#include \"B/b.h\"\n#include \"C/c.h\"\n" B/b.h "${B_H}" C/c.h "${C_H}"
  TARGET qv_a FOLDERS A SOURCES A/a.cpp
  TARGET qv_b FOLDERS B
  TARGET qv_c FOLDERS C)

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include check case(s) failed")
endif()
