# Plays the squadron fixture (or the driver's fixture MODE names that can save: weapons, battle) in
# separate processes: twice as it is, then once under each
# perturbation that must not matter (a perturbed heap, other seeds for streams 12 to 17, 0 to 5
# draw and interpolation passes a tick, a data source listing folders shuffled, another local
# player, LOCAL or 2) and once from the -O0 build; every run must match the first on every tick.
# Then, for each tick of SAVE_TICK (one, or several separated by commas), a run saves the game after
# that tick and another process loads it and plays on: its ticks must match the first run's ticks
# after it. A mismatch names the first tick, object and field.
if(NOT MODE)
  set(MODE squadrons)
endif()
if(NOT LOCAL)
  set(LOCAL 2)
endif()
string(REPLACE "," ";" save_ticks "${SAVE_TICK}")
file(MAKE_DIRECTORY ${OUT})
set(runs "plain|${DRIVER}|0 0 0 0 0" "again|${DRIVER}|0 0 0 0 0" "heap|${DRIVER}|4242 0 0 0 0"
         "streams|${DRIVER}|0 777 0 0 0" "hooks|${DRIVER}|0 0 31337 0 0" "listing|${DRIVER}|0 0 0 99 0"
         "local|${DRIVER}|0 0 0 0 ${LOCAL}" "O0|${DRIVER_O0}|0 0 0 0 0")
# With RESAVE, each loaded game is first saved again and must give the bytes it was loaded from.
if(RESAVE)
  set(load reload)
else()
  set(load load)
endif()
foreach(tick IN LISTS save_ticks)
  file(REMOVE ${OUT}/saved${tick}.game)
  list(APPEND runs "saving${tick}|${DRIVER}|0 0 0 0 0 save ${tick} ${OUT}/saved${tick}.game"
                   "loaded${tick}|${DRIVER}|0 0 0 0 0 ${load} ${OUT}/saved${tick}.game ${tick}")
endforeach()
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
  if(name MATCHES "^loaded([0-9]+)$")
    math(EXPR from "${CMAKE_MATCH_1} + 1")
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
# The lines that show the fixture did what it is for: squadron slots, guns, or attacks and guards.
if(MODE STREQUAL "weapons")
  set(kind "^W ")
elseif(MODE STREQUAL "battle")
  set(kind "^A ")
elseif(MODE STREQUAL "cloakfield")
  set(kind "^K ")
elseif(MODE STREQUAL "environment")
  set(kind "^D ")
elseif(MODE STREQUAL "economy")
  set(kind "^L ")
else()
  set(kind "^Q ")
endif()
file(STRINGS ${OUT}/plain.txt lines REGEX "${kind}")
if(lines STREQUAL "")
  message(FATAL_ERROR "the plain run printed no ${kind} lines")
endif()
# The economy fixture: every account is the ledger's sum and the universe's unharvested total the
# resources' on every tick; both players earn harvest income (type 2); each of the two wrecks is
# credited exactly once (type 4); a tow changes a frigate's owner (events 19 and 13) and boardings
# take both sides' frigates (13 for each); boarding progress shows; the carrier is lost under a tow;
# a jump is paid (a decrease).
if(MODE STREQUAL "economy")
  file(STRINGS ${OUT}/plain.txt bad REGEX "^U .*MISMATCH")
  if(bad)
    list(GET bad 0 first)
    message(FATAL_ERROR "a player's RUs differ from the ledger's sum, or the unharvested total from the resources': ${first}")
  endif()
  foreach(pattern "^L [0-9]+ 0 2 " "^L [0-9]+ 1 2 " "^E [0-9]+ 19 1 " "^E [0-9]+ 13 0 " "^E [0-9]+ 13 1 "
                  "^B [0-9]+ [0-9]+ [01] 0x1" "^D [0-9]+ " "^L [0-9]+ 0 -1 ")
    file(STRINGS ${OUT}/plain.txt found REGEX "${pattern}")
    if(found STREQUAL "")
      message(FATAL_ERROR "the economy run printed no line matching ${pattern}")
    endif()
  endforeach()
  file(STRINGS ${OUT}/plain.txt salvage REGEX "^L [0-9]+ [01] 4 ")
  list(LENGTH salvage credited)
  if(NOT credited EQUAL 2)
    message(FATAL_ERROR "the two wrecks were credited ${credited} times, not once each: ${salvage}")
  endif()
endif()
list(LENGTH runs count)
message(STATUS "${count} runs of the ${MODE} fixture agree on ${TICKS} ticks, the loaded ones after ticks ${SAVE_TICK}")
