#include "analysis/models/word_model.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "analysis/models/boundary_quads.h"
#include "analysis/models/language_models.h"
#include "analysis/models/letter_minus.h"
#include "analysis/models/letter_quads.h"
#include "analysis/models/word_lists.h"

namespace {

// The manuals' words of a language, sorted, each known by its place: read
// where the build put them, with nothing to set up at start.
class Vocabulary {
public:
    explicit Vocabulary(int language) : table_(kWordModels[language]) {}

    int Count() const { return table_.count; }
    std::string_view Word(int i) const {
        return {table_.words + table_.starts[i], static_cast<std::size_t>(table_.starts[i + 1] - table_.starts[i] - 1)};
    }
    // The first place of [low, high) whose word is not `before` (the words
    // before it all are), as std::partition_point finds it.
    template <class Before>
    int FirstNot(int low, int high, const Before& before) const {
        while (low < high) {
            const int mid = low + (high - low) / 2;
            if (before(Word(mid)))
                low = mid + 1;
            else
                high = mid;
        }
        return low;
    }

private:
    const WordModelTable& table_;
};

// Messages repeat their words ("BLA, BLA, BLA"): a word already read comes
// again with this probability, shared among the words before it. Without
// it, a key long enough to decode each copy alike gains from every copy.
constexpr double kRepeatShare = 0.1;

// The gain of a word that the manuals' vocabulary lacks.
int GainOutsideManuals(int language, std::string_view word, const WordLists* lists) {
    const WordModelTable& table = kWordModels[language];
    if (lists != nullptr && lists->Contains(static_cast<KeyLanguage>(language), word)) return table.list_gain;
    return table.unknown_gain;
}

int GainOf(int language, std::string_view word, const WordLists* lists) {
    const Vocabulary vocabulary(language);
    const int found = vocabulary.FirstNot(0, vocabulary.Count(), [&](std::string_view w) { return w < word; });
    if (found != vocabulary.Count() && vocabulary.Word(found) == word) return kWordModels[language].gains[found];
    return GainOutsideManuals(language, word, lists);
}

// A text run together is cut into words of at most this many letters: all
// but a few German compounds of the manuals are shorter (676 of 150,628
// German words), and those read as the words they are made of.
constexpr std::size_t kMaxRunTogetherWord = 24;

// ln (e^a + e^b), for a sum of probabilities kept as logarithms.
double AddLogs(double a, double b) {
    if (a < b) std::swap(a, b);
    return b == -HUGE_VAL ? a : a + std::log1p(std::exp(b - a));
}

// The capitals run together of the text decoded with `key`, read as whole
// words: the log-likelihood of the letters under the language's words, summed
// over every way to cut them into words, above that of random letters, less
// that of the same letters under its order-4 letter model above random
// letters, when it is better. Each word is read as in text as it stands: on
// its own, after boundaries, and with the boundary after it.
double RunTogetherGain(const QuadText& text, int language, const std::string& key, const WordLists* lists) {
    const std::size_t n = text.symbols.size();
    std::string plain(n, 'A');
    std::vector<std::uint8_t> letters(n);
    for (std::size_t i = 0; i < n; ++i) {
        letters[i] = kMinus.at[text.symbols[i]][key[i % key.size()] - 'A'];
        plain[i] = static_cast<char>('A' + letters[i]);
    }
    long long letter_steps = 0;
    const unsigned char* letter_quads = QuadsOf(text, language);
    for (std::size_t end = 3; end < n; ++end) letter_steps += WindowCost(letter_quads, 26, letters.data(), end);
    const double by_letters = text.null_nats - static_cast<double>(letter_steps) / kQuadStepsPerNat;

    const auto* quads = reinterpret_cast<const unsigned char*>(kBoundaryQuads[language]);
    const WordModelTable& table = kWordModels[language];
    const Vocabulary vocabulary(language);
    const std::string_view all(plain);
    // ln P of the first `end` letters as whole words.
    std::vector<double> read(n + 1, -HUGE_VAL);
    read[0] = 0;
    std::uint8_t history[kMaxRunTogetherWord + 4];
    for (std::size_t start = 0; start < n; ++start) {
        history[0] = history[1] = history[2] = kBoundary;
        long long steps = 0;
        // The vocabulary's words that begin with the letters read so far.
        int low = 0, high = vocabulary.Count();
        for (std::size_t length = 1; length <= kMaxRunTogetherWord && start + length <= n; ++length) {
            const std::size_t last = length - 1;
            history[length + 2] = letters[start + last];
            history[length + 3] = kBoundary;
            steps += WindowCost(quads, kBoundarySymbols, history, length + 2);
            const long long word_steps = steps + WindowCost(quads, kBoundarySymbols, history, length + 3);
            const char letter = plain[start + last];
            low = vocabulary.FirstNot(low, high,
                                      [&](std::string_view w) { return w.size() <= last || w[last] < letter; });
            high = vocabulary.FirstNot(low, high, [&](std::string_view w) { return w[last] == letter; });
            const int gain = low != high && vocabulary.Word(low).size() == length
                                 ? table.gains[low]
                                 : GainOutsideManuals(language, all.substr(start, length), lists);
            const double of_word = static_cast<double>(gain - word_steps) / kQuadStepsPerNat;
            read[start + length] = AddLogs(read[start + length], read[start] + of_word);
        }
    }
    const double by_words = read[n] + static_cast<double>(n) * std::log(26.0);
    return std::max(0.0, by_words - by_letters);
}

}  // namespace

double WordNullGain(const QuadText& text, int language, const WordLists* lists) {
    const unsigned char* quads = QuadsOf(text, language);
    std::vector<std::uint8_t> plain = text.symbols;
    const std::size_t size = plain.size();
    double gain = 0;
    for (std::size_t k = 0; k < text.capitals.size(); ++k) {
        const std::size_t at = text.capitals[k];
        const bool alone = (k == 0 || text.capitals[k - 1] + 3 < at) &&
                           (k + 1 == text.capitals.size() || text.capitals[k + 1] > at + 3);
        if (!alone) continue;
        std::size_t start = at;
        while (plain[start - 1] != kBoundary) --start;
        std::size_t end = at + 1;
        while (end < size && plain[end] != kBoundary) ++end;
        double weights[26];
        double most = -HUGE_VAL;
        for (int x = 0; x < 26; ++x) {
            plain[at] = static_cast<std::uint8_t>(x);
            long long steps = 0;
            for (std::size_t e = std::max<std::size_t>(at, 3); e <= at + 3 && e < size; ++e)
                steps += WindowCost(quads, kBoundarySymbols, plain.data(), e);
            weights[x] = -static_cast<double>(steps) / kQuadStepsPerNat;
            most = std::max(most, weights[x]);
        }
        double all = 0;
        double with_words = 0;
        std::string word(end - start, 'A');
        for (int x = 0; x < 26; ++x) {
            plain[at] = static_cast<std::uint8_t>(x);
            for (std::size_t i = start; i < end; ++i) word[i - start] = static_cast<char>('A' + plain[i]);
            const double weight = std::exp(weights[x] - most);
            all += weight;
            with_words += weight * std::exp(GainOf(language, word, lists) / static_cast<double>(kQuadStepsPerNat));
        }
        plain[at] = text.symbols[at];
        gain += std::log(with_words / all);
    }
    return gain;
}

double WordGain(const QuadText& text, int language, const std::string& key, const WordLists* lists) {
    if (key.empty()) return 0;
    if (text.alphabet != kBoundarySymbols) return RunTogetherGain(text, language, key, lists);
    std::vector<std::uint8_t> plain = text.symbols;
    for (std::size_t k = 0; k < text.capitals.size(); ++k)
        plain[text.capitals[k]] = kMinus.at[plain[text.capitals[k]]][key[k % key.size()] - 'A'];
    const unsigned char* quads = QuadsOf(text, language);
    double gain = 0;
    std::vector<std::string> earlier;  // the words before, in order
    std::string word;
    bool coded = false;
    std::size_t next_capital = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= plain.size(); ++i) {
        if (i < plain.size() && plain[i] != kBoundary) {
            if (word.empty()) start = i;
            word.push_back(static_cast<char>('A' + plain[i]));
            if (next_capital < text.capitals.size() && text.capitals[next_capital] == i) {
                ++next_capital;
                coded = true;
            }
            continue;
        }
        if (word.empty()) continue;
        if (coded) {
            const double of_word = GainOf(language, word, lists) / static_cast<double>(kQuadStepsPerNat);
            const auto repeats = static_cast<double>(std::count(earlier.begin(), earlier.end(), word));
            if (repeats == 0) {
                gain += of_word;
            } else {
                // What the letters cost here, with the boundary after the word.
                long long steps = 0;
                for (std::size_t p = std::max<std::size_t>(start, 3); p <= std::min(i, plain.size() - 1); ++p)
                    steps += WindowCost(quads, kBoundarySymbols, plain.data(), p);
                const double letters = static_cast<double>(steps) / kQuadStepsPerNat;
                const double as_repeat = kRepeatShare * repeats / static_cast<double>(earlier.size());
                gain += std::log(as_repeat + (1 - kRepeatShare) * std::exp(of_word - letters)) + letters;
            }
        }
        earlier.push_back(word);
        word.clear();
        coded = false;
    }
    return gain;
}
