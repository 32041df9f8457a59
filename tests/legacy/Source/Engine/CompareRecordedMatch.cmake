# A legacy skirmish of computer players recorded under -enablerecord=1 for SECONDS (ten frames a
# second), by the -O2 match driver and by its -O0 twin, each into a profile folder of its own; each
# recording then loaded with the check flag in a fresh process of the other build and played back
# through the playback network. Every frame's level-1 sync word of a playback must be the live
# run's, frame for frame; the two live runs must agree word for word and leave the same recording,
# whose header says it ended at the last frame played.
# DRIVER, DRIVER_O0: the two builds; LEVEL the level file; SECONDS, OUT; O0_MAP and O0_LIBRARIES
# (optional) check that the -O0 driver took no -O2 objects of those libraries.
if(NOT DRIVER OR NOT DRIVER_O0 OR NOT LEVEL OR NOT SECONDS OR NOT OUT)
  message(FATAL_ERROR "DRIVER, DRIVER_O0, LEVEL, SECONDS and OUT must be given")
endif()
if(O0_MAP)
  file(STRINGS ${O0_MAP} members REGEX "lib[A-Za-z0-9_]+\\.a\\(")
  foreach(library IN LISTS O0_LIBRARIES)
    string(FIND "${members}" "lib${library}.a(" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "the -O0 match driver took objects of the -O2 ${library}")
    endif()
  endforeach()
endif()
math(EXPR frames "${SECONDS} * 10")
set(seed 7)
file(REMOVE_RECURSE ${OUT})

# The W lines of a run's output, checked to cover every frame.
function(words file what out)
  file(STRINGS ${file} lines REGEX "^W ")
  list(LENGTH lines count)
  if(NOT count EQUAL ${frames})
    message(FATAL_ERROR "${what} printed ${count} sync words, not ${frames}; see ${file}")
  endif()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(same want got wantName gotName)
  list(LENGTH want count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET want ${i} a)
    list(GET got ${i} b)
    if(NOT a STREQUAL b)
      message(FATAL_ERROR "${gotName} differs from ${wantName} at frame ${i}:\n  ${wantName}: ${a}\n  ${gotName}: ${b}")
    endif()
  endforeach()
endfunction()

foreach(build O2 O0)
  if(build STREQUAL "O2")
    set(driver ${DRIVER})
  else()
    set(driver ${DRIVER_O0})
  endif()
  set(profile ${OUT}/${build}/profile)
  file(MAKE_DIRECTORY ${profile}/playback/temp)
  execute_process(COMMAND ${driver} ${LEVEL} ${SECONDS} ${seed} --player ${profile} -enablerecord=1
                  WORKING_DIRECTORY ${OUT}/${build}
                  OUTPUT_FILE ${OUT}/${build}/live.txt ERROR_FILE ${OUT}/${build}/live.err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${build} recording run failed (${rc}); see ${OUT}/${build}/live.err")
  endif()
  set(recording ${profile}/playback/temp/recGame-temp.rec)
  if(NOT EXISTS ${recording})
    message(FATAL_ERROR "the ${build} recording run left no recording in ${profile}/playback/temp")
  endif()
  # Offset 12: the last frame, written when the game shut the recording.
  file(READ ${recording} last OFFSET 12 LIMIT 4 HEX)
  string(SUBSTRING "${last}" 6 2 b3)
  string(SUBSTRING "${last}" 4 2 b2)
  string(SUBSTRING "${last}" 2 2 b1)
  string(SUBSTRING "${last}" 0 2 b0)
  math(EXPR lastFrame "0x${b3}${b2}${b1}${b0}")
  if(NOT lastFrame EQUAL ${frames})
    message(FATAL_ERROR "the ${build} recording ends at frame ${lastFrame}, not ${frames}")
  endif()
  words(${OUT}/${build}/live.txt "the ${build} recording run" live_${build})
endforeach()
same("${live_O2}" "${live_O0}" "the -O2 live run" "the -O0 live run")
file(SHA256 ${OUT}/O2/profile/playback/temp/recGame-temp.rec o2Recording)
file(SHA256 ${OUT}/O0/profile/playback/temp/recGame-temp.rec o0Recording)
if(NOT o2Recording STREQUAL o0Recording)
  message(FATAL_ERROR "the -O2 and -O0 runs recorded different files")
endif()

# Each recording played back by the other build, in a fresh process, with the check flag.
foreach(pair "O2;${DRIVER_O0};O0" "O0;${DRIVER};O2")
  list(GET pair 0 recorded)
  list(GET pair 1 driver)
  list(GET pair 2 playing)
  set(played ${OUT}/${recorded}/played-by-${playing}.txt)
  execute_process(COMMAND ${driver} ${LEVEL} ${SECONDS} ${seed} --player ${OUT}/${recorded}/profile
                          --playback "temp\\recGame-temp.rec"
                  WORKING_DIRECTORY ${OUT}/${recorded}
                  OUTPUT_FILE ${played} ERROR_FILE ${played}.err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${playing} playback of the ${recorded} recording failed (${rc}); see ${played}.err")
  endif()
  words(${played} "the ${playing} playback of the ${recorded} recording" playedWords)
  same("${live_${recorded}}" "${playedWords}" "the ${recorded} live run"
       "the ${playing} playback of its recording")
endforeach()
