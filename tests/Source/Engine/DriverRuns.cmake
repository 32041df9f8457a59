# What the scripts that compare driver runs share: running a driver, and comparing the ticks a
# game loaded from a save played with those the saving game played.

# Runs `program` with the remaining arguments in `workdir`; its output goes to ${OUT}/<name>.txt
# and .err. A non-zero exit fails the test with the run's errors.
function(play name program workdir)
  execute_process(COMMAND ${program} ${ARGN} WORKING_DIRECTORY ${workdir}
                  OUTPUT_FILE ${OUT}/${name}.txt ERROR_FILE ${OUT}/${name}.err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(READ ${OUT}/${name}.err errors)
    message(FATAL_ERROR "run '${name}' failed (${status}): ${errors}")
  endif()
endfunction()

# The loaded game's lines (`loaderLines`, each beginning "T tick ...") must begin at tick
# `expected` and be the lines the saving game (`saverLines`) printed from that tick on. A
# difference names the first tick. Sets `count` in the caller to the number of lines compared.
function(expect_same_after_save saverLines loaderLines expected)
  list(LENGTH loaderLines n)
  if(n EQUAL 0)
    message(FATAL_ERROR "the loaded game printed no ticks")
  endif()
  list(GET loaderLines 0 first)
  string(REGEX REPLACE "^T ([0-9]+) .*" "\\1" firstTick "${first}")
  if(NOT firstTick EQUAL expected)
    message(FATAL_ERROR "the loaded game went on at tick ${firstTick}, not ${expected}")
  endif()
  list(FIND saverLines "${first}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the saving game's tick ${firstTick} left another digest: loaded '${first}'")
  endif()
  list(SUBLIST saverLines ${at} ${n} saverTail)
  if(NOT "${saverTail}" STREQUAL "${loaderLines}")
    list(LENGTH saverTail tail)
    math(EXPR last "${n} - 1")
    foreach(i RANGE ${last})
      list(GET loaderLines ${i} b)
      if(i LESS tail)
        list(GET saverTail ${i} a)
      else()
        set(a "(none)")
      endif()
      if(NOT a STREQUAL b)
        message(FATAL_ERROR "the loaded game differs from the saving game at '${b}' against '${a}'")
      endif()
    endforeach()
  endif()
  set(count ${n} PARENT_SCOPE)
endfunction()

# The two runs' "OVER" lines (in `saverLines` and `loaderLines`) must be alike, and there must be
# one: the mission ended at the same tick with the same outcome.
function(expect_same_ending saverLines loaderLines)
  set(saverOver ${saverLines})
  set(loaderOver ${loaderLines})
  list(FILTER saverOver INCLUDE REGEX "^OVER ")
  list(FILTER loaderOver INCLUDE REGEX "^OVER ")
  if(NOT saverOver OR NOT "${saverOver}" STREQUAL "${loaderOver}")
    message(FATAL_ERROR "the mission ended otherwise: saving game '${saverOver}', loaded game '${loaderOver}'")
  endif()
  set(ending "${saverOver}" PARENT_SCOPE)
endfunction()

# The file `name` (a glob such as persist3.lua) of the campaign's state folder, found below both
# run folders, must be there and alike in both.
function(expect_same_state_file saverFolder loaderFolder name)
  file(GLOB_RECURSE saverFile ${saverFolder}/*/${name})
  file(GLOB_RECURSE loaderFile ${loaderFolder}/*/${name})
  if(NOT saverFile OR NOT loaderFile)
    message(FATAL_ERROR "no ${name} in the campaign's state folder: saving game '${saverFile}', loaded game '${loaderFile}'")
  endif()
  file(READ ${saverFile} saverText)
  file(READ ${loaderFile} loaderText)
  if(NOT saverText STREQUAL loaderText)
    message(FATAL_ERROR "${name} differs: ${saverFile} against ${loaderFile}")
  endif()
endfunction()
