# The squadron fixture saved after each tick of SAVE_TICK (separated by commas) and loaded in a
# fresh process, which saves it again at once: the same bytes (the driver's `reload`), and the
# loaded game plays on (CompareSquadronFixtureRuns.cmake compares its lines with an unbroken run).
# DRIVER is the driver's path.
if(NOT DRIVER OR NOT SAVE_TICK OR NOT OUT)
  message(FATAL_ERROR "DRIVER, SAVE_TICK and OUT must be given")
endif()
string(REPLACE "," ";" ticks "${SAVE_TICK}")
file(MAKE_DIRECTORY ${OUT})
foreach(tick IN LISTS ticks)
  set(game ${OUT}/saved${tick}.game)
  file(REMOVE ${game} ${game}.again)
  math(EXPR through "${tick} + 1")
  execute_process(COMMAND ${DRIVER} squadrons ${through} 0 0 0 0 0 save ${tick} ${game}
                  RESULT_VARIABLE saved OUTPUT_QUIET ERROR_VARIABLE saveErrors)
  if(NOT saved EQUAL 0 OR NOT EXISTS ${game})
    message(FATAL_ERROR "the squadron fixture did not save after tick ${tick}: ${saveErrors}")
  endif()
  math(EXPR on "${tick} + 5")
  execute_process(COMMAND ${DRIVER} squadrons ${on} 0 0 0 0 0 reload ${game} ${tick}
                  RESULT_VARIABLE loaded OUTPUT_VARIABLE lines ERROR_VARIABLE loadErrors)
  if(NOT loaded EQUAL 0)
    message(FATAL_ERROR "the squadron fixture saved after tick ${tick} did not load and save the same bytes: ${loadErrors}")
  endif()
  if(NOT lines MATCHES "T ${on}")
    # The last tick played is on - 1.
    math(EXPR last "${on} - 1")
    if(NOT lines MATCHES "T ${last} ")
      message(FATAL_ERROR "the squadron fixture loaded after tick ${tick} did not play on")
    endif()
  endif()
endforeach()
