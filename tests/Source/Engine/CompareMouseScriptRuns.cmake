# Plays the recorded mouse script (SCRIPT) for TICKS ticks with the demo's selection priorities
# (PRIORITIES) in two processes, the simulation built at -O2 (DRIVER) and at -O0 (DRIVER_O0): the
# orders the interface sent, its state and every tick's digest and dump must be the same, and the
# script must have moved, attacked and docked.
file(MAKE_DIRECTORY ${OUT})
set(reference "")
foreach(run "O2|${DRIVER}" "O0|${DRIVER_O0}")
  string(REPLACE "|" ";" parts "${run}")
  list(GET parts 0 name)
  list(GET parts 1 driver)
  execute_process(COMMAND ${driver} mouse ${TICKS} ${SCRIPT} ${PRIORITIES}
                  OUTPUT_FILE ${OUT}/mouse-${name}.txt ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 600)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run of the mouse script failed (${result}): ${errors}")
  endif()
  file(READ ${OUT}/mouse-${name}.txt text)
  string(REGEX MATCHALL "(^|\n)T [0-9]+ " ticks "${text}")
  list(LENGTH ticks count)
  if(NOT count EQUAL TICKS)
    message(FATAL_ERROR "the ${name} run printed ${count} ticks, not ${TICKS}")
  endif()
  if(reference STREQUAL "")
    set(reference "${text}")
  elseif(NOT text STREQUAL reference)
    execute_process(COMMAND ${DRIVER} compare ${OUT}/mouse-O2.txt ${OUT}/mouse-O0.txt OUTPUT_VARIABLE where)
    message(FATAL_ERROR "the mouse script played differently at -O0: ${where}")
  endif()
endforeach()
# The orders as they left the interface: "I tick kind player squadrons...": a move (1) of both
# fighters, an attack (2) on one target, a dock (4) of both with the carrier; and the squadrons
# carrying the dock out at the end ("Q tick squadron id kind:state...", 4 the dock command).
foreach(expected "\nI [0-9]+ 1 0 RF0 RF1\n" "\nI [0-9]+ 2 0 RF0 RF1 targets 1\n" "\nI [0-9]+ 4 0 RF0 RF1 target [0-9]+\n"
        "\nQ 290 squadron 2 4:" "\nQ 290 squadron 3 4:")
  if(NOT text MATCHES "${expected}")
    message(FATAL_ERROR "no order matching \"${expected}\" left the interface: see ${OUT}/mouse-O2.txt")
  endif()
endforeach()
message(STATUS "the mouse script's orders and ${TICKS} ticks were the same in both processes")
