# The hook setter check: the simulation tells the floors above it what happened only through the
# tables of Source/Engine/SimHooks (its README.md), never through a setter of its own. Run as a
# build step (cmake/QvLayout.cmake) over the include check's manifest:
#
#   cmake -DQV_CHECK_MANIFEST=<manifest.cmake> [-DQV_CHECK_HOOKS_FOLDER=<folder>] -P cmake/QvHookSetterCheck.cmake
#
# It reads every code file of the simulation floor's area targets but those of the hooks' folder
# (QV_CHECK_HOOKS_FOLDER, Source/Engine/SimHooks by default) and fails naming each function-pointer
# setter: a function whose name begins with "set" or "Set", declared or defined at namespace scope
# (from the line's first column) or static, whose parameters hold a function pointer: "(*", a
# std::function, a type the same file declares as a function pointer (typedef or using), or a type
# named ...Hook or ...Hooks. A member an object keeps for its owner's callback (an animator's, set
# on the object, indented in its class) is not a way up and is not read. Every finding is
# reported, then the script fails.
cmake_minimum_required(VERSION 3.25)

# The owner of a file, as the include check finds it (qv_check_owner).
include(${CMAKE_CURRENT_LIST_DIR}/QvIncludeCheck.cmake)

function(qv_setter_check_run)
  if(NOT QV_CHECK_HOOKS_FOLDER)
    set(QV_CHECK_HOOKS_FOLDER "Source/Engine/SimHooks")
  endif()
  foreach(t IN LISTS QV_CHECK_TARGETS)
    foreach(folder IN LISTS QV_CHECK_${t}_FOLDERS)
      set("QV_OWN_DIR_${folder}" ${t})
    endforeach()
    foreach(file IN LISTS QV_CHECK_${t}_OWNS)
      set("QV_OWN_FILE_${file}" ${t})
    endforeach()
  endforeach()

  # A parameter list of one nesting level at most: "(int (*fn)(int), Hooks& h)".
  set(params "\\(([^()]|\\([^()]*\\))*\\)")
  set(errors)
  set(checked 0)
  # First the files and every function-pointer type they declare (a setter may take a type that
  # another file declares).
  set(scanned)
  set(types)
  foreach(t IN LISTS QV_CHECK_TARGETS)
    if(NOT QV_CHECK_${t}_KIND STREQUAL "area" OR NOT QV_CHECK_${t}_FLOOR STREQUAL "simulation")
      continue()
    endif()
    set(files ${QV_CHECK_${t}_SOURCES} ${QV_CHECK_${t}_OWNS})
    foreach(folder IN LISTS QV_CHECK_${t}_FOLDERS)
      file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${QV_CHECK_ROOT}" "${QV_CHECK_ROOT}/${folder}/*")
      list(APPEND files ${found})
    endforeach()
    list(REMOVE_DUPLICATES files)
    foreach(file IN LISTS files)
      if(NOT file MATCHES "\\.(h|hh|hpp|inl|c|cc|cpp|cxx)$" OR file MATCHES "^${QV_CHECK_HOOKS_FOLDER}/")
        continue()
      endif()
      qv_check_owner("${file}" owner)
      if(NOT owner STREQUAL t OR NOT EXISTS "${QV_CHECK_ROOT}/${file}")
        continue()
      endif()
      math(EXPR checked "${checked} + 1")
      file(READ "${QV_CHECK_ROOT}/${file}" text)
      string(REGEX MATCHALL "typedef[^;]*\\([ \t]*\\*[ \t]*[A-Za-z_][A-Za-z0-9_]*[ \t]*\\)" typedefs "${text}")
      foreach(found IN LISTS typedefs)
        string(REGEX REPLACE ".*\\([ \t]*\\*[ \t]*([A-Za-z_][A-Za-z0-9_]*)[ \t]*\\)$" "\\1" name "${found}")
        list(APPEND types ${name})
      endforeach()
      string(REGEX MATCHALL "using[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*=[^;]*\\([ \t]*\\*[ \t]*\\)" usings "${text}")
      foreach(found IN LISTS usings)
        string(REGEX REPLACE "^using[ \t]+([A-Za-z_][A-Za-z0-9_]*).*" "\\1" name "${found}")
        list(APPEND types ${name})
      endforeach()
      if(text MATCHES "[Ss]et[A-Za-z0-9_]*[ \t]*\\(")
        list(APPEND scanned "${t}|${file}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES types)

  # Then each file that names a setter.
  foreach(entry IN LISTS scanned)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 t)
    list(GET entry 1 file)
    file(READ "${QV_CHECK_ROOT}/${file}" text)
    # One list element per line below: the text's own semicolons and brackets must not split or
    # join them.
    string(REPLACE ";" "<semicolon>" text "${text}")
    string(REPLACE "[" "<bracket>" text "${text}")
    string(REPLACE "]" "</bracket>" text "${text}")
    # The lines that name a setter with its parameters (each match runs from its line's start).
    string(REGEX MATCHALL "[^\n]*[Ss]et[A-Za-z0-9_]*[ \t]*\\([^\n]*" candidates "${text}")
    foreach(line IN LISTS candidates)
      # At namespace scope (the line's first column holds the declaration) or static; a comment
      # or a call is no declaration.
      if(NOT line MATCHES "^[A-Za-z_]" AND NOT line MATCHES "(^|[ \t])static[ \t]")
        continue()
      endif()
      if(line MATCHES "^[ \t]*(//|\\*|return[ \t])")
        continue()
      endif()
      if(NOT line MATCHES "(^|[^A-Za-z0-9_])([Ss]et[A-Za-z0-9_]*)[ \t]*(${params})")
        continue()
      endif()
      set(name "${CMAKE_MATCH_2}")
      set(list "${CMAKE_MATCH_3}")
      set(pointer FALSE)
      if(list MATCHES "\\([ \t]*\\*" OR list MATCHES "std::function" OR list MATCHES "[A-Za-z0-9_]Hooks?([^A-Za-z0-9_]|$)")
        set(pointer TRUE)
      else()
        foreach(type IN LISTS types)
          if(list MATCHES "(^|[^A-Za-z0-9_])${type}([^A-Za-z0-9_]|$)")
            set(pointer TRUE)
          endif()
        endforeach()
      endif()
      if(NOT pointer)
        continue()
      endif()
      # Its line number.
      string(FIND "${text}" "${line}" at)
      string(SUBSTRING "${text}" 0 ${at} before)
      string(REGEX MATCHALL "\n" breaks "${before}")
      list(LENGTH breaks number)
      math(EXPR number "${number} + 1")
      string(CONCAT error "${file}:${number}: ${name} of ${t} (simulation floor) sets a function pointer: what "
             "the simulation tells a higher floor goes through a table of ${QV_CHECK_HOOKS_FOLDER}")
      list(APPEND errors "${error}")
    endforeach()
  endforeach()

  list(LENGTH errors count)
  if(count GREATER 0)
    foreach(error IN LISTS errors)
      message("hook setter check: ${error}")
    endforeach()
    message(FATAL_ERROR "hook setter check: ${count} setter(s). Add the hook to its group's table in "
      "${QV_CHECK_HOOKS_FOLDER} (one header per group, named for who answers it; ${QV_CHECK_HOOKS_FOLDER}/README.md), "
      "or use the event bus GameEventSys where many listen.")
  endif()
  message(STATUS "hook setter check: ${checked} files of the simulation floor set no function pointer outside "
                 "${QV_CHECK_HOOKS_FOLDER}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT QV_CHECK_MANIFEST)
    message(FATAL_ERROR "usage: cmake -DQV_CHECK_MANIFEST=<manifest.cmake> -P QvHookSetterCheck.cmake")
  endif()
  include("${QV_CHECK_MANIFEST}")
  qv_setter_check_run()
endif()
