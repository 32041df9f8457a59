# Fails when PROGRAM defines a function of one of NAMES (a ;-list), as nm reports its text symbols.
#   cmake -DPROGRAM=<executable> -DNAMES=<name;...> -P tests/cmake/DefinedNamesCheck.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND nm --defined-only ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE symbols
                ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm ${PROGRAM}: ${err}")
endif()
set(found)
foreach(name IN LISTS NAMES)
  if(symbols MATCHES "(^|\n)[0-9a-f]+ [TtWw] ${name}(\n|$)")
    list(APPEND found ${name})
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "${PROGRAM} defines ${found}: it would replace the C library's for the whole process")
endif()
message(STATUS "${PROGRAM} defines none of ${NAMES}")
