# cmake -DPROGRAM=path -DMESSAGE=regex -P ExpectRefusal.cmake
# Passes when the program ends by itself with a non-zero status and says something that matches
# MESSAGE. A test's PASS_REGULAR_EXPRESSION alone would pass whatever the status, a crash
# included.
execute_process(COMMAND "${PROGRAM}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status MATCHES "^[0-9]+$")
  message(FATAL_ERROR "${PROGRAM} did not exit by itself: ${status}")
endif()
if(status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} exited with status 0")
endif()
if(NOT "${out}${err}" MATCHES "${MESSAGE}")
  message(FATAL_ERROR "${PROGRAM} did not say what matches: ${MESSAGE}")
endif()
