# Plays the legacy driver's scars mode in separate processes: once as it is, which must make
# battle scars, and once with "noBattleScar", which must make none and print the same lines every
# period (the scars are the view's and draw only from the display streams). Then, for each tick of
# SAVE_TICK (separated by commas), a run saves the game after that tick, which must hold scar
# objects in its full save and none in the deterministic save of the same game; a fresh process
# loads it and saves it again at once (the bytes it was loaded from, with as many scar objects)
# and plays on with the first run's lines, and another loads it under "noBattleScar" and plays on
# with the same lines too. DRIVER is the driver's path; OUT the folder the runs write; MODE the
# driver's mode ("scars" when not given; "trailscars" must also have made dashes).
if(NOT DRIVER OR NOT OUT)
  message(FATAL_ERROR "DRIVER and OUT must be given")
endif()
if(NOT TICKS)
  set(TICKS 300)
endif()
if(NOT MODE)
  set(MODE scars)
endif()
string(REPLACE "," ";" save_ticks "${SAVE_TICK}")
file(MAKE_DIRECTORY ${OUT})

function(play name)
  execute_process(COMMAND ${DRIVER} ${MODE} ${TICKS} 0 0 0 0 0 ${ARGN}
                  OUTPUT_FILE ${OUT}/${name}.txt ERROR_FILE ${OUT}/${name}.err RESULT_VARIABLE result TIMEOUT 600)
  file(READ ${OUT}/${name}.err errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run failed: ${result}: ${errors}")
  endif()
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

function(same_as_plain name from)
  execute_process(COMMAND ${DRIVER} compare ${OUT}/plain.txt ${OUT}/${name}.txt ${from}
                  OUTPUT_VARIABLE report RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "the ${name} run differs from the plain run: ${report}")
  endif()
endfunction()

function(require name pattern)
  if(NOT errors MATCHES "${pattern}")
    message(FATAL_ERROR "the ${name} run did not report \"${pattern}\": ${errors}")
  endif()
endfunction()

play(plain)
require(plain "scar objects: peak [1-9][0-9]*,")
if(MODE STREQUAL "trailscars")
  require(plain "trail scars: peak [1-9][0-9]* dashes")
endif()
play(noscars noBattleScar)
require(noscars "scar objects: peak 0, at the end 0")
same_as_plain(noscars 0)

foreach(tick IN LISTS save_ticks)
  set(file ${OUT}/saved${tick}.game)
  file(REMOVE ${file} ${file}.again)
  play(saving${tick} save ${tick} ${file})
  same_as_plain(saving${tick} 0)
  require(saving${tick} "full save: scar chunk with [1-9][0-9]* objects")
  require(saving${tick} "deterministic save: no scar chunk")
  string(REGEX MATCH "full save: scar chunk with [0-9]+ objects" saved "${errors}")
  math(EXPR from "${tick} + 1")
  # The driver exits with 3 when the loaded game saves other bytes.
  play(loaded${tick} reload ${file} ${tick})
  same_as_plain(loaded${tick} ${from})
  require(loaded${tick} "${saved}")
  if(MODE STREQUAL "trailscars")
    # The dashes were saved, and the loaded game saved them again.
    require(saving${tick} "full save: [1-9][0-9]* trail dashes")
    require(loaded${tick} "full save: [1-9][0-9]* trail dashes")
  endif()
  play(loadednoscars${tick} load ${file} ${tick} noBattleScar)
  same_as_plain(loadednoscars${tick} ${from})
endforeach()
