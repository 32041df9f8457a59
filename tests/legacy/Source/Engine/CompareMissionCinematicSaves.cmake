# The demo mission's saves around its cinematic, which the script loads when the game starts and
# again when a saved game is loaded. A game saved before the cinematic plays (SAVE_TICK) and loaded
# in a fresh process of either build (DRIVER, DRIVER_O0) first saves the bytes it came from again,
# then plays every tick after it as the saving game did, the cinematic included. A save asked for
# while the cinematic plays (MID_TICK) is refused: the driver reports the game not saved (exit 2)
# and no file is written. TICKS periods in all; OUT is the folder of the runs.
if(NOT DRIVER OR NOT DRIVER_O0 OR NOT SAVE_TICK OR NOT MID_TICK OR NOT TICKS OR NOT OUT)
  message(FATAL_ERROR "DRIVER, DRIVER_O0, SAVE_TICK, MID_TICK, TICKS and OUT must be given")
endif()
file(MAKE_DIRECTORY ${OUT})
set(saved ${OUT}/saved${SAVE_TICK}.game)
set(mid ${OUT}/mid${MID_TICK}.game)
file(REMOVE ${saved} ${saved}.again ${mid})

execute_process(COMMAND ${DRIVER} mission ${TICKS} 0 0 0 0 1 save ${SAVE_TICK} ${saved}
                OUTPUT_FILE ${OUT}/saving.txt ERROR_FILE ${OUT}/saving.err RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS ${saved})
  file(READ ${OUT}/saving.err errors)
  message(FATAL_ERROR "the game was not saved after period ${SAVE_TICK} (status ${result}): ${errors}")
endif()
math(EXPR from "${SAVE_TICK} + 1")
foreach(build DRIVER DRIVER_O0)
  file(REMOVE ${saved}.again)
  execute_process(COMMAND ${${build}} mission ${TICKS} 0 0 0 0 1 reload ${saved} ${SAVE_TICK}
                  OUTPUT_FILE ${OUT}/loaded-${build}.txt ERROR_FILE ${OUT}/loaded-${build}.err RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(READ ${OUT}/loaded-${build}.err errors)
    message(FATAL_ERROR "the ${build} build's loaded game failed (status ${result}; 3: it saves other bytes): ${errors}")
  endif()
  execute_process(COMMAND ${DRIVER} compare ${OUT}/saving.txt ${OUT}/loaded-${build}.txt ${from}
                  OUTPUT_VARIABLE report RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "the ${build} build's loaded game parts from the saving one: ${report}")
  endif()
  # The cinematic played in the loaded game too, to its end.
  file(STRINGS ${OUT}/loaded-${build}.txt over REGEX "^A [0-9]+ DemoMission: cinematic over at second ")
  if(over STREQUAL "")
    message(FATAL_ERROR "the ${build} build's loaded game never saw its cinematic end")
  endif()
endforeach()

execute_process(COMMAND ${DRIVER} mission ${TICKS} 0 0 0 0 1 save ${MID_TICK} ${mid}
                OUTPUT_FILE ${OUT}/mid.txt ERROR_FILE ${OUT}/mid.err RESULT_VARIABLE result)
file(STRINGS ${OUT}/mid.err refusal REGEX "^cannot save the game to ")
file(STRINGS ${OUT}/mid.txt playing REGEX "^N ${MID_TICK} playing ")
if(NOT result EQUAL 2 OR refusal STREQUAL "" OR EXISTS ${mid} OR playing STREQUAL "")
  message(FATAL_ERROR "a save while the cinematic plays (period ${MID_TICK}) was not refused: status ${result}, "
                      "'${refusal}', playing '${playing}'")
endif()
message(STATUS "saved at ${SAVE_TICK}, loaded alike by both builds; the save at ${MID_TICK}, mid-cinematic, refused")
