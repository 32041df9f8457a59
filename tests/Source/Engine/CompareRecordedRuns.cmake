# Records a fixture game (MODE, TICKS ticks) in one process, then plays the recording back in
# others: plainly and with the view driven between ticks (the hooks perturbation, whose interface
# must not reach a played-back game). Every played tick must match the recorded one; a mismatch
# names the first tick, object and field.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/player)
execute_process(COMMAND ${DRIVER} ${MODE} ${TICKS} 0 0 0 0 0 record ${OUT}/player
                OUTPUT_FILE ${OUT}/recorded.txt RESULT_VARIABLE result TIMEOUT 600)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the recording run failed: ${result}")
endif()
if(NOT EXISTS ${OUT}/player/playback/temp/recGame-0-temp.rec)
  message(FATAL_ERROR "the recording run left no recording in ${OUT}/player/playback/temp")
endif()
foreach(run "played|0 0 0 0 0" "hooks|0 0 31337 0 0")
  string(REPLACE "|" ";" parts "${run}")
  list(GET parts 0 name)
  list(GET parts 1 seeds)
  separate_arguments(seeds)
  execute_process(COMMAND ${DRIVER} ${MODE} ${TICKS} ${seeds} playback ${OUT}/player "temp\\recGame-0-temp.rec"
                  OUTPUT_FILE ${OUT}/${name}.txt RESULT_VARIABLE result TIMEOUT 600)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} playback run failed: ${result}")
  endif()
  execute_process(COMMAND ${DRIVER} compare ${OUT}/recorded.txt ${OUT}/${name}.txt
                  OUTPUT_VARIABLE report RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "the ${name} playback differs from the recorded game: ${report}")
  endif()
endforeach()
file(STRINGS ${OUT}/played.txt ticks REGEX "^T ")
list(LENGTH ticks count)
if(NOT count EQUAL ${TICKS})
  message(FATAL_ERROR "the playback printed ${count} ticks, not ${TICKS}")
endif()
