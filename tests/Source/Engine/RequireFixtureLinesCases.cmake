# The fixture comparisons' requirement check over a plain run it writes: each case's requirements
# (one regular expression a line) and whether the check must pass. A requirement holding commas is
# matched whole, never as pieces; two requirements joined on one line are refused.
if(NOT OUT)
  message(FATAL_ERROR "OUT must name a folder for the cases")
endif()
file(MAKE_DIRECTORY ${OUT})
file(WRITE ${OUT}/plain.txt "A 30 DemoMission: briefing 3, done\nQ 12 1 3 3 1,1,1 7\nS 4 [x];y\n")
set(cases
  "pass|^A 30 DemoMission: briefing 3, done$\n^Q 12 1 3 3 1,1,1[ ]"
  # Each piece at the comma has a line of its own, the whole requirement none.
  "fail|^A 30 DemoMission: briefing 3, 7$"
  "fail|^A 30 DemoMission: briefing 3, gone$"
  "fail|^A 30 DemoMission: briefing 3,^Q 12"
  "fail|^A 30 DemoMission: briefing 3, done$\n^Q 13 "
  # Brackets are text of the requirement, not list syntax.
  "pass|^S 4 \\[x\\]"
  "fail|^S 4 \\[y\\]"
  "pass|\n\n^Q 12 \n")
set(index 0)
foreach(entry IN LISTS cases)
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} wanted)
  math(EXPR from "${bar} + 1")
  string(SUBSTRING "${entry}" ${from} -1 required)
  execute_process(COMMAND ${CMAKE_COMMAND} "-DREQUIRE=${required}" -DOUT=${OUT}
                  -P ${CMAKE_CURRENT_LIST_DIR}/RequireFixtureLines.cmake
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(wanted STREQUAL "pass" AND NOT result EQUAL 0)
    message(FATAL_ERROR "case ${index} was refused: ${required}")
  elseif(wanted STREQUAL "fail" AND result EQUAL 0)
    message(FATAL_ERROR "case ${index} passed although the plain run lacks it: ${required}")
  endif()
  math(EXPR index "${index} + 1")
endforeach()
# A semicolon is text of the requirement too (given here outside a CMake list).
foreach(wanted pass fail)
  if(wanted STREQUAL "pass")
    set(required "^S 4 \\[x\\];y$")
  else()
    set(required "^S 4 \\[x\\];z$")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} "-DREQUIRE=${required}" -DOUT=${OUT}
                  -P ${CMAKE_CURRENT_LIST_DIR}/RequireFixtureLines.cmake
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if((wanted STREQUAL "pass") AND NOT (result EQUAL 0) OR (wanted STREQUAL "fail") AND (result EQUAL 0))
    message(FATAL_ERROR "the requirement ${required} should ${wanted}")
  endif()
endforeach()
message(STATUS "${index} requirement cases and two with a semicolon as expected")
