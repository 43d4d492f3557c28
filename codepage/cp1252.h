// Case mapping of the Windows-1252 single-byte code page.
#pragma once

#include <string>
#include <string_view>

// Letters to capitals as Windows does for code page 1252: a..z, the accented
// small letters 0xE0..0xFE (except the division sign 0xF7), and š œ ž ÿ.
std::string UpperCase1252(std::string_view text);
