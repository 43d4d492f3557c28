// Prints how the program reads each character from U+0000 to U+02FF, for
// tests/letter_folds_test.py to set beside the trainers' reading: one line a
// character, its code point in hex, then how a text as it stands reads it
// (its letters, coded or in clear, or _ for a word boundary), then how a word
// of a list folds it (its capitals, or - where it is no letter of a key).
#include <cstdio>
#include <string>

#include "analysis/text/text_symbols.h"
#include "analysis/models/word_lists.h"
#include "codepage/utf8.h"

int main() {
    for (char32_t code = 0; code < 0x300; ++code) {
        const std::string utf8 = Utf16ToUtf8(Utf16String(1, static_cast<Utf16Unit>(code)));
        std::string text;
        SymbolReader reader;
        const auto keep = [&](int symbol) {
            text += symbol == kBoundary ? '_' : static_cast<char>('A' + LetterOfSymbol(symbol));
        };
        for (const char byte : utf8) reader.Take(static_cast<std::uint8_t>(byte), keep);
        reader.Finish(keep);
        // A key has three letters at least: the character is read before three more.
        const std::string key = WordKeyOf(utf8 + "QQQ");
        const std::string word = key.empty() ? "-" : key.substr(0, key.size() - 3);
        std::printf("%04X %s %s\n", static_cast<unsigned>(code), text.c_str(), word.c_str());
    }
    return 0;
}
