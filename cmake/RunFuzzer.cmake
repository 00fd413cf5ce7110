# Runs one libFuzzer target for a bounded time on a scratch copy of its committed seeds, so
# that the fuzzer's new inputs never land in the source tree.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# Without its seeds and saved crashes the fuzzer would start from nothing and still pass.
file(GLOB_RECURSE seed_files "${SEEDS}/*")
if(NOT IS_DIRECTORY "${SEEDS}" OR NOT seed_files)
  message(FATAL_ERROR "no corpus at ${SEEDS}")
endif()
file(COPY "${SEEDS}/" DESTINATION "${WORK}")
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -print_final_stats=1 "${WORK}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzzer ${FUZZER} failed with ${rc}")
endif()
