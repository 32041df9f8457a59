# Plays the legacy mouse script (SCRIPT) for TICKS ticks in three processes: the simulation at -O2
# (DRIVER) as the script gives it; at -O0 (DRIVER_O0) with the heap, stream and hook perturbations,
# the hand wandering between the script's events (both draw the whole in-game frame every tick, as
# the program does); and at -O0 again without any interface, input or drawing, sent only the
# orders the first run's interface sent. The first two must print the same lines, the third the
# first's but for its "X" lines (the interface's state): every tick's digest alike whether the
# frame is drawn or not. The script must have moved two squadrons, attacked with a third, and given
# no other order (its camera drag gives none). A broken script is refused, naming its file and line.
file(MAKE_DIRECTORY ${OUT})
foreach(run "plain|${DRIVER}|0;0;0" "perturbed|${DRIVER_O0}|5;9;7")
  string(REPLACE "|" ";" parts "${run}")
  list(GET parts 0 name)
  list(GET parts 1 driver)
  list(SUBLIST parts 2 3 seeds)
  execute_process(COMMAND ${driver} mouse ${SCRIPT} ${TICKS} ${seeds} 0 0
                  OUTPUT_FILE ${OUT}/mouse-${name}.txt ERROR_VARIABLE errors_${name} RESULT_VARIABLE result TIMEOUT 600)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run of the mouse script failed (${result}): ${errors_${name}}")
  endif()
endforeach()
if(NOT errors_perturbed MATCHES "the hand wandered [1-9][0-9]* times, [1-9][0-9]* of them seen from the other camera")
  message(FATAL_ERROR "the perturbed run's hand did not wander: ${errors_perturbed}")
endif()
foreach(name plain perturbed)
  if(NOT errors_${name} MATCHES "(^|\n)${TICKS} in-game frames drawn")
    message(FATAL_ERROR "the ${name} run did not draw the in-game frame every tick: ${errors_${name}}")
  endif()
endforeach()
file(READ ${OUT}/mouse-plain.txt plain)
file(READ ${OUT}/mouse-perturbed.txt perturbed)
string(REGEX MATCHALL "(^|\n)T [0-9]+ " ticks "${plain}")
list(LENGTH ticks count)
if(NOT count EQUAL TICKS)
  message(FATAL_ERROR "the plain run printed ${count} ticks, not ${TICKS}")
endif()
if(NOT plain STREQUAL perturbed)
  execute_process(COMMAND ${DRIVER} compare ${OUT}/mouse-plain.txt ${OUT}/mouse-perturbed.txt OUTPUT_VARIABLE where)
  message(FATAL_ERROR "the mouse script played differently in the perturbed -O0 run: ${where}")
endif()

# The orders alone, without the interface and without drawing, at -O0.
execute_process(COMMAND ${DRIVER_O0} mouseorders ${OUT}/mouse-plain.txt ${TICKS} 0 0 0 0 0
                OUTPUT_FILE ${OUT}/mouse-orders.txt ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 600)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the run of the orders alone failed (${result}): ${errors}")
endif()
file(READ ${OUT}/mouse-orders.txt alone)
string(REGEX REPLACE "\nX [^\n]*" "" without "\n${plain}")
if(NOT "\n${alone}" STREQUAL without)
  file(WRITE ${OUT}/mouse-plain-without-X.txt "${without}")
  execute_process(COMMAND ${DRIVER} compare ${OUT}/mouse-plain-without-X.txt ${OUT}/mouse-orders.txt OUTPUT_VARIABLE where)
  message(FATAL_ERROR "the orders alone played differently from the mouse script: ${where}")
endif()

# What the script did: "I tick type player bytes" as the orders left the interface, "O tick type
# player squadrons" as they ran: a move (1) of A and B, an attack (2) by C, nothing else.
string(REGEX MATCHALL "\nI [^\n]*" sent "\n${plain}")
list(LENGTH sent orders)
if(NOT orders EQUAL 2)
  message(FATAL_ERROR "the interface sent ${orders} orders, not 2: see ${OUT}/mouse-plain.txt")
endif()
foreach(expected "\nO [0-9]+ 1 0 A B\n" "\nO [0-9]+ 2 0 C\n")
  if(NOT "\n${plain}" MATCHES "${expected}")
    message(FATAL_ERROR "no order matching \"${expected}\" ran: see ${OUT}/mouse-plain.txt")
  endif()
endforeach()

# The right drag (ticks 101 to 106) turned the camera and left the interface in its plain state:
# "X tick state mode selected axis".
string(REGEX MATCH "\nX 100 [0-9-]+ [0-9-]+ [0-9]+ ([^\n]*)" before "\n${plain}")
set(before "${CMAKE_MATCH_1}")
string(REGEX MATCH "\nX 110 ([0-9-]+) [0-9-]+ [0-9]+ ([^\n]*)" after "\n${plain}")
if(before STREQUAL "" OR NOT CMAKE_MATCH_1 EQUAL 10 OR CMAKE_MATCH_2 STREQUAL before)
  message(FATAL_ERROR "the right drag did not turn the camera alone (axis ${before}, then state ${CMAKE_MATCH_1}, "
                      "axis ${CMAKE_MATCH_2}): see ${OUT}/mouse-plain.txt")
endif()

# A line that is no event: refused, naming the file and the line.
file(WRITE ${OUT}/broken.txt "5 over A\n6 tap left\n")
execute_process(COMMAND ${DRIVER} mouse ${OUT}/broken.txt 20 0 0 0 0 0
                OUTPUT_QUIET ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 600)
if(result EQUAL 0 OR NOT errors MATCHES "broken.txt:2:")
  message(FATAL_ERROR "a broken mouse script was not refused by its line (${result}): ${errors}")
endif()
message(STATUS "the mouse script's ${TICKS} ticks were alike perturbed and at -O0, and alike as orders alone")
