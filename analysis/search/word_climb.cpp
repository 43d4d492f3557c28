#include "analysis/search/word_climb.h"

#include <algorithm>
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

}  // namespace

void ReadTheWords(const QuadText& text, const WordLists* words, std::vector<Candidate>& candidates) {
    if (text.alphabet == kBoundarySymbols) {
        for (Candidate& c : candidates) c.score += WordGain(text, c.model, c.key, words);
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
    if (neighbour.score != -HUGE_VAL) candidates.push_back(std::move(neighbour));
}
