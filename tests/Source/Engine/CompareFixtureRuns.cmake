# Plays a fixture level (the collision fixture, or the driver's mode MODE names) in separate
# processes: twice as it is, then once under each perturbation that must not matter (a perturbed
# heap, other seeds for streams 12 to 17, the view installed with 0 to 5 draw and interpolation
# passes a tick, a data source listing folders shuffled, another local player) and once from the
# -O0 build (and from the build linked as the program is, where there is one); every run must
# match the first on every tick. A mismatch names the first tick, object and field.
# MODE names the driver's fixture (default: fixture, the collision fixture). With REQUIRE (regular
# expressions, one a line), the plain run must hold a line matching each: the phases the
# fixture is there to play must have been reached, not only played alike.
# DRIVER and DRIVER_O0 are the paths of the driver's builds (DRIVER_LTO, where there is one, too):
# any driver that speaks this driver's arguments and lines, whichever build of the engine it plays.
if(NOT DRIVER OR NOT DRIVER_O0)
  message(FATAL_ERROR "DRIVER and DRIVER_O0 must name the driver's builds")
endif()
if(NOT MODE)
  set(MODE fixture)
endif()
file(MAKE_DIRECTORY ${OUT})
set(runs "plain|${DRIVER}|0 0 0 0" "again|${DRIVER}|0 0 0 0" "heap|${DRIVER}|4242 0 0 0"
         "streams|${DRIVER}|0 777 0 0" "hooks|${DRIVER}|0 0 31337 0" "listing|${DRIVER}|0 0 0 99"
         "local|${DRIVER}|0 0 0 0 1" "O0|${DRIVER_O0}|0 0 0 0")
# The driver linked as the program is (link-time optimisation), where the build makes one.
if(DRIVER_LTO)
  list(APPEND runs "lto|${DRIVER_LTO}|0 0 0 0")
endif()
foreach(run IN LISTS runs)
  string(REPLACE "|" ";" parts "${run}")
  list(GET parts 0 name)
  list(GET parts 1 program)
  list(GET parts 2 seeds)
  separate_arguments(seeds)
  execute_process(COMMAND ${program} ${MODE} ${TICKS} ${seeds}
                  OUTPUT_FILE ${OUT}/${name}.txt RESULT_VARIABLE result TIMEOUT 600)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run of ${program} failed: ${result}")
  endif()
  if(NOT name STREQUAL "plain")
    execute_process(COMMAND ${DRIVER} compare ${OUT}/plain.txt ${OUT}/${name}.txt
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
include(${CMAKE_CURRENT_LIST_DIR}/RequireFixtureLines.cmake)
list(LENGTH runs count)
message(STATUS "${count} runs of the ${MODE} fixture agree on ${TICKS} ticks")
