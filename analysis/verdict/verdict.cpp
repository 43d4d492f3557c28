#include "analysis/verdict/verdict.h"

#include <algorithm>
#include <cmath>

#include "analysis/models/boundary_quads.h"
#include "analysis/models/language_models.h"
#include "analysis/models/letter_minus.h"
#include "analysis/models/letter_quads.h"

namespace {

// A text whose best key, its price paid, does not read better than random
// letters by this many nats is in no language we know (random letters score
// far below on long texts: about -0.9 a capital). Of 20 random capitals, the
// best of every word and every short key beats random letters now and then
// (about one text in 20): this margin refuses all but about one in 40, as
// many as a margin of 0 did before the models took in the letters' own
// frequencies (tools/make_letter_tables.py), and finds more short messages.
constexpr double kMinScore = 1.5;
// Text read as it stands scores its boundaries and its whole words too
// (word_model.h), and short messages of it are tried from 12 capitals, where
// a word key may be as long as the text. Set on everyday sentences that are
// neither trained nor tested on: of those of 12 to 19 capitals, a margin of
// 1.5 to 3 nats refused all their random capitals, and 2 found as many keys
// as 1.5.
constexpr double kMinWordsScore = 2.0;
// There, two keys may also read nearly as well, a word key and its twin
// (FORNIQUERENT, FORNIQUERONT) or a longer key that decodes two copies of a
// word alike: the best is given only this many nats ahead of any other, and
// a key found letter by letter only when each of its letters leads its next
// best by as much ("OBER WENN IE SINGESCHPBGSEN" has a letter that leads by
// nothing). On those sentences, 2 nats halved the wrong keys given (from 1 %
// to 0.5 %) and cost 1 key found in 100.
constexpr double kMinWordsMargin = 2.0;
// In mixed case, a coded capital is often the first letter of a short word
// that another letter makes as well (« Nous/Vous », « So/To »). Set on the
// tuning part of the everyday sentences as written, 6-80 capitals: 2.5 nats
// gave 14 wrong keys in 1,200 where 2 gave 18, and cost 7 keys found.
constexpr double kMixedCaseMargin = 2.5;
// On short texts too, where the best of many keys fits random letters by
// chance, the price of the key letters is margin enough: of 200 texts of 30
// and of 60 random capitals, none got through (with the divergence check).
// Letter pairs alone are fooled by a text that repeats a few letters (a key
// can turn it into "ESESES..."): the decoded letters must also be spread as
// in the language. Prose excerpts stay below 0.2 nats plus their sampling
// noise, which shrinks with the length of the text.
constexpr double kMaxLetterDivergence = 0.2;
constexpr double kLetterDivergenceNoise = 40;  // divided by the capital count

// What a key longer than half the coded capitals of a text in mixed case
// must score above every shorter key.
constexpr double kLongKeyLead = 10.0;

// How far the letters of the text decoded with `key` are from the language's
// letters: the Kullback-Leibler divergence of their frequencies, in nats.
double LetterDivergence(const LetterModel& model, const std::uint8_t* capitals, std::size_t n, const std::string& key) {
    std::uint32_t counts[26] = {};
    for (std::size_t i = 0, j = 0; i < n; ++i) {
        ++counts[kMinus.at[capitals[i]][key[j] - 'A']];
        if (++j == key.size()) j = 0;
    }
    double divergence = 0;
    for (int x = 0; x < 26; ++x) {
        if (counts[x] == 0) continue;
        const double share = counts[x] / static_cast<double>(n);
        divergence += share * (std::log(share) - model.log_single[x]);
    }
    return divergence;
}

// The best lengths of the winner's language, best first; a length tried both
// as a word and letter by letter is listed once, at its best.
void ListBestLengths(const std::vector<Candidate>& candidates, int model, KeyGuess* guess) {
    std::vector<const Candidate*> same_language;
    for (const Candidate& c : candidates)
        if (c.model == model) same_language.push_back(&c);
    std::sort(same_language.begin(), same_language.end(),
              [](const Candidate* a, const Candidate* b) { return a->score > b->score; });
    for (const Candidate* c : same_language) {
        if (guess->best_length_count == guess->best_lengths.size()) break;
        const auto listed = guess->best_lengths.begin() + static_cast<std::ptrdiff_t>(guess->best_length_count);
        if (std::find_if(guess->best_lengths.begin(), listed,
                         [&](const KeyLengthScore& s) { return s.length == c->length; }) != listed)
            continue;
        guess->best_lengths[guess->best_length_count++] = {c->length, c->score};
    }
}

// Whether two keys at their shortest period decode the first n capitals
// alike. When their lengths add up to n or less, only the same key does (the
// text would repeat under both at a shorter period); a longer one, such as
// a word key longer than a short message, may leave letters unused.
bool DecodeAlike(const std::string& a, const std::string& b, std::size_t n) {
    if (a.size() + b.size() <= n) return a == b;
    for (std::size_t i = 0; i < n; ++i)
        if (a[i % a.size()] != b[i % b.size()]) return false;
    return true;
}

// The likeliest keys, best first, down to the least score: each decoding
// the text otherwise than those before it, in its best language, with its
// lead over the next such key, listed or not, or over random letters. The
// first is the verdict's best, sure when it is found.
void ListCandidates(const std::vector<Candidate>& candidates, std::size_t n, double min_score, bool found,
                    KeyGuess* guess) {
    std::vector<const Candidate*> ranked;
    ranked.reserve(candidates.size());
    for (const Candidate& c : candidates) ranked.push_back(&c);
    // Stable, so that of keys tied the first is the one max_element picks.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Candidate* a, const Candidate* b) { return a->score > b->score; });
    std::vector<const Candidate*> distinct;
    for (const Candidate* c : ranked) {
        if (distinct.size() > kMaxKeyCandidates || (!distinct.empty() && distinct.back()->score < min_score)) break;
        if (std::none_of(distinct.begin(), distinct.end(),
                         [&](const Candidate* d) { return DecodeAlike(d->key, c->key, n); }))
            distinct.push_back(c);
    }
    for (std::size_t i = 0; i < distinct.size() && i < kMaxKeyCandidates && distinct[i]->score >= min_score; ++i) {
        const double next = i + 1 < distinct.size() ? std::max(0.0, distinct[i + 1]->score) : 0;
        guess->candidates.push_back(
            {distinct[i]->key, static_cast<KeyLanguage>(distinct[i]->model), i == 0 && found, distinct[i]->score - next});
    }
}

}  // namespace

double MinScoreOf(const QuadText& text) { return text.alphabet == kBoundarySymbols ? kMinWordsScore : kMinScore; }

double MinMarginOf(const QuadText& text) {
    if (text.mixed_case) return kMixedCaseMargin;
    return text.alphabet == kBoundarySymbols ? kMinWordsMargin : 0;
}

double MaxDivergenceOf(const QuadText& text, std::size_t n) {
    // In mixed case, the coded capitals are mostly the first letters of
    // sentences and names, spread otherwise than the language's letters;
    // the letters in clear around them keep a text of a few repeated
    // letters from reading as anything.
    if (text.mixed_case) return HUGE_VAL;
    return kMaxLetterDivergence + kLetterDivergenceNoise / static_cast<double>(n);
}

void DropLongKeysNotFarAhead(std::vector<Candidate>& candidates, std::size_t n, double min_score) {
    const auto is_long = [n](const Candidate& c) { return 2 * c.key.size() > n; };
    double shorter = min_score;
    for (const Candidate& c : candidates)
        if (!is_long(c)) shorter = std::max(shorter, c.score);
    std::erase_if(candidates, [&](const Candidate& c) { return is_long(c) && c.score < shorter + kLongKeyLead; });
}

void Decide(const std::vector<Candidate>& candidates, const std::uint8_t* capitals, std::size_t n, double min_score,
            double min_margin, double max_divergence, KeyGuess* guess) {
    const auto best = std::max_element(candidates.begin(), candidates.end(),
                                       [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    guess->language = static_cast<KeyLanguage>(best->model);
    guess->gain_per_capital = best->score / static_cast<double>(n);
    double runner_up = 0;
    for (const Candidate& c : candidates)
        if (c.key != best->key) runner_up = std::max(runner_up, c.score);
    guess->margin = best->score - runner_up;
    guess->weakest_letter_lead = best->weakest_lead;
    ListBestLengths(candidates, best->model, guess);

    guess->letter_divergence = LetterDivergence(LetterModelOf(best->model), capitals, n, best->key);
    const bool refused =
        best->score < min_score || guess->margin < min_margin || (best->letter_by_letter && best->weakest_lead < min_margin) ||
        guess->letter_divergence > max_divergence;
    guess->kind = refused ? KeyGuess::NoLanguage : KeyGuess::Found;
    if (!refused) guess->key = best->key;
    ListCandidates(candidates, n, min_score, !refused, guess);
}

KeyConfidence ConfidenceOf(const KeyGuess& guess) {
    // Leads in nats of log-likelihood: a lead of 10 is odds of 20,000 to 1.
    constexpr double kSureLead = 10;
    constexpr double kLikelyLead = 3;
    const double lead = std::min(guess.margin, guess.weakest_letter_lead);
    if (lead >= kSureLead) return KeyConfidence::High;
    if (lead >= kLikelyLead) return KeyConfidence::Medium;
    return KeyConfidence::Low;
}
