# Build helpers shared by every subsystem.
#
# Every source is named relative to the repository root, and every project header is included
# from the root ("VRK3/Private/VRK.App.h"), so that a second instance of a target can later be
# made with a parallel tree (legacy/) overlaying the shared one file by file.

include(${CMAKE_CURRENT_LIST_DIR}/QvLayout.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/QvEditions.cmake)

# Deterministic floating point for the simulation: SSE2 (x86-64 default), no contraction into FMA,
# never fast-math, never -march=native.
set(QV_COMMON_FLAGS -ffp-contract=off -fno-fast-math -fno-strict-aliasing -Wall -Wextra
    -Wno-unused-parameter -Wno-missing-field-initializers)

# Warnings as errors (CI's build: tools/test.sh turns it on when QV_WERROR=1): compiling only, so a
# warning of any source fails its build; links keep their own checks below. The compile goes
# through a launcher that fails it on a warning rather than adding -Werror: the command line stays
# as the plain build's, so both share the compiler cache, and a cached unit's replayed warnings
# fail it as a fresh compile's would.
option(QV_WARNINGS_AS_ERRORS "Make every compiler warning an error" OFF)
if(QV_WARNINGS_AS_ERRORS)
  foreach(lang C CXX)
    set(CMAKE_${lang}_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/tools/warnings_fail.sh
        ${CMAKE_${lang}_COMPILER_LAUNCHER})
  endforeach()
endif()

# ---- Link-time optimisation ---------------------------------------------------------------------
# A tick of the simulation is mostly small calls from one unit into another (a body's getters, a
# controller's tuning values, the broad phase's moves), which only the linker can inline: linked
# so, the flight benchmark's tick runs about a tenth fewer instructions. With QV_LTO (Release
# builds, on by default) every C++ unit is compiled to machine code and to GCC's intermediate form
# together (fat objects). The program, the benchmarks and one determinism driver are linked with
# link-time optimisation; every other executable is linked with -fno-lto, from the machine code as
# before, so the test programs pay no optimising link. Floating point keeps its bits: each function
# keeps its -ffp-contract=off, nothing is fast maths and baseline x86-64 has no fused multiply-add
# to contract into; the determinism tests compare the driver linked this way with the plain one,
# tick by tick. The optimising links cut the program into 16 parts for their parallel second stage
# (GCC's default is 128 for a program of this size): fewer copies of the same inline functions, a
# fifth less processor time for each of the two big links (236 s against 301 for the driver), and
# still parallel enough on two cores.
option(QV_LTO "Link the program and benchmarks with link-time optimisation (Release builds)" ON)
set(QV_LTO_ACTIVE OFF)
if(QV_LTO AND CMAKE_BUILD_TYPE STREQUAL "Release" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64"
   AND NOT QV_SANITIZE_THREAD AND NOT QV_SANITIZE_ADDRESS AND NOT QV_BUILD_FUZZERS)
  set(QV_LTO_ACTIVE ON)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-flto=auto> $<$<COMPILE_LANGUAGE:CXX>:-ffat-lto-objects>)
  # An archive's index lists the machine code's symbols only. Left to itself, ar reads a fat
  # object through GCC's plugin and also lists every inline function of the intermediate form;
  # a plain link then takes a member for a symbol its machine code lacks, finds it still missing
  # and takes the member again from the next copy of the library on the line (multiple
  # definitions). Optimised links take the same members by the machine code's symbols.
  foreach(lang C CXX)
    set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> --target=elf64-x86-64 qc <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> --target=elf64-x86-64 q <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_FINISH "<CMAKE_AR> --target=elf64-x86-64 s <TARGET>")
  endforeach()
endif()

# Marks <target> (an executable) to be linked with link-time optimisation when QV_LTO is in effect.
# Executables named *_benchmark are marked without asking.
function(qv_lto_link target)
  set_property(TARGET ${target} PROPERTY QV_LTO_LINK ON)
endfunction()

# The targets made in <dir> and the folders below it.
function(_qv_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _qv_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The link each executable and shared library gets (run at the end of the top directory, once every
# target is made): with QV_LTO in effect, the marked ones and the benchmarks an optimising link,
# every other one -fno-lto (GCC's linker plugin would otherwise optimise every link of fat objects)
# and the plain linker below. An optimising link sees every unit's types and fails on two
# definitions of one name that differ (-Werror=odr).
function(_qv_link_apply)
  _qv_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      continue()
    endif()
    get_target_property(marked ${t} QV_LTO_LINK)
    if(QV_LTO_ACTIVE AND (marked OR (type STREQUAL "EXECUTABLE" AND t MATCHES "_benchmark$")))
      target_link_options(${t} PRIVATE -flto=auto --param=lto-partitions=16 ${QV_COMMON_FLAGS} -Werror=odr
                          -Werror=lto-type-mismatch)
    elseif(QV_LTO_ACTIVE)
      target_link_options(${t} PRIVATE -fno-lto ${QV_PLAIN_LINK_FLAGS})
    else()
      target_link_options(${t} PRIVATE ${QV_PLAIN_LINK_FLAGS})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _qv_link_apply)

# ---- The linker ---------------------------------------------------------------------------------
# mold (tools/setup.sh installs it) links a test program in about a fifth of GNU ld's processor
# time. Every plain link uses it where it is installed; the optimising links (the program, the
# benchmarks, the determinism driver linked as the program is) stay with GNU ld, whose output is
# the one the program has always shipped with (their time is the optimisation, not the link).
# --no-fork: mold's work is done by the process the build waits for, so it is counted where the
# build's time is counted; one thread: a build already runs a link beside other jobs.
# QV_MOLD=OFF links everything with GNU ld.
option(QV_MOLD "Link with mold where it is installed" ON)
find_program(QV_MOLD_PROGRAM mold)
set(QV_PLAIN_LINK_FLAGS)
# The fuzzers' clang links with it too: besides the time, the floors' libraries are then found in
# any order, as the GCC build's links find them.
if(QV_MOLD AND QV_MOLD_PROGRAM
   AND ((CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12.1)
        OR CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
  set(QV_PLAIN_LINK_FLAGS -fuse-ld=mold -Wl,--no-fork -Wl,--threads=1)
endif()

# ---- The tests' own code ------------------------------------------------------------------------
# A test program is compiled once per build and run once; its time goes into the engine it calls,
# whose libraries keep the Release flags above. So the code under tests/ (test programs, the kits
# in tests/Support, drivers and probes) is compiled for compile speed instead:
#   the test programs (qv_test) at -O0, the kits, drivers and probes at -O1, and no intermediate
#     form for link-time optimisation (nothing links it so);
#   each program's or kit's sources as one unit (a unity build), so that the engine's headers,
#     GoogleTest and the standard library are read and instantiated once per program, not once per
#     file. Two files of one program can no longer both define a file-local name: the compile fails
#     (a redefinition) and one of them is renamed. -Wno-subobject-linkage: a fixture in an unnamed
#     namespace is still local to the one unit, though GCC warns about it in an included file.
# Not so: the benchmarks (timed; *_bench, *_benchmark) and what they link of tests/ when they are
# built (the kits), programs linked with link-time optimisation (the determinism driver linked as
# the program is), targets with an optimisation level of their own (the -O0 twin) and the fuzzers.
# QV_TEST_UNITY=OFF compiles each test source alone (to see that a file compiles by itself).
option(QV_TEST_UNITY "Compile each test program's sources as one unit" ON)
# QV_TEST_PROGRAM_OPTIMIZE names the test programs' level, QV_TEST_OPTIMIZE that of the rest of
# the code under tests/ (the kits, the match drivers, the probes). A test program's own code is
# checks and set-up around calls into the engine, whose libraries keep their Release flags: at -O0
# its units compile in a quarter less processor time than at -O1 (1,385 s against 1,815 for every
# program's), and its cases run as fast (measured program by program, whole suites at both levels:
# 785 s against 735, 42 of the 50 s in two programs), but for a program whose cases spend their
# time in code it compiles itself, which qv_test's OPTIMIZED gives the kits' level. The kits and
# drivers are what the matches and the twin runs play through, tick after tick: they stay at -O1.
# The defaults are the levels whose whole build and test run are the checked ones.
set(QV_TEST_PROGRAM_OPTIMIZE -O0 CACHE STRING "Optimisation level of the test programs under tests/")
set(QV_TEST_OPTIMIZE -O1 CACHE STRING "Optimisation level of the kits, drivers and probes under tests/")
set(QV_TEST_FLAGS ${QV_TEST_OPTIMIZE} -Wno-subobject-linkage)
set(QV_TEST_PROGRAM_FLAGS ${QV_TEST_PROGRAM_OPTIMIZE} -Wno-subobject-linkage)
if(QV_LTO_ACTIVE)
  list(APPEND QV_TEST_FLAGS -fno-lto)
  list(APPEND QV_TEST_PROGRAM_FLAGS -fno-lto)
endif()

# Run at the end of the top directory.
function(_qv_test_flags_apply)
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/tests OR NOT QV_BUILD_TESTS OR QV_BUILD_FUZZERS)
    return()
  endif()
  _qv_targets_below(${CMAKE_SOURCE_DIR}/tests targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$" OR t MATCHES "_bench(mark)?$")
      continue()
    endif()
    get_target_property(marked ${t} QV_LTO_LINK)
    if(marked OR (QV_BUILD_BENCHMARKS AND NOT type STREQUAL "EXECUTABLE"))
      continue()
    endif()
    get_target_property(program ${t} QV_TEST_PROGRAM)
    if(program)
      set(kind programs)
      set(level_flags ${QV_TEST_PROGRAM_FLAGS})
    else()
      set(kind kits)
      set(level_flags ${QV_TEST_FLAGS})
    endif()
    get_target_property(own ${t} COMPILE_OPTIONS)
    set(flags)
    if(NOT own MATCHES "(^|;)-O[0-3gs]?(;|$)")
      list(APPEND flags ${level_flags})
    endif()
    # Only the tests' own files: the engine's files that a test target compiles again (the -O0
    # twin) are units of their own, as in the engine's libraries.
    get_target_property(sources ${t} SOURCES)
    set(engine_sources OFF)
    foreach(src IN LISTS sources)
      string(FIND "${src}" "${QV_ROOT}/tests/" at)
      if(NOT at EQUAL 0 AND NOT src MATCHES "^\\$<")
        set(engine_sources ON)
      endif()
    endforeach()
    if(QV_TEST_UNITY AND NOT engine_sources)
      set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE 0)
      if(NOT flags)
        list(APPEND flags -Wno-subobject-linkage)
      endif()
    endif()
    target_compile_options(${t} PRIVATE ${flags})
    # The tests' precompiled header of the target's kind, for the targets compiled with the
    # engine's common flags and that kind's flags and no others (see below).
    if(QV_PCH AND QV_TEST_PCH AND NOT engine_sources)
      _qv_test_pch_donor(${kind} "${level_flags}")
      get_target_property(own ${t} COMPILE_OPTIONS)
      get_target_property(donor_options qv_pch_tests_${kind} COMPILE_OPTIONS)
      if("${own}" STREQUAL "${donor_options}")
        _qv_test_pch_use(${t} ${kind})
      endif()
    endif()
  endforeach()
endfunction()

# ---- The tests' precompiled header ----------------------------------------------------------------
# Every test program's unit reads GoogleTest and the standard library before a line of its own: at
# -O1, about a fifth of a typical program's compile. With QV_PCH they are precompiled once for the
# test programs' flags (qv_pch_tests_programs) and once for the kits' (qv_pch_tests_kits), and every
# test program and kit compiled with those flags reuses its kind's.
# Only GoogleTest, the standard library and Boost go in, never a header of the project: the legacy
# edition's tests read legacy/ before the root, and a unit must still include what it uses (the
# include check reads the sources). The set: what a half or more of the test files include, with
# what the simulation's headers bring to most test programs (GoogleTest brings <sstream>, <ostream>,
# <map>, <set> and <memory> of itself). A target whose compile options differ from the header's
# (a kit without the engine's common flags, a program with options of its own) compiles without
# it: the header's inline functions keep the options they were made with, not the unit's.
# Measured on 18 test programs (every twelfth by name) and the kits they link, compiled side by
# side without a compiler cache: 166 processor seconds against 191 without the header (-13 %).
# -DQV_TEST_PCH=OFF compiles the tests without it.
option(QV_TEST_PCH "Precompile GoogleTest and the standard headers once for the tests (with QV_PCH)" ON)
set(QV_TEST_PCH_WARNINGS -Wno-array-bounds -Wno-stringop-overflow)
function(_qv_test_pch_donor kind flags)
  set(donor qv_pch_tests_${kind})
  if(NOT TARGET ${donor})
    set(QV_PCH_HEADERS_tests <gtest/gtest.h> ${QV_PCH_HEADERS_simulation})
    set(unit ${CMAKE_BINARY_DIR}/qv_pch/tests_${kind}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "// The tests' precompiled headers (${kind}).\n")
    add_library(${donor} OBJECT ${unit})
    target_compile_options(${donor} PRIVATE ${QV_COMMON_FLAGS} ${flags})
    target_compile_definitions(${donor} PRIVATE ${QV_PCH_DEFINITIONS})
    target_link_libraries(${donor} PRIVATE GTest::gtest)
    target_precompile_headers(${donor} PRIVATE ${QV_PCH_HEADERS_tests})
  endif()
endfunction()

function(_qv_test_pch_use target kind)
  get_target_property(sources ${target} SOURCES)
  foreach(src IN LISTS sources)
    get_source_file_property(options ${src} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    if(src MATCHES "\\.c$" OR options)
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
  # GoogleTest's target defines GTEST_HAS_PTHREAD=1, as its configuration finds on Linux by
  # itself; a target that does not link it (a kit, a probe) defines it too, for the header's sake.
  target_compile_definitions(${target} PRIVATE ${QV_PCH_DEFINITIONS} GTEST_HAS_PTHREAD=1)
  target_precompile_headers(${target} REUSE_FROM qv_pch_tests_${kind})
  # With <string> read from the precompiled header, GCC 12 reports a string built as
  # std::string(a) + "literal" + b, inlined at -O1, with -Warray-bounds and -Wstringop-overflow on
  # libstdc++'s own copy: false reports (the same unit compiled without the header shows none),
  # which these two options silence for the tests' units alone; they stay errors everywhere else.
  target_compile_options(${target} PRIVATE ${QV_TEST_PCH_WARNINGS})
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _qv_test_flags_apply)

# ---- Precompiled headers ------------------------------------------------------------------------
# Much of what a unit parses is the standard library and Boost (a simulation unit preprocesses to
# ~72k lines, ~90 % of them theirs). With QV_PCH=ON each floor precompiles the ones its units
# include most, once, in a target of its own (qv_pch_<floor>), and every target of the floor whose
# compile options are the same reuses it (REUSE_FROM); a target with options of its own (-O0)
# compiles its own copy. Only standard and Boost headers go in: a unit still includes every header
# it uses (the include check reads the sources), and nothing of the project is precompiled, so the
# floors' includes stay what the sources say. C sources and sources with options of their own do
# without. A tool on `program` uses the session's. Test programs take the tests' own (above).
#
# The headers are those that about half or more of the floor's library units include, directly or
# not (ninja -t deps on a full build; units: foundation 170, simulation 158, view 89, session 47):
#   foundation  <cstdint> 88 %, <cstdlib> <cstdio> 70-75 %, <string> 62 %, <cstring> 57 %,
#               <vector> 51 %;
#   simulation  <cstdint> <vector> <string> <cstdlib> <cstdio> 89-98 %, <tuple> <list> 82-86 %,
#               <stdexcept> <memory> <ostream> <cmath> <limits> 75-77 %, <unordered_map> <array>
#               72 %, <functional> <boost/intrusive_ptr.hpp> 59-60 %, <map> <cstring> 56 %,
#               <algorithm> 50 %;
#   view        <cstdint> 97 %, <vector> <cstdlib> <cstdio> <string> 68-73 %, <cmath> <limits>
#               60 %, <tuple> 50 %;
#   session     <cstdint> 100 %, <cstdlib> <string> <cstdio> 76-78 %, <vector> 68 %, <stdexcept>
#               <tuple> <cstring> 59-61 %, <memory> <ostream> <map> 46-48 %.
# A larger set (everything a third of the units, tests included, reach: GoogleTest's <sstream>,
# <locale>, <iomanip>, <variant>, ...) made an 80 MB PCH whose loading ate the gain on small units.
#
# On by default. A whole clean build without ccache on 2 cores (taskset), with and without it at
# the same time on the same shared machine: 2272 s against 2505 s, 4129 CPU s (3122 user, 1006
# system) against 4490 (3744, 746); every test passes with it. ccache hits every unit of a second
# clean build with it. Turn it off (-DQV_PCH=OFF) to check that a unit includes all it uses.
option(QV_PCH "Precompile the standard library and Boost headers once per floor" ON)
set(QV_PCH_HEADERS_foundation <cstdint> <cstdlib> <cstdio> <cstring> <string> <vector>)
set(QV_PCH_HEADERS_simulation ${QV_PCH_HEADERS_foundation}
    <tuple> <list> <stdexcept> <memory> <ostream> <cmath> <limits> <unordered_map> <array>
    <functional> <map> <algorithm> <boost/intrusive_ptr.hpp>)
set(QV_PCH_HEADERS_view ${QV_PCH_HEADERS_foundation} <cmath> <limits> <tuple>)
set(QV_PCH_HEADERS_session ${QV_PCH_HEADERS_foundation} <stdexcept> <tuple> <memory> <ostream> <map>)

# GCC takes a PCH only where every macro its headers test is defined as when it was made. Two come
# from some targets' dependencies (SDL2's -D_REENTRANT, Boost's BOOST_ALL_NO_LIB) and are tested by
# glibc's and Boost's configuration headers, so every target with a PCH defines both: neither
# changes anything here (g++ already asks glibc for more than _REENTRANT does; Boost links nothing
# by itself outside MSVC).
set(QV_PCH_DEFINITIONS _REENTRANT BOOST_ALL_NO_LIB)

# ccache must be told that a unit may include a precompiled header: it cannot see the macros and
# time macros the PCH was made with. The launcher sets it for these compiles only (not in the
# shared cache's own settings): pch_defines and time_macros are what it needs (no unit uses
# __DATE__ or __TIME__), the include_file ones let it use a PCH made a moment ago.
if(QV_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# Notes a target to get its floor's PCH once every target is made (the donors are made at the end).
function(_qv_pch_note name floor)
  if(QV_PCH)
    set_property(GLOBAL APPEND PROPERTY QV_PCH_TARGETS ${name})
    set_property(GLOBAL PROPERTY QV_PCH_${name}_FLOOR "${floor}")
  endif()
endfunction()

# Run at the end of the top directory: makes each floor's PCH and gives it to the noted targets.
function(_qv_pch_apply)
  get_property(targets GLOBAL PROPERTY QV_PCH_TARGETS)
  set(made)
  foreach(t IN LISTS targets)
    get_property(floor GLOBAL PROPERTY QV_PCH_${t}_FLOOR)
    if(floor STREQUAL "program")
      set(floor session)
    endif()
    set(donor qv_pch_${floor})
    if(NOT floor IN_LIST made)
      # An empty unit: the target exists for its PCH.
      set(unit ${CMAKE_BINARY_DIR}/qv_pch/${floor}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "// The ${floor} floor's precompiled headers.\n")
      add_library(${donor} OBJECT ${unit})
      target_compile_options(${donor} PRIVATE ${QV_COMMON_FLAGS})
      target_compile_definitions(${donor} PRIVATE ${QV_PCH_DEFINITIONS})
      target_precompile_headers(${donor} PRIVATE ${QV_PCH_HEADERS_${floor}})
      list(APPEND made ${floor})
    endif()
    # C sources and sources with options of their own (-mcx16) compile without it.
    get_target_property(sources ${t} SOURCES)
    get_target_property(dir ${t} SOURCE_DIR)
    foreach(src IN LISTS sources)
      get_source_file_property(options ${src} TARGET_DIRECTORY ${t} COMPILE_OPTIONS)
      if(src MATCHES "\\.c$" OR options)
        set_source_files_properties(${src} TARGET_DIRECTORY ${t} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
    target_compile_definitions(${t} PRIVATE ${QV_PCH_DEFINITIONS})
    get_target_property(own ${t} COMPILE_OPTIONS)
    get_target_property(donor_options ${donor} COMPILE_OPTIONS)
    # (A unity library's warning option changes nothing a precompiled header depends on.)
    list(REMOVE_ITEM own -Wno-subobject-linkage)
    if("${own}" STREQUAL "${donor_options}")
      target_precompile_headers(${t} REUSE_FROM ${donor})
    else()
      target_precompile_headers(${t} PRIVATE ${QV_PCH_HEADERS_${floor}})
    endif()
  endforeach()
endfunction()
if(QV_PCH)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _qv_pch_apply)
endif()

# ---- Libraries as unity units -------------------------------------------------------------------
# A library unit spends much of its compile reading the engine's headers and instantiating the same
# templates as its neighbours. With QV_UNITY (on by default) the sources of each library on one of
# the floors QV_UNITY_FLOORS names (by default all four) are compiled in groups of QV_UNITY_BATCH
# files, each group one unit (CMake's unity build). Two files of one group may then no longer both
# define a file-local name (a static function, a constant, a helper in an unnamed namespace): the
# compile fails with a redefinition or a conflicting declaration, and one of them is renamed for
# what it is (never is the file taken out of the group to dodge it: a unit must keep its meaning,
# and a name that met another one must fail to compile, not link to the wrong one). A file with
# options of its own (-mcx16) stays a unit of its own, as does a file that sets
# SKIP_UNITY_BUILD_INCLUSION: a group is one archive member, so a program that takes one file of it
# takes all of it, and a file whose definitions need a library that only some programs link (the
# porting layer's WGL entry points need each edition's wglCreateContext) must stay a member of its
# own (QV_UNITY_OWN_UNITS). -Wno-subobject-linkage: a type in a file's unnamed namespace is still local to the one unit,
# though GCC warns about it once the file is included in the group's generated source (warnings
# flags do not change a precompiled header, so the floor's is still shared).
# The -O0 objects of the twin driver are grouped the same way where they are made
# (tests/Source/Engine: qv_unity_as_libraries), with options of their own.
# QV_UNITY=OFF compiles every library file alone whatever QV_UNITY_FLOORS says (to see that each
# file compiles by itself); -DQV_UNITY_FLOORS= names fewer floors.
option(QV_UNITY "Compile the libraries' sources in groups, each group one unit" ON)
set(QV_UNITY_FLOORS "foundation;simulation;view;session" CACHE STRING
    "The floors whose libraries are compiled as unity units")
# Sixteen files to a unit: against eight, a tenth less processor time for the libraries of both
# editions and the -O0 twin's objects (998 s against 1,110, compiled side by side without a
# compiler cache), in units that still compile in about a minute each at most.
set(QV_UNITY_BATCH 16 CACHE STRING "Files per unit of a library's unity build")
# The files that stay units of their own in a unity build (root-relative, for the target and its
# legacy instance alike):
#   Source/Platform/WinMain.cpp           the engine's WinMain: a probe or test program links the
#                                         platform library and brings its own WinMain.
#   Port/Corvask/Private/Corvask.WGL.cpp  the WGL entry points call wglCreateContext, which each
#                                         program takes from its edition's qv_wglcontext; programs
#                                         that use no WGL entry point do not link one.
#   legacy/Source/Engine/App/AppInitInput.cpp  the legacy input entries: their test links them
#                                         without the application object (its kit brings its own
#                                         AppInterface::Factory).
#   legacy/Source/Engine/App/AppLastFrame.cpp  the legacy last frame saved: its test links it beside
#                                         the input entries, without the application object.
#   legacy/Source/Engine/App/AppLevelPlay.cpp  the legacy program's side of a game: it needs the
#                                         game's universe, views and frame, which the tests of the
#                                         application's other parts do not link.
#   legacy/Source/Engine/Ship.cpp, Ship_<topic>.cpp and the ship's parts (managers, hold, build
#                                         queue, parade and squadron formations): the legacy ship, whose slots
#                                         draw through the view's library, and the parts that name
#                                         their ship by id; the renderer tests link the weapon types,
#                                         physics and controllers beside them without the view, the
#                                         ids or any ship.
#   Source/Engine/HyperspaceEffectSettings.cpp  the hyperspace effect's tuning, which the legacy
#                                         game renderer starts and stops: programs of the renderer
#                                         link it without the weapons' simulation beside it.
#   Source/Engine/Menus/LuaMenuSupport_library.cpp and legacy/Source/Engine/Menus/LuaMenuSupport.cpp
#                                         the menus' script library, which asks the application
#                                         object: the legacy session's programs link the session
#                                         without it (their kit brings its own AppInterface::Factory).
#   legacy/Source/Engine/mainScreen.cpp   the main screen's hot keys, which ask the application object
#                                         too: the input programs link the front end's script input
#                                         without it, for the same reason.
#   legacy/Source/Engine/Menus/Multiplayer/MultiplayerCommon.cpp  a new host's game settings, which
#                                         live in the application's library: the lobby's tests link
#                                         the lobby without the application object.
#   Source/Engine/LuaMainUI_*.cpp        the main-interface script functions, whose debug key
#                                         bindings ask the application object too, and the
#                                         libraries that name them: the input programs link the
#                                         game session without it.
#   Source/Engine/App/PlayerProfile*.cpp, legacy/Source/Engine/App/PlayerProfileGameOptions.cpp and
#   legacy/Source/Engine/App/AppGameOptions.cpp  the player profiles, which the legacy message boxes and
#                                         menus ask: the legacy input programs link them without
#                                         the application object (their kit brings its own
#                                         AppInterface::Factory).
#   Source/Engine/App/AppObj_profile.cpp  the application object's profile member, whose wide texts
#                                         would otherwise make the object the first archive member
#                                         to give those programs the string routines.
#   legacy/Source/Engine/FrontEnd/NewMainMenu.cpp, the legacy mission select and tutorial screens,
#   Source/Engine/Menus/ProfileScreens*.cpp, legacy/Source/Engine/Menus/ProfileScreens_accept.cpp,
#   Source/Engine/Menus/MenuSupport_profiles.cpp, the legacy game setup screen with its slots and
#   the player setup screen  the front end's screens, which restart the game
#                                         settings and make profiles current, and the legacy menu
#                                         factory that makes them: the legacy input programs link
#                                         the front end's script input without them.
#   Source/Engine/FrontEnd/SpaghettiFrontEnd*.cpp, Source/Engine/FrontEnd/ScriptedFE*.cpp and their
#                                         legacy files  the front end's flow and the scripted front
#                                         end, which ask the application object for the last game's
#                                         result and for requests: the legacy input programs link
#                                         the front end's script input without them; and the legacy
#                                         application's last game result (App/AppObj_result.cpp),
#                                         whose text's code would otherwise draw the application
#                                         object into those programs.
#   the controls frame (Source/Engine/Menus/ControlsFrame_answers.cpp and the legacy ControlsFrame.cpp),
#   the emblem screen (Source/Engine/Menus/EmblemSelect_list.cpp, the legacy EmblemSelect.cpp)
#   the statistics screen (Source/Engine/Menus/Statistics*.cpp, the legacy Statistics_rules.cpp)
#   the legacy update screens (PatchScreen.cpp) and the legacy lobby screen (its LobbyScreen.cpp,
#   which hosts through the application's game settings)  screens the legacy
#                                         menu factory makes: the legacy input programs link the front
#                                         end's script input without them.
#   Source/Engine/RenderAnim/Animator*.cpp  the mesh animators, which name their objects: the
#                                         curve and hierarchy programs link the animation library
#                                         without the objects.
set(QV_UNITY_OWN_UNITS
  Source/Platform/WinMain.cpp Source/Engine/App/AppObj_factory.cpp
  Source/Engine/Menus/Statistics.cpp Source/Engine/Menus/Statistics_rules.cpp
  legacy/Source/Engine/Menus/Statistics_rules.cpp
  legacy/Source/Engine/Menus/Multiplayer/MultiplayerCommon.cpp
  legacy/Source/Engine/Menus/Multiplayer/LobbyScreen.cpp
  Port/Corvask/Private/Corvask.WGL.cpp
  legacy/Source/Engine/App/AppInitInput.cpp
  legacy/Source/Engine/App/AppLastFrame.cpp
  legacy/Source/Engine/App/AppLevelPlay.cpp
  legacy/Source/Engine/Ship.cpp legacy/Source/Engine/Ship_stats.cpp legacy/Source/Engine/Ship_abilities.cpp
  legacy/Source/Engine/Ship_save.cpp legacy/Source/Engine/Ship_healthStandIn.cpp
  legacy/Source/Engine/CaptureManager.cpp legacy/Source/Engine/SalvageManager.cpp legacy/Source/Engine/RepairManager.cpp
  legacy/Source/Engine/CloakManager.cpp legacy/Source/Engine/DefenseFieldManager.cpp
  legacy/Source/Engine/HyperspaceInhibitorManager.cpp legacy/Source/Engine/ShipHold.cpp
  legacy/Source/Engine/BuildQueue_jobs.cpp
  legacy/Source/Engine/ParadeCommand.cpp legacy/Source/Engine/Weapon.cpp legacy/Source/Engine/Ship/Formation.cpp
  Source/Engine/HyperspaceEffectSettings.cpp
  Source/Engine/Menus/LuaMenuSupport_library.cpp legacy/Source/Engine/Menus/LuaMenuSupport.cpp
  Source/Engine/App/AppObj_profile.cpp
  legacy/Source/Engine/mainScreen.cpp Source/Engine/LuaMainUI_commands.cpp
  Source/Engine/LuaMainUI_libraries.cpp Source/Engine/LuaMainUI_register.cpp legacy/Source/Engine/LuaMainUI_register.cpp
  Source/Engine/App/PlayerProfile.cpp Source/Engine/App/PlayerProfile_missions.cpp
  Source/Engine/App/PlayerProfileMan.cpp Source/Engine/App/PlayerProfileMan_create.cpp
  legacy/Source/Engine/App/PlayerProfile_missions.cpp legacy/Source/Engine/App/PlayerProfileMan_create.cpp
  legacy/Source/Engine/App/PlayerProfileGameOptions.cpp legacy/Source/Engine/App/AppGameOptions.cpp
  legacy/Source/Engine/FrontEnd/NewMainMenu.cpp legacy/Source/Engine/Menus/SinglePlayer/SPMissionSelect.cpp
  Source/Engine/Menus/SinglePlayer/SPMissionSelect_list.cpp legacy/Source/Engine/Menus/SinglePlayer/TutorialScreen.cpp
  Source/Engine/Menus/ProfileScreens.cpp Source/Engine/Menus/ProfileScreens_accept.cpp
  legacy/Source/Engine/Menus/ProfileScreens_accept.cpp Source/Engine/Menus/MenuSupport_profiles.cpp
  legacy/Source/Engine/Menus/MenuFactory.cpp legacy/Source/Engine/FrontEnd/GameSetup.cpp
  legacy/Source/Engine/Menus/PlayerSlotFrame.cpp legacy/Source/Engine/Menus/PlayerSetup.cpp
  Source/Engine/Menus/ControlsFrame_answers.cpp legacy/Source/Engine/Menus/ControlsFrame.cpp
  Source/Engine/Menus/EmblemSelect_list.cpp legacy/Source/Engine/Menus/EmblemSelect.cpp
  legacy/Source/Engine/Menus/PatchScreen.cpp
  Source/Engine/RenderAnim/AnimatorMad.cpp Source/Engine/RenderAnim/AnimatorParam.cpp
  Source/Engine/RenderAnim/AnimatorWeaponTrack.cpp Source/Engine/RenderAnim/AnimatorGun.cpp
  Source/Engine/RenderAnim/AnimatorGun_recoil.cpp legacy/Source/Engine/RenderAnim/AnimatorGun_recoil.cpp
  Source/Engine/FrontEnd/SpaghettiFrontEnd.cpp Source/Engine/FrontEnd/SpaghettiFrontEnd_flow.cpp
  legacy/Source/Engine/FrontEnd/SpaghettiFrontEnd_flow.cpp
  Source/Engine/FrontEnd/ScriptedFE.cpp Source/Engine/FrontEnd/ScriptedFE_script.cpp
  legacy/Source/Engine/FrontEnd/ScriptedFE_script.cpp legacy/Source/Engine/App/AppObj_result.cpp
)
function(qv_unity target floor)
  if(QV_UNITY AND floor IN_LIST QV_UNITY_FLOORS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                          UNITY_BUILD_BATCH_SIZE ${QV_UNITY_BATCH})
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    get_target_property(sources ${target} SOURCES)
    foreach(own IN LISTS QV_UNITY_OWN_UNITS)
      if("${QV_ROOT}/${own}" IN_LIST sources)
        set_source_files_properties(${QV_ROOT}/${own} TARGET_DIRECTORY ${target}
                                    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
endfunction()

# qv_subsystem(<target> FLOOR <floor> FOLDERS <folders...> [OWNS <files...>] [SOURCES <files...>]
#              [PUBLIC_DEPS <libs...>] [DEPS <libs...>] [INCLUDES <folders...>])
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
#   EDITION      ONCE: compiled once and linked by both programs (cmake/QvEditions.cmake says which
#                targets may be); NX: the current edition's alone, never instanced. Without it the
#                target is per-edition: the legacy program gets an instance of it only where
#                legacy/CMakeLists.txt calls qv_prevel.
# Configuring fails on a dependency that climbs a floor; the include check (cmake/QvLayout.cmake)
# holds every file of the area to these dependencies and to the floors.
function(qv_subsystem name)
  cmake_parse_arguments(A "" "FLOOR;EDITION"
    "FOLDERS;OWNS;SOURCES;DEPS;PUBLIC_DEPS;INCLUDES" ${ARGN})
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
  _qv_edition_of(${name} "${A_EDITION}" edition)
  qv_layout_register(${name} KIND area FLOOR ${A_FLOOR} FOLDERS ${A_FOLDERS} OWNS ${A_OWNS}
                     SOURCES ${A_SOURCES} PUBLIC_DEPS ${A_PUBLIC_DEPS} DEPS ${A_DEPS} EDITION ${edition})
  set_property(GLOBAL PROPERTY QV_LAYOUT_${name}_INCLUDES ${A_INCLUDES})
  set_property(GLOBAL APPEND PROPERTY QV_LAYOUT_INCLUDE_FOLDERS ${A_INCLUDES})
  list(TRANSFORM A_SOURCES PREPEND "${QV_ROOT}/")
  # A legacy-only target reads legacy/ before the root, as an instance does.
  set(roots ${QV_ROOT})
  if(edition STREQUAL "prevel")
    set(roots ${QV_LEGACY_ROOT} ${QV_ROOT})
  endif()
  if(NOT A_SOURCES)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${roots})
    target_link_libraries(${name} INTERFACE ${A_PUBLIC_DEPS} ${A_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${roots})
  foreach(inc IN LISTS A_INCLUDES)
    target_include_directories(${name} PUBLIC ${QV_ROOT}/${inc})
  endforeach()
  target_compile_options(${name} PRIVATE ${QV_COMMON_FLAGS})
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_DEPS} PRIVATE ${A_DEPS})
  qv_unity(${name} ${A_FLOOR})
  _qv_pch_note(${name} ${A_FLOOR})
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
  _qv_pch_note(${name} ${A_FLOOR})
endfunction()

# qv_test(<name> LABEL <label> SOURCES <root-relative files...> [DEPS <libs>] [NO_MAIN] [OPTIMIZED]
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
#   OPTIMIZED    the program's cases spend their time in code the program compiles itself (header
#                templates it instantiates, a model it checks the engine against), so it is
#                compiled at the kits' level (QV_TEST_OPTIMIZE) rather than the test programs'
#                (containers: 7 times, collision: 5 times the run time at -O0).
# Its sources are compiled with the tests' flags and as one unit (see "The tests' own code" above),
# with the tests' precompiled header (GoogleTest and the standard headers, made once for all of
# them; see "The tests' precompiled header" above), not a floor's.
# Sanitisers are a build of their own for every test: tools/asan.sh, tools/tsan.sh.
function(qv_test name)
  cmake_parse_arguments(A "NO_MAIN;X11_CASES;OPTIMIZED" "LABEL;EDITION" "SOURCES;DEPS;ENVIRONMENT;TEST_PROPERTIES" ${ARGN})
  if(NOT A_LABEL)
    message(FATAL_ERROR "qv_test(${name}): LABEL is required")
  endif()
  if(A_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "qv_test(${name}): unknown arguments ${A_UNPARSED_ARGUMENTS} (sanitisers are "
                        "tools/asan.sh's and tools/tsan.sh's builds)")
  endif()
  # A legacy test (EDITION Prevel) reads legacy/ before the root and links instances, legacy-only
  # and compiled-once targets (its DEPS name them so), and the test main's instance.
  set(edition "")
  set(roots ${QV_ROOT})
  set(main qv_test_main)
  if(A_EDITION STREQUAL "Prevel")
    if(NOT QV_PREVEL)
      return()
    endif()
    set(edition prevel)
    set(roots ${QV_LEGACY_ROOT} ${QV_ROOT})
    set(main qv_test_main_prevel)
  elseif(A_EDITION)
    message(FATAL_ERROR "qv_test(${name}): EDITION is Prevel or none")
  endif()
  # The check holds the test's own files to its DEPS too.
  qv_layout_register(${name} KIND test SOURCES ${A_SOURCES} DEPS ${A_DEPS} EDITION ${edition})
  list(TRANSFORM A_SOURCES PREPEND "${QV_ROOT}/")
  add_executable(${name} ${A_SOURCES})
  if(NOT A_OPTIMIZED)
    set_property(TARGET ${name} PROPERTY QV_TEST_PROGRAM ON)
  endif()
  target_compile_options(${name} PRIVATE ${QV_COMMON_FLAGS})
  target_include_directories(${name} PRIVATE ${roots})
  if(A_NO_MAIN)
    target_link_libraries(${name} PRIVATE ${A_DEPS} qv_test_program GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${A_DEPS} ${main} GTest::gtest GTest::gmock)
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
  # The X server's cases run alone: one display for them all, and window messages that a server
  # starved by other tests' processes delivers late or after the window lost its focus.
  if(A_X11_CASES)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_FILTER "X11*"
      PROPERTIES LABELS ${A_LABEL} ENVIRONMENT "SDL_VIDEODRIVER=x11" SKIP_RETURN_CODE 77
                 RESOURCE_LOCK x11_display RUN_SERIAL TRUE ${A_TEST_PROPERTIES})
  endif()
endfunction()

# Gives some discovered cases of the test program `name` labels of their own:
# qv_test_case_labels(<name> CASES <Suite.Case>... LABELS <label>...), the program's label among
# them, so that a subsystem's label runs the cases of another subsystem's program that prove it.
# (The discovered cases exist only once CTest has read the program's list, so their labels are set
# by a file that CTest reads after it.)
function(qv_test_case_labels name)
  cmake_parse_arguments(A "" "" "CASES;LABELS" ${ARGN})
  if(NOT A_CASES OR NOT A_LABELS OR A_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "qv_test_case_labels(${name}): CASES and LABELS, nothing else")
  endif()
  set(file "${CMAKE_CURRENT_BINARY_DIR}/${name}_case_labels.cmake")
  set(content "")
  foreach(case IN LISTS A_CASES)
    string(APPEND content "set_tests_properties([==[${case}]==] PROPERTIES LABELS [==[${A_LABELS}]==])\n")
  endforeach()
  file(WRITE ${file} "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
