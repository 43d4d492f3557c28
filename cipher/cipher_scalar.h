// Byte-at-a-time form of the transforms in cipher.h. It is the reference the
// SIMD code is checked against (tests, fuzz target) and the benchmarks' baseline;
// the program itself calls the functions of cipher.h.
#pragma once

#include <cstddef>
#include <string_view>

// Same contract as CoderTexteDepuis / DecoderTexteDepuis.
std::size_t CoderTexteScalaire(char* texte, std::size_t n, std::string_view code, std::size_t cursor);
std::size_t DecoderTexteScalaire(char* texte, std::size_t n, std::string_view code, std::size_t cursor);
