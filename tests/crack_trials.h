// Accuracy trials of the key recovery: excerpts of upper-cased prose coded
// with random keys, and texts of random capitals, in tiers of text length and
// key length; and whole everyday sentences as they stand, in rows of their
// capital count. Shared by the key recovery test and the accuracy tool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/models/word_lists.h"

struct CrackTier {
    const char* name;
    std::size_t capitals;   // capitals per text
    std::size_t min_key;    // key lengths drawn from min_key..max_key
    std::size_t max_key;
    bool random_letters;    // random capitals that must be refused, not prose
    double required;        // share of texts that must come out right
    bool word_keys = false;  // keys drawn from the word list of the text's language, not letters
};

inline constexpr CrackTier kCrackTiers[] = {
    {"2000 capitals, keys 1-20", 2000, 1, 20, false, 0.99},
    {"600 capitals, keys 1-20", 600, 1, 20, false, 0.98},
    {"300 capitals, keys 1-20", 300, 1, 20, false, 0.98},
    {"150 capitals, keys 1-15", 150, 1, 15, false, 0.95},
    {"100 capitals, keys 1-10", 100, 1, 10, false, 0.95},
    {"60 capitals, keys 1-6", 60, 1, 6, false, 0.93},
    {"40 capitals, keys 1-4", 40, 1, 4, false, 0.90},
    {"30 capitals, keys 1-3", 30, 1, 3, false, 0.90},
    {"30 capitals, word keys", 30, 0, 0, false, 0.95, true},
    {"20 capitals, word keys", 20, 0, 0, false, 0.85, true},
    {"2000 random capitals", 2000, 1, 20, true, 0.95},
    {"60 random capitals", 60, 1, 6, true, 0.95},
    {"30 random capitals", 30, 1, 3, true, 0.90},
    {"20 random capitals", 20, 1, 3, true, 0.90},
};

struct CrackTierResult {
    std::size_t cases = 0;
    std::size_t right = 0;    // exact key (shortest period), or refused random letters
    std::size_t refused = 0;
    double Rate() const { return cases == 0 ? 0 : static_cast<double>(right) / static_cast<double>(cases); }
};

// Whole sentences of a band of capital counts, each tried three ways: coded
// with a word of its language's list, coded with random letters (at most one
// per 10 capitals), and with its capitals replaced by random ones, which
// must be refused. Run together, the sentences lose their accents and all
// but A-Z, as puzzles give a text; their word keys are then of at most a
// third of the letters, and their random keys of at most 12. Where none is
// sure, the likeliest keys are listed: the key must be among the first
// three of them in the shares listed_required of the coded sentences. In
// mixed case, the sentences are as written, only their capitals coded; their
// word keys are of 3 letters to half the capitals, their random keys of 1
// letter to a quarter, so that each key letter codes two capitals at least,
// and their noise has every letter replaced by a random one of the same case.
struct SentenceRow {
    const char* name;
    std::size_t min_capitals;
    std::size_t max_capitals;
    double word_required;
    double random_required;
    double noise_required;
    bool run_together = false;
    double word_listed_required = 0;  // 0: not asked
    double random_listed_required = 0;
    bool mixed_case = false;
};

// The likeliest keys looked at, of those listed.
inline constexpr std::size_t kListedKeys = 3;

inline constexpr SentenceRow kSentenceRows[] = {
    {"12-19 capitals", 12, 19, 0.80, 0.90, 0.98, false, 0.95, 0.97},
    {"20-29 capitals", 20, 29, 0.95, 0.95, 0.98, false, 0.98, 0.98},
    {"30-59 capitals", 30, 59, 0.98, 0.98, 0.98},
    {"60-150 capitals", 60, 150, 0.99, 0.99, 0.98},
};

inline constexpr SentenceRow kRunTogetherRows[] = {
    {"30-59 run together", 30, 59, 0.95, 0.95, 0.98, true},
    {"60-150 run together", 60, 150, 0.99, 0.99, 0.98, true},
    {"150-400 run together", 150, 400, 0.99, 0.99, 0.98, true},
};
inline constexpr SentenceRow kMixedCaseRows[] = {
    {"mixed 6-11 capitals", 6, 11, 0.40, 0.70, 0.98, false, 0, 0, true},
    {"mixed 12-19 capitals", 12, 19, 0.55, 0.70, 0.98, false, 0, 0, true},
    {"mixed 20-80 capitals", 20, 80, 0.80, 0.72, 0.98, false, 0, 0, true},
};
// At most this share of the coded sentences may come out with a wrong key;
// in mixed case, at most kMixedMaxWrong in one row.
inline constexpr double kSentenceMaxWrong = 0.01;
inline constexpr double kMixedMaxWrong = 0.02;

struct SentenceRowResult {
    CrackTierResult word;
    CrackTierResult random;
    CrackTierResult noise;
    // Right: the key among the first kListedKeys likeliest keys.
    CrackTierResult word_listed;
    CrackTierResult random_listed;
    std::size_t wrong = 0;  // coded sentences given a key that is not theirs
    // The same, language by language in the order of KeyLanguage.
    std::vector<CrackTierResult> word_by_language, random_by_language, noise_by_language;
    std::vector<std::size_t> wrong_by_language;
};

// Whole sentences of 20 to 150 capitals, coded with keys of 1 to 10 letters
// (every second one a word of the language's list), each given a crib: a
// run of whole words of the message, at a place not told, whose capitals
// are at least 2 more than the key's letters, 1 more, or as many or fewer;
// or a run of words of another message of the same language, which must
// not force a key. The crib fits, or not, and the key is found, or not, by
// the same checks as the sentence rows'; each case is also tried without
// its crib.
enum class CribFit { LongerBy2, LongerBy1, AtMostTheKey, Foreign };

struct CribRow {
    const char* name;
    CribFit fit;
    double required;   // share of right keys with the crib; 0 where it is the share without it
    double max_wrong;  // share of wrong keys given with the crib
};

inline constexpr CribRow kCribRows[] = {
    {"crib 2+ capitals longer than the key", CribFit::LongerBy2, 0.995, 0.001},
    {"crib 1 capital longer than the key", CribFit::LongerBy1, 0.95, 0.005},
    {"crib as long as the key or shorter", CribFit::AtMostTheKey, 0, 0.005},
    {"crib from another message", CribFit::Foreign, 0, 0.005},
};

struct CribRowResult {
    CrackTierResult with_crib;  // right: the message's own key
    CrackTierResult without_crib;
    std::size_t wrong = 0;  // keys given with the crib that are not the message's
    std::size_t wrong_without = 0;
    std::size_t used = 0;  // keys found with the crib that it gave
    std::size_t wrong_used = 0;  // wrong keys that it gave
};

// Reads a Windows-1252 text file and upper-cases it as Windows does; empty
// when it cannot be read.
std::string ReadUpperCased(const std::string& path);
// The same, its case as written.
std::string ReadAsWritten(const std::string& path);

// The word lists of every language from `folder`, where the build puts them.
WordLists ReadWordLists(const std::string& folder);

// Runs `cases` trials of a tier on excerpts of the given upper-cased texts,
// one a language in the order of KeyLanguage, the key recovery given the
// word lists. The same seed gives the same texts and keys everywhere.
CrackTierResult RunCrackTier(const CrackTier& tier, const std::vector<std::string>& texts, const WordLists& words,
                             std::size_t cases, std::uint32_t seed);

// The messages of a row from upper-cased lines of one sentence each: a line
// as it stands (or its letters run together, for such a row), joined to the
// next ones only while it is too short, kept when it ends within the row's
// band.
std::vector<std::string> SentenceMessages(const std::string& lines, const SentenceRow& row);

// Runs `cases` trials of each kind of a row on the sentences of the given
// upper-cased texts (as written, for a row in mixed case), one a language in
// the order of KeyLanguage; every second case is handed over in UTF-8, the
// others in Windows-1252.
SentenceRowResult RunSentenceRow(const SentenceRow& row, const std::vector<std::string>& texts,
                                 const WordLists& words, std::size_t cases, std::uint32_t seed);

// Runs `cases` trials of a crib row on the sentences of the given upper-cased
// texts, one a language in the order of KeyLanguage; every second coded text
// is handed over in UTF-8, the cribs always so.
CribRowResult RunCribRow(const CribRow& row, const std::vector<std::string>& texts, const WordLists& words,
                         std::size_t cases, std::uint32_t seed);
