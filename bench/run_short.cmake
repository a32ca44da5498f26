# Runs one benchmark in its short mode for the suite: it fails when the benchmark ends with an error code or a
# Google Benchmark reports an error (which leaves its exit code at 0).
execute_process(COMMAND ${BENCH} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${BENCH} ended with ${code}")
endif()
if(out MATCHES "ERROR OCCURRED" OR err MATCHES "ERROR OCCURRED")
  message(FATAL_ERROR "${BENCH} reported an error")
endif()
