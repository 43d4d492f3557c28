# Runs a fuzz target once on each input kept under KEPT (every file but the
# .note beside it, which says what the input broke): each must pass for ever.
#   usage: cmake -DFUZZER=<fuzz target> -DKEPT=<folder> -P replay.cmake
file(GLOB kept LIST_DIRECTORIES false ${KEPT}/*)
list(FILTER kept EXCLUDE REGEX "\\.note$")
list(SORT kept)
list(LENGTH kept count)
if(count EQUAL 0)
  message(STATUS "no kept inputs in ${KEPT}")
  return()
endif()
execute_process(COMMAND ${FUZZER} ${kept} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} fails on an input kept in ${KEPT} (exit ${result})")
endif()
message(STATUS "${count} kept inputs pass")
