# Runs a fuzz target for RUNS inputs on a fresh copy of the seed corpus (the target adds the
# inputs it finds to the copy, never to the sources); MAX_SECONDS guards a slow machine.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/crashes)
file(GLOB seeds ${CORPUS}/*)
file(COPY ${seeds} DESTINATION ${WORK}/corpus)
execute_process(
  COMMAND ${FUZZER} -runs=${RUNS} -max_total_time=${MAX_SECONDS} -seed=1 -artifact_prefix=${WORK}/crashes/
          ${WORK}/corpus
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fuzz target failed (${result}); the input is in ${WORK}/crashes")
endif()
