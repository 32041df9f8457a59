# The editions' guards (cmake/QvEditions.cmake) on small projects made here, one per case: a tree of
# shared folders, a legacy/ overlay and the targets' declarations, configured (and, for the sound
# project, built, with its compile commands checked by tools/overlaycheck). Each failing case must
# name both sides: the file or target that breaks the rule and the target it meets.
#
#   cmake -DQV_ROOT=<repository> -DWORK=<scratch folder> [-DQV_GENERATOR=<generator>]
#         [-DQV_CXX=<compiler>] [-DPYTHON=<python3>] -P tests/cmake/EditionGuardTests.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT QV_ROOT OR NOT WORK)
  message(FATAL_ERROR "usage: cmake -DQV_ROOT=<repository> -DWORK=<scratch folder> -P EditionGuardTests.cmake")
endif()
if(NOT QV_GENERATOR)
  set(QV_GENERATOR Ninja)
endif()
if(NOT PYTHON)
  set(PYTHON python3)
endif()
set(compiler)
if(QV_CXX)
  set(compiler -DCMAKE_CXX_COMPILER=${QV_CXX})
endif()
file(REMOVE_RECURSE "${WORK}")
include(${CMAKE_CURRENT_LIST_DIR}/CaseJudge.cmake)
set(failures 0)

# The shared tree every case starts from: a compiled-once target (A), two per-edition targets (P,
# and R using P) and an NX-only one (N), each one source and one header.
# (Written by a function: the contents hold semicolons, which a list would split.)
function(qv_write_shared project)
  foreach(file IN ITEMS A/a.h A/a.cpp P/p.h P/p.cpp R/r.cpp N/n.cpp)
    if(EXISTS "${project}/${file}")
      continue()
    endif()
    if(file STREQUAL "A/a.h")
      file(WRITE "${project}/${file}" "#pragma once\nint a();\n")
    elseif(file STREQUAL "A/a.cpp")
      file(WRITE "${project}/${file}" "#include \"A/a.h\"\nint a() { return 1; }\n")
    elseif(file STREQUAL "P/p.h")
      file(WRITE "${project}/${file}" "#pragma once\nint p();\n")
    elseif(file STREQUAL "P/p.cpp")
      file(WRITE "${project}/${file}" "#include \"P/p.h\"\nint p() { return 2; }\n")
    elseif(file STREQUAL "R/r.cpp")
      file(WRITE "${project}/${file}" "#include \"P/p.h\"\nint r() { return p(); }\n")
    else()
      file(WRITE "${project}/${file}" "int n() { return 3; }\n")
    endif()
  endforeach()
endfunction()
set(SHARED_TARGETS "
qv_subsystem(qv_a FLOOR foundation EDITION ONCE FOLDERS A SOURCES A/a.cpp)
qv_subsystem(qv_p FLOOR foundation FOLDERS P SOURCES P/p.cpp)
qv_subsystem(qv_r FLOOR foundation FOLDERS R SOURCES R/r.cpp DEPS qv_p)
qv_subsystem(qv_n FLOOR foundation EDITION NX FOLDERS N SOURCES N/n.cpp)
")

# qv_edition_case(<name> PASS|FAIL [BUILD] DECLARE <cmake text> [LEGACY <cmake text>]
#                 [FILES <path> <content>...] [EXPECT <text>...])
# FILES are written over the shared tree (legacy/ files among them); LEGACY is legacy/CMakeLists.txt.
function(qv_edition_case name outcome)
  set(project "${WORK}/${name}")
  set(declare "")
  set(legacy "")
  set(expect)
  set(build OFF)
  set(mode "")
  set(pending "")
  math(EXPR last "${ARGC} - 1")
  # ARGV<i> rather than ARGN: contents hold semicolons.
  foreach(i RANGE 2 ${last})
    set(arg "${ARGV${i}}")
    if(arg MATCHES "^(DECLARE|LEGACY|FILES|EXPECT)$")
      set(mode ${arg})
      continue()
    elseif(arg STREQUAL "BUILD")
      set(build ON)
      continue()
    endif()
    if(mode STREQUAL "DECLARE")
      set(declare "${arg}")
    elseif(mode STREQUAL "LEGACY")
      set(legacy "${arg}")
    elseif(mode STREQUAL "EXPECT")
      list(APPEND expect "${arg}")
    elseif(mode STREQUAL "FILES")
      if(pending STREQUAL "")
        set(pending "${arg}")
      else()
        file(WRITE "${project}/${pending}" "${arg}")
        set(pending "")
      endif()
    endif()
  endforeach()
  # The shared files (those a case wrote stay as it wrote them).
  qv_write_shared("${project}")
  file(WRITE "${project}/legacy/CMakeLists.txt" "${legacy}\n")
  file(WRITE "${project}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)\nproject(editions LANGUAGES CXX)\n"
    "set(CMAKE_EXPORT_COMPILE_COMMANDS ON)\nset(QV_ROOT \${CMAKE_CURRENT_SOURCE_DIR})\n"
    "include(${QV_ROOT}/cmake/QvBuild.cmake)\n${SHARED_TARGETS}\n${declare}\nadd_subdirectory(legacy)\n"
    "file(WRITE \${CMAKE_BINARY_DIR}/main.cpp \"int main() { return 0; }\\n\")\n"
    "qv_layout_check()\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/build -G ${QV_GENERATOR} ${compiler}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(report "${out}${err}")
  if(build AND status EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${project}/build
      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(APPEND report "${out}${err}")
    if(status EQUAL 0)
      execute_process(COMMAND ${PYTHON} ${QV_ROOT}/tools/overlaycheck --root ${project}
                              ${project}/build/compile_commands.json
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
      string(APPEND report "${out}${err}")
    endif()
  endif()
  # CMake wraps its error text: compare with the line breaks and indents removed.
  string(REGEX REPLACE "\n *" " " report "${report}")
  qv_judge(${name} ${outcome} "${status}" "${report}" ${expect})
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# Sound: an instance of P whose header legacy/ overlays, which adds a file of its own, an instance
# of R that links P's instance, and a program of each edition.
qv_edition_case(sound_instances_build PASS BUILD
  FILES legacy/P/p.h "#pragma once\nint p();\nint legacyOnly();\n"
        legacy/P/extra.cpp "#include \"P/p.h\"\nint legacyOnly() { return p(); }\n"
  LEGACY "qv_prevel(qv_p ADD legacy/P/extra.cpp)\nqv_prevel(qv_r)\n"
  DECLARE "
add_executable(nx \${CMAKE_BINARY_DIR}/main.cpp)
target_link_libraries(nx PRIVATE qv_r qv_p qv_a qv_n)
add_executable(app_prevel \${CMAKE_BINARY_DIR}/main.cpp)
target_link_libraries(app_prevel PRIVATE qv_r_prevel qv_p_prevel qv_a)")

qv_edition_case(shadow_of_a_compiled_once_file FAIL
  FILES legacy/A/a.cpp "int a() { return 4; }\n"
  EXPECT "legacy/A/a.cpp shadows A/a.cpp of qv_a, which is compiled once")

qv_edition_case(shadow_of_an_nx_only_file FAIL
  FILES legacy/N/n.cpp "int n() { return 4; }\n"
  EXPECT "legacy/N/n.cpp shadows N/n.cpp of qv_n, which is the current edition's alone")

qv_edition_case(shadow_of_a_target_without_an_instance FAIL
  FILES legacy/P/p.h "#pragma once\nint p();\n"
  EXPECT "legacy/P/p.h shadows P/p.h of qv_p, which has no instance: call qv_prevel(qv_p)")

qv_edition_case(orphan_shadow FAIL
  FILES legacy/P/gone.cpp "int gone() { return 0; }\n"
  LEGACY "qv_prevel(qv_p)\n"
  EXPECT "legacy/P/gone.cpp is an orphan shadow: P/gone.cpp does not exist")

qv_edition_case(target_beside_its_instance FAIL
  LEGACY "qv_prevel(qv_p)\n"
  DECLARE "
add_executable(both \${CMAKE_BINARY_DIR}/main.cpp)
target_link_libraries(both PRIVATE qv_p qv_p_prevel)"
  EXPECT "both links both qv_p and its legacy instance qv_p_prevel")

qv_edition_case(current_edition_beside_legacy FAIL
  LEGACY "qv_prevel(qv_p)\n"
  DECLARE "
add_executable(mixed \${CMAKE_BINARY_DIR}/main.cpp)
target_link_libraries(mixed PRIVATE qv_n qv_p_prevel)"
  EXPECT "mixed links qv_n (the current edition's) beside qv_p_prevel (the legacy edition's)")

qv_edition_case(compiled_once_depends_on_per_edition FAIL
  DECLARE "qv_subsystem(qv_a2 FLOOR foundation EDITION ONCE FOLDERS A2 DEPS qv_p)"
  EXPECT "qv_a2 is compiled once, but depends on qv_p")

qv_edition_case(instance_dependency_without_an_instance FAIL
  LEGACY "qv_prevel(qv_r)\n"
  EXPECT "qv_r_prevel depends on qv_p, which is per-edition and has no instance: call qv_prevel(qv_p)")

qv_edition_case(instance_of_an_nx_only_target FAIL
  LEGACY "qv_prevel(qv_n)\n"
  EXPECT "qv_prevel(qv_n): qv_n is not per-edition")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} edition guard case(s) failed")
endif()
