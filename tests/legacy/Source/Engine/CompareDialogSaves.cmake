# A game saved by the save and load dialog and loaded by it in fresh processes: the driver plays
# LEVEL and, after second SAVE_AT, has the dialog save the game under a typed name, then plays TICKS
# more ticks; a fresh process of each build (DRIVER, DRIVER_O0) has the dialog load that file and
# save the loaded game again under another name before its first tick (the driver fails with 3 when
# the two files' uncompressed bytes differ), then plays the same TICKS ticks, which must be the
# saving run's from the save on (the computer players' order hash runs from each process's start
# and is not compared). With CAMPAIGN, LEVEL is that campaign's first mission and the dialog is the
# campaign's (its saves under "campaign/CAMPAIGN/" in the working folder). OUT is the folder of the
# runs.
if(NOT DRIVER OR NOT DRIVER_O0 OR NOT SAVE_AT OR NOT TICKS_PER_SECOND OR NOT TICKS OR NOT LEVEL OR NOT OUT)
  message(FATAL_ERROR "DRIVER, DRIVER_O0, SAVE_AT, TICKS_PER_SECOND, TICKS, LEVEL and OUT must be given")
endif()
file(REMOVE_RECURSE ${OUT})
set(campaign "")
if(CAMPAIGN)
  # The mission's timed win comes 4 s in; without win and lose the game goes on ticking past it,
  # so the 200 compared ticks are live ones, not a finished game's frozen state.
  set(campaign --campaign ${CAMPAIGN} --win-lose off)
endif()
file(MAKE_DIRECTORY ${OUT}/saver ${OUT}/DRIVER ${OUT}/DRIVER_O0)

include(${CMAKE_CURRENT_LIST_DIR}/../../../Source/Engine/DriverRuns.cmake)

math(EXPR seconds "${SAVE_AT} + (${TICKS} + ${TICKS_PER_SECOND} - 1) / ${TICKS_PER_SECOND}")
math(EXPR loaded "(${TICKS} + ${TICKS_PER_SECOND} - 1) / ${TICKS_PER_SECOND}")
play(saver ${DRIVER} ${OUT}/saver ${LEVEL} ${seconds} 7 --save-at ${SAVE_AT} --dialog-save midgame ${campaign})
file(STRINGS ${OUT}/saver.txt saved REGEX "^SAVED ")
string(REGEX REPLACE "^SAVED " "" savedPath "${saved}")
string(FIND "${savedPath}" "${OUT}/saver/" inSaver)
string(TOLOWER "${savedPath}" lowerPath)
set(expectedEnd "/midgame.sav")
if(CAMPAIGN)
  string(TOLOWER "/campaign/${CAMPAIGN}/midgame.sav" expectedEnd)
endif()
string(FIND "${lowerPath}" "${expectedEnd}" atEnd REVERSE)
string(LENGTH "${lowerPath}" pathLength)
string(LENGTH "${expectedEnd}" endLength)
math(EXPR endAt "${pathLength} - ${endLength}")
if(NOT inSaver EQUAL 0 OR NOT atEnd EQUAL endAt OR NOT EXISTS "${savedPath}")
  message(FATAL_ERROR "the dialog wrote no midgame.sav in its folder ('${expectedEnd}'): '${saved}'")
endif()
# Where the dialog keeps its saves, under the working folder.
string(REPLACE "${OUT}/saver/" "" relative "${savedPath}")
get_filename_component(folder "${relative}" DIRECTORY)

file(STRINGS ${OUT}/saver.txt saverLines REGEX "^T ")
list(TRANSFORM saverLines REPLACE "^(T [0-9]+ [0-9a-f]+) [0-9a-f]+" "\\1")
math(EXPR resumed "${SAVE_AT} * ${TICKS_PER_SECOND}")
foreach(build DRIVER DRIVER_O0)
  file(COPY ${savedPath} DESTINATION ${OUT}/${build}/${folder})
  execute_process(COMMAND ${${build}} ${LEVEL} ${loaded} 7 --dialog-load midgame --dialog-resave again ${campaign}
                  WORKING_DIRECTORY ${OUT}/${build}
                  OUTPUT_FILE ${OUT}/loaded-${build}.txt ERROR_FILE ${OUT}/loaded-${build}.err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(READ ${OUT}/loaded-${build}.err errors)
    message(FATAL_ERROR "the ${build} build's loaded game failed (status ${status}; 3: the dialog saved other bytes): ${errors}")
  endif()
  file(STRINGS ${OUT}/loaded-${build}.txt resaved REGEX "^RESAVED ")
  if(NOT resaved MATCHES "^RESAVED ${OUT}/${build}/(.+/)?again.sav same$")
    message(FATAL_ERROR "the ${build} build's dialog did not save the loaded game again alike: '${resaved}'")
  endif()
  file(STRINGS ${OUT}/loaded-${build}.txt loaderLines REGEX "^T ")
  list(TRANSFORM loaderLines REPLACE "^(T [0-9]+ [0-9a-f]+) [0-9a-f]+" "\\1")
  list(LENGTH loaderLines n)
  if(n LESS ${TICKS})
    message(FATAL_ERROR "the ${build} build's loaded game played ${n} ticks, not ${TICKS}")
  endif()
  expect_same_after_save("${saverLines}" "${loaderLines}" ${resumed})
endforeach()
message(STATUS "saved by the dialog after second ${SAVE_AT}; loaded and saved again alike by both builds, "
               "${count} ticks after it as the saving run played them")
