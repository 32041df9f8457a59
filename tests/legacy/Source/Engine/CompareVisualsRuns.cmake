# Plays the legacy driver's visuals mode in separate processes: with the models' visuals run beside
# the game and with "noVisuals", each from the -O2 and the -O0 build. The visuals must have run
# (updates, events and effects reported) and every run must print the plain run's lines on every
# period: what the view does to a model reaches nothing the simulation computes. DRIVER and
# DRIVER_O0 are the driver's builds; OUT the folder the runs write.
if(NOT DRIVER OR NOT DRIVER_O0 OR NOT OUT)
  message(FATAL_ERROR "DRIVER, DRIVER_O0 and OUT must be given")
endif()
if(NOT TICKS)
  set(TICKS 200)
endif()
file(MAKE_DIRECTORY ${OUT})

function(play name program)
  execute_process(COMMAND ${program} visuals ${TICKS} 0 0 0 0 0 ${ARGN}
                  OUTPUT_FILE ${OUT}/${name}.txt ERROR_FILE ${OUT}/${name}.err RESULT_VARIABLE result TIMEOUT 600)
  file(READ ${OUT}/${name}.err errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${name} run failed: ${result}: ${errors}")
  endif()
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

function(same_as_plain name)
  execute_process(COMMAND ${DRIVER} compare ${OUT}/plain.txt ${OUT}/${name}.txt 0
                  OUTPUT_VARIABLE report RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "the ${name} run differs from the plain run: ${report}")
  endif()
endfunction()

play(plain ${DRIVER})
if(NOT errors MATCHES "visuals: [1-9][0-9]* updates, [1-9][0-9]* events, [1-9][0-9]* effects")
  message(FATAL_ERROR "the visuals did not run: ${errors}")
endif()
play(novisuals ${DRIVER} noVisuals)
if(errors MATCHES "visuals: ")
  message(FATAL_ERROR "the noVisuals run ran the visuals: ${errors}")
endif()
same_as_plain(novisuals)
play(O0 ${DRIVER_O0})
same_as_plain(O0)
play(O0novisuals ${DRIVER_O0} noVisuals)
same_as_plain(O0novisuals)
