// The capitals of the small letters of the Basic Multilingual Plane, as the
// Windows edit control gives them (codepage/upper_case_table.cpp, made by
// tools/make_upper_case_table.py).
#pragma once

#include <cstddef>
#include <cstdint>

struct UpperCasePair {
    std::uint16_t small;
    std::uint16_t capital;
};

// Sorted by the small letter.
extern const UpperCasePair kUpperCasePairs[];
extern const std::size_t kUpperCasePairCount;
