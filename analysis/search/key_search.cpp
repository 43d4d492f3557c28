#include "analysis/search/key_search.h"

#include <algorithm>
#include <vector>

#include "analysis/models/language_models.h"
#include "analysis/models/letter_minus.h"

namespace {

// For a key of `length` letters: the positions of each key letter's column,
// and the windows of four symbols (by the position of their last one) that
// are settled once key letters 0..d are known, for each d: a window is
// settled by the last key letter its capitals need. The windows without a
// coded capital cost the same for every key.
struct Layout {
    std::vector<std::vector<std::uint32_t>> columns;
    std::vector<std::vector<std::uint32_t>> windows;
    long long fixed_cost = 0;

    Layout(const QuadText& text, const unsigned char* quads, std::size_t length) : columns(length), windows(length) {
        std::vector<int> column_at(text.symbols.size(), -1);
        for (std::size_t k = 0; k < text.capitals.size(); ++k) {
            column_at[text.capitals[k]] = static_cast<int>(k % length);
            columns[k % length].push_back(text.capitals[k]);
        }
        for (std::size_t end = 3; end < text.symbols.size(); ++end) {
            int settled = -1;
            for (std::size_t p = end - 3; p <= end; ++p) settled = std::max(settled, column_at[p]);
            if (settled >= 0)
                windows[static_cast<std::size_t>(settled)].push_back(static_cast<std::uint32_t>(end));
            else
                fixed_cost += WindowCost(quads, text.alphabet, text.symbols.data(), end);
        }
    }
};

}  // namespace

KeySearchResult SearchKeys(const QuadText& text, int language, KeyEnumerator keys, long long bound,
                           std::size_t keep) {
    KeySearchResult result;
    keep = std::max<std::size_t>(keep, 2);
    const std::size_t length = keys.length();
    if (keys.Done() || bound < 0) return result;
    const unsigned char* quads = QuadsOf(text, language);
    const int alphabet = text.alphabet;
    const Layout layout(text, quads, length);
    std::vector<std::uint8_t> plain = text.symbols;
    std::vector<long long> partial(length + 1, 0);
    partial[0] = layout.fixed_cost;
    std::vector<KeptKey>& cheapest = result.cheapest;
    // Keys cheaper than the limit can still be one of the cheapest kept.
    long long limit = bound;
    std::size_t valid = 0;  // key letters whose column and costs belong to the current key
    while (!keys.Done()) {
        const std::uint8_t* key = keys.Key();
        std::size_t d = std::min(keys.Shared(), valid);
        for (; d < length; ++d) {
            for (const std::uint32_t p : layout.columns[d]) plain[p] = kMinus.at[text.symbols[p]][key[d]];
            // Windows cost nothing below 0: once over the limit, the rest of
            // them need not be added.
            long long cost = partial[d];
            for (const std::uint32_t p : layout.windows[d])
                if ((cost += WindowCost(quads, alphabet, plain.data(), p)) > limit) break;
            partial[d + 1] = cost;
            if (cost > limit) break;
        }
        if (d < length) {
            // Every following key with the same first d + 1 letters costs as much.
            valid = d;
            keys.Skip(d);
            continue;
        }
        valid = length;
        const long long cost = partial[length];
        const auto place = std::upper_bound(cheapest.begin(), cheapest.end(), cost,
                                            [](long long c, const KeptKey& k) { return c < k.cost; });
        if (place != cheapest.end() || cheapest.size() < keep) {
            cheapest.insert(place, KeptKey{std::vector<int>(key, key + length), keys.Index(), cost});
            if (cheapest.size() > keep) cheapest.pop_back();
            if (cheapest.size() == keep) limit = cheapest.back().cost;
        }
        keys.Next();
    }
    return result;
}
