// Measures the key recovery on many coded excerpts of the prose texts given
// on the command line (Windows-1252 prose that the letter statistics were not
// built from), one a language in the order fr, en, de, es, it, per tier, with
// the word lists of WORD_DIR, and prints the share of right answers; then,
// for each set of five more texts of one sentence a line in the same order,
// the rows of whole sentences, as they stand, run together and in mixed
// case as written, with the figures of each language and, for the short
// rows, how often the key is among the likeliest keys listed; and the rows
// of sentences given a crib. With --sentences, only the rows of sentences;
// with --cribs, only those given a crib; with --row NAME (again for more),
// only the sentence rows whose names start with NAME. --threads N measures
// N rows at a time (4 unless told), each on one core.
//     crack_accuracy CASES WORD_DIR [--threads N] FR EN DE ES IT [FR EN DE ES IT]...
//     crack_accuracy CASES WORD_DIR --sentences|--cribs [--threads N] [--row NAME]... FR EN DE ES IT
//         [FR EN DE ES IT]...
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "analysis/key_recovery.h"
#include "tests/crack_trials.h"

namespace {

unsigned threads_used = 4;

// Runs measure(0..count-1) on threads_used threads: each result, and the seconds it took.
template <class Result>
void RunTimed(std::size_t count, const std::function<Result(std::size_t)>& measure, std::vector<Result>& results,
              std::vector<double>& seconds) {
    results.assign(count, Result{});
    seconds.assign(count, 0);
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < threads_used; ++t)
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

// The right answers of each language, in the order of KeyLanguage.
void PrintByLanguage(const char* what, const std::vector<CrackTierResult>& results) {
    std::printf("  %s", what);
    for (std::size_t l = 0; l < results.size(); ++l)
        std::printf(" %s %zu/%zu", LanguageCode(static_cast<KeyLanguage>(l)), results[l].right, results[l].cases);
}

// The likeliest keys of a row: the key among the first kListedKeys; a first
// one marked sure that is wrong is a wrong key given, and noise with a sure
// one is noise not refused.
void PrintCandidates(const SentenceRow& row, const SentenceRowResult& result) {
    std::printf("%-21s", "  candidates");
    std::printf(" key among the first %zu:", kListedKeys);
    PrintShare("words", result.word_listed, row.word_listed_required);
    PrintShare("random", result.random_listed, row.random_listed_required);
    std::printf("\n%-21s  sure and wrong %zu, noise with no sure key %zu/%zu\n", "", result.wrong, result.noise.right,
                result.noise.cases);
}

// The sentence rows whose names start with one of `wanted`, or all when it is empty.
std::vector<SentenceRow> RowsNamed(const std::vector<std::string>& wanted) {
    std::vector<SentenceRow> all(std::begin(kSentenceRows), std::end(kSentenceRows));
    all.insert(all.end(), std::begin(kRunTogetherRows), std::end(kRunTogetherRows));
    all.insert(all.end(), std::begin(kMixedCaseRows), std::end(kMixedCaseRows));
    std::vector<SentenceRow> rows;
    for (const SentenceRow& row : all)
            if (wanted.empty() || std::any_of(wanted.begin(), wanted.end(), [&](const std::string& name) {
                    return std::strncmp(row.name, name.c_str(), name.size()) == 0;
                }))
            rows.push_back(row);
    return rows;
}

// The sentences as written go to the rows in mixed case, upper-cased to the others.
void PrintSentenceRows(const char* title, const std::vector<std::string>& sentences,
                       const std::vector<std::string>& as_written, const WordLists& words, std::size_t cases,
                       const std::vector<SentenceRow>& rows) {
    std::vector<SentenceRowResult> results;
    std::vector<double> seconds;
    RunTimed<SentenceRowResult>(
        rows.size(),
        [&](std::size_t i) {
            return RunSentenceRow(rows[i], rows[i].mixed_case ? as_written : sentences, words, cases, 20261217);
        },
        results, seconds);
    std::printf("%s: keys found (word keys, random keys), random capitals refused, wrong keys given\n", title);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SentenceRow& row = rows[i];
        const SentenceRowResult& result = results[i];
        std::printf("%-21s", row.name);
        PrintShare("words", result.word, row.word_required);
        PrintShare("random", result.random, row.random_required);
        PrintShare("noise", result.noise, row.noise_required);
        std::printf("  wrong %zu (%.2f %%, at most %.0f %%)  %.2f ms a text\n", result.wrong,
                    100.0 * static_cast<double>(result.wrong) /
                        static_cast<double>(std::max<std::size_t>(1, result.word.cases + result.random.cases)),
                    100 * (row.mixed_case ? kMixedMaxWrong : kSentenceMaxWrong),
                    1000 * seconds[i] / static_cast<double>(3 * std::max<std::size_t>(1, result.noise.cases)));
        std::printf("%-21s", "");
        PrintByLanguage("words", result.word_by_language);
        PrintByLanguage(" random", result.random_by_language);
        std::printf("\n%-21s", "");
        PrintByLanguage("noise", result.noise_by_language);
        std::printf("   wrong");
        for (std::size_t l = 0; l < result.wrong_by_language.size(); ++l)
            std::printf(" %s %zu", LanguageCode(static_cast<KeyLanguage>(l)), result.wrong_by_language[l]);
        std::printf("\n");
        if (row.word_listed_required > 0) PrintCandidates(row, result);
    }
}

void PrintCribRows(const char* title, const std::vector<std::string>& sentences, const WordLists& words,
                   std::size_t cases) {
    constexpr std::size_t kCount = std::size(kCribRows);
    std::vector<CribRowResult> results;
    std::vector<double> seconds;
    RunTimed<CribRowResult>(
        kCount, [&](std::size_t i) { return RunCribRow(kCribRows[i], sentences, words, cases, 20261218); }, results,
        seconds);
    std::printf("%s, 20-150 capitals given a crib: keys found with it and without it, wrong keys given\n", title);
    for (std::size_t i = 0; i < kCount; ++i) {
        const CribRow& row = kCribRows[i];
        const CribRowResult& result = results[i];
        const double cases_done = static_cast<double>(std::max<std::size_t>(1, result.with_crib.cases));
        std::printf("%-38s with %4zu/%zu %6.2f %%", row.name, result.with_crib.right, result.with_crib.cases,
                    100 * result.with_crib.Rate());
        if (row.required > 0) std::printf(" (need %.1f %%)", 100 * row.required);
        std::printf("  without %4zu  wrong %zu (%.2f %%, at most %.1f %%; %zu of them given by the crib; without it %zu)"
                    "  crib used %zu  refused %zu  %.2f ms a text\n",
                    result.without_crib.right, result.wrong, 100.0 * static_cast<double>(result.wrong) / cases_done,
                    100 * row.max_wrong, result.wrong_used, result.wrong_without, result.used,
                    result.with_crib.refused, 1000 * seconds[i] / (2 * cases_done));
    }
}

// The name of a set of five texts: the first one's file name, its language and folder left out.
std::string SetName(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    const std::size_t dash = name.find_last_of('-');
    return dash == std::string::npos ? name : name.substr(0, dash);
}

}  // namespace

int main(int argc, char** argv) {
    const bool only_sentences = argc > 3 && std::strcmp(argv[3], "--sentences") == 0;
    const bool only_cribs = argc > 3 && std::strcmp(argv[3], "--cribs") == 0;
    int first = only_sentences || only_cribs ? 4 : 3;
    std::vector<std::string> row_names;
    for (; first + 1 < argc && argv[first][0] == '-' && argv[first][1] == '-'; first += 2) {
        if (std::strcmp(argv[first], "--row") == 0) row_names.push_back(argv[first + 1]);
        else if (std::strcmp(argv[first], "--threads") == 0)
            threads_used = static_cast<unsigned>(std::max(1ul, std::strtoul(argv[first + 1], nullptr, 10)));
        else break;
    }
    if (argc - first < 5 || (argc - first) % 5 != 0) {
        std::fprintf(stderr,
                     "usage: crack_accuracy CASES WORD_DIR FR EN DE ES IT [FR EN DE ES IT]...\n"
                     "       crack_accuracy CASES WORD_DIR --sentences|--cribs [--threads N] [--row NAME]... "
                     "FR EN DE ES IT [FR EN DE ES IT]...\n");
        return 2;
    }
    const std::vector<SentenceRow> rows = RowsNamed(row_names);
    const std::size_t cases = std::strtoul(argv[1], nullptr, 10);
    const WordLists words = ReadWordLists(argv[2]);
    if (words.Languages() != kAllKeyLanguages) {
        std::fprintf(stderr, "crack_accuracy: no word list for every language in %s\n", argv[2]);
        return 3;
    }
    std::vector<std::string> texts, as_written;
    for (int i = first; i < argc; ++i) {
        as_written.push_back(ReadAsWritten(argv[i]));
        texts.push_back(ReadUpperCased(argv[i]));
        if (texts.back().empty()) {
            std::fprintf(stderr, "crack_accuracy: cannot read %s\n", argv[i]);
            return 3;
        }
    }
    std::size_t set = 0;
    if (!only_sentences && !only_cribs) {
        PrintTiers(std::vector<std::string>(texts.begin(), texts.begin() + 5), words, cases);
        set = 5;
    }
    for (; set < texts.size(); set += 5) {
        const std::string name = SetName(argv[first + set]);
        const std::vector<std::string> sentences(texts.begin() + set, texts.begin() + set + 5);
        const std::vector<std::string> written(as_written.begin() + set, as_written.begin() + set + 5);
        std::printf("\n");
        if (!only_cribs) PrintSentenceRows(name.c_str(), sentences, written, words, cases, rows);
        if (!only_sentences) PrintCribRows(name.c_str(), sentences, words, cases);
    }
    return 0;
}
