#include "analysis/search/word_keys.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/models/letter_quads.h"
#include "analysis/search/key_enumerator.h"
#include "analysis/search/key_search.h"

namespace {

// The words of each length and language that the letters rank best are all
// scored as whole words: on a short message, the right one may rank a few
// places down, behind words that decode it to letters of the language that
// make no word of it.
constexpr std::size_t kWordsKept = 8;
// In mixed case, a coded capital stands alone among letters in clear, which
// tell its letter only as well as its word does: the letters rank the right
// word further down, and more are kept, from further behind, for the words
// to choose among.
constexpr std::size_t kMixedCaseWordsKept = 64;
constexpr double kMixedCaseWordRunnerUp = 30.0;

}  // namespace

void SearchWordKeys(const QuadText& text, const WordLists& words, KeyLanguages languages, std::size_t max_length,
                    double min_score, std::vector<Candidate>& candidates) {
    double best = min_score;
    for (const Candidate& c : candidates) best = std::max(best, c.score);
    const std::array<double, kModelCount> language_best = BestOfEachLanguage(candidates);
    for (int m = 0; m < kModelCount; ++m) {
        if (!HasModel(languages, m) || FarBehind(language_best[m], best)) continue;
        const auto language = static_cast<KeyLanguage>(m);
        const double price = WordKeyPrice(words.Count(language));
        for (std::size_t length = WordLists::kMinLetters; length <= std::min(max_length, WordLists::kMaxLetters);
             ++length) {
            // The dearest cost that still scores within kWordRunnerUp of the best.
            const double floor = best - (text.mixed_case ? kMixedCaseWordRunnerUp : kWordRunnerUp);
            const auto bound = static_cast<long long>(std::floor((text.null_nats - price - floor) * kQuadStepsPerNat));
            const KeySearchResult found =
                SearchKeys(text, m, KeyEnumerator::Words(words.Words(language, length)), bound,
                           text.mixed_case ? kMixedCaseWordsKept : kWordsKept);
            const std::vector<KeptKey>& kept = found.cheapest;
            for (std::size_t k = 0; k < kept.size(); ++k) {
                Candidate candidate;
                candidate.model = m;
                candidate.length = length;
                candidate.score = QuadScore(text, kept[k].cost, price);
                // Its lead over the nearest of the other words kept, under the letters.
                long long lead = (k + 1 < kept.size() ? kept[k + 1].cost : bound + 1) - kept[k].cost;
                if (k > 0) lead = std::min(lead, kept[k].cost - kept[k - 1].cost);
                candidate.weakest_lead = static_cast<double>(lead) / kQuadStepsPerNat;
                candidate.key = ShortestPeriod(kept[k].key);
                best = std::max(best, candidate.score);
                candidates.push_back(std::move(candidate));
            }
        }
    }
}
