# Runs one libFuzzer target for a bounded time on a scratch copy of its committed seeds, so
# that the fuzzer's new inputs never land in the source tree.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(EXISTS "${SEEDS}")
  file(COPY "${SEEDS}/" DESTINATION "${WORK}")
endif()
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -print_final_stats=1 "${WORK}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzzer ${FUZZER} failed with ${rc}")
endif()
