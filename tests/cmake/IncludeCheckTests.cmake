# The include check (cmake/QvIncludeCheck.cmake) on small trees made here, one per case: each
# case names its files, its targets and whether the check passes; a failing case also names what
# the report must say. Then configuring (cmake/QvBuild.cmake) small projects made here, which
# fails on a declared dependency that climbs a floor.
#
#   cmake -DQV_ROOT=<repository> -DWORK=<scratch folder> [-DQV_GENERATOR=<generator>]
#         -P tests/cmake/IncludeCheckTests.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT QV_ROOT OR NOT WORK)
  message(FATAL_ERROR "usage: cmake -DQV_ROOT=<repository> -DWORK=<scratch folder> -P IncludeCheckTests.cmake")
endif()
file(REMOVE_RECURSE "${WORK}")
# The floors, as the build names them (QV_FLOORS).
include(${QV_ROOT}/cmake/QvLayout.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/CaseJudge.cmake)
set(failures 0)

# qv_case(<name> PASS|FAIL [EXPECT <text that the report must hold>...]
#         FILES <path> <content> [<path> <content>...]
#         TARGET <name> [KIND area|test] [FLOOR <floor>] [FOLDERS ...] [OWNS ...] [SOURCES ...]
#                [PUBLIC ...] [PRIVATE ...]
#         [TARGET ...] [INCLUDE_FOLDERS ...])
function(qv_case name outcome)
  set(root "${WORK}/${name}")
  set(manifest "set(QV_CHECK_ROOT \"${root}\")\nset(QV_CHECK_FLOORS ${QV_FLOORS})\n")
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
    elseif(mode MATCHES "^(TARGET_NAME|TARGET_KEY)$"
           AND arg MATCHES "^(KIND|FLOOR|FOLDERS|OWNS|SOURCES|PUBLIC|PRIVATE|EDITION|INSTANCE_OF)$")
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
    elseif(mode STREQUAL "TARGET_KEY" AND key MATCHES "^(KIND|FLOOR|EDITION|INSTANCE_OF)$")
      string(APPEND manifest "set(QV_CHECK_${target}_${key} ${arg})\n")
    elseif(mode STREQUAL "TARGET_KEY")
      string(APPEND manifest "list(APPEND QV_CHECK_${target}_${key} ${arg})\n")
    endif()
  endforeach()
  string(APPEND manifest "set(QV_CHECK_TARGETS ${targets})\n")
  file(WRITE "${root}.manifest.cmake" "${manifest}")

  execute_process(
    COMMAND ${CMAKE_COMMAND} -DQV_CHECK_MANIFEST=${root}.manifest.cmake -P ${QV_ROOT}/cmake/QvIncludeCheck.cmake
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  qv_judge(${name} ${outcome} "${status}" "${out}${err}" ${expect})
  set(failures ${failures} PARENT_SCOPE)
endfunction()

set(A_H "#pragma once\nint a();\n")
set(B_H "#pragma once\nint b();\n")
set(C_H "#pragma once\nint c();\n")

# A target includes its own headers.
# An include written relative to the includer's folder: legacy/ could not overlay it.
qv_case(quoted_include_not_from_the_root FAIL
  EXPECT "A/a.cpp of qv_a includes \"a.h\" relative to its own folder: write it from the root (\"A/a.h\")"
  FILES A/a.h "${A_H}" A/a.cpp "#include \"a.h\"\nint a() { return 1; }\n"
  TARGET qv_a FOLDERS A SOURCES A/a.cpp)

# An instance reads legacy/ first: its include of B/b.h is legacy/B/b.h, owned by the instance of
# qv_b, which it depends on; a shared header reaches it through the instance of its target.
qv_case(instance_resolves_legacy_first PASS
  FILES A/a.cpp "#include \"B/b.h\"\n#include \"C/c.h\"\nint a() { return b() + c(); }\n" B/b.h "${B_H}"
        legacy/B/b.h "${B_H}" C/c.h "${C_H}"
  TARGET qv_a FOLDERS A SOURCES A/a.cpp PRIVATE qv_b qv_c EDITION both
  TARGET qv_b FOLDERS B EDITION both
  TARGET qv_c FOLDERS C EDITION both
  TARGET qv_a_prevel FOLDERS legacy/A SOURCES A/a.cpp PRIVATE qv_b_prevel qv_c_prevel EDITION prevel INSTANCE_OF qv_a
  TARGET qv_b_prevel FOLDERS legacy/B EDITION prevel INSTANCE_OF qv_b
  TARGET qv_c_prevel FOLDERS legacy/C EDITION prevel INSTANCE_OF qv_c)

# The legacy header belongs to the instance, which the instance of A does not depend on.
qv_case(instance_includes_a_legacy_header_it_does_not_depend_on FAIL
  EXPECT "A/a.cpp includes \"legacy/B/b.h\" of qv_b_prevel, but qv_a_prevel does not depend on qv_b_prevel"
  FILES A/a.cpp "#include \"B/b.h\"\nint a() { return b(); }\n" B/b.h "${B_H}" legacy/B/b.h "${B_H}"
  TARGET qv_a FOLDERS A SOURCES A/a.cpp PRIVATE qv_b EDITION both
  TARGET qv_b FOLDERS B EDITION both
  TARGET qv_a_prevel FOLDERS legacy/A SOURCES A/a.cpp EDITION prevel INSTANCE_OF qv_a
  TARGET qv_b_prevel FOLDERS legacy/B EDITION prevel INSTANCE_OF qv_b)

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

# Floors. A tree of one target on each floor, every include going down (a tool on the program
# floor above them all) and two simulation targets that use each other: clean.
set(F_H "#pragma once\nint f();\n")
set(S_H "#pragma once\n#include \"F/f.h\"\nint s();\n")
set(V_H "#pragma once\nint v();\n")
set(N_H "#pragma once\nint n();\n")
qv_case(floors_every_include_goes_down PASS
  FILES F/f.h "${F_H}" S/s.h "${S_H}" S/s.cpp "#include \"S/s.h\"\n#include \"T/t.h\"\n"
        T/t.h "#pragma once\n#include \"S/s.h\"\n"
        V/v.h "#pragma once\n#include \"S/s.h\"\n#include \"F/f.h\"\n" N/n.h "#pragma once\n#include \"V/v.h\"\n"
        P/p.cpp "#include \"N/n.h\"\n"
  TARGET qv_f FLOOR foundation FOLDERS F
  TARGET qv_s FLOOR simulation FOLDERS S SOURCES S/s.cpp PUBLIC qv_f PRIVATE qv_t
  TARGET qv_t FLOOR simulation FOLDERS T PUBLIC qv_s
  TARGET qv_v FLOOR view FOLDERS V PUBLIC qv_s qv_f
  TARGET qv_n FLOOR session FOLDERS N PUBLIC qv_v
  TARGET qv_p FLOOR program FOLDERS P SOURCES P/p.cpp PRIVATE qv_n)

# An include that climbs fails even where the dependency is declared, naming the file, the header,
# both targets and both floors.
qv_case(floors_simulation_includes_view FAIL
  EXPECT "S/s.cpp of qv_s (simulation floor) includes \"V/v.h\" of qv_v (view floor): an include never climbs a floor"
         "1 problem(s)"
  FILES S/s.cpp "#include \"V/v.h\"\n" V/v.h "${V_H}"
  TARGET qv_s FLOOR simulation FOLDERS S SOURCES S/s.cpp PRIVATE qv_v
  TARGET qv_v FLOOR view FOLDERS V)

qv_case(floors_simulation_header_includes_session FAIL
  EXPECT "S/s.h of qv_s (simulation floor) includes \"N/n.h\" of qv_n (session floor): an include never climbs a floor"
  FILES S/s.h "#pragma once\n#include \"N/n.h\"\n" N/n.h "${N_H}"
  TARGET qv_s FLOOR simulation FOLDERS S PUBLIC qv_n
  TARGET qv_n FLOOR session FOLDERS N)

qv_case(floors_foundation_includes_simulation FAIL
  EXPECT "F/f.cpp of qv_f (foundation floor) includes \"S/s.h\" of qv_s (simulation floor): an include never climbs a floor"
  FILES F/f.cpp "#include \"S/s.h\"\n" S/s.h "#pragma once\nint s();\n"
  TARGET qv_f FLOOR foundation FOLDERS F SOURCES F/f.cpp PRIVATE qv_s
  TARGET qv_s FLOOR simulation FOLDERS S)

# The foundation's targets form no cycle by their declared dependencies (each held to actual
# includes), whatever they include; the cycle is named whole.
qv_case(floors_foundation_cycle FAIL
  EXPECT "the foundation's targets form a cycle by their dependencies: qv_a -> qv_b -> qv_c -> qv_a"
         "1 problem(s)"
  FILES A/a.h "${A_H}" B/b.h "${B_H}" C/c.h "${C_H}" D/d.h "int d();\n"
  TARGET qv_a FLOOR foundation FOLDERS A PRIVATE qv_b qv_d
  TARGET qv_b FLOOR foundation FOLDERS B PUBLIC qv_c
  TARGET qv_c FLOOR foundation FOLDERS C PRIVATE qv_a
  TARGET qv_d FLOOR foundation FOLDERS D)

# Configuring: a declared dependency never climbs a floor; every library names its floor.
if(NOT QV_GENERATOR)
  set(QV_GENERATOR Ninja)
endif()
# qv_configure_case(<name> PASS|FAIL <the project's target declarations> [EXPECT <text>...])
function(qv_configure_case name outcome declarations)
  set(project "${WORK}/${name}")
  file(WRITE "${project}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)\nproject(floors LANGUAGES NONE)\n"
    "set(QV_ROOT \${CMAKE_CURRENT_SOURCE_DIR})\ninclude(${QV_ROOT}/cmake/QvBuild.cmake)\n${declarations}\n"
    "qv_layout_check()\n")
  cmake_parse_arguments(A "" "" "EXPECT" ${ARGN})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/build -G ${QV_GENERATOR}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # CMake wraps its error text: compare with the line breaks and indents removed.
  string(REGEX REPLACE "\n *" " " report "${out}${err}")
  qv_judge(${name} ${outcome} "${status}" "${report}" ${A_EXPECT})
  set(failures ${failures} PARENT_SCOPE)
endfunction()

qv_configure_case(configure_every_dependency_goes_down PASS "
qv_subsystem(qv_f FLOOR foundation FOLDERS F)
qv_subsystem(qv_s FLOOR simulation FOLDERS S PUBLIC_DEPS qv_f qv_s2)
qv_subsystem(qv_s2 FLOOR simulation FOLDERS S2 DEPS qv_s)
qv_subsystem(qv_v FLOOR view FOLDERS V DEPS qv_s)
qv_subsystem(qv_n FLOOR session FOLDERS N PUBLIC_DEPS qv_v qv_f)")

qv_configure_case(configure_dependency_climbs FAIL "
qv_subsystem(qv_f FLOOR foundation FOLDERS F DEPS qv_s)
qv_subsystem(qv_s FLOOR simulation FOLDERS S PUBLIC_DEPS qv_n)
qv_subsystem(qv_n FLOOR session FOLDERS N)"
  EXPECT "qv_f (foundation floor) depends on qv_s (simulation floor): a dependency never climbs a floor"
         "qv_s (simulation floor) depends on qv_n (session floor): a dependency never climbs a floor")

qv_configure_case(configure_library_without_a_floor FAIL "
qv_subsystem(qv_f FOLDERS F)"
  EXPECT "qv_subsystem(qv_f): FLOOR foundation, simulation, view or session is required")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include check case(s) failed")
endif()
