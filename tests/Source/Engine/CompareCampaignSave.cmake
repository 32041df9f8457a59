# A campaign save loaded in a fresh process: the mission driver plays the campaign's mission from
# its start, saves through the campaign after second SAVE_AT and plays on to second SECONDS; a
# second process loads that save and plays the rest. Every tick the loaded game plays must leave
# the digest the saving game left at that tick, and the mission must end at the same tick with the
# same outcome, and the won mission must write the same fleet file for the next mission into the
# campaign's state folder (which the loading process never opened itself). A difference names the
# first tick.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/saver ${OUT}/loader)

include(${CMAKE_CURRENT_LIST_DIR}/DriverRuns.cmake)

play(saver ${DRIVER} ${OUT}/saver ${DATA} ${CAMPAIGN} ${LEVEL} ${SECONDS} --save-at ${SAVE_AT})
file(STRINGS ${OUT}/saver.txt saved REGEX "^SAVED ")
string(REGEX REPLACE "^SAVED " "" savePath "${saved}")
if(NOT EXISTS "${savePath}")
  message(FATAL_ERROR "the campaign wrote no save: '${saved}'")
endif()
math(EXPR rest "${SECONDS} - ${SAVE_AT}")
play(loader ${DRIVER} ${OUT}/loader ${DATA} ${CAMPAIGN} ${LEVEL} ${rest} --restore ${savePath})

file(STRINGS ${OUT}/saver.txt saverLines REGEX "^(T|OVER) ")
file(STRINGS ${OUT}/loader.txt loaderLines REGEX "^(T|OVER) ")
math(EXPR expected "${SAVE_AT} * ${TICKS_PER_SECOND}")
expect_same_after_save("${saverLines}" "${loaderLines}" ${expected})
expect_same_ending("${saverLines}" "${loaderLines}")
expect_same_state_file(${OUT}/saver ${OUT}/loader persist*.lua)
message(STATUS "${count} ticks after the campaign save alike in both processes, ending '${ending}'")
