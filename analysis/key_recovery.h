// Recovers the key of a text coded with the letter-only Vigenère cipher, from
// the coded text alone. Only the capitals A..Z carry key letters, so only they
// are looked at, in order. The text is fed piece by piece; the capitals are
// kept up to a fixed number (memory does not grow with the input), the rest
// are only counted.
//
// The text as it stands is kept too while it is short (text/text_symbols.h):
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
// Keys are often words. Given word lists (models/word_lists.h), a short
// text is also tried with every word of its language's list as the key;
// such a key pays the price of naming one word of the list instead of its
// letters one by one, so a word wins over a free key of the same fit, and
// a free key still wins when it fits much better. With word lists, 20
// capitals are enough, 12 where the text has word boundaries, and 6 where it
// is in mixed case, as people type it: each coded capital is then read with
// the small letters of its word, in clear.
//
// The stages, each a folder, each using only those before it: the coded
// text as it is kept and read (text/); the languages and their models
// (models/); the searches that propose candidate keys (search/), on pair
// statistics (pair_search.h), under the order-4 models (quad_search.h,
// free_keys.h), over every key or every list word of a length
// (key_enumerator.h, key_search.h, word_keys.h), from a crib (crib_keys.h)
// and under the whole words (word_climb.h); and the one verdict on all
// candidates (verdict/).
//
// A crib (search/crib.h), a piece of the plain text that the user knows, is
// one more source of candidate keys: its keys go through the same verdict
// as every other, so a crib that is not in the message cannot force a key.
// With a crib, its capitals and 2 more are enough, or fewer where it shows
// its key repeated under it (search/crib_search.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/models/languages.h"
#include "analysis/search/crib.h"
#include "analysis/text/coded_text.h"
#include "analysis/verdict/key_guess.h"

class WordLists;

class KeyRecovery {
public:
    static constexpr std::size_t kMaxCapitals = CodedText::kMaxCapitals;
    static constexpr std::size_t kMinCapitals = 30;
    static constexpr std::size_t kMinWordCapitals = 20;  // with a word list of a language searched
    static constexpr std::size_t kMinBoundaryCapitals = 12;  // with a word list, in text with word boundaries
    // With a word list, in mixed case: most coded capitals stand in words
    // with small letters, which read each one in its context.
    static constexpr std::size_t kMinMixedCaseCapitals = 6;
    static constexpr std::size_t kMinCribExtraCapitals = Crib::kMinExtraCapitals;  // with a crib, beyond its own capitals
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
