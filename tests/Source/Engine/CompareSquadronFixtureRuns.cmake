# Plays the squadron fixture (or the driver's fixture MODE names that can save: weapons, battle,
# production and the others) in
# separate processes: twice as it is, then once under each
# perturbation that must not matter (a perturbed heap, other seeds for streams 12 to 17, 0 to 5
# draw and interpolation passes a tick, a data source listing folders shuffled, another local
# player, LOCAL or 2) and once from the -O0 build; every run must match the first on every tick.
# Then, for each tick of SAVE_TICK (one, or several separated by commas), a run saves the game after
# that tick and another process loads it and plays on: its ticks must match the first run's ticks
# after it (saved and loaded as the program does, through GameIO). A mismatch names the first tick,
# object and field. With SAVE_HOLDS (goals, stations or
# both, separated by commas), some save must have been taken while formations held two or more
# goals (goals) and strike groups held their stations (stations), as its saving run reports.
# DRIVER and DRIVER_O0 are the paths of the driver's builds (DRIVER_LTO, where there is one, too):
# any driver that speaks this driver's arguments and lines, whichever build of the engine it plays.
if(NOT DRIVER OR NOT DRIVER_O0)
  message(FATAL_ERROR "DRIVER and DRIVER_O0 must name the driver's builds")
endif()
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
# The driver linked as the program is (link-time optimisation), where the build makes one.
if(DRIVER_LTO)
  list(APPEND runs "lto|${DRIVER_LTO}|0 0 0 0 0")
endif()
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
# With CHAIN, the first save goes through four processes: the one that saved it, one that loads it
# and saves it again at once ("reload"), one that does the same with that file, and one that loads
# the third file and plays on. The three files must be equal and every run that plays on must match
# the first run.
if(CHAIN AND save_ticks)
  list(GET save_ticks 0 tick)
  file(REMOVE ${OUT}/saved${tick}.game.again ${OUT}/saved${tick}.game.again.again)
  list(APPEND runs "chain${tick}_1|${DRIVER}|0 0 0 0 0 reload ${OUT}/saved${tick}.game ${tick}"
                   "chain${tick}_2|${DRIVER}|0 0 0 0 0 reload ${OUT}/saved${tick}.game.again ${tick}"
                   "chain${tick}_3|${DRIVER}|0 0 0 0 0 load ${OUT}/saved${tick}.game.again.again ${tick}")
endif()
foreach(run IN LISTS runs)
  string(REPLACE "|" ";" parts "${run}")
  list(GET parts 0 name)
  list(GET parts 1 program)
  list(GET parts 2 arguments)
  separate_arguments(arguments)
  execute_process(COMMAND ${program} ${MODE} ${TICKS} ${arguments}
                  OUTPUT_FILE ${OUT}/${name}.txt ERROR_FILE ${OUT}/${name}.err RESULT_VARIABLE result TIMEOUT 600)
  if(NOT result EQUAL 0)
    file(READ ${OUT}/${name}.err errors)
    message(FATAL_ERROR "the ${name} run of ${program} failed: ${result}: ${errors}")
  endif()
  if(name MATCHES "^(loaded|chain)([0-9]+)(_[0-9])?$")
    math(EXPR from "${CMAKE_MATCH_2} + 1")
  else()
    set(from 0)
  endif()
  if(NOT name STREQUAL "plain")
    execute_process(COMMAND ${DRIVER} compare ${OUT}/plain.txt ${OUT}/${name}.txt ${from}
                    OUTPUT_VARIABLE report RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
      message(FATAL_ERROR "the ${name} run differs from the plain run: ${report}")
    endif()
    # A run that matched has said all it has to say: its lines (up to tens of MB a run) go, so that
    # the test leaves the plain run and what differed, not a copy of it per perturbation.
    file(REMOVE ${OUT}/${name}.txt)
  endif()
endforeach()
# With REQUIRE (regular expressions, one a line), the plain run must hold a line matching
# each: the phases the fixture is there to play must have been reached, not only played alike.
include(${CMAKE_CURRENT_LIST_DIR}/RequireFixtureLines.cmake)
if(CHAIN AND save_ticks)
  list(GET save_ticks 0 tick)
  foreach(copy saved${tick}.game.again saved${tick}.game.again.again)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/saved${tick}.game ${OUT}/${copy}
                    RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
      message(FATAL_ERROR "the chain's ${copy} differs from the first save saved${tick}.game")
    endif()
  endforeach()
endif()
# The driver refuses a save that is empty or cut short: exit status 2, the refusal's one line
# naming the file first, no tick played.
if(save_ticks)
  list(GET save_ticks 0 tick)
  file(WRITE ${OUT}/empty.game "")
  file(SIZE ${OUT}/saved${tick}.game bytes)
  math(EXPR half "${bytes} / 2")
  execute_process(COMMAND head -c ${half} ${OUT}/saved${tick}.game OUTPUT_FILE ${OUT}/cut.game)
  foreach(damaged empty cut)
    execute_process(COMMAND ${DRIVER} ${MODE} ${TICKS} 0 0 0 0 0 load ${OUT}/${damaged}.game ${tick}
                    OUTPUT_FILE ${OUT}/refused-${damaged}.txt ERROR_FILE ${OUT}/refused-${damaged}.err
                    RESULT_VARIABLE result)
    file(STRINGS ${OUT}/refused-${damaged}.err refusal REGEX "load refused")
    file(STRINGS ${OUT}/refused-${damaged}.txt ticks REGEX "^T ")
    if(NOT result EQUAL 2 OR NOT refusal MATCHES "^${OUT}/${damaged}.game: load refused \\(" OR ticks)
      message(FATAL_ERROR "the ${damaged} save was not refused in one line (status ${result}): ${refusal}")
    endif()
  endforeach()
endif()
# What the saves held: "saved after tick T: F formations hold 2+ goals, G strike groups hold stations".
if(SAVE_HOLDS)
  string(REPLACE "," ";" wanted "${SAVE_HOLDS}")
  set(held "")
  foreach(tick IN LISTS save_ticks)
    file(STRINGS ${OUT}/saving${tick}.err report REGEX "^saved after tick ")
    string(REGEX MATCH "([0-9]+) formations hold 2\\+ goals, ([0-9]+) strike groups" found "${report}")
    set(goals ${CMAKE_MATCH_1})
    set(stations ${CMAKE_MATCH_2})
    set(all TRUE)
    foreach(what IN LISTS wanted)
      if(NOT ${what} GREATER 0)
        set(all FALSE)
      endif()
    endforeach()
    if(all)
      list(APPEND held ${tick})
    endif()
    message(STATUS "saved after tick ${tick}: ${goals} formations with 2+ goals, ${stations} strike groups with stations")
  endforeach()
  if(held STREQUAL "")
    message(FATAL_ERROR "no save was taken while ${SAVE_HOLDS} held")
  endif()
endif()
# The production fixture: some save was taken with builds queued (a "J" line of its tick lists a job).
if(MODE STREQUAL "production")
  set(queued "")
  foreach(tick IN LISTS save_ticks)
    file(STRINGS ${OUT}/plain.txt jobs REGEX "^J ${tick} [A-Za-z]+ [0-9]+:")
    if(jobs)
      list(APPEND queued ${tick})
    endif()
  endforeach()
  if(queued STREQUAL "")
    message(FATAL_ERROR "no save was taken with builds queued")
  endif()
endif()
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
elseif(MODE STREQUAL "strikegroups")
  set(kind "^G ")
elseif(MODE STREQUAL "movement")
  set(kind "^M ")
elseif(MODE STREQUAL "formation")
  set(kind "^F ")
else()
  set(kind "^Q ")
endif()
# A fixture of another edition under a mode's name names its own line kind (LINES); the mode's
# checks below are the current fixture's, and its REQUIRE lines stand for them.
if(LINES)
  set(kind "${LINES}")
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
if(MODE STREQUAL "economy" AND NOT LINES)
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
# The carrier fixture: each of the five scouts is docked inside (dock command state 14 on the dock
# path 0) at some tick, and some squadron launches (launch command state 5); a frigate latches and
# lets go, a scout retires. (The legacy driver's carrier fixture prints its own "K" lines, which
# its test checks through REQUIRE.)
if(MODE STREQUAL "carrier" AND NOT DRIVER MATCHES "prevel_determinism_driver")
  file(STRINGS ${OUT}/plain.txt docked REGEX "^D [0-9]+ [0-9]+ 4 14 0 ")
  set(ids "")
  foreach(line IN LISTS docked)
    string(REGEX REPLACE "^D [0-9]+ ([0-9]+) .*" "\\1" id "${line}")
    list(APPEND ids ${id})
  endforeach()
  list(REMOVE_DUPLICATES ids)
  list(LENGTH ids dockedCount)
  if(NOT dockedCount EQUAL 5)
    message(FATAL_ERROR "${dockedCount} squadrons were docked (state 14), not the five scouts: ${ids}")
  endif()
  file(STRINGS ${OUT}/plain.txt launching REGEX "^D [0-9]+ [0-9]+ 6 5 ")
  if(launching STREQUAL "")
    message(FATAL_ERROR "no squadron launched (launch state 5)")
  endif()
  # The frigate docks onto the latch path (path 3) and stays outside, latched ("L" lines: carrier,
  # object, latched, progress, body-space and world position): it slides onto its point (progress between 0 and 1) until it is
  # there (1), then leaves by the latch path's launch path (path 4) and is latched no more.
  foreach(pattern "^D [0-9]+ [0-9]+ 4 14 3 " "^L [0-9]+ [0-9]+ [0-9]+ 1 0\\.[0-9]+ "
                  "^L [0-9]+ [0-9]+ [0-9]+ 1 1 " "^D [0-9]+ [0-9]+ 6 [0-9]+ 4 ")
    file(STRINGS ${OUT}/plain.txt found REGEX "${pattern}")
    if(found STREQUAL "")
      message(FATAL_ERROR "the carrier run printed no line matching ${pattern}")
    endif()
  endforeach()
  # On its point it rides the carrier: it is carried to other places in the world.
  file(STRINGS ${OUT}/plain.txt resting REGEX "^L [0-9]+ [0-9]+ [0-9]+ 1 1 ")
  set(places "")
  foreach(line IN LISTS resting)
    string(REGEX REPLACE "^L [0-9]+ [0-9]+ [0-9]+ 1 1 [^ ]+ [^ ]+ [^ ]+ " "" place "${line}")
    list(APPEND places "${place}")
  endforeach()
  list(REMOVE_DUPLICATES places)
  list(LENGTH places placeCount)
  if(placeCount LESS 2)
    message(FATAL_ERROR "a ship resting on its latch point never moved with its carrier: ${places}")
  endif()
  # The carriers weigh as carriers: until red's is set drifting (tick 1320) what docks with them
  # moves neither more than 50 units; only the step that sets touching hulls apart moves them.
  file(STRINGS ${OUT}/plain.txt carriers REGEX "^C [0-9]+ [A-Z]+ [0-9]+$")
  if(carriers STREQUAL "")
    message(FATAL_ERROR "the carrier run printed no carrier's distance from its place")
  endif()
  foreach(line IN LISTS carriers)
    string(REGEX REPLACE "^C ([0-9]+) ([A-Z]+) ([0-9]+)$" "\\1;\\2;\\3" fields "${line}")
    list(GET fields 0 tick)
    list(GET fields 2 units)
    if(tick LESS 1320 AND NOT units LESS 50)
      message(FATAL_ERROR "a carrier was pushed ${units} units from its place by tick ${tick}: ${line}")
    endif()
  endforeach()
  # A save is made while the frigate slides onto its point.
  if(LATCH_SAVE_TICK)
    file(STRINGS ${OUT}/plain.txt sliding REGEX "^L ${LATCH_SAVE_TICK} [0-9]+ [0-9]+ 1 0\\.[0-9]+ ")
    if(sliding STREQUAL "")
      message(FATAL_ERROR "nothing slides onto a latch point at tick ${LATCH_SAVE_TICK}, where the run saves mid-latch")
    endif()
  endif()
  math(EXPR last "${TICKS} - 1")
  file(STRINGS ${OUT}/plain.txt stillLatched REGEX "^L ${last} ")
  if(NOT stillLatched STREQUAL "")
    message(FATAL_ERROR "something is still latched at the end: ${stillLatched}")
  endif()
  # A scout retires: its retire command waits inactive (kind 16) behind its dock command, then the
  # squadron is gone before the end and its player has more resource units than at the start.
  file(STRINGS ${OUT}/plain.txt parked REGEX "^Q [0-9]+ squadron [0-9]+ 4:[-0-9]+ 16:")
  if(parked STREQUAL "")
    message(FATAL_ERROR "no squadron docked with a retire command waiting behind it")
  endif()
  list(GET parked 0 first)
  string(REGEX REPLACE "^Q [0-9]+ squadron ([0-9]+) .*" "\\1" retiree "${first}")
  file(STRINGS ${OUT}/plain.txt remaining REGEX "^D ${last} ${retiree} ")
  if(NOT remaining STREQUAL "")
    message(FATAL_ERROR "the retiring squadron ${retiree} is still there at the end: ${remaining}")
  endif()
  file(STRINGS ${OUT}/plain.txt opening REGEX "^P 0 0 ")
  file(STRINGS ${OUT}/plain.txt closing REGEX "^P ${last} 0 ")
  string(REGEX REPLACE "^P [0-9]+ 0 " "" opening "${opening}")
  string(REGEX REPLACE "^P [0-9]+ 0 " "" closing "${closing}")
  if(opening STREQUAL "" OR closing STREQUAL "" OR NOT closing GREATER opening)
    message(FATAL_ERROR "retiring paid player 0 nothing back: ${opening} at the start, ${closing} at the end")
  endif()
endif()
list(LENGTH runs count)
message(STATUS "${count} runs of the ${MODE} fixture agree on ${TICKS} ticks, the loaded ones after ticks ${SAVE_TICK}")
