// The one reading of UTF-8 in the program, byte by byte so that a character
// may be cut between two pieces of a text. A character is a well-formed
// sequence of the Unicode standard, with one addition: the three bytes of a
// surrogate code point (U+D800..U+DFFF) are read as that code point, since
// they are how a lone surrogate of a Windows text comes out of Utf16ToUtf8
// (utf8.h), and they must come back. Overlong forms, code points past
// U+10FFFF, stray continuation bytes and unfinished sequences are not
// characters: each of their bytes is handed on alone as an invalid byte, for
// the caller to replace or to read in another code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct Utf8Char {
    char32_t code;  // the code point, or the invalid byte itself
    bool valid;
};

class Utf8Decoder {
public:
    // Takes the next byte; hands `emit` each Utf8Char it completes, in order.
    template <class Emit>
    void Take(std::uint8_t byte, Emit&& emit) {
        if (pending_ > 0) {
            if (Continues(byte)) {
                bytes_[taken_++] = byte;
                code_ = (code_ << 6) | (byte & 0x3Fu);
                if (--pending_ == 0) {
                    taken_ = 0;
                    emit(Utf8Char{code_, true});
                }
                return;
            }
            Finish(emit);
            pending_ = 0;
            taken_ = 0;
        }
        if (byte < 0x80) {
            emit(Utf8Char{byte, true});
            return;
        }
        if (byte >= 0xC2 && byte <= 0xF4) {
            bytes_[0] = byte;
            taken_ = 1;
            pending_ = byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
            code_ = byte & (byte < 0xE0 ? 0x1Fu : byte < 0xF0 ? 0x0Fu : 0x07u);
            return;
        }
        emit(Utf8Char{byte, false});
    }

    // The bytes of an unfinished sequence, each as an invalid byte.
    template <class Emit>
    void Finish(Emit&& emit) const {
        for (int i = 0; i < taken_ && pending_ > 0; ++i) emit(Utf8Char{bytes_[i], false});
    }

    bool operator==(const Utf8Decoder&) const = default;

private:
    bool Continues(std::uint8_t byte) const {
        if ((byte & 0xC0) != 0x80) return false;
        // The second byte rules out overlong forms and code points past U+10FFFF.
        const std::uint8_t lead = bytes_[0];
        return taken_ != 1 || !((lead == 0xE0 && byte < 0xA0) || (lead == 0xF0 && byte < 0x90) ||
                                (lead == 0xF4 && byte > 0x8F));
    }

    std::uint8_t bytes_[4] = {};
    int taken_ = 0;
    int pending_ = 0;
    char32_t code_ = 0;
};

// The character at the front of `text` (not empty), and in *length the bytes
// it takes: those of the character, or 1 for an invalid byte.
Utf8Char DecodeUtf8Front(std::string_view text, std::size_t* length);
