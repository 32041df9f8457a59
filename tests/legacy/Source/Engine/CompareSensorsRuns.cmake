# Plays the sensors view's script (SCRIPT) for TICKS ticks through the mouse fixture: at -O2
# (DRIVER) and at -O0 (DRIVER_O0) with the heap, stream and hook perturbations, which must print
# the same lines; and the same script without its sensors keys, whose orders and squadrons ("O"
# and "Q" lines) must be the first run's: the view switches and zooms the camera, never the game.
# The "X" lines ("X tick state mode selected axis sensors distance") must show the zoom out, a
# press during it doing nothing, the way back and the way out again at the remembered distance.
file(MAKE_DIRECTORY ${OUT})
file(STRINGS ${SCRIPT} lines)
set(without "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "key 32$")
    string(APPEND without "${line}\n")
  endif()
endforeach()
file(WRITE ${OUT}/without-sensors.txt "${without}")
foreach(run "plain|${DRIVER}|0;0;0|${SCRIPT}" "perturbed|${DRIVER_O0}|5;9;7|${SCRIPT}"
            "without|${DRIVER}|0;0;0|${OUT}/without-sensors.txt")
  string(REPLACE "|" ";" parts "${run}")
  list(GET parts 0 name)
  list(GET parts 1 driver)
  list(SUBLIST parts 2 3 seeds)
  list(GET parts 5 script)
  execute_process(COMMAND ${driver} mouse ${script} ${TICKS} ${seeds} 0 0
                  OUTPUT_FILE ${OUT}/sensors-${name}.txt ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 600)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run of the sensors script failed (${result}): ${errors}")
  endif()
endforeach()
file(READ ${OUT}/sensors-plain.txt plain)
file(READ ${OUT}/sensors-perturbed.txt perturbed)
string(REGEX MATCHALL "(^|\n)T [0-9]+ " ticks "${plain}")
list(LENGTH ticks count)
if(NOT count EQUAL TICKS)
  message(FATAL_ERROR "the plain run printed ${count} ticks, not ${TICKS}")
endif()
if(NOT plain STREQUAL perturbed)
  execute_process(COMMAND ${DRIVER} compare ${OUT}/sensors-plain.txt ${OUT}/sensors-perturbed.txt OUTPUT_VARIABLE where)
  message(FATAL_ERROR "the sensors script played differently in the perturbed -O0 run: ${where}")
endif()

# The game without the view: the same orders and squadrons every tick.
file(READ ${OUT}/sensors-without.txt without_run)
foreach(name plain without_run)
  string(REGEX MATCHALL "\n[OQ] [^\n]*" game_${name} "\n${${name}}")
endforeach()
if(NOT game_plain STREQUAL game_without_run)
  message(FATAL_ERROR "switching the sensors view changed the game: compare ${OUT}/sensors-plain.txt and "
                      "${OUT}/sensors-without.txt")
endif()

# The view's state and the camera's distance by tick. The camera is brought up to date twice a
# drawn frame (the interface's frame step and the frame itself), each by a hair of rounding, so a
# held distance creeps by under a unit over the script.
foreach(expected "20 3" "22 3" "23 3" "30 1 60000" "59 1 60000" "60 2" "70 0" "100 3" "110 1 60000")
  string(REPLACE " " ";" want "${expected}")
  list(GET want 0 tick)
  list(GET want 1 state)
  string(REGEX MATCH "\nX ${tick} [^\n]* ([0-9-]+) ([0-9.]+)\n" line "\n${plain}")
  if(line STREQUAL "" OR NOT CMAKE_MATCH_1 EQUAL state)
    message(FATAL_ERROR "at tick ${tick} the sensors view is in state '${CMAKE_MATCH_1}', not ${state}: see "
                        "${OUT}/sensors-plain.txt")
  endif()
  list(LENGTH want n)
  if(n EQUAL 3)
    list(GET want 2 distance)
    if(CMAKE_MATCH_2 LESS ${distance}.0 OR CMAKE_MATCH_2 GREATER ${distance}.9)
      message(FATAL_ERROR "at tick ${tick} the camera is at ${CMAKE_MATCH_2}, not ${distance}: see ${OUT}/sensors-plain.txt")
    endif()
  endif()
endforeach()
# Back from the view the camera is where it was before it.
string(REGEX MATCH "\nX 19 [^\n]* [0-9-]+ ([0-9.]+)\n" line "\n${plain}")
set(before "${CMAKE_MATCH_1}")
string(REGEX MATCH "\nX 70 [^\n]* [0-9-]+ ([0-9.]+)\n" line "\n${plain}")
if(before STREQUAL "" OR NOT CMAKE_MATCH_1 STREQUAL before)
  message(FATAL_ERROR "back from the sensors view the camera is at '${CMAKE_MATCH_1}', not where it was ('${before}')")
endif()
message(STATUS "the sensors script's ${TICKS} ticks were alike perturbed and at -O0, and left the game as it was")
