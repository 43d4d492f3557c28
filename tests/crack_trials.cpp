#include "tests/crack_trials.h"

#include <fstream>
#include <iterator>

#include "cipher/cipher.h"
#include "analysis/key_recovery.h"
#include "analysis/word_lists.h"
#include "codepage/cp1252.h"

namespace {

// A small generator of our own, so that every platform draws the same cases.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::size_t Below(std::size_t bound) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<std::size_t>(state_ % bound);
    }

private:
    std::uint64_t state_;
};

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// The bytes of `text` from a random capital on, up to `capitals` capitals.
std::string Excerpt(const std::string& text, std::size_t capitals, Draw& draw) {
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (IsCapital(text[i])) positions.push_back(i);
    if (positions.size() < capitals) return text;
    const std::size_t first = draw.Below(positions.size() - capitals + 1);
    return text.substr(positions[first], positions[first + capitals - 1] - positions[first] + 1);
}

std::string RandomCapitals(std::size_t capitals, Draw& draw) {
    std::string text;
    for (std::size_t i = 0; i < capitals; ++i) {
        text += static_cast<char>('A' + draw.Below(26));
        if (draw.Below(6) == 0) text += ' ';
    }
    return text;
}

// A word drawn evenly from the language's list.
std::string RandomWord(const WordLists& words, KeyLanguage language, Draw& draw) {
    std::size_t k = draw.Below(words.Count(language));
    for (std::size_t length = WordLists::kMinLetters;; ++length) {
        const WordLists::Group group = words.Words(language, length);
        if (k < group.count) {
            std::string word(length, 'A');
            for (std::size_t i = 0; i < length; ++i) word[i] = static_cast<char>('A' + group.letters[k * length + i]);
            return word;
        }
        k -= group.count;
    }
}

std::string ShortestPeriod(const std::string& key) {
    for (std::size_t period = 1; period < key.size(); ++period) {
        if (key.size() % period != 0) continue;
        if (key.compare(period, std::string::npos, key, 0, key.size() - period) == 0) return key.substr(0, period);
    }
    return key;
}

}  // namespace

std::string ReadUpperCased(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return UpperCase1252(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

WordLists ReadWordLists(const std::string& folder) {
    WordLists words;
    LoadWordLists({folder}, kAllKeyLanguages,
                  [](const std::string& path, std::string* text) {
                      std::ifstream in(path, std::ios::binary);
                      text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                      return in.good() || in.eof();
                  },
                  &words);
    return words;
}

CrackTierResult RunCrackTier(const CrackTier& tier, const std::vector<std::string>& texts, const WordLists& words,
                             std::size_t cases, std::uint32_t seed) {
    Draw draw(seed);
    CrackTierResult result;
    for (std::size_t c = 0; c < cases; ++c) {
        const auto language = static_cast<KeyLanguage>(c % texts.size());
        std::string key;
        if (tier.word_keys) {
            key = RandomWord(words, language, draw);
        } else {
            key.assign(tier.min_key + draw.Below(tier.max_key - tier.min_key + 1), 'A');
            for (char& letter : key) letter = static_cast<char>('A' + draw.Below(26));
        }
        std::string text = tier.random_letters ? RandomCapitals(tier.capitals, draw)
                                               : Excerpt(texts[c % texts.size()], tier.capitals, draw);
        CoderTexte(text.data(), text.size(), key);

        KeyRecovery recovery;
        recovery.Feed(text.data(), text.size());
        const KeyGuess guess = recovery.Guess(KeyRecovery::kDefaultMaxLength, kAllKeyLanguages, &words);
        ++result.cases;
        if (guess.kind != KeyGuess::Found) ++result.refused;
        if (tier.random_letters ? guess.kind != KeyGuess::Found
                                : guess.kind == KeyGuess::Found && guess.key == ShortestPeriod(key))
            ++result.right;
    }
    return result;
}
