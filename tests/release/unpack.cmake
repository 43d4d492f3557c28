# Unpacks the release zip $QUIBEX_RELEASE_ZIP into a fresh folder DEST, as a
# user does before the first start.   usage: cmake -DDEST=DIR -P unpack.cmake
if(NOT DEFINED ENV{QUIBEX_RELEASE_ZIP} OR NOT EXISTS "$ENV{QUIBEX_RELEASE_ZIP}")
  message(FATAL_ERROR "QUIBEX_RELEASE_ZIP='$ENV{QUIBEX_RELEASE_ZIP}' names no zip: make test sets it after make dist")
endif()
file(REMOVE_RECURSE "${DEST}")
file(MAKE_DIRECTORY "${DEST}")
file(ARCHIVE_EXTRACT INPUT "$ENV{QUIBEX_RELEASE_ZIP}" DESTINATION "${DEST}")
message(STATUS "Unpacked $ENV{QUIBEX_RELEASE_ZIP} into ${DEST}")
