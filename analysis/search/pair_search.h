// The key search on the statistics of letters and letter pairs, exact and
// cheap on texts of any length: for each key length, the capitals are counted
// by column; each key letter is first taken from its column's letters, then
// the whole key is refined on the pairs of consecutive capitals, one key
// letter at a time, until no change helps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/models/language_models.h"

struct PairCount {
    std::uint8_t first;
    std::uint8_t second;
    std::uint32_t count;
};

// The capitals seen through one key length: letter counts per column, and the
// distinct pairs of consecutive capitals, grouped by the column of the first.
class Columns {
public:
    explicit Columns(std::size_t max_length);

    // Letter counts only: enough for the single-letter score.
    void CountLetters(const std::uint8_t* capitals, std::size_t n, std::size_t length);
    void CountLettersAndPairs(const std::uint8_t* capitals, std::size_t n, std::size_t length);

    std::size_t length() const { return length_; }
    const std::uint32_t* Letters(std::size_t column) const { return &letters_[column * 26]; }
    const PairCount* PairsBegin(std::size_t column) const { return pairs_.data() + starts_[column]; }
    const PairCount* PairsEnd(std::size_t column) const { return pairs_.data() + starts_[column + 1]; }

private:
    std::size_t length_ = 0;
    std::vector<std::uint32_t> letters_;
    std::vector<std::uint32_t> dense_;
    std::vector<std::size_t> starts_;
    std::vector<std::size_t> cursors_;
    std::vector<std::size_t> seen_;
    std::vector<PairCount> pairs_;
};

// The key (shifts 0..25) of columns.length() letters that the statistics of
// language m give, from its columns' letters refined on the pairs.
std::vector<int> PairKey(int m, const Columns& columns);

// The pair log-likelihood of the capitals decoded with `key`, in nats.
double KeyPairScore(int m, const Columns& columns, const std::vector<int>& key);

// How far each letter of a refined key is ahead of its best other shift; the
// smallest lead, the least sure letter.
double WeakestLetterLead(int m, const Columns& columns, const std::vector<int>& key);

// For each language of the set, the lengths 1..max_length worth refining on
// letter pairs: every one when `every_length`, else the best few by the
// single-letter score of their columns, each key letter paid for.
using Shortlists = std::array<std::vector<bool>, kModelCount>;
Shortlists ShortlistLengths(KeyLanguages languages, Columns& columns, const std::uint8_t* capitals, std::size_t n,
                            std::size_t max_length, bool every_length);
