# Build helpers shared by every subsystem.
#
# Every source is named relative to the repository root, and every project header is included
# from the root ("VRK3/Private/VRK.App.h"), so that a second instance of a target can later be
# made with a parallel tree (legacy/) overlaying the shared one file by file.

include(${CMAKE_CURRENT_LIST_DIR}/QvLayout.cmake)

# Deterministic floating point for the simulation: SSE2 (x86-64 default), no contraction into FMA,
# never fast-math, never -march=native.
set(QV_COMMON_FLAGS -ffp-contract=off -fno-fast-math -fno-strict-aliasing -Wall -Wextra
    -Wno-unused-parameter -Wno-missing-field-initializers)

# qv_subsystem(<target> FLOOR <floor> FOLDERS <folders...> [OWNS <files...>] [SOURCES <files...>]
#              [PUBLIC_DEPS <libs...>] [DEPS <libs...>] [INCLUDES <folders...>]
#              [FLOOR_EXCEPTION_PUBLIC_DEPS <libs...>] [FLOOR_EXCEPTION_DEPS <libs...>])
# A library named after its area, built only from that area's files (root-relative paths):
#   FLOOR        foundation, simulation, view or session (cmake/QvLayout.cmake says what stands on
#                each): the target depends on, and its files include, only targets of its floor
#                and of the floors below; the foundation's targets form no cycle.
#   FOLDERS      the area's folders; the target owns every file in them and in their sub-folders,
#                except a sub-folder that another target names.
#   OWNS         single files of this target that lie in another area's folder.
#   SOURCES      the files it compiles; without any it is a header-only (INTERFACE) library.
#   PUBLIC_DEPS  the targets whose headers its own headers include; DEPS those only its sources use.
#   INCLUDES     extra include folders its users get (for <windows.h>).
#   FLOOR_EXCEPTION_PUBLIC_DEPS, FLOOR_EXCEPTION_DEPS
#                a simulation target's dependencies on the view and session floors that only the
#                includes still listed in cmake/FloorExceptions.cmake need (public and private as
#                above); they go with those includes.
# Configuring fails on a dependency that climbs a floor; the include check (cmake/QvLayout.cmake)
# holds every file of the area to these dependencies and to the floors.
function(qv_subsystem name)
  cmake_parse_arguments(A "" "FLOOR"
    "FOLDERS;OWNS;SOURCES;DEPS;PUBLIC_DEPS;INCLUDES;FLOOR_EXCEPTION_PUBLIC_DEPS;FLOOR_EXCEPTION_DEPS" ${ARGN})
  if(A_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "qv_subsystem(${name}): unknown arguments ${A_UNPARSED_ARGUMENTS}")
  endif()
  # (Compared as text: a folder such as "N" would read as false.)
  if("${A_FOLDERS}${A_OWNS}" STREQUAL "")
    message(FATAL_ERROR "qv_subsystem(${name}): name the area's FOLDERS (or the files it OWNS)")
  endif()
  if(NOT A_FLOOR MATCHES "^(foundation|simulation|view|session)$")
    message(FATAL_ERROR "qv_subsystem(${name}): FLOOR foundation, simulation, view or session is required")
  endif()
  list(APPEND A_PUBLIC_DEPS ${A_FLOOR_EXCEPTION_PUBLIC_DEPS})
  list(APPEND A_DEPS ${A_FLOOR_EXCEPTION_DEPS})
  qv_layout_register(${name} KIND area FLOOR ${A_FLOOR} FOLDERS ${A_FOLDERS} OWNS ${A_OWNS}
                     SOURCES ${A_SOURCES} PUBLIC_DEPS ${A_PUBLIC_DEPS} DEPS ${A_DEPS}
                     EXCEPTION_DEPS ${A_FLOOR_EXCEPTION_PUBLIC_DEPS} ${A_FLOOR_EXCEPTION_DEPS})
  set_property(GLOBAL APPEND PROPERTY QV_LAYOUT_INCLUDE_FOLDERS ${A_INCLUDES})
  list(TRANSFORM A_SOURCES PREPEND "${QV_ROOT}/")
  if(NOT A_SOURCES)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${QV_ROOT})
    target_link_libraries(${name} INTERFACE ${A_PUBLIC_DEPS} ${A_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${QV_ROOT})
  foreach(inc IN LISTS A_INCLUDES)
    target_include_directories(${name} PUBLIC ${QV_ROOT}/${inc})
  endforeach()
  target_compile_options(${name} PRIVATE ${QV_COMMON_FLAGS})
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_DEPS} PRIVATE ${A_DEPS})
endfunction()

# qv_tool(<target> FLOOR <floor> FOLDERS <folders...> | OWNS <files...>  SOURCES <files...>
#         [DEPS <libs...>])
# A program of the tree (not an edition): its files are held to its dependencies like a library's.
# Its FLOOR is that of a library, or program (above the session: it may use every floor).
function(qv_tool name)
  cmake_parse_arguments(A "" "FLOOR" "FOLDERS;OWNS;SOURCES;DEPS" ${ARGN})
  if(A_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "qv_tool(${name}): unknown arguments ${A_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT A_FLOOR MATCHES "^(foundation|simulation|view|session|program)$")
    message(FATAL_ERROR "qv_tool(${name}): FLOOR foundation, simulation, view, session or program is required")
  endif()
  qv_layout_register(${name} KIND area FLOOR ${A_FLOOR} FOLDERS ${A_FOLDERS} OWNS ${A_OWNS}
                     SOURCES ${A_SOURCES} DEPS ${A_DEPS})
  list(TRANSFORM A_SOURCES PREPEND "${QV_ROOT}/")
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${QV_COMMON_FLAGS})
  target_include_directories(${name} PRIVATE ${QV_ROOT})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
endfunction()

# qv_test(<name> LABEL <label> SOURCES <root-relative files...> [DEPS <libs>] [NO_MAIN]
#         [ENVIRONMENT <VAR=value...>] [TEST_PROPERTIES <property value...>] [X11_CASES])
# A GoogleTest executable whose cases are registered with CTest under the subsystem's label.
# Its main (tests/Support/TestMain.cpp) gives the program a private home and makes SDL use its
# offscreen and dummy drivers, so no test touches the user's files or opens a real display or
# sound device; an unexpected fatal report fails the test (tests/Support/TestProgram.h).
#   NO_MAIN      the sources bring their own main (programs that run their tests inside the
#                application), which calls QvTest::PrepareProgram and AddListeners itself;
#                ENVIRONMENT then sets the drivers for each case.
#   TEST_PROPERTIES  further CTest properties of every case (FIXTURES_REQUIRED qv_bundle for the
#                cases that start the installed program).
#   X11_CASES    the X11* cases are registered apart, under SDL's x11 driver, one at a time (they
#                share the X server); they skip themselves (exit code 77) without an X server.
# Sanitisers are a build of their own for every test: tools/asan.sh, tools/tsan.sh.
function(qv_test name)
  cmake_parse_arguments(A "NO_MAIN;X11_CASES" "LABEL" "SOURCES;DEPS;ENVIRONMENT;TEST_PROPERTIES" ${ARGN})
  if(NOT A_LABEL)
    message(FATAL_ERROR "qv_test(${name}): LABEL is required")
  endif()
  if(A_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "qv_test(${name}): unknown arguments ${A_UNPARSED_ARGUMENTS} (sanitisers are "
                        "tools/asan.sh's and tools/tsan.sh's builds)")
  endif()
  # The check holds the test's own files to its DEPS too.
  qv_layout_register(${name} KIND test SOURCES ${A_SOURCES} DEPS ${A_DEPS})
  list(TRANSFORM A_SOURCES PREPEND "${QV_ROOT}/")
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${QV_COMMON_FLAGS})
  target_include_directories(${name} PRIVATE ${QV_ROOT})
  if(A_NO_MAIN)
    target_link_libraries(${name} PRIVATE ${A_DEPS} qv_test_program GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${A_DEPS} qv_test_main GTest::gtest GTest::gmock)
  endif()
  set(properties LABELS ${A_LABEL})
  if(A_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${A_ENVIRONMENT}")
  endif()
  list(APPEND properties ${A_TEST_PROPERTIES})
  set(filter)
  if(A_X11_CASES)
    set(filter TEST_FILTER "-X11*")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    ${filter}
    PROPERTIES ${properties})
  if(A_X11_CASES)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_FILTER "X11*"
      PROPERTIES LABELS ${A_LABEL} ENVIRONMENT "SDL_VIDEODRIVER=x11" SKIP_RETURN_CODE 77
                 RESOURCE_LOCK x11_display)
  endif()
endfunction()
