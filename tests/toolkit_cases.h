// What both toolkits must do alike, as cases that the memory toolkit's tests
// (main_form_test) and the Win32 toolkit's (win32_form_test, under Wine) both
// go through.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "codepage/utf8.h"

namespace toolkit_cases {

// A pane's text read into a buffer of a given capacity: never half a character.
struct PaneCapacityCase {
    const char* text;
    std::size_t capacity;
    const char* copied;
};
inline const PaneCapacityCase kPaneCapacityCases[] = {
    {"Texte\r\nligne \xC3\xA9\xC3\x89", 100, "Texte\r\nligne \xC3\xA9\xC3\x89"},
    {"ABCDEF", 7, "ABCDEF"},  // exactly length + 1
    {"A\xC5\x81\xF0\x9F\x98\x80", 8, "A\xC5\x81\xF0\x9F\x98\x80"},
    {"A\xC5\x81\xF0\x9F\x98\x80", 6, "A\xC5\x81"},  // never half a character
    {"A\xC5\x81\xF0\x9F\x98\x80", 4, "A\xC5\x81"},
    {"A\xC5\x81", 3, "A"},
    {"ABCDEF", 4, "ABC"},  // cut to capacity - 1, still closed by a zero
    {"ABCDEF", 1, ""},
    {"", 1, ""},
};

// Every character of the Basic Multilingual Plane but U+0000 and the
// surrogates, which no text holds alone, in UTF-8.
inline std::vector<std::string> BmpCharacters() {
    std::vector<std::string> characters;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const Utf16Unit unit = static_cast<Utf16Unit>(c);
        characters.push_back(Utf16ToUtf8(Utf16View(&unit, 1)));
    }
    return characters;
}

// "C3 A9" for the bytes of "é", for messages that name a character.
inline std::string Hex(const std::string& text) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char b : text) {
        if (!hex.empty()) hex += ' ';
        hex += kDigits[static_cast<unsigned char>(b) >> 4];
        hex += kDigits[static_cast<unsigned char>(b) & 15];
    }
    return hex;
}

// The characters outside a-z that `upper` turns into text holding one of A-Z.
inline std::vector<std::string> IntoAToZ(const std::vector<std::string>& characters,
                                         const std::function<std::string(const std::string&)>& upper) {
    std::vector<std::string> wrong;
    for (const std::string& c : characters) {
        if (c.size() == 1 && c[0] >= 'a' && c[0] <= 'z') continue;
        const std::string upper_case = upper(c);
        for (const char b : upper_case)
            if (b >= 'A' && b <= 'Z' && upper_case != c) {
                wrong.push_back(c);
                break;
            }
    }
    return wrong;
}

}  // namespace toolkit_cases
