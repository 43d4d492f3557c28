// UTF-8 beside UTF-16, the text of Windows' wide calls, and beside code page
// 1252 for output that can hold nothing else. Text crosses into the program as
// UTF-8, so that every byte of a character outside A-Z is 0x80 or above or not
// a capital, and the cipher stays byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

// wchar_t where it is 16 bits (Windows), char16_t elsewhere.
using Utf16Unit = std::conditional_t<sizeof(wchar_t) == 2, wchar_t, char16_t>;
using Utf16String = std::basic_string<Utf16Unit>;
using Utf16View = std::basic_string_view<Utf16Unit>;

// UTF-16 to UTF-8. A surrogate without its partner, which Windows texts and
// file names may hold, becomes the three bytes of its own code point, so that
// the way back gives it again: no unit is ever lost.
std::string Utf16ToUtf8(Utf16View text);
// The length in bytes of that UTF-8, and the bytes themselves written to `out`
// (which has room for exactly that many); returns the bytes written.
std::size_t Utf8LengthOf(Utf16View text);
std::size_t WriteUtf8(Utf16View text, char* out);

// UTF-8 to UTF-16, the surrogates that Utf16ToUtf8 wrote included. A byte
// that starts no valid sequence becomes U+FFFD.
Utf16String Utf8ToUtf16(std::string_view text);

// UTF-8 to code page 1252 bytes: a character that code page does not hold,
// and a byte that starts no valid sequence, become `replacement` (no "best
// fit": L with stroke never becomes L).
std::string Utf8To1252(std::string_view text, char replacement = '?');

// Code page 1252 bytes to UTF-8 (the five bytes the code page leaves unset
// stand for the control characters of the same value, as Windows reads them).
std::string Cp1252ToUtf8(std::string_view text);

// The bytes of the longest start of `text` that holds at most max_bytes and
// ends between two characters, never inside one.
std::size_t WholeCharactersWithin(std::string_view text, std::size_t max_bytes);

// The most bytes a UTF-8 character takes.
inline constexpr std::size_t kMaxUtf8CharacterBytes = 4;

// The first max_characters characters of `text`, to be shown on one line: a
// line break (LF, CR, CR LF, VT, FF, NEL, U+2028, U+2029) or a tab becomes
// one space, any other character is kept as it is, and a byte that starts
// no UTF-8 character counts as one (a character of code page 1252). *cut
// says whether the text goes on beyond them. Of a longer text, the first
// (max_characters + 1) * kMaxUtf8CharacterBytes bytes are enough.
std::string OneLineStart(std::string_view text, std::size_t max_characters, bool* cut);

// Upper case of UTF-8 text as the Windows edit control upper-cases what is
// typed into the key field (codepage/upper_case_table.h): every small letter
// of the Basic Multilingual Plane becomes its capital, and a letter outside
// a-z never becomes one of A-Z (dotless i, long s and final sigma keep their
// form, as the system leaves them). Anything else is left as it is, invalid
// bytes included.
std::string UpperCaseUtf8(std::string_view text);
