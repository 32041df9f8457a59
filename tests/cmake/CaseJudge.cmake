# The build checks' test scripts (tests/cmake): judging a case by its outcome and its report.
# The including script sets `failures` to 0 first and fails at the end when it is above 0.

# Counts a failed case and shows why, when the outcome or the report is not as expected.
function(qv_judge name outcome status report)
  set(ok TRUE)
  if(outcome STREQUAL "PASS" AND NOT status EQUAL 0)
    set(ok FALSE)
    set(why "expected it to pass")
  elseif(outcome STREQUAL "FAIL" AND status EQUAL 0)
    set(ok FALSE)
    set(why "expected it to fail")
  endif()
  foreach(text IN LISTS ARGN)
    string(FIND "${report}" "${text}" at)
    if(at EQUAL -1)
      set(ok FALSE)
      set(why "the report lacks: ${text}")
    endif()
  endforeach()
  if(ok)
    message(STATUS "ok   ${name}")
  else()
    message("FAIL ${name}: ${why}\n--- report ---\n${report}--------------")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
  endif()
endfunction()

