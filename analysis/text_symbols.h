// How the key recovery reads a text as it stands, for the models with word
// boundaries: a capital A..Z is a coded letter (symbol 0..25); an accented
// capital, one byte of code page 1252 or a well-formed UTF-8 sequence, is in
// clear: symbol kPlainLetter + the letter it is read as; anything else is a
// word boundary (kBoundary). A byte of 0x80 or more that starts no
// well-formed sequence is a code page 1252 character. Bytes come one at a
// time, so that a sequence may be cut between two pieces of the text.
#pragma once

#include <cstdint>

#include "analysis/boundary_quads.h"

inline constexpr int kPlainLetter = 27;

// The symbol of a character of Latin-1 and of the capitals beyond it that
// code page 1252 holds (the character's code point).
int SymbolOfCharacter(unsigned code);
// The symbol of a byte of code page 1252.
int SymbolOf1252(std::uint8_t byte);

class SymbolReader {
public:
    // Takes the next byte; hands `emit` each symbol it completes.
    template <class Emit>
    void Take(std::uint8_t byte, Emit&& emit) {
        if (pending_ > 0) {
            if (Continues(byte)) {
                code_ = (code_ << 6) | (byte & 0x3Fu);
                if (--pending_ == 0) {
                    taken_ = 0;
                    emit(SymbolOfCharacter(code_));
                }
                return;
            }
            Finish(emit);
            pending_ = 0;
            taken_ = 0;
        }
        if (byte >= 0xC2 && byte <= 0xF4) {
            lead_ = byte;
            taken_ = 1;
            pending_ = byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
            code_ = byte & (byte < 0xE0 ? 0x1Fu : byte < 0xF0 ? 0x0Fu : 0x07u);
            bytes_[0] = byte;
            return;
        }
        emit(SymbolOf1252(byte));
    }

    // The bytes of an unfinished sequence, each as code page 1252.
    template <class Emit>
    void Finish(Emit&& emit) const {
        for (int i = 0; i < taken_ && pending_ > 0; ++i) emit(SymbolOf1252(bytes_[i]));
    }

    bool operator==(const SymbolReader&) const = default;

private:
    bool Continues(std::uint8_t byte) {
        if ((byte & 0xC0) != 0x80) return false;
        // The second byte rules out overlong forms, surrogates and code points past U+10FFFF.
        if (taken_ == 1 && ((lead_ == 0xE0 && byte < 0xA0) || (lead_ == 0xED && byte > 0x9F) ||
                            (lead_ == 0xF0 && byte < 0x90) || (lead_ == 0xF4 && byte > 0x8F)))
            return false;
        bytes_[taken_++] = byte;
        return true;
    }

    std::uint8_t bytes_[4] = {};
    std::uint8_t lead_ = 0;
    int taken_ = 0;
    int pending_ = 0;
    unsigned code_ = 0;
};
