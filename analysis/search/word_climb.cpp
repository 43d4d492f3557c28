#include "analysis/search/word_climb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "analysis/models/letter_quads.h"
#include "analysis/models/word_model.h"
#include "analysis/search/quad_search.h"
#include "analysis/search/word_keys.h"

namespace {

// The key's letters (its shortest period) that no crib fixed.
std::vector<bool> FreeLetters(const std::string& key, const std::vector<bool>* fixed) {
    std::vector<bool> free(key.size(), true);
    if (fixed != nullptr)
        for (std::size_t j = 0; j < fixed->size(); ++j)
            if ((*fixed)[j]) free[j % key.size()] = false;
    return free;
}

// In mixed case, what each language's words change to the null model
// (word_model.h: WordNullGain), 0 elsewhere.
std::array<double, kModelCount> WordNulls(const QuadText& text, const WordLists* words) {
    std::array<double, kModelCount> word_null{};
    if (text.mixed_case)
        for (int m = 0; m < kModelCount; ++m) word_null[m] = WordNullGain(text, m, words);
    return word_null;
}

}  // namespace

void ReadTheWords(const QuadText& text, const WordLists* words, std::vector<Candidate>& candidates) {
    if (text.alphabet == kBoundarySymbols) {
        const std::array<double, kModelCount> word_null = WordNulls(text, words);
        for (Candidate& c : candidates) c.score += WordGain(text, c.model, c.key, words) - word_null[c.model];
    } else if (!text.symbols.empty() && !candidates.empty()) {
        double best = -HUGE_VAL;
        for (const Candidate& c : candidates) best = std::max(best, c.score);
        for (Candidate& c : candidates)
            if (c.score >= best - kWordRunnerUp) c.score += WordGain(text, c.model, c.key, words);
    }
}

void ClimbTheBestUnderItsWords(const QuadText& text, const WordLists* words, std::vector<CribSource>& sources,
                               std::vector<Candidate>& candidates) {
    if (candidates.empty()) return;
    const auto best = std::max_element(candidates.begin(), candidates.end(),
                                       [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    const std::size_t index = static_cast<std::size_t>(best - candidates.begin());
    const bool from_crib = index < sources.size();
    if (!best->letter_by_letter && !from_crib) return;
    const std::vector<bool> free = FreeLetters(best->key, from_crib ? &sources[index].fixed : nullptr);
    const QuadSearch search(text, best->model);
    // A key's letters and words, less the price of the best key's length.
    const auto reading = [&](const std::string& key) {
        return -static_cast<double>(search.Cost(ShiftsOf(key))) / kQuadStepsPerNat +
               WordGain(text, best->model, key, words);
    };
    const double offset = best->score - reading(best->key);
    Candidate neighbour = *best;
    for (;;) {
        neighbour.score = -HUGE_VAL;
        std::string key = best->key;
        for (std::size_t j = 0; j < key.size(); ++j) {
            if (!free[j]) continue;
            const char kept = key[j];
            for (char letter = 'A'; letter <= 'Z'; letter = static_cast<char>(letter + kLetterStep)) {
                if (letter == kept) continue;
                key[j] = letter;
                const double score = reading(key) + offset;
                if (score > neighbour.score) neighbour.score = score, neighbour.key = key;
            }
            key[j] = kept;
        }
        if (neighbour.score <= best->score) break;
        std::swap(best->key, neighbour.key);
        best->score = neighbour.score;
        best->weakest_lead = static_cast<double>(search.WeakestLead(ShiftsOf(best->key))) / kQuadStepsPerNat;
        if (from_crib) sources[index].key = best->key;
    }
    // A letter changed may leave a key that repeats itself (CYCY): it is
    // given at its shortest period, as every other.
    best->key = ShortestPeriod(ShiftsOf(best->key));
    if (from_crib) sources[index].key = best->key;
    neighbour.key = ShortestPeriod(ShiftsOf(neighbour.key));
    if (neighbour.score != -HUGE_VAL) candidates.push_back(std::move(neighbour));
}

void AddShortKeysReadAsWords(const QuadText& text, const WordLists* words, KeyLanguages languages,
                             std::size_t max_length, std::vector<Candidate>& candidates) {
    if (!text.mixed_case || candidates.empty()) return;
    const std::array<double, kModelCount> word_null = WordNulls(text, words);
    const std::array<double, kModelCount> language_best = BestOfEachLanguage(candidates);
    const double best = *std::max_element(language_best.begin(), language_best.end());
    constexpr std::size_t kShortest = 2;
    for (int m = 0; m < kModelCount; ++m) {
        if (!HasModel(languages, m) || language_best[m] < best - kWordRunnerUp) continue;
        const QuadSearch search(text, m);
        for (std::size_t length = 1; length <= std::min(max_length, kShortest); ++length) {
            Candidate first, second;
            std::vector<int> key(length, 0);
            for (bool more = true; more;) {
                const std::string letters = ShortestPeriod(key);
                if (letters.size() == length) {
                    Candidate c;
                    c.model = m;
                    c.length = length;
                    c.letter_by_letter = true;
                    c.key = letters;
                    c.score = QuadScore(text, search.Cost(key), kQuadLetterPrice * static_cast<double>(length)) +
                              WordGain(text, m, letters, words) - word_null[m];
                    if (c.score > first.score) std::swap(first, c);
                    if (c.score > second.score) std::swap(second, c);
                }
                more = false;
                for (std::size_t j = 0; j < length && !more; ++j)
                    more = (key[j] += kLetterStep) < 26 || (key[j] = 0, false);
            }
            if (first.key.empty()) continue;
            first.weakest_lead = first.score - second.score;
            candidates.push_back(std::move(first));
        }
    }
}
