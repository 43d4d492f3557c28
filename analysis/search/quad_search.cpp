#include "analysis/search/quad_search.h"

#include <algorithm>
#include <cmath>

#include "analysis/models/language_models.h"
#include "analysis/search/key_search.h"


namespace {

constexpr int kLetters = 26;

int Minus(int x, int s) { return x >= s ? x - s : x - s + kLetters; }

// A small generator of our own, so that every platform draws the same starts.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    int Letter() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<int>(state_ % kLetters);
    }

private:
    std::uint64_t state_;
};

}  // namespace

QuadSearch::QuadSearch(const QuadText& text, int language)
    : text_(text), language_(language), n_(text.capitals.size()), quads_(QuadsOf(text, language)) {}

void QuadSearch::Decode(const std::vector<int>& key, std::vector<std::uint8_t>& plain) const {
    plain = text_.symbols;
    for (std::size_t i = 0, j = 0; i < n_; ++i) {
        const std::uint32_t at = text_.capitals[i];
        plain[at] = static_cast<std::uint8_t>(Minus(text_.symbols[at], key[j]));
        if (++j == key.size()) j = 0;
    }
}

long long QuadSearch::Cost(const std::vector<int>& key) const {
    std::vector<std::uint8_t>& plain = scratch_;
    Decode(key, plain);
    long long cost = 0;
    for (std::size_t end = 3; end < plain.size(); ++end) cost += WindowCost(quads_, text_.alphabet, plain.data(), end);
    return cost;
}

void QuadSearch::ColumnCosts(std::size_t length, std::size_t j, std::vector<std::uint8_t>& plain,
                             long long* costs) const {
    // With at least four key letters, a window of four symbols holds one
    // capital of column j at most, so each window is counted once. The
    // index of a window in the model is the same for every letter at the
    // capital but for that letter's term: it is found once, not 26 times.
    std::fill_n(costs, kLetters, 0);
    const std::size_t size = plain.size();
    const std::size_t alphabet = static_cast<std::size_t>(text_.alphabet);
    for (std::size_t k = j; k < n_; k += length) {
        const std::uint32_t at = text_.capitals[k];
        const std::uint8_t kept = plain[at];
        plain[at] = 0;
        std::size_t bases[4];
        std::size_t weights[4];
        int windows = 0;
        for (std::size_t end = std::max<std::size_t>(at, 3); end <= at + 3 && end < size; ++end, ++windows) {
            bases[windows] =
                ((plain[end - 3] * alphabet + plain[end - 2]) * alphabet + plain[end - 1]) * alphabet + plain[end];
            // The capital's place in the window, from its end, gives its term's weight.
            weights[windows] = 1;
            for (std::size_t place = at; place < end; ++place) weights[windows] *= alphabet;
        }
        plain[at] = kept;
        const int coded = text_.symbols[at];
        for (int s = 0; s < kLetters; ++s) {
            const std::size_t letter = static_cast<std::size_t>(Minus(coded, s));
            long long cost = 0;
            for (int w = 0; w < windows; ++w) cost += quads_[bases[w] + letter * weights[w]];
            costs[s] += cost;
        }
    }
}

long long QuadSearch::Climb(std::vector<int>& key, const std::vector<bool>* fixed) const {
    const std::size_t length = key.size();
    std::vector<std::uint8_t> plain;
    Decode(key, plain);
    for (bool again = true; again;) {
        again = false;
        for (std::size_t j = 0; j < length; ++j) {
            if (fixed != nullptr && (*fixed)[j]) continue;
            int best = key[j];
            long long best_cost = 0;
            if (length >= 4) {
                long long costs[kLetters];
                ColumnCosts(length, j, plain, costs);
                best_cost = costs[key[j]];
                for (int s = 0; s < kLetters; ++s)
                    if (s != key[j] && costs[s] < best_cost) best = s, best_cost = costs[s];
            } else {
                std::vector<int> trial = key;
                best_cost = Cost(trial);
                for (int s = 0; s < kLetters; ++s) {
                    if (s == key[j]) continue;
                    trial[j] = s;
                    const long long cost = Cost(trial);
                    if (cost < best_cost) best = s, best_cost = cost;
                }
            }
            if (best != key[j]) {
                key[j] = best;
                SetColumn(length, j, best, plain);
                again = true;
            }
        }
    }
    return Cost(key);
}

void QuadSearch::SetColumn(std::size_t length, std::size_t j, int letter, std::vector<std::uint8_t>& plain) const {
    for (std::size_t k = j; k < n_; k += length)
        plain[text_.capitals[k]] = static_cast<std::uint8_t>(Minus(text_.symbols[text_.capitals[k]], letter));
}

long long QuadSearch::BestPairChange(const std::vector<int>& key, std::size_t j, std::size_t k,
                                     std::vector<std::uint8_t>& plain, int* a, int* b) const {
    // The cost with a at j and b at k, less the cost now, is the change of
    // column j's windows with k as it is, plus that of column k's windows
    // with a at j.
    const std::size_t length = key.size();
    long long at_j[kLetters];
    ColumnCosts(length, j, plain, at_j);
    long long best = 0;
    long long at_k[kLetters];
    for (int s = 0; s < kLetters; ++s) {
        SetColumn(length, j, s, plain);
        ColumnCosts(length, k, plain, at_k);
        const long long change_j = at_j[s] - at_j[key[j]];
        for (int t = 0; t < kLetters; ++t) {
            const long long change = change_j + at_k[t] - at_k[key[k]];
            if (change < best) best = change, *a = s, *b = t;
        }
    }
    SetColumn(length, j, key[j], plain);
    return best;
}

long long QuadSearch::Polish(std::vector<int>& key, const std::vector<bool>* fixed) const {
    long long cost = Climb(key, fixed);
    const std::size_t length = key.size();
    if (length < 4) return cost;
    const auto is_free = [&](std::size_t j) { return fixed == nullptr || !(*fixed)[j]; };
    std::vector<std::uint8_t> plain;
    for (bool again = true; again;) {
        again = false;
        Decode(key, plain);
        for (std::size_t j = 0; j < length && !again; ++j) {
            const std::size_t k = (j + 1) % length;
            int a = 0;
            int b = 0;
            if (!is_free(j) || !is_free(k) || BestPairChange(key, j, k, plain, &a, &b) >= 0) continue;
            key[j] = a;
            key[k] = b;
            cost = Climb(key, fixed);
            again = true;
        }
    }
    return cost;
}

long long QuadSearch::WeakestLead(const std::vector<int>& key) const {
    long long weakest = -1;
    if (key.size() >= 4) {
        // Only the windows that column j touches change with its letter.
        std::vector<std::uint8_t> plain;
        Decode(key, plain);
        long long costs[kLetters];
        for (std::size_t j = 0; j < key.size(); ++j) {
            ColumnCosts(key.size(), j, plain, costs);
            const long long cost = costs[key[j]];
            long long other = -1;
            for (int s = 0; s < kLetters; ++s)
                if (s != key[j] && (other < 0 || costs[s] < other)) other = costs[s];
            if (weakest < 0 || other - cost < weakest) weakest = other - cost;
        }
        return std::max<long long>(weakest, 0);
    }
    const long long cost = Cost(key);
    std::vector<int> trial = key;
    for (std::size_t j = 0; j < key.size(); ++j) {
        long long other = -1;
        for (int s = 0; s < kLetters; ++s) {
            if (s == key[j]) continue;
            trial[j] = s;
            const long long c = Cost(trial);
            if (other < 0 || c < other) other = c;
        }
        trial[j] = key[j];
        if (weakest < 0 || other - cost < weakest) weakest = other - cost;
    }
    return std::max<long long>(weakest, 0);
}

QuadKey QuadSearch::Climbed(const std::vector<int>& start) const {
    QuadKey climbed;
    climbed.key = start;
    climbed.cost = Climb(climbed.key);
    return climbed;
}

void QuadSearch::Improve(QuadKey& key, int restarts, std::uint32_t seed) const {
    const std::size_t length = key.key.size();
    if (std::pow(26.0, static_cast<double>(length)) * static_cast<double>(n_) <= kExhaustiveWork) {
        // The best key costs no more than the climbed one: a bound from the first key on.
        const KeySearchResult every = SearchKeys(text_, language_, KeyEnumerator::EveryKey(length), key.cost);
        key.key = every.cheapest[0].key;
        key.cost = every.cheapest[0].cost;
        return;
    }
    Draw draw(seed);
    std::vector<int> trial(length);
    for (int r = 0; r < restarts; ++r) {
        for (int& letter : trial) letter = draw.Letter();
        const long long cost = Climb(trial);
        if (cost < key.cost) key.key = trial, key.cost = cost;
    }
}
