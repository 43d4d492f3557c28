// Recovers the key of a text coded with the letter-only Vigenère cipher, from
// the coded text alone. Only the capitals A..Z carry key letters, so only they
// are looked at, in order. The text is fed piece by piece; the capitals are
// kept up to a fixed number (memory does not grow with the input), the rest
// are only counted.
//
// Method: for every key length, each key letter is first taken from the
// single-letter statistics of its column, then the whole key is refined
// against the letter-pair statistics of the text, one key letter at a time,
// until no change helps. Lengths and languages (French, English) compete on
// the letter-pair log-likelihood of the decoded capitals, above that of random
// letters, less a price per key letter so that multiples of the true length
// do not win by overfitting. The winner is reduced to its shortest period.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

enum class KeyLanguage { French, English };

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
};

// The confidence of a found key.
KeyConfidence ConfidenceOf(const KeyGuess& guess);

class KeyRecovery {
public:
    static constexpr std::size_t kMaxCapitals = std::size_t{1} << 18;
    static constexpr std::size_t kMinCapitals = 50;
    static constexpr std::size_t kDefaultMaxLength = 40;
    static constexpr std::size_t kMaxKeyLength = 100;

    KeyRecovery();

    // Takes the next n bytes of the coded text.
    void Feed(const char* text, std::size_t n);

    // The best key of at most max_length letters (1..kMaxKeyLength) for
    // everything fed so far.
    KeyGuess Guess(std::size_t max_length = kDefaultMaxLength) const;

private:
    std::unique_ptr<std::uint8_t[]> capitals_;  // 0..25, the first kMaxCapitals capitals
    std::size_t used_ = 0;
    std::uint64_t seen_ = 0;
};
