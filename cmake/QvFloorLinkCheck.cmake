# The link check of the floors: for a floor boundary, a program that links every static library of
# the floors below it whole (--whole-archive), with a main that does nothing, so that a library
# referring to a symbol that only a higher floor defines fails the build with an undefined
# reference. The include check (cmake/QvIncludeCheck.cmake) holds the headers; this holds the
# symbols (a declaration written by hand, a virtual function defined above, a template's body).
#
# qv_floor_link_check(<program> BELOW <floor> [EDITION NX|Prevel] [EXCLUDE <targets...>])
#   links whole the static libraries of every floor below <floor> that the edition links (NX, the
#   default: compiled-once, per-edition and NX-only targets; Prevel: compiled-once targets,
#   instances and legacy-only targets), with tools/floorlink/
#   FloorLinkMain.cpp. EXCLUDE names libraries that stand in for others of the same symbols and
#   are never linked with them (Lua's default hooks, which a stand-alone Lua links instead of the
#   engine's). The targets' own dependencies come with them as usual; none climbs a floor, so
#   nothing brings a higher floor in and a reference from below into it fails.
function(qv_floor_link_check name)
  cmake_parse_arguments(A "" "BELOW;EDITION" "EXCLUDE" ${ARGN})
  set(editions once both nx)
  if(A_EDITION STREQUAL "Prevel")
    set(editions once prevel)
  elseif(A_EDITION AND NOT A_EDITION STREQUAL "NX")
    message(FATAL_ERROR "qv_floor_link_check(${name}): EDITION is NX or Prevel")
  endif()
  list(FIND QV_FLOORS "${A_BELOW}" top)
  if(top LESS 1)
    message(FATAL_ERROR "qv_floor_link_check(${name}): BELOW names a floor above the foundation")
  endif()
  get_property(targets GLOBAL PROPERTY QV_LAYOUT_TARGETS)
  set(whole)
  foreach(t IN LISTS targets)
    get_property(floor GLOBAL PROPERTY QV_LAYOUT_${t}_FLOOR)
    get_property(kind GLOBAL PROPERTY QV_LAYOUT_${t}_KIND)
    get_property(edition GLOBAL PROPERTY QV_LAYOUT_${t}_EDITION)
    if(NOT floor OR NOT kind STREQUAL "area" OR NOT TARGET ${t} OR t IN_LIST A_EXCLUDE)
      continue()
    endif()
    # (A target made outside qv_subsystem counts as the current edition's.)
    if(NOT edition)
      set(edition both)
    endif()
    if(NOT edition IN_LIST editions)
      continue()
    endif()
    list(FIND QV_FLOORS "${floor}" rank)
    get_target_property(type ${t} TYPE)
    if(rank LESS top AND type STREQUAL "STATIC_LIBRARY")
      list(APPEND whole ${t})
    endif()
  endforeach()
  set(archives)
  foreach(t IN LISTS whole)
    list(APPEND archives $<TARGET_FILE:${t}>)
  endforeach()
  add_executable(${name} ${QV_ROOT}/tools/floorlink/FloorLinkMain.cpp)
  target_compile_options(${name} PRIVATE ${QV_COMMON_FLAGS})
  if(A_EDITION STREQUAL "Prevel")
    target_include_directories(${name} PRIVATE ${QV_LEGACY_ROOT} ${QV_ROOT})
  else()
    target_include_directories(${name} PRIVATE ${QV_ROOT})
  endif()
  add_dependencies(${name} ${whole})
  # The archives whole, then the targets again for what they link in turn (their members are in
  # already, so none is taken twice).
  target_link_libraries(${name} PRIVATE -Wl,--whole-archive ${archives} -Wl,--no-whole-archive ${whole})
endfunction()
