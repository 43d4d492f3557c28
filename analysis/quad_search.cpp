#include "analysis/quad_search.h"

#include <algorithm>
#include <cmath>

#include "analysis/letter_quads.h"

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

QuadSearch::QuadSearch(const std::uint8_t* capitals, std::size_t n, int language)
    : capitals_(capitals), n_(n), quads_(reinterpret_cast<const unsigned char*>(kLetterQuads[language])) {}

void QuadSearch::Decode(const std::vector<int>& key, std::vector<std::uint8_t>& plain) const {
    plain.resize(n_);
    for (std::size_t i = 0, j = 0; i < n_; ++i) {
        plain[i] = static_cast<std::uint8_t>(Minus(capitals_[i], key[j]));
        if (++j == key.size()) j = 0;
    }
}

long long QuadSearch::Cost(const std::vector<int>& key) const {
    std::vector<std::uint8_t>& plain = scratch_;
    Decode(key, plain);
    long long cost = 0;
    for (std::size_t i = 3; i < n_; ++i)
        cost += quads_[((plain[i - 3] * kLetters + plain[i - 2]) * kLetters + plain[i - 1]) * kLetters + plain[i]];
    return cost;
}

long long QuadSearch::ColumnCost(const std::vector<int>& key, std::size_t j, int s,
                                 std::vector<std::uint8_t>& plain) const {
    // With at least four key letters, a window of four capitals holds one
    // capital of column j at most, so each window is counted once.
    const std::size_t length = key.size();
    long long cost = 0;
    for (std::size_t at = j; at < n_; at += length) {
        const std::uint8_t kept = plain[at];
        plain[at] = static_cast<std::uint8_t>(Minus(capitals_[at], s));
        for (std::size_t end = std::max<std::size_t>(at, 3); end <= at + 3 && end < n_; ++end)
            cost += quads_[((plain[end - 3] * kLetters + plain[end - 2]) * kLetters + plain[end - 1]) * kLetters +
                           plain[end]];
        plain[at] = kept;
    }
    return cost;
}

long long QuadSearch::Climb(std::vector<int>& key) const {
    const std::size_t length = key.size();
    std::vector<std::uint8_t> plain;
    Decode(key, plain);
    for (bool again = true; again;) {
        again = false;
        for (std::size_t j = 0; j < length; ++j) {
            int best = key[j];
            long long best_cost = 0;
            if (length >= 4) {
                best_cost = ColumnCost(key, j, key[j], plain);
                for (int s = 0; s < kLetters; ++s) {
                    if (s == key[j]) continue;
                    const long long cost = ColumnCost(key, j, s, plain);
                    if (cost < best_cost) best = s, best_cost = cost;
                }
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
                for (std::size_t at = j; at < n_; at += length)
                    plain[at] = static_cast<std::uint8_t>(Minus(capitals_[at], best));
                again = true;
            }
        }
    }
    return Cost(key);
}

long long QuadSearch::WeakestLead(const std::vector<int>& key) const {
    const long long cost = Cost(key);
    long long weakest = -1;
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

QuadKey QuadSearch::Best(const std::vector<int>& start, int restarts, std::uint32_t seed) const {
    const std::size_t length = start.size();
    QuadKey best;
    if (std::pow(26.0, static_cast<double>(length)) * static_cast<double>(n_) <= kExhaustiveWork) {
        std::vector<int> key(length, 0);
        best.cost = -1;
        for (;;) {
            const long long cost = Cost(key);
            if (best.cost < 0 || cost < best.cost) best.key = key, best.cost = cost;
            std::size_t j = 0;
            while (j < length && ++key[j] == kLetters) key[j++] = 0;
            if (j == length) break;
        }
    } else {
        best.key = start;
        best.cost = Climb(best.key);
        Draw draw(seed);
        std::vector<int> key(length);
        for (int r = 0; r < restarts; ++r) {
            for (int& letter : key) letter = draw.Letter();
            const long long cost = Climb(key);
            if (cost < best.cost) best.key = key, best.cost = cost;
        }
    }
    best.weakest_lead = WeakestLead(best.key);
    return best;
}
