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
# and the families read their data through it.
set(QV_GAME_TARGETS qv_sim qv_ships qv_players qv_orders qv_network qv_formations qv_weapons qv_renderdata qv_renderanim qv_rendercore qv_effects
    qv_zrvvideo qv_zrvhttp qv_pyrel qv_rendermodels qv_simview
    qv_gamerender qv_uitoolkit qv_commandui qv_saga qv_saga_view qv_saga_session qv_soundmanager qv_cinematics qv_savegame qv_frontend qv_camera qv_ati
    qv_netsession qv_steamlobby qv_networkfuncs qv_cpuplayer qv_levels qv_lobby qv_gamesession qv_campaign)
set(QV_ENGINE_LIBRARIES qv_engine_platform qv_engine_app qv_engine qv_identify qv_localedir qv_gamedata ${QV_GAME_TARGETS}
    qv_dcdefault qv_debug qv_luaconfig qv_luamem qv_localizer qv_profile qv_util qv_fileio qv_zlib qv_memory qv_sharedevents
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

add_executable(QuorvaneNX ${QV_ENTRY})
target_compile_options(QuorvaneNX PRIVATE ${QV_COMMON_FLAGS})
target_link_libraries(QuorvaneNX PRIVATE ${QV_ENGINE_LINK_GROUP})
qv_lto_link(QuorvaneNX)

add_executable(Quorvane2Prevel ${QV_ENTRY})
target_compile_options(Quorvane2Prevel PRIVATE ${QV_COMMON_FLAGS})
target_link_libraries(Quorvane2Prevel PRIVATE ${QV_ENGINE_LINK_GROUP})
# Linked plainly while the legacy edition is the current one's code: its optimising link would cost
# every build minutes for a binary the same as QuorvaneNX's.

set(QV_BUNDLE Quorvane.app)
install(PROGRAMS $<TARGET_FILE:QuorvaneNX> DESTINATION ${QV_BUNDLE}/Contents/MacOS RENAME AppBundleExe)
install(PROGRAMS $<TARGET_FILE:QuorvaneNX> DESTINATION ${QV_BUNDLE}/Contents/MacOS RENAME QV2HD_Exe)
install(PROGRAMS $<TARGET_FILE:Quorvane2Prevel> DESTINATION ${QV_BUNDLE}/Contents/MacOS RENAME QV2P_Exe)
install(FILES ${QV_ROOT}/bundle/Info.plist DESTINATION ${QV_BUNDLE}/Contents)
install(DIRECTORY ${QV_ROOT}/bundle/Resources/ DESTINATION ${QV_BUNDLE}/Contents/Resources)
# Each edition's resource folder: the data folder and the program's read-only folders (bin,
# MacManifest) that the data path entry registers.
foreach(edition QuorvaneNX Quorvane2Prevel)
  install(DIRECTORY ${QV_ROOT}/data ${QV_ROOT}/bundle/Assets/bin ${QV_ROOT}/bundle/Assets/MacManifest
          DESTINATION ${QV_BUNDLE}/Contents/Assets/${edition})
endforeach()
