// The key search under the order-4 letter models, for texts of up to a few
// hundred capitals: every decoded letter is looked at for every trial key
// letter, which the pair statistics of long texts make unnecessary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/text/quad_text.h"

// The search's budget. The fuzz target's build lowers it
// (QUIBEX_FUZZ_BUDGET), so that many more inputs are tried a second: every
// path is still taken, on fewer keys. kLetterStep: the first letter of a
// pair changed by the polish, each letter the climb under the words tries,
// and the letters of the short keys read whole in mixed case go through the
// alphabet in steps of this.
#ifdef QUIBEX_FUZZ_BUDGET
inline constexpr double kQuadExhaustiveWork = 2e4;
inline constexpr int kQuadRestarts = 1;
inline constexpr int kLetterStep = 5;
#else
inline constexpr double kQuadExhaustiveWork = 5e6;
inline constexpr int kQuadRestarts = 8;
inline constexpr int kLetterStep = 1;
#endif

struct QuadKey {
    std::vector<int> key;  // shifts 0..25
    // -16 ln P of the decoded symbols from the fourth on, each after the
    // three before it: lower is better.
    long long cost = 0;
};

class QuadSearch {
public:
    // Keys whose 26^length trials times the capitals stay under this are
    // all tried.
    static constexpr double kExhaustiveWork = kQuadExhaustiveWork;

    // The text (kept by reference) and the language, as an index of kLetterModels.
    QuadSearch(const QuadText& text, int language);

    // The start improved one letter at a time until no single change helps.
    QuadKey Climbed(const std::vector<int>& start) const;
    // A climbed key made the best of its length: every key when there are
    // few enough (key_search.h), else it or the best of `restarts` seeded
    // random keys, each climbed.
    void Improve(QuadKey& key, int restarts, std::uint32_t seed) const;

    long long Cost(const std::vector<int>& key) const;
    // Between the least sure key letter and its best other letter, the
    // others held, in the units of QuadKey::cost.
    long long WeakestLead(const std::vector<int>& key) const;

    // Improves the letters of key that are not fixed, one at a time, until
    // no single change helps; returns the cost of the key then.
    long long ClimbFree(std::vector<int>& key, const std::vector<bool>& fixed) const { return Climb(key, &fixed); }

    // The climb, then two neighbouring letters changed together (the last
    // and the first too) wherever that helps, and climbed again, until
    // neither helps. On a short text under a long key, a climb often ends
    // with two or three neighbouring letters wrong together, which decode a
    // pair of letters that is common in the language and is wrong; no
    // single change then helps. About 27 times dearer than a climb's round.
    // Keys of fewer than four letters are climbed only.
    long long Polish(std::vector<int>& key, const std::vector<bool>* fixed = nullptr) const;

private:
    long long Climb(std::vector<int>& key, const std::vector<bool>* fixed = nullptr) const;
    // Of the letters of columns j and k together, the change that lowers the
    // cost most: its cost change (negative), with the letters in a and b, or
    // 0 when none helps. The plain symbols are as decoded by the key.
    long long BestPairChange(const std::vector<int>& key, std::size_t j, std::size_t k, std::vector<std::uint8_t>& plain,
                             int* a, int* b) const;
    void SetColumn(std::size_t length, std::size_t j, int letter, std::vector<std::uint8_t>& plain) const;
    // The cost of the windows that column j of a key of `length` letters
    // (4 or more) touches, for each of the 26 letters at it: costs[s].
    void ColumnCosts(std::size_t length, std::size_t j, std::vector<std::uint8_t>& plain, long long* costs) const;
    void Decode(const std::vector<int>& key, std::vector<std::uint8_t>& plain) const;

    const QuadText& text_;
    int language_;
    std::size_t n_;  // coded capitals
    const unsigned char* quads_;
    mutable std::vector<std::uint8_t> scratch_;  // the decoded symbols of Cost
};
