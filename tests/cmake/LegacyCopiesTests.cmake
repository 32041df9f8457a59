# The check of legacy copies (tools/legacycopies) on small trees made here: a legacy file that
# differs from its shared twin in a few lines fails, naming it and the share; one that holds only
# what differs, a short one and one without a twin pass.
#
#   cmake -DQV_ROOT=<repository> -DWORK=<scratch folder> -DPYTHON=<python3> -P tests/cmake/LegacyCopiesTests.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT QV_ROOT OR NOT WORK OR NOT PYTHON)
  message(FATAL_ERROR "usage: cmake -DQV_ROOT=<repository> -DWORK=<scratch folder> -DPYTHON=<python3> -P LegacyCopiesTests.cmake")
endif()
file(REMOVE_RECURSE "${WORK}")
include(${CMAKE_CURRENT_LIST_DIR}/CaseJudge.cmake)
set(failures 0)

# <count> numbered lines of a function body, one statement each.
function(qv_body out first count)
  set(text "")
  math(EXPR last "${first} + ${count} - 1")
  foreach(i RANGE ${first} ${last})
    string(APPEND text "    total += ${i};\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(qv_copies_case name outcome shared legacy)
  set(root "${WORK}/${name}")
  file(WRITE "${root}/Source/Fleet/Fleet.cpp" "${shared}")
  if(NOT legacy STREQUAL "")
    file(WRITE "${root}/legacy/Source/Fleet/Fleet.cpp" "${legacy}")
  endif()
  execute_process(COMMAND ${PYTHON} ${QV_ROOT}/tools/legacycopies --root ${root}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  qv_judge(${name} ${outcome} "${status}" "${out}${err}" ${ARGN})
  set(failures ${failures} PARENT_SCOPE)
endfunction()

qv_body(body 1 50)
qv_body(other 100 50)
set(shared "int fleet()\n{\n    int total = 0;\n${body}    return total;\n}\n")
qv_copies_case(a_copy_with_one_line_changed FAIL "${shared}"
  "int fleet()\n{\n    int total = 1;\n${body}    return total;\n}\n"
  "legacy/Source/Fleet/Fleet.cpp: 54 of its 55 lines are those of Source/Fleet/Fleet.cpp (98 %)"
  "1 problem(s)")
qv_copies_case(a_file_of_its_own PASS "${shared}"
  "int fleet()\n{\n    int total = 0;\n${other}    return total;\n}\n")
qv_copies_case(a_short_copy PASS "int a() { return 1; }\n" "int a() { return 2; }\n")
qv_copies_case(no_legacy_file PASS "${shared}" "")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) failed")
endif()
message(STATUS "every case of the legacy copies check as expected")
