// The letters the program reads besides A..Z, and the capitals each one
// folds to (É to E, Œ to OE, ß to SS): one table for the reading of a text
// and of the word lists, made at build time from codepage/letter_folds.txt,
// which the model trainers of tools/ read too.
#pragma once

#include <cstddef>
#include <string_view>

struct LetterFold {
    char32_t code;
    const char* fold;  // one or two capitals A..Z
    bool capital;  // read in a text as it stands, not only in a list's words
};

// The table, by increasing code point.
extern const LetterFold kLetterFolds[];
extern const std::size_t kLetterFoldCount;

// The capitals a letter of a word folds to: itself upper-cased for a..z and
// A..Z, its fold for a letter of the table in either case; empty for
// anything else.
std::string_view WordFoldOf(char32_t code);

// The capitals a character of a text as it stands is read as, besides the
// coded capitals A..Z: the fold of a capital of the table (and of ß); empty
// for anything else, which is a word boundary.
std::string_view TextFoldOf(char32_t code);
