// The search of the best key among an enumeration of keys (key_enumerator.h),
// every key of a length or the words of a list, under an order-4 model:
// keys come in sorted order, so that keys sharing their first letters share
// the decoding and scoring of the windows those letters settle; and a prefix
// whose windows already cost more than the bound is left with every key that
// starts with it. The bound only prunes what cannot qualify, so the result
// is that of trying every key in full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/search/key_enumerator.h"
#include "analysis/text/quad_text.h"

struct KeptKey {
    std::vector<int> key;
    std::size_t index = 0;  // in the enumeration
    long long cost = 0;
};

struct KeySearchResult {
    // The `keep` cheapest keys that cost at most the bound, in the units of
    // QuadKey::cost, cheapest first, ties in the order of the enumeration;
    // empty when none does.
    std::vector<KeptKey> cheapest;

    // The cost of the k-th cheapest key (0: the best), < 0 when fewer qualify.
    long long CostOf(std::size_t k) const { return k < cheapest.size() ? cheapest[k].cost : -1; }
};

// Tries every key of `keys` on the text under the language's model (an index
// of kLetterModels), keeping the `keep` cheapest (at least 2).
KeySearchResult SearchKeys(const QuadText& text, int language, KeyEnumerator keys, long long bound,
                           std::size_t keep = 2);
