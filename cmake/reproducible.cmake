# Reproducible Windows builds: one commit gives the same bytes in any folder, at
# any time (the conventions of reproducible-builds.org).
#
# The PE header's time stamp is SOURCE_DATE_EPOCH when it is set, else the time
# of the commit checked out; ld reads it from the environment at link time.
# Neither source nor build folder goes into an object file.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(QUIBEX_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git -C "${CMAKE_SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE QUIBEX_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE git_status ERROR_QUIET)
  if(NOT git_status EQUAL 0 OR QUIBEX_SOURCE_DATE_EPOCH STREQUAL "")
    message(STATUS "No git commit and no SOURCE_DATE_EPOCH: the executables carry the time stamp 0")
    set(QUIBEX_SOURCE_DATE_EPOCH 0)
  endif()
endif()
if(NOT QUIBEX_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH='${QUIBEX_SOURCE_DATE_EPOCH}' is not a count of seconds")
endif()
# In the cache for scripts/make-dist.sh, which dates the zip's entries with it.
set(QUIBEX_SOURCE_DATE_EPOCH "${QUIBEX_SOURCE_DATE_EPOCH}" CACHE INTERNAL "PE time stamp of this build")

set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${QUIBEX_SOURCE_DATE_EPOCH})
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/= -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
