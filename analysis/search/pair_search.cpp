#include "analysis/search/pair_search.h"

#include <algorithm>
#include <cmath>

#include "analysis/models/letter_minus.h"
#include "analysis/search/candidate.h"

namespace {

constexpr int kLetters = 26;
constexpr int kPairs = kLetters * kLetters;
constexpr int kRow = kShiftRow;

// The single-letter score is a coarse but safe first sieve: only the best few
// lengths per language are refined on letter pairs.
constexpr std::size_t kShortlist = 8;

void AddRow(float* total, const float* row, float weight) {
    for (int s = 0; s < kRow; ++s) total[s] += weight * row[s];
}

int BestShift(const float* total) {
    int best = 0;
    for (int s = 1; s < kLetters; ++s)
        if (total[s] > total[best]) best = s;
    return best;
}

// The shift that best decodes one column on its own letters, and its score
// when `score` is not null.
int BestSingleShift(const ShiftTables& tables, const std::uint32_t* counts, double* score) {
    alignas(64) float total[kRow] = {};
    for (int x = 0; x < kLetters; ++x)
        if (counts[x] != 0) AddRow(total, tables.single[x], static_cast<float>(counts[x]));
    const int best = BestShift(total);
    if (score != nullptr) *score = total[best];
    return best;
}

// Pair log-likelihood of the pairs whose first capital is in `column`, decoded
// with shift `first` for it and `second` for the capital after.
double PairScore(const LetterModel& model, const Columns& columns, std::size_t column, int first, int second) {
    double total = 0;
    for (const PairCount* p = columns.PairsBegin(column); p != columns.PairsEnd(column); ++p)
        total += p->count * static_cast<double>(model.log_next[kMinus.at[p->first][first]][kMinus.at[p->second][second]]);
    return total;
}

// The scores of all 26 shifts of key letter j, the others held, over the
// pairs it starts and the pairs it ends.
void PairShiftScores(const LetterModel& model, const ShiftTables& tables, const Columns& columns,
                     const std::vector<int>& key, std::size_t j, float* total) {
    const std::size_t length = columns.length();
    std::fill_n(total, kRow, 0.0f);
    if (length == 1) {  // the letter is both ends of every pair
        for (int s = 0; s < kLetters; ++s) total[s] = static_cast<float>(PairScore(model, columns, 0, s, s));
        return;
    }
    const std::size_t previous = (j + length - 1) % length;
    const int next_shift = key[(j + 1) % length];
    const int previous_shift = key[previous];
    for (const PairCount* p = columns.PairsBegin(j); p != columns.PairsEnd(j); ++p)
        AddRow(total, tables.after[kMinus.at[p->second][next_shift]][p->first], static_cast<float>(p->count));
    for (const PairCount* p = columns.PairsBegin(previous); p != columns.PairsEnd(previous); ++p)
        AddRow(total, tables.before[kMinus.at[p->first][previous_shift]][p->second], static_cast<float>(p->count));
}

// Coordinate ascent: each key letter in turn takes the shift that best decodes
// the pairs it touches, its neighbours held, until no letter would change. A
// letter is looked at again only when a neighbour has changed.
void RefineOnPairs(const LetterModel& model, const ShiftTables& tables, const Columns& columns,
                   std::vector<int>& key) {
    const std::size_t length = columns.length();
    std::vector<bool> settled(length, false);
    alignas(64) float total[kRow];
    for (bool again = true; again;) {
        again = false;
        for (std::size_t j = 0; j < length; ++j) {
            if (settled[j]) continue;
            settled[j] = true;
            PairShiftScores(model, tables, columns, key, j, total);
            const int best = BestShift(total);
            if (best != key[j]) {
                key[j] = best;
                settled[(j + length - 1) % length] = false;
                settled[(j + 1) % length] = false;
                again = true;
            }
        }
    }
}

}  // namespace

Columns::Columns(std::size_t max_length)
    : letters_(max_length * kLetters), dense_(max_length * kPairs), starts_(max_length + 1) {}

void Columns::CountLetters(const std::uint8_t* capitals, std::size_t n, std::size_t length) {
    length_ = length;
    std::fill_n(letters_.begin(), length * kLetters, 0u);
    for (std::size_t i = 0, column = 0; i < n; ++i) {
        ++letters_[column * kLetters + capitals[i]];
        if (++column == length) column = 0;
    }
}

void Columns::CountLettersAndPairs(const std::uint8_t* capitals, std::size_t n, std::size_t length) {
    CountLetters(capitals, n, length);
    // Each distinct pair is noted when first met, then the notes are
    // grouped by column; dense_ is back to zero afterwards.
    seen_.clear();
    std::fill_n(starts_.begin(), length + 1, 0);
    for (std::size_t i = 0, column = 0; i + 1 < n; ++i) {
        const std::size_t at = column * kPairs + capitals[i] * kLetters + capitals[i + 1];
        if (dense_[at]++ == 0) {
            seen_.push_back(at);
            ++starts_[column + 1];
        }
        if (++column == length) column = 0;
    }
    for (std::size_t column = 0; column < length; ++column) starts_[column + 1] += starts_[column];
    cursors_.assign(starts_.begin(), starts_.begin() + length);
    pairs_.resize(seen_.size());
    for (const std::size_t at : seen_) {
        const std::size_t pair = at % kPairs;
        pairs_[cursors_[at / kPairs]++] = {static_cast<std::uint8_t>(pair / kLetters),
                                            static_cast<std::uint8_t>(pair % kLetters), dense_[at]};
        dense_[at] = 0;
    }
}

std::vector<int> PairKey(int m, const Columns& columns) {
    const ShiftTables& shifts = ShiftTablesOf(m);
    std::vector<int> key(columns.length(), 0);
    for (std::size_t j = 0; j < key.size(); ++j) key[j] = BestSingleShift(shifts, columns.Letters(j), nullptr);
    RefineOnPairs(LetterModelOf(m), shifts, columns, key);
    return key;
}

double KeyPairScore(int m, const Columns& columns, const std::vector<int>& key) {
    const std::size_t length = columns.length();
    double total = 0;
    for (std::size_t j = 0; j < length; ++j)
        total += PairScore(LetterModelOf(m), columns, j, key[j], key[(j + 1) % length]);
    return total;
}

double WeakestLetterLead(int m, const Columns& columns, const std::vector<int>& key) {
    double weakest = HUGE_VAL;
    alignas(64) float total[kRow];
    for (std::size_t j = 0; j < columns.length(); ++j) {
        PairShiftScores(LetterModelOf(m), ShiftTablesOf(m), columns, key, j, total);
        float other = -HUGE_VALF;
        for (int s = 0; s < kLetters; ++s)
            if (s != key[j]) other = std::max(other, total[s]);
        weakest = std::min(weakest, static_cast<double>(total[key[j]] - other));
    }
    return weakest;
}

Shortlists ShortlistLengths(KeyLanguages languages, Columns& columns, const std::uint8_t* capitals, std::size_t n,
                            std::size_t max_length, bool every_length) {
    std::array<std::vector<double>, kModelCount> scores;
    for (auto& s : scores) s.assign(max_length + 1, -HUGE_VAL);
    for (std::size_t length = 1; length <= max_length; ++length) {
        columns.CountLetters(capitals, n, length);
        for (int m = 0; m < kModelCount; ++m) {
            if (!HasModel(languages, m)) continue;
            double total = n * kLogLetters - kPairLetterPrice * length;
            for (std::size_t j = 0; j < length; ++j) {
                double column_score;
                BestSingleShift(ShiftTablesOf(m), columns.Letters(j), &column_score);
                total += column_score;
            }
            scores[m][length] = total;
        }
    }
    Shortlists shortlists;
    std::vector<std::size_t> order;
    for (int m = 0; m < kModelCount; ++m) {
        shortlists[m].assign(max_length + 1, false);
        if (!HasModel(languages, m)) continue;
        order.clear();
        for (std::size_t length = 1; length <= max_length; ++length) order.push_back(length);
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return scores[m][a] > scores[m][b]; });
        const std::size_t kept = every_length ? order.size() : kShortlist;
        for (std::size_t k = 0; k < order.size() && k < kept; ++k) shortlists[m][order[k]] = true;
    }
    return shortlists;
}
