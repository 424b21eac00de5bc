# Runs the fuzzer for SECONDS on a fresh copy of the seeds in WORK.
# cmake -DFUZZER=... -DSEEDS=... -DWORK=... -DSECONDS=60 -P RunFuzzer.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus")
file(GLOB seeds "${SEEDS}/*")
file(COPY ${seeds} DESTINATION "${WORK}/corpus")
execute_process(
    COMMAND "${FUZZER}" -max_total_time=${SECONDS} -max_len=8192 -print_final_stats=1
            -artifact_prefix=${WORK}/ "${WORK}/corpus"
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "fuzzer failed (${result}); the crashing input is in ${WORK}")
endif()
