# Makes a program bundle whose data folder holds the demo data packed by bigtool into the four
# standard archives instead of loose files, as a released game ships it: the Steam lobby is offered
# only when every standard archive is mounted and no other data folder is named. Run with
# -P, given BIGTOOL (the archive tool), PROGRAM (QuorvaneNX), ROOT (the source folder) and OUT (the
# bundle folder to make, "<...>/Quorvane.app").
#
# The archives: ships in QV2Ships.big, weapons in QV1Ships.big, backgrounds in QVBackgrounds.big,
# everything else in Quorvane2.big. The language folder stays loose beside them, where the data
# path reads it.
cmake_minimum_required(VERSION 3.20)
foreach(variable BIGTOOL PROGRAM ROOT OUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "QvPackedBundle: ${variable} is not given")
  endif()
endforeach()

set(contents ${OUT}/Contents)
set(assets ${contents}/Assets/QuorvaneNX)
set(stage ${OUT}-stage)
file(REMOVE_RECURSE ${OUT} ${stage})
file(MAKE_DIRECTORY ${contents}/MacOS ${assets}/data)

# The launcher and the edition's program, with the property lists and the read-only folders the
# data path registers.
foreach(name AppBundleExe QV2HD_Exe)
  file(COPY ${PROGRAM} DESTINATION ${stage}/program)
  get_filename_component(built ${PROGRAM} NAME)
  file(RENAME ${stage}/program/${built} ${contents}/MacOS/${name})
endforeach()
file(COPY ${ROOT}/bundle/Info.plist ${ROOT}/bundle/Resources DESTINATION ${contents})
file(COPY ${ROOT}/bundle/Assets/bin ${ROOT}/bundle/Assets/MacManifest DESTINATION ${assets})

# Each archive's folder keeps the data folder's own paths below it.
set(kept Ship Weapon Background)
file(GLOB entries RELATIVE ${ROOT}/data ${ROOT}/data/*)
foreach(entry IN LISTS entries)
  if(entry IN_LIST kept)
    continue()
  endif()
  file(COPY ${ROOT}/data/${entry} DESTINATION ${stage}/Quorvane2)
endforeach()
file(COPY ${ROOT}/data/Ship DESTINATION ${stage}/QV2Ships)
file(COPY ${ROOT}/data/Weapon DESTINATION ${stage}/QV1Ships)
file(COPY ${ROOT}/data/Background DESTINATION ${stage}/QVBackgrounds)

foreach(archive Quorvane2 QV1Ships QV2Ships QVBackgrounds)
  execute_process(COMMAND ${BIGTOOL} pack ${assets}/data/${archive}.big ${stage}/${archive} --toc ${archive}
                          --storage stored --title ${archive}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "QvPackedBundle: bigtool could not pack ${archive}.big: ${output}")
  endif()
endforeach()
file(COPY ${ROOT}/data/Locale DESTINATION ${assets}/data)
file(REMOVE_RECURSE ${stage})
