// Word lists of the five languages, for keys that are words. A list is the
// text of a file, one word a line (LF or CR LF), UTF-8 or plain ASCII: the
// key lists made by tools/make_word_lists.py, or Debian's lists in
// /usr/share/dict themselves. Each word is upper-cased and its letters
// folded (codepage/letter_folds.h: É to E, Œ to OE); it is kept when that
// leaves 3 to 12 capitals A..Z. Lines that
// start with '#' are notes. The words of a language are kept grouped by
// length and sorted, as the exhaustive word search walks them. No I/O here:
// callers hand the lists' texts (system/word_list_files.h finds the files).
//
// A key index holds the words of one of our key lists already laid out so,
// made beside it at build time (tools/make_word_lists.py): they are read
// where they lie, without parsing. It is the line "# Quibex key index 1",
// more '#' lines of notes, a NUL byte, eleven little-endian 32-bit numbers
// (the size in bytes of the key list it was made from, then the count of
// words of each length 3 to 12), and then for each length its words'
// letters 0..25, word after word, followed by each word's shared count
// (Group::shared).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/models/languages.h"

// The word (UTF-8) as a key of capitals A..Z, its letters folded as
// codepage/letter_folds.h folds them, or empty when it is none: a character
// that is no letter of that table or of a..z and A..Z, or a length outside
// 3..12.
std::string WordKeyOf(std::string_view utf8_word);

class WordLists {
public:
    static constexpr std::size_t kMinLetters = 3;
    static constexpr std::size_t kMaxLetters = 12;
    // A file larger than this is no word list of ours: callers leave it unread.
    static constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;

    // The words of one language and length: `count` words of `length`
    // letters 0..25 one after the other, sorted and distinct; shared[i] is
    // how many first letters word i has in common with word i - 1 (0 for
    // the first).
    struct Group {
        std::size_t length = 0;
        std::size_t count = 0;
        const std::uint8_t* letters = nullptr;
        const std::uint8_t* shared = nullptr;
    };

    // Adds the words of a list's text to the language's words.
    void Add(KeyLanguage language, std::string_view text);
    // Takes a key index as the language's words, when the language has none
    // yet: its bytes are read where they lie, for as long as `keeper` keeps
    // them. False, and nothing taken, when the bytes are no such index, or
    // one made from a key list of another size than `list_bytes`.
    bool AddIndex(KeyLanguage language, std::string_view index, std::size_t list_bytes,
                  std::shared_ptr<const void> keeper);

    // Distinct words of the language.
    std::size_t Count(KeyLanguage language) const;
    // The languages of the set that have words.
    KeyLanguages Languages() const;

    Group Words(KeyLanguage language, std::size_t length) const;

    // Whether the key (capitals A..Z) is a word of the language.
    bool Contains(KeyLanguage language, std::string_view key) const;

private:
    struct Lengths {
        std::array<std::vector<std::uint8_t>, kMaxLetters + 1> letters;
        std::array<std::vector<std::uint8_t>, kMaxLetters + 1> shared;
        std::size_t count = 0;
        // Or the words of a key index, where it lies.
        bool from_index = false;
        std::array<Group, kMaxLetters + 1> indexed{};
        std::shared_ptr<const void> index;
    };
    std::array<Lengths, kKeyLanguageCount> languages_;
};

// Whether a list's text holds the key (capitals A..Z) as one of its words,
// read as WordLists::Add reads it, without keeping the list.
bool ListHolds(std::string_view text, std::string_view key);
