// What the key recovery answers: the key found or why none was, with how
// sure it is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/models/languages.h"

// How sure a found key is, from how far it and its least sure letter lead the
// next best answers.
enum class KeyConfidence { High, Medium, Low };

struct KeyLengthScore {
    std::size_t length = 0;
    double score = 0;  // nats above random letters, less the price of the key letters
};

// One of the likeliest keys of a text, sure or not.
struct KeyCandidate {
    std::string key;  // shortest period
    KeyLanguage language = KeyLanguage::French;
    bool sure = false;  // the key found: only the first candidate can be
    double lead = 0;  // nats over the next key that decodes the text otherwise, or random letters
};
inline constexpr std::size_t kMaxKeyCandidates = 10;

struct KeyGuess {
    enum Kind { Found, TooFewCapitals, NoLanguage };
    Kind kind = TooFewCapitals;
    std::string key;  // shortest period of the key, when Found
    bool is_word = false;  // the key is a word of a known word list
    KeyLanguage language = KeyLanguage::French;
    // The best lengths of the chosen language, best first.
    std::array<KeyLengthScore, 5> best_lengths{};
    std::size_t best_length_count = 0;
    double gain_per_capital = 0;  // score of the chosen key per capital looked at
    double margin = 0;            // its lead in nats over the best different key, or random letters
    double weakest_letter_lead = 0;  // nats between its least sure letter and that letter's next best
    double letter_divergence = 0;  // of the decoded letters from the language's, in nats
    std::uint64_t capitals_seen = 0;
    std::size_t min_capitals = 0;  // fewest capitals the analysis needs to answer
    std::size_t capitals_used = 0;  // fewer than seen once the store is full
    // The likeliest keys, best first, up to kMaxKeyCandidates: each reads
    // better than random letters by the verdict's least score and decodes
    // the text otherwise than those before it. The first is the key found,
    // when one is; none when the text is too short or reads as nothing.
    std::vector<KeyCandidate> candidates;

    // With a crib: whether the key found is one it gives (Used), or not
    // (Unused: it fits nowhere, or gives no key that reads as well).
    enum CribUse { NoCrib, Used, Unused };
    CribUse crib = NoCrib;
    std::size_t crib_placements = 0;  // places where it fits
    std::size_t crib_capital = 0;  // when used, the first coded capital under it, counted from 0
    std::string crib_letters;  // when used, the key's letters it fixed, '.' for the others
    // The crib fixed a key whole that read so well that no other key was
    // searched: word lists would have changed nothing.
    bool crib_sure = false;
};

// The confidence of a found key.
KeyConfidence ConfidenceOf(const KeyGuess& guess);
