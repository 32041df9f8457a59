# A campaign saved in its second mission after the first was played in the same process, the save
# loaded in a fresh process. Three runs of the mission driver, each in a folder of its own:
# - straight: the first mission (LEVEL) played to its win, losing the squadron LOSE on the way (the
#   driver destroys it 1 s in); the campaign writes the next mission's
#   fleet and advances, the next mission starts with that fleet and is played NEXT_SECONDS through
#   its scripted win. No save, no load.
# - saver: the same road, saved through the campaign SAVE_AT seconds into the next mission, then the
#   process ends, as a player who saves and quits.
# - loader: a fresh process in the saver's folder (its profile and the campaign's state folder as
#   the save left them) loads the save and plays the rest of the next mission (NEXT_LEVEL).
# Both played roads must agree tick for tick up to the save; every tick the loaded game plays must
# leave the straight run's digest and the mission must end alike; the fleet that arrived in the
# next mission must be the first mission's survivors (names and types), not the next mission's own
# start fleet (START_FLEET, what a campaign begun there gets); the loaded campaign must stand where
# the saving one stood (its mission, its name, the alias "campaign" on its state folder, the
# profile's furthest mission and the completed first mission); and the loaded game's win must write the straight run's fleet file
# for the mission after.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/straight ${OUT}/saver)

include(${CMAKE_CURRENT_LIST_DIR}/DriverRuns.cmake)

play(straight ${DRIVER} ${OUT}/straight ${DATA} ${CAMPAIGN} ${LEVEL} ${SECONDS} --next ${NEXT_SECONDS} --lose ${LOSE})
play(saver ${DRIVER} ${OUT}/saver ${DATA} ${CAMPAIGN} ${LEVEL} ${SECONDS} --next ${SAVE_AT} --lose ${LOSE}
     --save-at ${SAVE_AT})
file(STRINGS ${OUT}/saver.txt saved REGEX "^SAVED ")
string(REGEX REPLACE "^SAVED " "" savePath "${saved}")
if(NOT EXISTS "${savePath}")
  message(FATAL_ERROR "the campaign wrote no save: '${saved}'")
endif()
file(GLOB_RECURSE early ${OUT}/saver/*/persist3.lua)
if(early)
  message(FATAL_ERROR "the saving game wrote the fleet after the next mission before it was won: ${early}")
endif()
math(EXPR rest "${NEXT_SECONDS} - ${SAVE_AT}")
play(loader ${DRIVER} ${OUT}/saver ${DATA} ${CAMPAIGN} ${NEXT_LEVEL} ${rest} --restore ${savePath})

# The first mission, won and left, alike in both roads.
foreach(run straight saver)
  file(STRINGS ${OUT}/${run}.txt ${run}First REGEX "^(T1|OVER1) ")
  file(STRINGS ${OUT}/${run}.txt over REGEX "^OVER1 ")
  if(NOT over MATCHES " won$")
    message(FATAL_ERROR "run '${run}': the first mission was not won: '${over}'")
  endif()
  # The fleet that arrived is the one that won: without the squadron lost on the way.
  file(STRINGS ${OUT}/${run}.txt started REGEX "^START1 ")
  file(STRINGS ${OUT}/${run}.txt survivors REGEX "^FLEET1 ")
  file(STRINGS ${OUT}/${run}.txt carried REGEX "^CARRIED ")
  string(REGEX REPLACE "^FLEET1 " "" survivors "${survivors}")
  string(REGEX REPLACE "^CARRIED " "" carried "${carried}")
  if(survivors STREQUAL "" OR NOT survivors STREQUAL carried)
    message(FATAL_ERROR "run '${run}': the next mission's fleet '${carried}' is not the first mission's survivors '${survivors}'")
  endif()
  if(carried STREQUAL START_FLEET)
    message(FATAL_ERROR "run '${run}': the next mission's own start fleet arrived, not the survivors")
  endif()
  if(NOT started MATCHES " ${LOSE}=" OR survivors MATCHES "(^| )${LOSE}=")
    message(FATAL_ERROR "run '${run}': '${LOSE}' was not lost in the first mission: '${started}', then '${survivors}'")
  endif()
endforeach()
if(NOT "${straightFirst}" STREQUAL "${saverFirst}")
  message(FATAL_ERROR "the first mission played otherwise in the straight and the saving run")
endif()
expect_same_state_file(${OUT}/straight ${OUT}/saver persist2.lua)

# The next mission: the saving run's ticks are the straight run's up to the save; the loaded
# game's are the straight run's after it.
file(STRINGS ${OUT}/straight.txt straightLines REGEX "^(T|OVER) ")
file(STRINGS ${OUT}/saver.txt saverLines REGEX "^(T|OVER) ")
file(STRINGS ${OUT}/loader.txt loaderLines REGEX "^(T|OVER) ")
list(LENGTH saverLines n)
list(SUBLIST straightLines 0 ${n} straightHead)
if(NOT "${straightHead}" STREQUAL "${saverLines}")
  message(FATAL_ERROR "the next mission played otherwise before the save than in the straight run")
endif()
math(EXPR expected "${SAVE_AT} * ${TICKS_PER_SECOND}")
expect_same_after_save("${straightLines}" "${loaderLines}" ${expected})
expect_same_ending("${straightLines}" "${loaderLines}")
if(NOT ending MATCHES " won$")
  message(FATAL_ERROR "the next mission was not won: '${ending}'")
endif()

# The campaign where the save left it.
file(STRINGS ${OUT}/saver.txt savedState REGEX "^C ")
file(STRINGS ${OUT}/loader.txt loadedState REGEX "^C ")
if(NOT savedState MATCHES "^C mission 2 campaign ${CAMPAIGN} alias [^ (]+ max 2 complete 1$")
  message(FATAL_ERROR "the saving game's campaign is not in mission 2 after mission 1: '${savedState}'")
endif()
if(NOT savedState STREQUAL loadedState)
  message(FATAL_ERROR "the loaded campaign stands elsewhere: '${loadedState}', saved '${savedState}'")
endif()
expect_same_state_file(${OUT}/straight ${OUT}/saver persist3.lua)
message(STATUS "mission 1 won with '${carried}' carried; ${count} ticks after the save in mission 2 alike in a fresh process, ending '${ending}'")
