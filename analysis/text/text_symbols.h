// How the key recovery reads a text as it stands, for the models with word
// boundaries: a capital A..Z is a coded letter (symbol 0..25); a capital of
// the table of letters (codepage/letter_folds.h), one byte of code page 1252
// or a UTF-8 character, is in clear: the letters it folds to, each as symbol
// kPlainLetter + the letter (Œ gives O then E); a small letter, a..z or one
// of the table, is in clear too, as kSmallLetter + the letters it folds to
// (the case is kept: text typed as people write it has its coded capitals
// inside words of small letters); anything else is a word boundary
// (kBoundary). A byte that UTF-8 reads as no character
// (codepage/utf8_decoder.h) is a code page 1252 character. Bytes come one at
// a time, so that a character may be cut between two pieces of the text.
#pragma once

#include <cstdint>
#include <string_view>

#include "codepage/cp1252.h"
#include "codepage/letter_folds.h"
#include "codepage/utf8_decoder.h"

// The symbols: 0..25 coded letters, then the word boundary, then the
// letters in clear.
inline constexpr int kBoundary = 26;
inline constexpr int kBoundarySymbols = 27;  // the alphabet of the models with word boundaries
inline constexpr int kPlainLetter = 27;
inline constexpr int kSmallLetter = kPlainLetter + 26;

// The letter 0..25 of a symbol that is no boundary, coded or in clear.
constexpr int LetterOfSymbol(int symbol) {
    return symbol >= kSmallLetter ? symbol - kSmallLetter : symbol >= kPlainLetter ? symbol - kPlainLetter : symbol;
}

class SymbolReader {
public:
    // Takes the next byte; hands `emit` each symbol it completes.
    template <class Emit>
    void Take(std::uint8_t byte, Emit&& emit) {
        decoder_.Take(byte, [&](Utf8Char c) { EmitSymbolsOf(CharacterOf(c), emit); });
    }

    // The bytes of an unfinished character, each as code page 1252.
    template <class Emit>
    void Finish(Emit&& emit) const {
        decoder_.Finish([&](Utf8Char c) { EmitSymbolsOf(CharacterOf(c), emit); });
    }

    bool operator==(const SymbolReader&) const = default;

private:
    // A byte that is no UTF-8 is a character of code page 1252.
    static char32_t CharacterOf(Utf8Char c) {
        return c.valid ? c.code : CodePointOf1252(static_cast<std::uint8_t>(c.code));
    }

    template <class Emit>
    static void EmitSymbolsOf(char32_t code, Emit& emit) {
        if (code >= 'A' && code <= 'Z') {
            emit(static_cast<int>(code - 'A'));
            return;
        }
        std::string_view fold = TextFoldOf(code);
        int first = kPlainLetter;
        if (fold.empty()) {
            fold = WordFoldOf(code);
            first = kSmallLetter;
        }
        if (fold.empty()) emit(kBoundary);
        for (const char letter : fold) emit(first + (letter - 'A'));
    }

    Utf8Decoder decoder_;
};
