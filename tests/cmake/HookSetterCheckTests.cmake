# The hook setter check (cmake/QvHookSetterCheck.cmake) on small trees made here, one per case: each
# case names its files, its targets and whether the check passes; a failing case also names what
# the report must say.
#
#   cmake -DQV_ROOT=<repository> -DWORK=<scratch folder> -P tests/cmake/HookSetterCheckTests.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT QV_ROOT OR NOT WORK)
  message(FATAL_ERROR "usage: cmake -DQV_ROOT=<repository> -DWORK=<scratch folder> -P HookSetterCheckTests.cmake")
endif()
file(REMOVE_RECURSE "${WORK}")
include(${QV_ROOT}/cmake/QvLayout.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/CaseJudge.cmake)
set(failures 0)

# qv_setter_case(<name> PASS|FAIL [EXPECT <text>...] FILES <path> <content> [...]
#                TARGET <name> FLOOR <floor> FOLDERS ... [TARGET ...])
# The hooks' folder of every case is Hooks/.
function(qv_setter_case name outcome)
  set(root "${WORK}/${name}")
  set(manifest "set(QV_CHECK_ROOT \"${root}\")\nset(QV_CHECK_FLOORS ${QV_FLOORS})\n")
  set(targets)
  set(expect)
  set(mode "")
  set(pending_path "")
  math(EXPR last "${ARGC} - 1")
  foreach(i RANGE 2 ${last})
    set(arg "${ARGV${i}}")
    if(arg MATCHES "^(EXPECT|FILES|TARGET)$")
      set(mode ${arg})
      continue()
    elseif(mode MATCHES "^(TARGET|KEY)$" AND arg MATCHES "^(FLOOR|FOLDERS)$")
      set(mode KEY)
      set(key ${arg})
      continue()
    endif()
    if(mode STREQUAL "EXPECT")
      list(APPEND expect "${arg}")
    elseif(mode STREQUAL "FILES")
      if(pending_path STREQUAL "")
        set(pending_path "${arg}")
      else()
        file(WRITE "${root}/${pending_path}" "${arg}")
        set(pending_path "")
      endif()
    elseif(mode STREQUAL "TARGET")
      set(target ${arg})
      list(APPEND targets ${target})
      string(APPEND manifest "set(QV_CHECK_${target}_KIND area)\n")
    elseif(mode STREQUAL "KEY" AND key STREQUAL "FLOOR")
      string(APPEND manifest "set(QV_CHECK_${target}_FLOOR ${arg})\n")
    elseif(mode STREQUAL "KEY")
      string(APPEND manifest "list(APPEND QV_CHECK_${target}_FOLDERS ${arg})\n")
    endif()
  endforeach()
  string(APPEND manifest "set(QV_CHECK_TARGETS ${targets})\n")
  file(WRITE "${root}.manifest.cmake" "${manifest}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DQV_CHECK_MANIFEST=${root}.manifest.cmake -DQV_CHECK_HOOKS_FOLDER=Hooks
            -P ${QV_ROOT}/cmake/QvHookSetterCheck.cmake
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  qv_judge(${name} ${outcome} "${status}" "${out}${err}" ${expect})
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# The planted violation: a static setter of a table of hooks on a simulation class.
qv_setter_case(static_setter_of_hooks FAIL
  EXPECT "Sim/Squad.h:7: setOverlayHooks of qv_s (simulation floor) sets a function pointer" "1 setter(s)"
  FILES Sim/Squad.h "#pragma once\nclass Squad {\npublic:\n    struct OverlayHooks {\n        void (*display)(Squad*) = nullptr;\n    };\n    static void setOverlayHooks(const OverlayHooks& hooks);\n};\n"
  TARGET qv_s FLOOR simulation FOLDERS Sim)

# A function pointer as it stands, a type the file declares as one (typedef or using), a
# std::function: each a setter at namespace scope or static.
qv_setter_case(setter_of_a_function_pointer FAIL
  EXPECT "Sim/Order.h:3: setWatch of qv_s" "Sim/Order.h:4: SetPrecache of qv_s" "Sim/Order.h:7: setHooks of qv_s"
         "Sim/Order.h:8: setCallback of qv_s" "Sim/Order.h:10: setListener of qv_s" "5 setter(s)"
  FILES Sim/Order.h "#pragma once\nclass Order {\n    static void setWatch(void (*watch)(const Order&));\n    static void SetPrecache(Precache effect, Precache sound);\n};\ntypedef int* (*Maker)(int entry);\nvoid setHooks(Maker maker);\nvoid setCallback(Callback c) {}\nusing Callback = void (*)(int);\nvoid setListener(std::function<void()> f);\n"
        Sim/Precache.h "typedef void (*Precache)(const char*);\n"
  TARGET qv_s FLOOR simulation FOLDERS Sim)

# In the hooks' folder a table's own setters are the channel itself.
qv_setter_case(setter_in_the_hooks_folder PASS
  FILES Hooks/Session.h "#pragma once\nstruct Session { void (*orderExecuted)(int) = nullptr; };\nvoid setSession(void (*watch)(int));\n"
  TARGET qv_s FLOOR simulation FOLDERS Sim Hooks)

# The floors above may keep their own hooks; only the simulation is held to its tables.
qv_setter_case(setter_above_the_simulation PASS
  FILES View/Shot.h "#pragma once\nstruct ShotHooks { bool (*ready)() = nullptr; };\nclass Shot {\n    static void setHooks(const ShotHooks& hooks);\n};\n"
  TARGET qv_v FLOOR view FOLDERS View)

# What is not a way up: a callback an object keeps for its owner (a member, set on the object), a
# call of a setter, a setter of plain values, a comment.
qv_setter_case(callbacks_calls_and_plain_setters PASS
  FILES Sim/Animator.h "#pragma once\nclass Animator {\npublic:\n    typedef void (*Callback)(Animator*);\n    void setCallback(Callback callback) { m_callback = callback; }\n    static void setSpeed(float speed);\n    Callback m_callback = nullptr;\n};\n// setHooks(void (*f)()) is not here\n"
        Sim/Animator.cpp "#include \"Sim/Animator.h\"\nvoid Animator::setSpeed(float speed) {}\nvoid install()\n{\n    Squad::setOverlayHooks(Squad::OverlayHooks());\n    setWind(vector3(0, 0, 0));\n}\n"
  TARGET qv_s FLOOR simulation FOLDERS Sim)

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) failed")
endif()
message(STATUS "every case of the hook setter check as expected")
