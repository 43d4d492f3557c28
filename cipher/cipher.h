// Letter-only Vigenère cipher over single-byte text: only the capitals A..Z
// (0x41..0x5A) change, and only they use up a key letter.
#pragma once

#include <cstddef>
#include <string_view>

// Verdict of the key rule: a key must be non-empty and made of capitals only.
struct KeyVerdict {
    enum Kind { Accepted, Empty, WrongByte };
    Kind kind;
    std::size_t position;  // first byte outside A..Z when kind == WrongByte
};

KeyVerdict CheckKey(std::string_view code);

// Encode / decode the first n bytes of texte in place. The key must be accepted
// by CheckKey. One pass, no allocation; bytes past n are never touched.
void CoderTexte(char* texte, std::size_t n, std::string_view code);
void DecoderTexte(char* texte, std::size_t n, std::string_view code);

// The same transforms resumed at a key cursor (0-based index into code), for
// callers that feed a text in several pieces. Return the cursor after the last
// capital of the piece, so that consecutive calls equal one whole-buffer call.
std::size_t CoderTexteDepuis(char* texte, std::size_t n, std::string_view code, std::size_t cursor);
std::size_t DecoderTexteDepuis(char* texte, std::size_t n, std::string_view code, std::size_t cursor);
