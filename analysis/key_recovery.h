// Recovers the key of a text coded with the letter-only Vigenère cipher, from
// the coded text alone. Only the capitals A..Z carry key letters, so only they
// are looked at, in order. The text is fed piece by piece; the capitals are
// kept up to a fixed number (memory does not grow with the input), the rest
// are only counted.
//
// The text as it stands is kept too while it is short (text_symbols.h):
// its word boundaries and the accented capitals left in clear. Where it has
// word boundaries, short texts are scored under models of letters and
// boundaries, against random letters in the same word shapes.
//
// Method: for every key length, each key letter is first taken from the
// single-letter statistics of its column, then the whole key is refined
// against the letter-pair statistics of the text, one key letter at a time,
// until no change helps. On a text of a few hundred capitals or fewer, the
// key is then searched under each language's order-4 letter model: every key
// when 26^length times the capitals is small, else the refined key and a few
// seeded random keys, each improved one letter at a time; a language whose
// refined keys, once improved, are far behind the best of all is spared
// those searches, and the words of its list and a crib's free letters.
// Lengths and languages compete on the log-likelihood of the decoded
// capitals above that of random letters, less a price per key letter so
// that multiples of the true length do not win by overfitting; a text
// whose best key does not beat random letters is refused. The winner is
// reduced to its shortest period.
// The languages are French, English, German, Spanish and Italian; a caller
// may restrict the search to some of them.
//
// Keys are often words. Given word lists (analysis/word_lists.h), a short
// text is also tried with every word of its language's list as the key;
// such a key pays the price of naming one word of the list instead of its
// letters one by one, so a word wins over a free key of the same fit, and
// a free key still wins when it fits much better. With word lists, 20
// capitals are enough, 12 where the text has word boundaries, and 6 where it
// is in mixed case, as people type it: each coded capital is then read with
// the small letters of its word, in clear.
//
// The parts, each in its own file: the coded text as it is kept
// (coded_text.h); the languages and their tables (language_models.h); the
// searches that propose candidate keys, on pair statistics (pair_search.h),
// under the order-4 models (quad_search.h), and over every key or every list
// word of a length (key_enumerator.h, key_search.h); and the one verdict on
// all candidates (verdict.h).
//
// A crib (crib.h), a piece of the plain text that the user knows, is one
// more source of candidate keys: its keys go through the same verdict as
// every other, so a crib that is not in the message cannot force a key.
// With a crib, its capitals and 2 more are enough, or fewer where it shows
// its key repeated under it (crib_search.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/coded_text.h"

class Crib;
class WordLists;

enum class KeyLanguage { French, English, German, Spanish, Italian };
inline constexpr int kKeyLanguageCount = 5;

// A set of languages: bit i stands for the KeyLanguage of value i.
using KeyLanguages = unsigned;
inline constexpr KeyLanguages kAllKeyLanguages = (1u << kKeyLanguageCount) - 1;
constexpr KeyLanguages LanguageBit(KeyLanguage language) { return 1u << static_cast<int>(language); }

// The language's ISO 639-1 code ("fr") and English name ("French").
const char* LanguageCode(KeyLanguage language);
const char* LanguageName(KeyLanguage language);
// The language of a code, in small letters; false for an unknown code.
bool LanguageFromCode(std::string_view code, KeyLanguage* language);

// How sure a found key is, from how far it and its least sure letter lead the
// next best answers.
enum class KeyConfidence { High, Medium, Low };

struct KeyLengthScore {
    std::size_t length = 0;
    double score = 0;  // nats above random letters, less the price of the key letters
};

struct KeyGuess {
    enum Kind { Found, TooFewCapitals, NoLanguage };
    Kind kind = TooFewCapitals;
    std::string key;  // shortest period of the key, when Found
    bool is_word = false;  // the key is a word of a known word list
    KeyLanguage language = KeyLanguage::French;
    // The best lengths of the chosen language, best first.
    std::array<KeyLengthScore, 5> best_lengths{};
    std::size_t best_length_count = 0;
    double gain_per_capital = 0;  // score of the chosen key per capital looked at
    double margin = 0;            // its lead in nats over the best different key, or random letters
    double weakest_letter_lead = 0;  // nats between its least sure letter and that letter's next best
    double letter_divergence = 0;  // of the decoded letters from the language's, in nats
    std::uint64_t capitals_seen = 0;
    std::size_t min_capitals = 0;  // fewest capitals the analysis needs to answer
    std::size_t capitals_used = 0;  // fewer than seen once the store is full

    // With a crib: whether the key found is one it gives (Used), or not
    // (Unused: it fits nowhere, or gives no key that reads as well).
    enum CribUse { NoCrib, Used, Unused };
    CribUse crib = NoCrib;
    std::size_t crib_placements = 0;  // places where it fits
    std::size_t crib_capital = 0;  // when used, the first coded capital under it, counted from 0
    std::string crib_letters;  // when used, the key's letters it fixed, '.' for the others
    // The crib fixed a key whole that read so well that no other key was
    // searched: word lists would have changed nothing.
    bool crib_sure = false;
};

// The confidence of a found key.
KeyConfidence ConfidenceOf(const KeyGuess& guess);

class KeyRecovery {
public:
    static constexpr std::size_t kMaxCapitals = CodedText::kMaxCapitals;
    static constexpr std::size_t kMinCapitals = 30;
    static constexpr std::size_t kMinWordCapitals = 20;  // with a word list of a language searched
    static constexpr std::size_t kMinBoundaryCapitals = 12;  // with a word list, in text with word boundaries
    // With a word list, in mixed case: most coded capitals stand in words
    // with small letters, which read each one in its context.
    static constexpr std::size_t kMinMixedCaseCapitals = 6;
    static constexpr std::size_t kMinCribExtraCapitals = 2;  // with a crib, beyond its own capitals
    // Texts of up to this many capitals also try the words of the lists as
    // keys; on longer ones the letters of the key are found on their own.
    static constexpr std::size_t kMaxWordCapitals = 150;
    static constexpr std::size_t kDefaultMaxLength = 40;
    static constexpr std::size_t kMaxKeyLength = 100;

    KeyRecovery();

    // Takes the next n bytes of the coded text.
    void Feed(const char* text, std::size_t n);

    // Whether both have kept the same of what they were fed: then every
    // Guess of one is that of the other.
    bool operator==(const KeyRecovery& other) const;

    // Whether Guess would try word keys on what has been fed, given lists:
    // a caller need not read them otherwise.
    bool TriesWordKeys() const { return text_.CapitalsUsed() <= kMaxWordCapitals; }

    // The best key of at most max_length letters (1..kMaxKeyLength) for
    // everything fed so far, in one of the given languages (all of them when
    // the set is empty), the words of `words` (when given) also tried as
    // keys. Keys found letter by letter are also kept to a quarter of the
    // capitals; a word names its letters at once and is not, nor is a key
    // that a crib (when given and not empty) fixes.
    KeyGuess Guess(std::size_t max_length = kDefaultMaxLength, KeyLanguages languages = kAllKeyLanguages,
                   const WordLists* words = nullptr, const Crib* crib = nullptr) const;

    // Guess with the crib, when the crib fixes a key so surely that no other
    // key is searched (crib_sure): word lists would change nothing in it, so
    // a caller need read none. Otherwise crib_sure is false and nothing else
    // of the answer counts. Cheap: only the crib's keys are tried.
    KeyGuess SureCribGuess(std::size_t max_length, KeyLanguages languages, const Crib& crib) const;

private:
    KeyGuess GuessWith(std::size_t max_length, KeyLanguages languages, const WordLists* words, const Crib* crib,
                       bool only_if_sure) const;

    CodedText text_;
};
