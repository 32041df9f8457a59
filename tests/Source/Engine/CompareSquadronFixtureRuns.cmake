# Plays the squadron fixture (or the driver's fixture MODE names that can save: weapons) in separate
# processes: twice as it is, then once under each
# perturbation that must not matter (a perturbed heap, other seeds for streams 12 to 17, 0 to 5
# draw and interpolation passes a tick, a data source listing folders shuffled, another local
# player) and once from the -O0 build; every run must match the first on every tick. Then a run
# saves the game after tick SAVE_TICK and another process loads it and plays on: its ticks must
# match the first run's ticks after SAVE_TICK. A mismatch names the first tick, object and field.
if(NOT MODE)
  set(MODE squadrons)
endif()
file(MAKE_DIRECTORY ${OUT})
file(REMOVE ${OUT}/saved.game)
set(runs "plain|${DRIVER}|0 0 0 0 0" "again|${DRIVER}|0 0 0 0 0" "heap|${DRIVER}|4242 0 0 0 0"
         "streams|${DRIVER}|0 777 0 0 0" "hooks|${DRIVER}|0 0 31337 0 0" "listing|${DRIVER}|0 0 0 99 0"
         "local|${DRIVER}|0 0 0 0 2" "O0|${DRIVER_O0}|0 0 0 0 0"
         "saving|${DRIVER}|0 0 0 0 0 save ${SAVE_TICK} ${OUT}/saved.game"
         "loaded|${DRIVER}|0 0 0 0 0 load ${OUT}/saved.game ${SAVE_TICK}")
foreach(run IN LISTS runs)
  string(REPLACE "|" ";" parts "${run}")
  list(GET parts 0 name)
  list(GET parts 1 program)
  list(GET parts 2 arguments)
  separate_arguments(arguments)
  execute_process(COMMAND ${program} ${MODE} ${TICKS} ${arguments}
                  OUTPUT_FILE ${OUT}/${name}.txt RESULT_VARIABLE result TIMEOUT 600)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run of ${program} failed: ${result}")
  endif()
  if(name STREQUAL "loaded")
    math(EXPR from "${SAVE_TICK} + 1")
  else()
    set(from 0)
  endif()
  if(NOT name STREQUAL "plain")
    execute_process(COMMAND ${DRIVER} compare ${OUT}/plain.txt ${OUT}/${name}.txt ${from}
                    OUTPUT_VARIABLE report RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
      message(FATAL_ERROR "the ${name} run differs from the plain run: ${report}")
    endif()
  endif()
endforeach()
file(STRINGS ${OUT}/plain.txt ticks REGEX "^T ")
list(LENGTH ticks count)
if(NOT count EQUAL ${TICKS})
  message(FATAL_ERROR "the plain run printed ${count} ticks, not ${TICKS}")
endif()
# The lines that show the fixture did what it is for: squadron slots, or guns.
if(MODE STREQUAL "weapons")
  set(kind "^W ")
else()
  set(kind "^Q ")
endif()
file(STRINGS ${OUT}/plain.txt lines REGEX "${kind}")
if(lines STREQUAL "")
  message(FATAL_ERROR "the plain run printed no ${kind} lines")
endif()
message(STATUS "ten runs of the ${MODE} fixture agree on ${TICKS} ticks, the loaded one after tick ${SAVE_TICK}")
