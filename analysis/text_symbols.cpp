#include "analysis/text_symbols.h"

namespace {

int Plain(char letter) { return kPlainLetter + (letter - 'A'); }

}  // namespace

int SymbolOfCharacter(unsigned code) {
    if (code >= 'A' && code <= 'Z') return static_cast<int>(code - 'A');
    if (code >= 0xC0 && code <= 0xDF) {
        // À..ß, the multiplication sign aside.
        static constexpr char kLetters[] = "AAAAAAACEEEEIIIIDNOOOOO?OUUUUYTS";
        const char letter = kLetters[code - 0xC0];
        return letter == '?' ? kBoundary : Plain(letter);
    }
    switch (code) {
        case 0x152: return Plain('O');  // Œ
        case 0x160: return Plain('S');  // Š
        case 0x178: return Plain('Y');  // Ÿ
        case 0x17D: return Plain('Z');  // Ž
        default: return kBoundary;
    }
}

int SymbolOf1252(std::uint8_t byte) {
    switch (byte) {
        case 0x8A: return SymbolOfCharacter(0x160);
        case 0x8C: return SymbolOfCharacter(0x152);
        case 0x8E: return SymbolOfCharacter(0x17D);
        case 0x9F: return SymbolOfCharacter(0x178);
        default: return byte >= 0x80 && byte < 0xA0 ? kBoundary : SymbolOfCharacter(byte);
    }
}
