# The warnings-as-errors launcher (tools/warnings_fail.sh) on units made here: a unit that warns
# fails its compile and leaves no object behind (so the next build compiles it again); a clean unit
# compiles; a unit that does not compile keeps the compiler's own status.
#
#   cmake -DQV_ROOT=<repository> -DWORK=<scratch folder> -DQV_CXX=<compiler> -P tests/cmake/WarningsFailTests.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT QV_ROOT OR NOT WORK OR NOT QV_CXX)
  message(FATAL_ERROR "usage: cmake -DQV_ROOT=<repository> -DWORK=<scratch folder> -DQV_CXX=<compiler> -P WarningsFailTests.cmake")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(failures 0)

# warnings_case(<name> <source text> <expected status: 0 or nonzero> <object expected: YES|NO> [<text in the output>])
function(warnings_case name text status object)
  file(WRITE "${WORK}/${name}.cpp" "${text}")
  execute_process(COMMAND ${QV_ROOT}/tools/warnings_fail.sh ${QV_CXX} -Wall -Wextra -c "${WORK}/${name}.cpp"
                          -o "${WORK}/${name}.o"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(bad "")
  if(status STREQUAL "0" AND NOT result EQUAL 0)
    set(bad "failed (${result}) where it should compile")
  elseif(NOT status STREQUAL "0" AND result EQUAL 0)
    set(bad "compiled where it should fail")
  endif()
  if(object STREQUAL "YES" AND NOT EXISTS "${WORK}/${name}.o")
    string(APPEND bad " no object")
  elseif(object STREQUAL "NO" AND EXISTS "${WORK}/${name}.o")
    string(APPEND bad " an object was left behind")
  endif()
  if(ARGC GREATER 4)
    string(FIND "${err}" "${ARGV4}" at)
    if(at EQUAL -1)
      string(APPEND bad " the output lacks \"${ARGV4}\"")
    endif()
  endif()
  if(NOT bad STREQUAL "")
    message(SEND_ERROR "case ${name}: ${bad}\n${err}")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  endif()
endfunction()

warnings_case(clean "int twice(int x) { return 2 * x; }\n" 0 YES)
warnings_case(warns "int f() { int unused = 1; return 0; }\n" 1 NO "warnings are errors in this build")
warnings_case(broken "int f() { return undeclared; }\n" 1 NO "error:")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) failed")
endif()
message(STATUS "every case passed")
