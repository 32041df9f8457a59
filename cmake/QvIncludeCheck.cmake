# The include check: a project header may be included only by the target that owns it or by a
# target that depends on its owner, and never from a lower floor; the foundation's targets form no
# cycle. Run as a build step (cmake/QvLayout.cmake) over the manifest that configuring writes:
#
#   cmake -DQV_CHECK_MANIFEST=<manifest.cmake> -P cmake/QvIncludeCheck.cmake
#
# The manifest sets, with every path relative to QV_CHECK_ROOT:
#   QV_CHECK_ROOT               the repository root
#   QV_CHECK_FLOORS             the floors from the bottom up
#   QV_CHECK_TARGETS            the targets, each with
#     QV_CHECK_<t>_KIND         "area" (a library or program of the tree) or "test"
#     QV_CHECK_<t>_FLOOR        its floor (none: its includes are not held to floors)
#     QV_CHECK_<t>_FOLDERS      folders the target owns, with their sub-folders (unless another
#                               target names a sub-folder)
#     QV_CHECK_<t>_OWNS         single files it owns in another target's folder
#     QV_CHECK_<t>_SOURCES      the files it compiles
#     QV_CHECK_<t>_PUBLIC       the targets its headers expose (PUBLIC dependencies)
#     QV_CHECK_<t>_PRIVATE      the targets only its sources use
#   QV_CHECK_INCLUDE_FOLDERS    extra include folders (<windows.h> resolves there)
#
# A target may include the headers of: itself; every target it depends on (PUBLIC or PRIVATE); and,
# through each of those, the targets they depend on PUBLIC, transitively. An area target's sources
# must lie in its own folders; every file in its folders and every source is scanned. A test
# target's own sources (those no area owns) are scanned, and it may include the headers of an area
# whose files it compiles itself; its includes of unowned files (test support) are not checked.
# An area's include of a header owned by a target of a higher floor fails. A cycle among the foundation's targets by their declared dependencies
# (which every include is held to) fails, naming it. Every finding is reported, then the script
# fails.

cmake_minimum_required(VERSION 3.25)

# Sets <out> to the target owning <path> (root-relative), or to "" when none does.
function(qv_check_owner path out)
  if(DEFINED "QV_OWN_FILE_${path}")
    set(${out} "${QV_OWN_FILE_${path}}" PARENT_SCOPE)
    return()
  endif()
  get_filename_component(dir "${path}" DIRECTORY)
  while(NOT dir STREQUAL "")
    if(DEFINED "QV_OWN_DIR_${dir}")
      set(${out} "${QV_OWN_DIR_${dir}}" PARENT_SCOPE)
      return()
    endif()
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Sets <out> to the given targets and, transitively, the PUBLIC dependencies of every target reached.
function(qv_check_closure out)
  set(reached)
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending dep)
    if(NOT dep IN_LIST reached)
      list(APPEND reached ${dep})
      list(APPEND pending ${QV_CHECK_${dep}_PUBLIC})
    endif()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

# Sets <out> to the targets whose headers <target> may include: itself, each direct dependency, then
# the PUBLIC dependencies of everything reached.
function(qv_check_visible target out)
  qv_check_closure(visible ${target} ${QV_CHECK_${target}_PUBLIC} ${QV_CHECK_${target}_PRIVATE})
  set(${out} ${visible} PARENT_SCOPE)
endfunction()

# Sets <out> to the project file that `#include <text>` names (root-relative), or "" for a header
# outside the project. Quoted names are written from the root; angle names only reach the project
# through the extra include folders.
function(qv_check_resolve text quoted out)
  set(candidates)
  if(quoted)
    # The legacy edition's units (instances, legacy targets and tests) read legacy/ first.
    if(QV_CHECK_LEGACY_FIRST)
      list(APPEND candidates "legacy/${text}")
    endif()
    list(APPEND candidates "${text}")
  endif()
  foreach(folder IN LISTS QV_CHECK_INCLUDE_FOLDERS)
    list(APPEND candidates "${folder}/${text}")
  endforeach()
  foreach(candidate IN LISTS candidates)
    if(EXISTS "${QV_CHECK_ROOT}/${candidate}" AND NOT IS_DIRECTORY "${QV_CHECK_ROOT}/${candidate}")
      set(${out} "${candidate}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Source and header files: C and C++ extensions, and extension-less headers (Override/algorithm).
function(qv_check_is_code path out)
  get_filename_component(name "${path}" NAME)
  if(name MATCHES "\\.(h|hh|hpp|inl|c|cc|cpp|cxx)$" OR NOT name MATCHES "\\.")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Sets <out> to the rank of <target>'s floor (0 the foundation), or to -1 when it has none.
function(qv_check_floor_rank target out)
  set(rank -1)
  if(QV_CHECK_${target}_FLOOR)
    list(FIND QV_CHECK_FLOORS "${QV_CHECK_${target}_FLOOR}" rank)
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

# Appends to <errors_var> one finding per cycle among the foundation's targets, by their declared
# dependencies: each cycle found from a target not yet named in one, as its shortest way back.
function(qv_check_foundation_cycles errors_var)
  set(errors ${${errors_var}})
  set(foundation)
  foreach(t IN LISTS QV_CHECK_TARGETS)
    if(QV_CHECK_${t}_FLOOR STREQUAL "foundation")
      list(APPEND foundation ${t})
    endif()
  endforeach()
  set(named)
  foreach(start IN LISTS foundation)
    if(start IN_LIST named)
      continue()
    endif()
    # Breadth first from the start until the start is reached again.
    set(seen)
    set(queue)
    set(node ${start})
    set(found FALSE)
    while(TRUE)
      foreach(dep IN LISTS QV_CHECK_${node}_PUBLIC QV_CHECK_${node}_PRIVATE)
        if(dep IN_LIST foundation AND NOT dep IN_LIST seen)
          list(APPEND seen ${dep})
          list(APPEND queue ${dep})
          set(parent_${dep} ${node})
        endif()
      endforeach()
      if(NOT queue)
        break()
      endif()
      list(POP_FRONT queue node)
      if(node STREQUAL start)
        set(found TRUE)
        break()
      endif()
    endwhile()
    if(NOT found)
      continue()
    endif()
    set(path ${start})
    set(node ${parent_${start}})
    while(NOT node STREQUAL start)
      list(PREPEND path ${node})
      set(node ${parent_${node}})
    endwhile()
    list(PREPEND path ${start})
    list(APPEND named ${path})
    list(JOIN path " -> " text)
    list(APPEND errors "the foundation's targets form a cycle by their dependencies: ${text}")
  endforeach()
  set(${errors_var} ${errors} PARENT_SCOPE)
endfunction()

function(qv_check_run)
  set(errors)
  # Who owns what.
  foreach(t IN LISTS QV_CHECK_TARGETS)
    foreach(folder IN LISTS QV_CHECK_${t}_FOLDERS)
      if(DEFINED "QV_OWN_DIR_${folder}")
        list(APPEND errors "folder ${folder} is owned by both ${QV_OWN_DIR_${folder}} and ${t}")
      endif()
      set("QV_OWN_DIR_${folder}" ${t})
    endforeach()
    foreach(file IN LISTS QV_CHECK_${t}_OWNS)
      set("QV_OWN_FILE_${file}" ${t})
    endforeach()
  endforeach()


  set(checked 0)
  foreach(t IN LISTS QV_CHECK_TARGETS)
    qv_check_visible(${t} visible)
    qv_check_floor_rank(${t} rank)
    # The files of the target: its sources, and for an area every code file in its folders.
    set(files)
    foreach(source IN LISTS QV_CHECK_${t}_SOURCES)
      qv_check_owner("${source}" owner)
      if(QV_CHECK_${t}_KIND STREQUAL "area")
        if(NOT owner STREQUAL t AND NOT (QV_CHECK_${t}_INSTANCE_OF AND owner STREQUAL QV_CHECK_${t}_INSTANCE_OF))
          if(owner STREQUAL "")
            set(owner "no target")
          endif()
          list(APPEND errors "${t} builds ${source}, which lies in the folders of ${owner}")
        else()
          list(APPEND files "${source}")
        endif()
      elseif(owner STREQUAL "")
        list(APPEND files "${source}")
      else()
        # A test that compiles an area's files itself (unoptimised) may include their headers.
        list(APPEND visible ${owner})
      endif()
    endforeach()
    if(QV_CHECK_${t}_KIND STREQUAL "area")
      set(owned ${QV_CHECK_${t}_OWNS})
      foreach(folder IN LISTS QV_CHECK_${t}_FOLDERS)
        file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${QV_CHECK_ROOT}" "${QV_CHECK_ROOT}/${folder}/*")
        list(APPEND owned ${found})
      endforeach()
      foreach(file IN LISTS owned)
        qv_check_is_code("${file}" code)
        qv_check_owner("${file}" owner)
        # (An instance owns the legacy counterparts of its target's files, which need not exist.)
        if(code AND owner STREQUAL t AND EXISTS "${QV_CHECK_ROOT}/${file}")
          list(APPEND files "${file}")
        endif()
      endforeach()
    endif()
    list(REMOVE_DUPLICATES files)
    set(QV_CHECK_LEGACY_FIRST FALSE)
    if(QV_CHECK_${t}_EDITION STREQUAL "prevel")
      set(QV_CHECK_LEGACY_FIRST TRUE)
    endif()

    foreach(file IN LISTS files)
      math(EXPR checked "${checked} + 1")
      file(STRINGS "${QV_CHECK_ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
      foreach(line IN LISTS lines)
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
          continue()
        endif()
        set(text "${CMAKE_MATCH_2}")
        set(quoted FALSE)
        if(CMAKE_MATCH_1 STREQUAL "\"")
          set(quoted TRUE)
        endif()
        qv_check_resolve("${text}" ${quoted} header)
        if(header STREQUAL "")
          # Written from the root, an include can be overlaid by legacy/; one relative to the
          # includer's folder cannot.
          get_filename_component(dir "${file}" DIRECTORY)
          if(quoted AND EXISTS "${QV_CHECK_ROOT}/${dir}/${text}" AND NOT IS_DIRECTORY "${QV_CHECK_ROOT}/${dir}/${text}")
            string(CONCAT error "${file} of ${t} includes \"${text}\" relative to its own folder: write it from the "
                   "root (\"${dir}/${text}\")")
            list(APPEND errors "${error}")
          endif()
          continue()
        endif()
        qv_check_owner("${header}" owner)
        # A shared header reaches a legacy unit through the instance of its target.
        if(QV_CHECK_LEGACY_FIRST AND owner AND QV_CHECK_${owner}_EDITION STREQUAL "both"
           AND DEFINED QV_CHECK_${owner}_prevel_KIND)
          set(owner ${owner}_prevel)
        endif()
        if(owner STREQUAL "")
          if(QV_CHECK_${t}_KIND STREQUAL "area")
            list(APPEND errors "${file} includes \"${header}\", which lies in no target's folders")
          endif()
        elseif(NOT owner IN_LIST visible)
          list(APPEND errors "${file} includes \"${header}\" of ${owner}, but ${t} does not depend on ${owner}")
        endif()
        if(owner STREQUAL "" OR NOT QV_CHECK_${t}_KIND STREQUAL "area" OR rank LESS 0)
          continue()
        endif()
        qv_check_floor_rank(${owner} owner_rank)
        if(owner_rank GREATER rank)
          string(CONCAT error "${file} of ${t} (${QV_CHECK_${t}_FLOOR} floor) includes \"${header}\" of ${owner} "
                 "(${QV_CHECK_${owner}_FLOOR} floor): an include never climbs a floor")
          list(APPEND errors "${error}")
        endif()
      endforeach()
    endforeach()
  endforeach()

  qv_check_foundation_cycles(errors)

  list(LENGTH errors count)
  if(count GREATER 0)
    foreach(error IN LISTS errors)
      message("include check: ${error}")
    endforeach()
    message(FATAL_ERROR "include check: ${count} problem(s). Declare the dependency (PUBLIC_DEPS when "
      "the target's headers expose the other target's headers, DEPS otherwise) or drop the include; what a "
      "lower floor must tell a higher one goes through a hook that the lower floor declares.")
  endif()
  message(STATUS "include check: ${checked} files of ${QV_CHECK_TARGETS_COUNT} targets include only what they "
                 "depend on, on their floor or below")
endfunction()

# Run as a script of its own (another check may include it for its functions).
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT QV_CHECK_MANIFEST)
    message(FATAL_ERROR "usage: cmake -DQV_CHECK_MANIFEST=<manifest.cmake> -P QvIncludeCheck.cmake")
  endif()
  include("${QV_CHECK_MANIFEST}")
  list(LENGTH QV_CHECK_TARGETS QV_CHECK_TARGETS_COUNT)
  qv_check_run()
endif()
