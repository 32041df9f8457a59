# The map of the engine's files (tools/map) on small trees made here: a map written for a tree
# passes its check, and the check fails once the tree no longer makes that map (a file added, a
# file given to another target, a stand-in added, the map gone), naming the lines that differ.
#
#   cmake -DQV_ROOT=<repository> -DWORK=<scratch folder> -DPYTHON=<python3> -P tests/cmake/MapCheckTests.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT QV_ROOT OR NOT WORK OR NOT PYTHON)
  message(FATAL_ERROR "usage: cmake -DQV_ROOT=<repository> -DWORK=<scratch folder> -DPYTHON=<python3> -P MapCheckTests.cmake")
endif()
file(REMOVE_RECURSE "${WORK}")
include(${CMAKE_CURRENT_LIST_DIR}/CaseJudge.cmake)
set(failures 0)

# A tree of two targets on two floors: qv_fleet owns Source/Fleet and one file of Source/View, qv_view the rest
# of Source/View; a stand-in in Source/Fleet names qv_view.
function(qv_map_tree root)
  file(WRITE "${root}/Source/Fleet/Fleet.h" "#pragma once\nclass Fleet {};\n")
  file(WRITE "${root}/Source/Fleet/Fleet.cpp" "#include \"Source/Fleet/Fleet.h\"\n// stand-in: qv_view\nvoid drawFleet() { StandIn::record(\"drawFleet\"); }\n")
  file(WRITE "${root}/Source/View/View.h" "#pragma once\n")
  file(WRITE "${root}/Source/View/FleetView.cpp" "#include \"Source/Fleet/Fleet.h\"\n")
  file(WRITE "${root}/Source/Fleet/CMakeLists.txt" "qv_subsystem(qv_fleet\n  FOLDERS Source/Fleet)\n")
  file(WRITE "${root}/Source/View/CMakeLists.txt" "qv_subsystem(qv_view\n  FOLDERS Source/View)\n")
  file(WRITE "${root}/build/qv_layout/IncludeManifest.cmake"
    "set(QV_CHECK_ROOT \"${root}\")\nset(QV_CHECK_FLOORS foundation simulation view session program)\n"
    "set(QV_CHECK_TARGETS qv_fleet qv_view qv_fleet_tests)\n"
    "set(QV_CHECK_qv_fleet_KIND area)\nset(QV_CHECK_qv_fleet_FLOOR simulation)\n"
    "set(QV_CHECK_qv_fleet_FOLDERS Source/Fleet)\nset(QV_CHECK_qv_fleet_OWNS Source/View/FleetView.cpp)\n"
    "set(QV_CHECK_qv_fleet_SOURCES Source/Fleet/Fleet.cpp;Source/View/FleetView.cpp)\n"
    "set(QV_CHECK_qv_view_KIND area)\nset(QV_CHECK_qv_view_FLOOR view)\nset(QV_CHECK_qv_view_FOLDERS Source/View)\n"
    "set(QV_CHECK_qv_fleet_tests_KIND test)\nset(QV_CHECK_qv_fleet_tests_SOURCES tests/FleetTests.cpp)\n")
endfunction()

# Writes the map of a fresh tree, lets <change> (a CMake code string, ${root} the tree) change it,
# then checks the map.
function(qv_map_case name outcome change)
  set(root "${WORK}/${name}")
  qv_map_tree("${root}")
  execute_process(COMMAND ${PYTHON} ${QV_ROOT}/tools/map --write --root ${root}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    qv_judge(${name}_write PASS "${status}" "${out}${err}")
  endif()
  cmake_language(EVAL CODE "${change}")
  execute_process(COMMAND ${PYTHON} ${QV_ROOT}/tools/map --check --root ${root}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  qv_judge(${name} ${outcome} "${status}" "${out}${err}" ${ARGN})
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# The map as written: each file with its target, floor and stand-ins; the test's own file left out.
qv_map_case(map_as_written PASS ""
  "is what the tree makes")
file(READ "${WORK}/map_as_written/MAP.md" map)
foreach(line "| `Source/Fleet/Fleet.cpp` | `qv_fleet` | simulation | 1 `qv_view` |"
             "| `Source/View/FleetView.cpp` | `qv_fleet` | simulation |  |" "| `Source/View/View.h` | `qv_view` | view |  |"
             "| `qv_fleet` | simulation | `Source/Fleet/CMakeLists.txt` | 3 |  |" "| `qv_view` | view | `Source/View/CMakeLists.txt` | 1 | 1 |")
  string(FIND "${map}" "${line}" at)
  if(at EQUAL -1)
    message("FAIL map_as_written: the map lacks: ${line}\n--- map ---\n${map}-----------")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
string(FIND "${map}" "FleetTests" at)
if(NOT at EQUAL -1)
  message("FAIL map_as_written: the map lists a test's file")
  math(EXPR failures "${failures} + 1")
endif()

# The planted violations: the tree changed after the map was written.
qv_map_case(file_added FAIL [[file(WRITE "${root}/Source/View/Radar.cpp" "int radar;\n")]]
  "missing line in" "| `Source/View/Radar.cpp` | `qv_view` | view |  |" "write it again with tools/map --write")
qv_map_case(file_given_to_another_target FAIL
  [[file(WRITE "${root}/build/qv_layout/IncludeManifest.cmake" "set(QV_CHECK_ROOT \"${root}\")\nset(QV_CHECK_FLOORS foundation simulation view session program)\nset(QV_CHECK_TARGETS qv_fleet qv_view)\nset(QV_CHECK_qv_fleet_KIND area)\nset(QV_CHECK_qv_fleet_FLOOR simulation)\nset(QV_CHECK_qv_fleet_FOLDERS Source/Fleet)\nset(QV_CHECK_qv_view_KIND area)\nset(QV_CHECK_qv_view_FLOOR view)\nset(QV_CHECK_qv_view_FOLDERS Source/View)\n")]]
  "stale line in" "| `Source/View/FleetView.cpp` | `qv_fleet` | simulation |  |"
  "missing line in" "| `Source/View/FleetView.cpp` | `qv_view` | view |  |")
qv_map_case(stand_in_added FAIL
  [[file(APPEND "${root}/Source/View/FleetView.cpp" "// stand-in: qv_fleet\nvoid showFleet() { StandIn::record(\"showFleet\"); }\n")]]
  "| `Source/View/FleetView.cpp` | `qv_fleet` | simulation | 1 `qv_fleet` |")
qv_map_case(map_removed FAIL [[file(REMOVE "${root}/MAP.md")]]
  "MAP.md is missing")

# Run without --root from a folder inside a git tree (a worktree, say): the map is that tree's, not
# the one beside the tool; the tree's map, once stale, fails its check though the tool's own tree
# is unchanged. A manifest configured for another tree is named.
find_program(GIT git)
if(GIT)
  set(root "${WORK}/worktree")
  qv_map_tree("${root}")
  file(WRITE "${root}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)\n")
  execute_process(COMMAND ${GIT} init -q "${root}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND ${PYTHON} ${QV_ROOT}/tools/map --write WORKING_DIRECTORY "${root}/Source/Fleet"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  qv_judge(run_in_a_tree_writes_its_map PASS "${status}" "${out}${err}" "wrote ${root}/MAP.md")
  execute_process(COMMAND ${PYTHON} ${QV_ROOT}/tools/map --check WORKING_DIRECTORY "${root}/Source/View"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  qv_judge(run_in_a_tree_checks_its_map PASS "${status}" "${out}${err}" "${root}/MAP.md is what the tree makes")
  file(WRITE "${root}/Source/View/Radar.cpp" "int radar;\n")
  execute_process(COMMAND ${PYTHON} ${QV_ROOT}/tools/map --check WORKING_DIRECTORY "${root}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  qv_judge(run_in_a_tree_finds_its_map_stale FAIL "${status}" "${out}${err}"
           "missing line in ${root}/MAP.md: | `Source/View/Radar.cpp`")
  file(WRITE "${WORK}/elsewhere/IncludeManifest.cmake" "set(QV_CHECK_ROOT \"${WORK}/elsewhere\")\n")
  execute_process(COMMAND ${PYTHON} ${QV_ROOT}/tools/map --manifest ${WORK}/elsewhere/IncludeManifest.cmake
                  WORKING_DIRECTORY "${root}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  qv_judge(another_trees_manifest_is_named PASS "${status}" "${err}"
           "was configured for ${WORK}/elsewhere, not for ${root}")
else()
  message(STATUS "skip run_in_a_tree: no git")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) failed")
endif()
message(STATUS "every case of the map check as expected")
