# The key lists made from Debian's word lists (tools/make_word_lists.py), their
# key indexes, and the licences they keep: made once a build tree into words/,
# then copied beside each program that reads them from its own folder. The
# release zip carries the lists without their indexes (scripts/make-dist.sh).
set(QUIBEX_WORD_DIR ${CMAKE_BINARY_DIR}/words)
set(QUIBEX_WORD_PACKAGES wfrench wamerican wngerman wspanish witalian)
set(QUIBEX_WORD_FILES "")
set(debian_lists "")
foreach(package IN LISTS QUIBEX_WORD_PACKAGES)
  list(APPEND QUIBEX_WORD_FILES ${QUIBEX_WORD_DIR}/${package}.txt ${QUIBEX_WORD_DIR}/${package}.index
    ${QUIBEX_WORD_DIR}/${package}-copyright.txt)
  list(APPEND debian_lists /usr/share/doc/${package}/copyright)
endforeach()
list(APPEND QUIBEX_WORD_FILES ${QUIBEX_WORD_DIR}/GPL-2.txt ${QUIBEX_WORD_DIR}/GPL-3.txt)
list(APPEND debian_lists /usr/share/dict/french /usr/share/dict/american-english /usr/share/dict/ngerman
  /usr/share/dict/spanish /usr/share/dict/italian)
add_custom_command(OUTPUT ${QUIBEX_WORD_FILES}
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/make_word_lists.py ${QUIBEX_WORD_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_word_lists.py ${CMAKE_SOURCE_DIR}/tools/letter_folds.py
    ${CMAKE_SOURCE_DIR}/codepage/letter_folds.txt ${debian_lists}
  COMMENT "Making the key lists from Debian's word lists"
  VERBATIM)
add_custom_target(word_lists DEPENDS ${QUIBEX_WORD_FILES})

# quibex_words_beside(TARGET): the key lists and their licences go into the
# folder of TARGET's executable whenever it is built.
function(quibex_words_beside target)
  add_dependencies(${target} word_lists)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QUIBEX_WORD_FILES} $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()
