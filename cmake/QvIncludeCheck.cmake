# The include check: a project header may be included only by the target that owns it or by a
# target that depends on its owner. Run as a build step (cmake/QvLayout.cmake) over the manifest
# that configuring writes:
#
#   cmake -DQV_CHECK_MANIFEST=<manifest.cmake> -P cmake/QvIncludeCheck.cmake
#
# The manifest sets, with every path relative to QV_CHECK_ROOT:
#   QV_CHECK_ROOT               the repository root
#   QV_CHECK_TARGETS            the targets, each with
#     QV_CHECK_<t>_KIND         "area" (a library or program of the tree) or "test"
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
# whose files it compiles itself; its includes of unowned files (test support) are not checked. Every finding is reported, then the script fails.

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

# Sets <out> to the targets whose headers <target> may include.
function(qv_check_visible target out)
  set(visible ${target})
  set(pending ${QV_CHECK_${target}_PUBLIC} ${QV_CHECK_${target}_PRIVATE})
  # Each direct dependency, then the PUBLIC dependencies of everything reached.
  while(pending)
    list(POP_FRONT pending dep)
    if(NOT dep IN_LIST visible)
      list(APPEND visible ${dep})
      list(APPEND pending ${QV_CHECK_${dep}_PUBLIC})
    endif()
  endwhile()
  set(${out} ${visible} PARENT_SCOPE)
endfunction()

# Sets <out> to the project file that `#include <text>` names (root-relative), or "" for a header
# outside the project. Quoted names are written from the root; angle names only reach the project
# through the extra include folders.
function(qv_check_resolve text quoted out)
  set(candidates)
  if(quoted)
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
    # The files of the target: its sources, and for an area every code file in its folders.
    set(files)
    foreach(source IN LISTS QV_CHECK_${t}_SOURCES)
      qv_check_owner("${source}" owner)
      if(QV_CHECK_${t}_KIND STREQUAL "area")
        if(NOT owner STREQUAL t)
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
        if(code AND owner STREQUAL t)
          list(APPEND files "${file}")
        endif()
      endforeach()
    endif()
    list(REMOVE_DUPLICATES files)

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
          continue()
        endif()
        qv_check_owner("${header}" owner)
        if(owner STREQUAL "")
          if(QV_CHECK_${t}_KIND STREQUAL "area")
            list(APPEND errors "${file} includes \"${header}\", which lies in no target's folders")
          endif()
        elseif(NOT owner IN_LIST visible)
          list(APPEND errors "${file} includes \"${header}\" of ${owner}, but ${t} does not depend on ${owner}")
        endif()
      endforeach()
    endforeach()
  endforeach()

  list(LENGTH errors count)
  if(count GREATER 0)
    foreach(error IN LISTS errors)
      message("include check: ${error}")
    endforeach()
    message(FATAL_ERROR "include check: ${count} problem(s). Declare the dependency (PUBLIC_DEPS when "
      "the target's headers expose the other target's headers, DEPS otherwise) or drop the include.")
  endif()
  message(STATUS "include check: ${checked} files of ${QV_CHECK_TARGETS_COUNT} targets include only what they depend on")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT QV_CHECK_MANIFEST)
    message(FATAL_ERROR "usage: cmake -DQV_CHECK_MANIFEST=<manifest.cmake> -P QvIncludeCheck.cmake")
  endif()
  include("${QV_CHECK_MANIFEST}")
  list(LENGTH QV_CHECK_TARGETS QV_CHECK_TARGETS_COUNT)
  qv_check_run()
endif()
