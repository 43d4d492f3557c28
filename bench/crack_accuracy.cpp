// Measures the key recovery on many coded excerpts of the prose texts given
// on the command line (Windows-1252 prose that the letter statistics were not
// built from), one a language in the order fr, en, de, es, it, per tier, with
// the word lists of WORD_DIR, and prints the share of right answers; then,
// given five more texts of one sentence a line in the same order, the rows
// of whole sentences. With --sentences, only those rows. Four tiers are
// measured at a time, each on one core.
//     crack_accuracy CASES WORD_DIR FR EN DE ES IT [FR EN DE ES IT]
//     crack_accuracy CASES WORD_DIR --sentences FR EN DE ES IT
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/crack_trials.h"

namespace {

constexpr unsigned kThreads = 4;

// Runs measure(0..count-1) on kThreads threads: each result, and the seconds it took.
template <class Result>
void RunTimed(std::size_t count, const std::function<Result(std::size_t)>& measure, std::vector<Result>& results,
              std::vector<double>& seconds) {
    results.assign(count, Result{});
    seconds.assign(count, 0);
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (std::size_t i = next++; i < count; i = next++) {
                const auto start = std::chrono::steady_clock::now();
                results[i] = measure(i);
                seconds[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
        });
    for (std::thread& thread : threads) thread.join();
}

void PrintShare(const char* what, const CrackTierResult& result, double required) {
    std::printf("  %s %4zu/%zu %6.2f %% (need %.0f %%)", what, result.right, result.cases, 100 * result.Rate(),
                100 * required);
}

void PrintTiers(const std::vector<std::string>& prose, const WordLists& words, std::size_t cases) {
    constexpr std::size_t kCount = sizeof kCrackTiers / sizeof kCrackTiers[0];
    std::vector<CrackTierResult> results;
    std::vector<double> seconds;
    RunTimed<CrackTierResult>(
        kCount, [&](std::size_t i) { return RunCrackTier(kCrackTiers[i], prose, words, cases, 20261216); }, results,
        seconds);
    for (std::size_t i = 0; i < kCount; ++i)
        std::printf("%-26s %5zu cases  %6.2f %% right (need %.0f %%)  %zu refused  %.2f ms a text\n",
                    kCrackTiers[i].name, results[i].cases, 100 * results[i].Rate(), 100 * kCrackTiers[i].required,
                    results[i].refused, 1000 * seconds[i] / static_cast<double>(results[i].cases));
}

void PrintSentenceRows(const std::vector<std::string>& sentences, const WordLists& words, std::size_t cases) {
    constexpr std::size_t kCount = sizeof kSentenceRows / sizeof kSentenceRows[0];
    std::vector<SentenceRowResult> results;
    std::vector<double> seconds;
    RunTimed<SentenceRowResult>(
        kCount, [&](std::size_t i) { return RunSentenceRow(kSentenceRows[i], sentences, words, cases, 20261217); },
        results, seconds);
    std::printf("Whole sentences: keys found (word keys, random keys), random capitals refused, wrong keys given\n");
    for (std::size_t i = 0; i < kCount; ++i) {
        const SentenceRow& row = kSentenceRows[i];
        std::printf("%-16s", row.name);
        PrintShare("words", results[i].word, row.word_required);
        PrintShare("random", results[i].random, row.random_required);
        PrintShare("noise", results[i].noise, row.noise_required);
        std::printf("  wrong %zu  %.2f ms a text\n", results[i].wrong,
                    1000 * seconds[i] / static_cast<double>(3 * results[i].noise.cases));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool only_sentences = argc > 3 && std::strcmp(argv[3], "--sentences") == 0;
    const int first = only_sentences ? 4 : 3;
    if (argc - first != 5 && (only_sentences || argc - first != 10)) {
        std::fprintf(stderr,
                     "usage: crack_accuracy CASES WORD_DIR FR EN DE ES IT [FR EN DE ES IT]\n"
                     "       crack_accuracy CASES WORD_DIR --sentences FR EN DE ES IT\n");
        return 2;
    }
    const std::size_t cases = std::strtoul(argv[1], nullptr, 10);
    const WordLists words = ReadWordLists(argv[2]);
    if (words.Languages() != kAllKeyLanguages) {
        std::fprintf(stderr, "crack_accuracy: no word list for every language in %s\n", argv[2]);
        return 3;
    }
    std::vector<std::string> texts;
    for (int i = first; i < argc; ++i) {
        texts.push_back(ReadUpperCased(argv[i]));
        if (texts.back().empty()) {
            std::fprintf(stderr, "crack_accuracy: cannot read %s\n", argv[i]);
            return 3;
        }
    }
    if (only_sentences) {
        PrintSentenceRows(texts, words, cases);
        return 0;
    }
    PrintTiers(std::vector<std::string>(texts.begin(), texts.begin() + 5), words, cases);
    if (texts.size() == 10) {
        std::printf("\n");
        PrintSentenceRows(std::vector<std::string>(texts.begin() + 5, texts.end()), words, cases);
    }
    return 0;
}
