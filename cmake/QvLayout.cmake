# Which folders each target owns, on which floor it stands and which targets it depends on,
# recorded as the targets are made (qv_subsystem, qv_tool, qv_test), and the build steps that check
# every project include against them (cmake/QvIncludeCheck.cmake) and that the simulation tells the
# floors above it only through its hook tables (cmake/QvHookSetterCheck.cmake). Paths are relative
# to the repository root.
#
# Floors, from the bottom: foundation (porting layer, containers, Lua, debug, memory, platform,
# files, utilities, localisation, maths, collision), simulation (objects, universe, data and
# scripts, ships, players, orders, formations, weapons, save container), view (cameras, overlay,
# render models, rendering, effects, sound hooks, UI toolkit, command interface), session (game
# object, application, network, computer player, front end, lobby, cinematics, campaigns), and
# program (tools and programs). A target depends on, and its files include, only targets of its
# own floor or lower ones; what a lower floor must tell a higher one goes through a hook that the
# lower floor declares and the higher one installs (the simulation's: the tables of
# Source/Engine/SimHooks). The foundation's targets form no cycle; the targets of each higher floor
# may use one another both ways.
set(QV_FLOORS foundation simulation view session program)
set(_QV_LAYOUT_DIR ${CMAKE_CURRENT_LIST_DIR})

# qv_layout_register(<target> KIND area|test [FLOOR <floor>] [FOLDERS ...] [OWNS ...] [SOURCES ...]
#                    [PUBLIC_DEPS ...] [DEPS ...])
function(qv_layout_register name)
  cmake_parse_arguments(A "" "KIND;FLOOR;EDITION;INSTANCE_OF" "FOLDERS;OWNS;SOURCES;PUBLIC_DEPS;DEPS" ${ARGN})
  if(A_FLOOR AND NOT A_FLOOR IN_LIST QV_FLOORS)
    message(FATAL_ERROR "${name}: FLOOR ${A_FLOOR} is none of ${QV_FLOORS}")
  endif()
  set_property(GLOBAL APPEND PROPERTY QV_LAYOUT_TARGETS ${name})
  set_property(GLOBAL PROPERTY QV_LAYOUT_${name}_KIND ${A_KIND})
  set_property(GLOBAL PROPERTY QV_LAYOUT_${name}_FLOOR ${A_FLOOR})
  foreach(key FOLDERS OWNS SOURCES)
    set_property(GLOBAL PROPERTY QV_LAYOUT_${name}_${key} ${A_${key}})
  endforeach()
  set_property(GLOBAL PROPERTY QV_LAYOUT_${name}_PUBLIC_DEPS ${A_PUBLIC_DEPS})
  set_property(GLOBAL PROPERTY QV_LAYOUT_${name}_DEPS ${A_DEPS})
  # once, nx, both (per-edition: the current edition's, with a legacy instance where one is made)
  # or prevel (an instance or a legacy-only target); a test without one is the current edition's.
  set_property(GLOBAL PROPERTY QV_LAYOUT_${name}_EDITION ${A_EDITION})
  set_property(GLOBAL PROPERTY QV_LAYOUT_${name}_INSTANCE_OF ${A_INSTANCE_OF})
endfunction()

# Dependencies as written in target_link_libraries, reduced to target names: the members of a
# $<LINK_GROUP:feature,a,b,...> are dependencies each.
function(_qv_layout_dep_names out)
  set(names)
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^\\$<LINK_GROUP:[^,]+,(.*)>$")
      string(REPLACE "," ";" members "${CMAKE_MATCH_1}")
      list(APPEND names ${members})
    else()
      list(APPEND names ${dep})
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# Fails configuring when a target declares a dependency on a target of a higher floor.
function(_qv_layout_check_floors targets)
  set(errors)
  foreach(t IN LISTS targets)
    get_property(floor GLOBAL PROPERTY QV_LAYOUT_${t}_FLOOR)
    if(NOT floor)
      continue()
    endif()
    list(FIND QV_FLOORS ${floor} rank)
    get_property(public GLOBAL PROPERTY QV_LAYOUT_${t}_PUBLIC_DEPS)
    get_property(private GLOBAL PROPERTY QV_LAYOUT_${t}_DEPS)
    _qv_layout_dep_names(deps ${public} ${private})
    list(REMOVE_DUPLICATES deps)
    foreach(dep IN LISTS deps)
      get_property(dep_floor GLOBAL PROPERTY QV_LAYOUT_${dep}_FLOOR)
      if(NOT dep IN_LIST targets OR NOT dep_floor)
        continue()
      endif()
      list(FIND QV_FLOORS ${dep_floor} dep_rank)
      if(dep_rank GREATER rank)
        string(CONCAT error "${t} (${floor} floor) depends on ${dep} (${dep_floor} floor): a dependency never "
               "climbs a floor")
        list(APPEND errors "${error}")
      endif()
    endforeach()
  endforeach()
  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "Floors:\n  ${text}")
  endif()
endfunction()

# Writes the manifest and adds the checks as build steps of the default build. Called once every
# target is made.
function(qv_layout_check)
  get_property(targets GLOBAL PROPERTY QV_LAYOUT_TARGETS)
  _qv_layout_check_floors("${targets}")
  _qv_editions_check()
  get_property(include_folders GLOBAL PROPERTY QV_LAYOUT_INCLUDE_FOLDERS)
  set(manifest "# Made by cmake/QvLayout.cmake: the include check's view of the targets.\n")
  string(APPEND manifest "set(QV_CHECK_ROOT \"${QV_ROOT}\")\n")
  string(APPEND manifest "set(QV_CHECK_FLOORS ${QV_FLOORS})\n")
  string(APPEND manifest "set(QV_CHECK_TARGETS ${targets})\n")
  string(APPEND manifest "set(QV_CHECK_INCLUDE_FOLDERS ${include_folders})\n")
  set(inputs)
  foreach(t IN LISTS targets)
    get_property(kind GLOBAL PROPERTY QV_LAYOUT_${t}_KIND)
    get_property(floor GLOBAL PROPERTY QV_LAYOUT_${t}_FLOOR)
    string(APPEND manifest "set(QV_CHECK_${t}_KIND ${kind})\n")
    string(APPEND manifest "set(QV_CHECK_${t}_FLOOR ${floor})\n")
    get_property(edition GLOBAL PROPERTY QV_LAYOUT_${t}_EDITION)
    get_property(instance_of GLOBAL PROPERTY QV_LAYOUT_${t}_INSTANCE_OF)
    string(APPEND manifest "set(QV_CHECK_${t}_EDITION ${edition})\n")
    string(APPEND manifest "set(QV_CHECK_${t}_INSTANCE_OF ${instance_of})\n")
    foreach(key FOLDERS OWNS SOURCES)
      get_property(values GLOBAL PROPERTY QV_LAYOUT_${t}_${key})
      string(APPEND manifest "set(QV_CHECK_${t}_${key} ${values})\n")
      if(key STREQUAL "FOLDERS")
        foreach(folder IN LISTS values)
          file(GLOB_RECURSE found CONFIGURE_DEPENDS LIST_DIRECTORIES false "${QV_ROOT}/${folder}/*")
          list(APPEND inputs ${found})
        endforeach()
      else()
        # (An instance owns the legacy counterparts of its target's files, which need not exist.)
        foreach(value IN LISTS values)
          if(EXISTS "${QV_ROOT}/${value}")
            list(APPEND inputs "${QV_ROOT}/${value}")
          endif()
        endforeach()
      endif()
    endforeach()
    # Only the project's own targets matter to the check.
    foreach(key PUBLIC_DEPS DEPS)
      get_property(deps GLOBAL PROPERTY QV_LAYOUT_${t}_${key})
      _qv_layout_dep_names(deps ${deps})
      set(own)
      foreach(dep IN LISTS deps)
        if(dep IN_LIST targets)
          list(APPEND own ${dep})
        endif()
      endforeach()
      if(key STREQUAL "DEPS")
        string(APPEND manifest "set(QV_CHECK_${t}_PRIVATE ${own})\n")
      else()
        string(APPEND manifest "set(QV_CHECK_${t}_PUBLIC ${own})\n")
      endif()
    endforeach()
  endforeach()
  set(manifest_file ${CMAKE_BINARY_DIR}/qv_layout/IncludeManifest.cmake)
  file(CONFIGURE OUTPUT ${manifest_file} CONTENT "${manifest}" @ONLY)

  set(stamp ${CMAKE_BINARY_DIR}/qv_layout/IncludeCheck.stamp)
  list(REMOVE_DUPLICATES inputs)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DQV_CHECK_MANIFEST=${manifest_file} -P ${_QV_LAYOUT_DIR}/QvIncludeCheck.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${_QV_LAYOUT_DIR}/QvIncludeCheck.cmake ${manifest_file} ${inputs}
    COMMENT "Checking that every project include is of a target the includer depends on, on its floor or below"
    VERBATIM)
  add_custom_target(qv_include_check ALL DEPENDS ${stamp})

  set(setter_stamp ${CMAKE_BINARY_DIR}/qv_layout/HookSetterCheck.stamp)
  add_custom_command(OUTPUT ${setter_stamp}
    COMMAND ${CMAKE_COMMAND} -DQV_CHECK_MANIFEST=${manifest_file} -P ${_QV_LAYOUT_DIR}/QvHookSetterCheck.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${setter_stamp}
    DEPENDS ${_QV_LAYOUT_DIR}/QvHookSetterCheck.cmake ${_QV_LAYOUT_DIR}/QvIncludeCheck.cmake ${manifest_file} ${inputs}
    COMMENT "Checking that the simulation sets no function pointer outside its hook tables"
    VERBATIM)
  add_custom_target(qv_hook_setter_check ALL DEPENDS ${setter_stamp})
endfunction()
