// Accuracy trials of the key recovery: excerpts of upper-cased prose coded
// with random keys, and texts of random capitals, in tiers of text length and
// key length. Shared by the key recovery test and the accuracy tool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/word_lists.h"

struct CrackTier {
    const char* name;
    std::size_t capitals;   // capitals per text
    std::size_t min_key;    // key lengths drawn from min_key..max_key
    std::size_t max_key;
    bool random_letters;    // random capitals that must be refused, not prose
    double required;        // share of texts that must come out right
    bool word_keys = false;  // keys drawn from the word list of the text's language, not letters
};

inline constexpr CrackTier kCrackTiers[] = {
    {"2000 capitals, keys 1-20", 2000, 1, 20, false, 0.99},
    {"600 capitals, keys 1-20", 600, 1, 20, false, 0.98},
    {"300 capitals, keys 1-20", 300, 1, 20, false, 0.98},
    {"150 capitals, keys 1-15", 150, 1, 15, false, 0.95},
    {"100 capitals, keys 1-10", 100, 1, 10, false, 0.95},
    {"60 capitals, keys 1-6", 60, 1, 6, false, 0.93},
    {"40 capitals, keys 1-4", 40, 1, 4, false, 0.90},
    {"30 capitals, keys 1-3", 30, 1, 3, false, 0.90},
    {"30 capitals, word keys", 30, 0, 0, false, 0.95, true},
    {"20 capitals, word keys", 20, 0, 0, false, 0.85, true},
    {"2000 random capitals", 2000, 1, 20, true, 0.95},
    {"60 random capitals", 60, 1, 6, true, 0.95},
    {"30 random capitals", 30, 1, 3, true, 0.90},
    {"20 random capitals", 20, 1, 3, true, 0.90},
};

struct CrackTierResult {
    std::size_t cases = 0;
    std::size_t right = 0;    // exact key (shortest period), or refused random letters
    std::size_t refused = 0;
    double Rate() const { return cases == 0 ? 0 : static_cast<double>(right) / static_cast<double>(cases); }
};

// Reads a Windows-1252 text file and upper-cases it as Windows does; empty
// when it cannot be read.
std::string ReadUpperCased(const std::string& path);

// The word lists of every language from `folder`, where the build puts them.
WordLists ReadWordLists(const std::string& folder);

// Runs `cases` trials of a tier on excerpts of the given upper-cased texts,
// one a language in the order of KeyLanguage, the key recovery given the
// word lists. The same seed gives the same texts and keys everywhere.
CrackTierResult RunCrackTier(const CrackTier& tier, const std::vector<std::string>& texts, const WordLists& words,
                             std::size_t cases, std::uint32_t seed);
