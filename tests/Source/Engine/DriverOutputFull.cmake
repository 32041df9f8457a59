# A driver whose output cannot be written whole (standard output on /dev/full, as on a full disk)
# fails with status 4 and says so, rather than ending well with its lines cut short.
execute_process(COMMAND sh -c "exec \"$0\" environment 20 0 0 0 0 0 > /dev/full" ${DRIVER}
                ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 4 OR NOT errors MATCHES "sim_determinism_driver: the standard output could not be written whole: No space left on device")
  message(FATAL_ERROR "a driver writing to a full disk ended with status ${result}: ${errors}")
endif()
