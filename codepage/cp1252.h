// Case mapping and code points of the Windows-1252 single-byte code page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Letters to capitals as Windows does for code page 1252: a..z, the accented
// small letters 0xE0..0xFE (except the division sign 0xF7), and š œ ž ÿ.
std::string UpperCase1252(std::string_view text);

// The character of a byte of code page 1252 (the five bytes the code page
// leaves unset stand for the control characters of the same value, as
// Windows reads them).
char32_t CodePointOf1252(std::uint8_t byte);
// The byte of code page 1252 that holds a character, or -1.
int Cp1252ByteOf(char32_t c);
