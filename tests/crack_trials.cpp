#include "tests/crack_trials.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "cipher/cipher.h"
#include "analysis/search/crib.h"
#include "analysis/key_recovery.h"
#include "analysis/models/word_lists.h"
#include "codepage/cp1252.h"
#include "codepage/letter_folds.h"
#include "codepage/utf8.h"
#include "system/files.h"
#include "system/word_list_files.h"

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

// A word drawn evenly from the words of the language's list of at most
// max_letters letters (the shortest words when none is that short).
std::string RandomWord(const WordLists& words, KeyLanguage language, Draw& draw,
                       std::size_t max_letters = KeyRecovery::kMaxKeyLength) {
    std::size_t count = 0;
    for (std::size_t length = WordLists::kMinLetters; length <= max_letters; ++length)
        count += words.Words(language, length).count;
    if (count == 0) max_letters = WordLists::kMinLetters, count = words.Words(language, max_letters).count;
    std::size_t k = draw.Below(count);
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

std::string RandomKey(std::size_t min_length, std::size_t max_length, Draw& draw) {
    std::string key(min_length + draw.Below(max_length - min_length + 1), 'A');
    for (char& letter : key) letter = static_cast<char>('A' + draw.Below(26));
    return key;
}

// The text with every letter replaced by a random one of the same case: A..Z
// by A..Z, a small letter by a..z, an accented capital, which stays in
// clear, by one of À..Ý.
std::string MixedCaseNoise(const std::string& text, Draw& draw) {
    std::string noise = text;
    for (char& ch : noise) {
        const auto byte = static_cast<std::uint8_t>(ch);
        const char32_t code = CodePointOf1252(byte);
        if (IsCapital(ch)) {
            ch = static_cast<char>('A' + draw.Below(26));
        } else if (!TextFoldOf(code).empty()) {
            std::uint8_t other = 0xD7;  // ×, no letter
            while (other == 0xD7) other = static_cast<std::uint8_t>(0xC0 + draw.Below(0xDE - 0xC0));
            ch = static_cast<char>(other);
        } else if (!WordFoldOf(code).empty()) {
            ch = static_cast<char>('a' + draw.Below(26));
        }
    }
    return noise;
}

std::size_t CapitalsIn(const std::string& text) {
    std::size_t n = 0;
    for (char c : text) n += IsCapital(c);
    return n;
}

std::string ShortestPeriod(const std::string& key) {
    for (std::size_t period = 1; period < key.size(); ++period) {
        if (key.size() % period != 0) continue;
        if (key.compare(period, std::string::npos, key, 0, key.size() - period) == 0) return key.substr(0, period);
    }
    return key;
}

// The letters of an upper-cased Windows-1252 line alone, accented capitals
// read as the capitals they fold to, run together.
std::string RunTogether(const std::string& line) {
    std::string letters;
    for (char c : line) {
        if (IsCapital(c)) letters += c;
        else letters += TextFoldOf(CodePointOf1252(static_cast<std::uint8_t>(c)));
    }
    return letters;
}

// The runs of whole words (between spaces) of a message whose capitals the
// test takes, as texts.
std::vector<std::string> WordRuns(const std::string& message, const std::function<bool(std::size_t)>& take) {
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < message.size(); ++i)
        if (message[i] == ' ') starts.push_back(i + 1);
    starts.push_back(message.size() + 1);
    std::vector<std::string> runs;
    for (std::size_t a = 0; a + 1 < starts.size(); ++a)
        for (std::size_t b = a + 1; b < starts.size(); ++b) {
            const std::string run = message.substr(starts[a], starts[b] - 1 - starts[a]);
            if (take(CapitalsIn(run))) runs.push_back(run);
        }
    return runs;
}

}  // namespace

std::string ReadAsWritten(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadUpperCased(const std::string& path) { return UpperCase1252(ReadAsWritten(path)); }

WordLists ReadWordLists(const std::string& folder) {
    WordLists words;
    quibex_system::LoadWordListFiles({folder}, quibex_system::ListNames::OursThenDebians, kAllKeyLanguages,
                                     [](const std::string& path, quibex_system::FileBytes* file) {
                                         return quibex_system::MapWholeFile(path, WordLists::kMaxFileBytes, file) == 0;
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
            key = RandomKey(tier.min_key, tier.max_key, draw);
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

std::vector<std::string> SentenceMessages(const std::string& lines, const SentenceRow& row) {
    std::vector<std::string> messages;
    std::string message;
    std::size_t start = 0;
    while (start < lines.size()) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string::npos) end = lines.size();
        const std::string line = row.run_together ? RunTogether(lines.substr(start, end - start))
                                                  : lines.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        message += message.empty() || row.run_together ? line : " " + line;
        const std::size_t capitals = CapitalsIn(message);
        if (capitals < row.min_capitals) continue;
        if (capitals <= row.max_capitals) messages.push_back(message);
        message.clear();
    }
    return messages;
}

SentenceRowResult RunSentenceRow(const SentenceRow& row, const std::vector<std::string>& texts,
                                 const WordLists& words, std::size_t cases, std::uint32_t seed) {
    std::vector<std::vector<std::string>> messages;
    for (const std::string& text : texts) messages.push_back(SentenceMessages(text, row));
    Draw draw(seed);
    SentenceRowResult result;
    result.word_by_language.resize(texts.size());
    result.random_by_language.resize(texts.size());
    result.noise_by_language.resize(texts.size());
    result.wrong_by_language.resize(texts.size());
    const auto guess = [&](const std::string& text, bool utf8) {
        const std::string handed = utf8 ? Cp1252ToUtf8(text) : text;
        KeyRecovery recovery;
        recovery.Feed(handed.data(), handed.size());
        return recovery.Guess(KeyRecovery::kDefaultMaxLength, kAllKeyLanguages, &words);
    };
    const auto tally = [](bool found, bool right, CrackTierResult& total, CrackTierResult& of_language) {
        for (CrackTierResult* t : {&total, &of_language}) {
            ++t->cases;
            if (!found) ++t->refused;
            if (right) ++t->right;
        }
    };
    const auto coded_case = [&](const std::string& plain, const std::string& key, bool utf8, std::size_t l,
                                CrackTierResult& total, CrackTierResult& of_language, CrackTierResult& listed) {
        std::string text = plain;
        CoderTexte(text.data(), text.size(), key);
        const KeyGuess found = guess(text, utf8);
        const bool is_found = found.kind == KeyGuess::Found;
        const bool right = is_found && found.key == ShortestPeriod(key);
        tally(is_found, right, total, of_language);
        if (is_found && !right) ++result.wrong, ++result.wrong_by_language[l];
        const auto first = found.candidates.begin();
        const auto last = first + static_cast<std::ptrdiff_t>(std::min(kListedKeys, found.candidates.size()));
        ++listed.cases;
        if (std::any_of(first, last, [&](const KeyCandidate& c) { return c.key == ShortestPeriod(key); }))
            ++listed.right;
    };
    for (std::size_t c = 0; c < cases; ++c) {
        const std::size_t l = c % texts.size();
        if (messages[l].empty()) continue;
        const std::string& plain = messages[l][draw.Below(messages[l].size())];
        const std::size_t capitals = CapitalsIn(plain);
        const bool utf8 = (c / texts.size()) % 2 == 1;
        std::size_t max_word = row.run_together ? capitals / 3 : KeyRecovery::kMaxKeyLength;
        std::size_t max_random = std::max<std::size_t>(1, capitals / 10);
        if (row.run_together) max_random = std::min<std::size_t>(max_random, 12);
        if (row.mixed_case) max_word = capitals / 2, max_random = std::max<std::size_t>(1, capitals / 4);
        coded_case(plain, RandomWord(words, static_cast<KeyLanguage>(l), draw, max_word), utf8, l, result.word,
                   result.word_by_language[l], result.word_listed);
        coded_case(plain, RandomKey(1, max_random, draw), utf8, l, result.random, result.random_by_language[l],
                   result.random_listed);
        std::string noise = plain;
        if (row.mixed_case) noise = MixedCaseNoise(plain, draw);
        else
            for (char& ch : noise)
                if (IsCapital(ch)) ch = static_cast<char>('A' + draw.Below(26));
        const bool refused = guess(noise, utf8).kind != KeyGuess::Found;
        tally(!refused, refused, result.noise, result.noise_by_language[l]);
    }
    return result;
}

CribRowResult RunCribRow(const CribRow& row, const std::vector<std::string>& texts, const WordLists& words,
                         std::size_t cases, std::uint32_t seed) {
    constexpr SentenceRow kBand = {"20-150 capitals", 20, 150, 0, 0, 0};
    constexpr std::size_t kMaxKey = 10;
    constexpr int kTries = 50;
    std::vector<std::vector<std::string>> messages;
    for (const std::string& text : texts) messages.push_back(SentenceMessages(text, kBand));
    Draw draw(seed);
    CribRowResult result;
    for (std::size_t c = 0; c < cases; ++c) {
        const std::size_t l = c % texts.size();
        if (messages[l].size() < 2) continue;
        // A message, a key and a crib that fit the row, when some draw gives them.
        std::string plain, key, crib;
        for (int t = 0; t < kTries && crib.empty(); ++t) {
            plain = messages[l][draw.Below(messages[l].size())];
            key = c / texts.size() % 2 == 0 ? RandomWord(words, static_cast<KeyLanguage>(l), draw, kMaxKey)
                                            : RandomKey(1, kMaxKey, draw);
            const std::size_t k = key.size();
            const std::string& source = row.fit == CribFit::Foreign ? messages[l][draw.Below(messages[l].size())] : plain;
            if (row.fit == CribFit::Foreign && source == plain) continue;
            const std::vector<std::string> runs = WordRuns(source, [&](std::size_t capitals) {
                switch (row.fit) {
                    case CribFit::LongerBy2: return capitals >= k + 2;
                    case CribFit::LongerBy1: return capitals == k + 1;
                    case CribFit::AtMostTheKey: return capitals >= 1 && capitals <= k;
                    case CribFit::Foreign: break;
                }
                return capitals >= 1;
            });
            if (!runs.empty()) crib = runs[draw.Below(runs.size())];
        }
        if (crib.empty()) continue;
        const bool utf8 = (c / texts.size() / 2) % 2 == 1;
        std::string coded = plain;
        CoderTexte(coded.data(), coded.size(), key);
        if (utf8) coded = Cp1252ToUtf8(coded);
        KeyRecovery recovery;
        recovery.Feed(coded.data(), coded.size());
        const Crib given(Cp1252ToUtf8(crib));
        const auto tally = [&](const KeyGuess& guess, CrackTierResult& total, std::size_t& wrong) {
            ++total.cases;
            if (guess.kind != KeyGuess::Found) ++total.refused;
            else if (guess.key == ShortestPeriod(key)) ++total.right;
            else ++wrong;
        };
        const KeyGuess with = recovery.Guess(KeyRecovery::kDefaultMaxLength, kAllKeyLanguages, &words, &given);
        tally(with, result.with_crib, result.wrong);
        if (with.crib == KeyGuess::Used) {
            ++result.used;
            if (with.key != ShortestPeriod(key)) ++result.wrong_used;
        }
        tally(recovery.Guess(KeyRecovery::kDefaultMaxLength, kAllKeyLanguages, &words), result.without_crib,
              result.wrong_without);
    }
    return result;
}
