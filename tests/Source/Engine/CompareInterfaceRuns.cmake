# Plays each fixture of MODES (separated by commas) for TICKS ticks in separate processes: once with
# no view at all, and once with the view installed and the player's interface driven between ticks
# (selections of own and other players' ships, hot-key groups made, recalled and cleared, the mouse
# hovering, the main screen drawn every frame with the selection's order feedback) as another local
# player, and once more so driven with "noRender" (nothing drawn). The interface never feeds the
# simulation: every tick's digest and dump must be the same.
string(REPLACE "," ";" modes "${MODES}")
file(MAKE_DIRECTORY ${OUT})
foreach(mode IN LISTS modes)
  set(reference "")
  foreach(run "plain|0 0 0 0 0" "interface|0 0 2718 0 1" "interface-norender|0 0 2718 0 1 norender")
    string(REPLACE "|" ";" parts "${run}")
    list(GET parts 0 name)
    list(GET parts 1 arguments)
    separate_arguments(arguments)
    execute_process(COMMAND ${DRIVER} ${mode} ${TICKS} ${arguments}
                    OUTPUT_FILE ${OUT}/${mode}-${name}.txt RESULT_VARIABLE result TIMEOUT 600)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "the ${name} run of ${mode} failed: ${result}")
    endif()
    file(READ ${OUT}/${mode}-${name}.txt text)
    string(REGEX MATCHALL "(^|\n)T [0-9]+ " ticks "${text}")
    list(LENGTH ticks count)
    if(NOT count EQUAL TICKS)
      message(FATAL_ERROR "the ${name} run of ${mode} printed ${count} ticks, not ${TICKS}")
    endif()
    if(reference STREQUAL "")
      set(reference "${text}")
    elseif(NOT text STREQUAL reference)
      message(FATAL_ERROR "driving the interface changed the ${mode} game: compare ${OUT}/${mode}-plain.txt and "
                          "${OUT}/${mode}-${name}.txt")
    endif()
  endforeach()
  message(STATUS "${mode}: the driven interface left ${TICKS} ticks as they were")
endforeach()
