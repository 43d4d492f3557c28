// Measures the key recovery on many coded excerpts of the texts given on the
// command line (Windows-1252 prose that the letter statistics were not built
// from), one a language in the order fr, en, de, es, it, per tier, with the
// word lists of WORD_DIR, and prints the share of right answers.
//     crack_accuracy CASES WORD_DIR TEXT...
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/crack_trials.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: crack_accuracy CASES WORD_DIR TEXT...\n");
        return 2;
    }
    const std::size_t cases = std::strtoul(argv[1], nullptr, 10);
    const WordLists words = ReadWordLists(argv[2]);
    if (words.Languages() != kAllKeyLanguages) {
        std::fprintf(stderr, "crack_accuracy: no word list for every language in %s\n", argv[2]);
        return 3;
    }
    std::vector<std::string> texts;
    for (int i = 3; i < argc; ++i) {
        texts.push_back(ReadUpperCased(argv[i]));
        if (texts.back().empty()) {
            std::fprintf(stderr, "crack_accuracy: cannot read %s\n", argv[i]);
            return 3;
        }
    }
    for (const CrackTier& tier : kCrackTiers) {
        const auto start = std::chrono::steady_clock::now();
        const CrackTierResult result = RunCrackTier(tier, texts, words, cases, 20261216);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-26s %5zu cases  %6.2f %% right (need %.0f %%)  %zu refused  %.2f ms a text\n", tier.name,
                    result.cases, 100 * result.Rate(), 100 * tier.required, result.refused,
                    1000 * seconds / static_cast<double>(result.cases));
    }
    return 0;
}
