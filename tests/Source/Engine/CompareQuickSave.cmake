# The quick-save key pressed in a skirmish, and the quick save loaded in a fresh process: the match
# driver plays the demo match and presses the key after second QUICK_SAVE_AT (the main screen's
# game event, which writes "player:quick.sav", the working folder served as "player:"), then plays
# 20 s on; a second process loads that file and plays the same 20 s. Every tick the loaded game
# plays must leave the state digest the saving game left at that tick (the computer players' order
# hash runs from each process's start and is not compared). A difference names the first tick.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/saver ${OUT}/loader)

include(${CMAKE_CURRENT_LIST_DIR}/DriverRuns.cmake)

# The "T tick digest" part of a run's tick lines.
function(digests name out)
  file(STRINGS ${OUT}/${name}.txt lines REGEX "^T ")
  list(TRANSFORM lines REPLACE "^(T [0-9]+ [0-9a-f]+) [0-9a-f]+$" "\\1")
  set(${out} ${lines} PARENT_SCOPE)
endfunction()

math(EXPR until "${QUICK_SAVE_AT} + 20")
play(saver ${DRIVER} ${OUT}/saver ${LEVEL} ${until} 7 --quick-save-at ${QUICK_SAVE_AT})
file(STRINGS ${OUT}/saver.txt saved REGEX "^QUICKSAVED ")
if(NOT saved STREQUAL "QUICKSAVED ${OUT}/saver/quick.sav" OR NOT EXISTS ${OUT}/saver/quick.sav)
  message(FATAL_ERROR "the quick-save key wrote no player:quick.sav: '${saved}'")
endif()
play(loader ${DRIVER} ${OUT}/loader ${LEVEL} 20 7 --restore ${OUT}/saver/quick.sav)

digests(saver saverLines)
digests(loader loaderLines)
math(EXPR expected "${QUICK_SAVE_AT} * ${TICKS_PER_SECOND}")
expect_same_after_save("${saverLines}" "${loaderLines}" ${expected})
message(STATUS "${count} ticks after the quick save alike in both processes")
