# The two programs and the application bundle they are installed into.
#
# Every executable carries the same entry: the bundle's launcher (AppBundleExe) replaces itself
# by the edition that "-CorvaskExe=" names. The current edition installs as QV2HD_Exe, the legacy
# edition as QV2P_Exe.
set(QV_ENTRY ${QV_ROOT}/VRK3/Private/Mac/VRK.Main.Mac.cpp)

# The porting layer calls the engine's WinMain, which takes the application object from the
# factory the application defines (AppInterface::Factory), and the engine's libraries call the
# porting layer and each other: every engine library is linked as one group. The game's subsystems
# (5 to 25, with stand-ins of those not built yet) call one another both ways as well. The Lua
# configuration and the engine's Lua hooks are members: the cameras, the interface, the static data
# and the families read their data through it; so is the sound engine, whose patch handles the
# static data keeps.
set(QV_GAME_TARGETS qv_sim qv_ships qv_players qv_orders qv_network qv_formations qv_weapons qv_renderdata qv_renderanim qv_rendercore qv_effects
    qv_zrvvideo qv_zrvhttp qv_pyrel qv_rendermodels qv_simview
    qv_gamerender qv_uitoolkit qv_videointerface qv_video qv_commandui qv_saga qv_saga_view qv_saga_session qv_soundmanager qv_subtitles qv_battlechatter qv_cinematics qv_savegame qv_frontend qv_camera qv_ati
    qv_netsession qv_steamlobby qv_networkfuncs qv_cpuplayer qv_levels qv_lobby qv_gamesession qv_campaign)
set(QV_ENGINE_LIBRARIES qv_engine_platform qv_wglcontext qv_engine_app qv_engine qv_identify qv_localedir qv_gamedata ${QV_GAME_TARGETS}
    qv_seinterface qv_dxaudio qv_fdaudio qv_dcdefault qv_debug qv_luaconfig qv_luamem qv_localizer qv_profile qv_util qv_fileio qv_zlib qv_memory qv_sharedevents
    qv_porting)
string(REPLACE ";" "," QV_ENGINE_LINK_GROUP "$<LINK_GROUP:RESCAN,${QV_ENGINE_LIBRARIES}>")
# The same without the session floor's libraries (by their FLOOR), for the suites that test the
# floors below it: linking them so proves that they need no session.
set(QV_BELOW_SESSION_LIBRARIES)
foreach(lib IN LISTS QV_ENGINE_LIBRARIES)
  get_property(floor GLOBAL PROPERTY QV_LAYOUT_${lib}_FLOOR)
  if(NOT floor STREQUAL "session")
    list(APPEND QV_BELOW_SESSION_LIBRARIES ${lib})
  endif()
endforeach()
string(REPLACE ";" "," QV_BELOW_SESSION_LINK_GROUP "$<LINK_GROUP:RESCAN,${QV_BELOW_SESSION_LIBRARIES}>")

# Each program links every library it reaches whole (--whole-archive), each archive once: a
# self-registering static is never left out for want of a reference, and a library left over from
# the other edition (a shared target beside its legacy instance) fails the link with "multiple
# definition" instead of quietly giving way. The archives are named on the link line directly:
# CMake's $<LINK_LIBRARY:WHOLE_ARCHIVE,...> repeats the archives of a cycle of static libraries (its
# two scans of each cycle), and GNU ld, which the optimising link uses, takes a repeated archive whole
# twice. The targets follow plainly for what they link in turn (their members are in already, so
# none is taken again). Tests and tools link plain archives.
# qv_whole_archive_link(<program> <libraries...>)
function(qv_whole_archive_link program)
  set(whole)
  foreach(lib IN LISTS ARGN)
    qv_link_closure(${lib} more)
    foreach(t IN ITEMS ${lib} ${more})
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "STATIC_LIBRARY")
        list(APPEND whole ${t})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES whole)
  set(archives)
  foreach(t IN LISTS whole)
    list(APPEND archives $<TARGET_FILE:${t}>)
  endforeach()
  add_dependencies(${program} ${whole})
  target_link_libraries(${program} PRIVATE -Wl,--whole-archive ${archives} -Wl,--no-whole-archive ${ARGN})
  set_property(TARGET ${program} PROPERTY QV_WHOLE_ARCHIVES ${whole})
endfunction()

add_executable(QuorvaneNX ${QV_ENTRY})
target_compile_options(QuorvaneNX PRIVATE ${QV_COMMON_FLAGS})
qv_whole_archive_link(QuorvaneNX ${QV_ENGINE_LIBRARIES})
qv_lto_link(QuorvaneNX)

# The legacy program: the instances legacy/CMakeLists.txt makes, the legacy edition's own targets
# and the compiled-once targets they reach.
if(QV_PREVEL)
  set(QV_PREVEL_LIBRARIES qv_engine_platform_prevel qv_wglcontext_prevel qv_engine_app_prevel qv_engine_prevel
      qv_identify_prevel qv_localedir_prevel qv_dcdefault_prevel qv_debug_prevel qv_luaconfig_prevel
      qv_luamem_prevel qv_localizer_prevel qv_profile_prevel qv_util_prevel qv_fileio_prevel qv_zlib qv_memory
      qv_sharedevents qv_porting)
  add_executable(Quorvane2Prevel ${QV_ENTRY})
  target_compile_options(Quorvane2Prevel PRIVATE ${QV_COMMON_FLAGS})
  target_include_directories(Quorvane2Prevel PRIVATE ${QV_LEGACY_ROOT} ${QV_ROOT})
  qv_whole_archive_link(Quorvane2Prevel ${QV_PREVEL_LIBRARIES})
  # Linked plainly: an optimising link would cost every build its time for a start-up program.
  # tools/odr.sh links it with link-time optimisation to check the two editions' types.
endif()

set(QV_BUNDLE Quorvane.app)
install(PROGRAMS $<TARGET_FILE:QuorvaneNX> DESTINATION ${QV_BUNDLE}/Contents/MacOS RENAME AppBundleExe)
install(PROGRAMS $<TARGET_FILE:QuorvaneNX> DESTINATION ${QV_BUNDLE}/Contents/MacOS RENAME QV2HD_Exe)
if(QV_PREVEL)
  install(PROGRAMS $<TARGET_FILE:Quorvane2Prevel> DESTINATION ${QV_BUNDLE}/Contents/MacOS RENAME QV2P_Exe)
endif()
install(FILES ${QV_ROOT}/bundle/Info.plist DESTINATION ${QV_BUNDLE}/Contents)
install(DIRECTORY ${QV_ROOT}/bundle/Resources/ DESTINATION ${QV_BUNDLE}/Contents/Resources)
# Each edition's resource folder: the data folder and the program's read-only folders (bin,
# MacManifest) that the data path entry registers.
install(DIRECTORY ${QV_ROOT}/data ${QV_ROOT}/bundle/Assets/bin ${QV_ROOT}/bundle/Assets/MacManifest
        DESTINATION ${QV_BUNDLE}/Contents/Assets/QuorvaneNX)
# The legacy program's data folder is its own (legacy/data, with its marker).
if(QV_PREVEL)
  install(DIRECTORY ${QV_ROOT}/legacy/data ${QV_ROOT}/bundle/Assets/bin ${QV_ROOT}/bundle/Assets/MacManifest
          DESTINATION ${QV_BUNDLE}/Contents/Assets/Quorvane2Prevel)
  # The legacy renderer's driver configuration script, in the legacy program's bin folder.
  install(FILES ${QV_ROOT}/legacy/Source/Render/GL/driverConfig.lua
          DESTINATION ${QV_BUNDLE}/Contents/Assets/Quorvane2Prevel/bin)
endif()
