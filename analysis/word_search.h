// The search of keys that are words, under an order-4 letter model: every
// word of one length of a list is tried as the key of a short text, in the
// list's sorted order, so that words sharing their first letters share the
// decoding and scoring of the windows those letters settle; and a prefix
// whose windows already cost more than the bound is left with every word
// that starts with it. The bound only prunes what cannot qualify, so the
// result is that of trying every word in full.
#pragma once

#include <cstddef>
#include <cstdint>

#include "analysis/quad_text.h"
#include "analysis/word_lists.h"

struct WordSearchResult {
    // The cheapest word (an index into the group) and its cost, in the units
    // of QuadKey::cost; best_cost < 0 when no word costs at most the bound.
    std::size_t best = 0;
    long long best_cost = -1;
    // The cost of the next cheapest word, < 0 when no other one qualifies.
    long long second_cost = -1;
};

// Tries every word of `group` as the key of the text under the language's
// model (an index of kLetterModels).
WordSearchResult SearchWords(const QuadText& text, int language, const WordLists::Group& group, long long bound);
