// Whole words: what the words of a decoded text add to its letters' score,
// as it stands and run together.
#include "analysis/models/word_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/models/boundary_quads.h"
#include "analysis/models/letter_quads.h"
#include "analysis/search/quad_search.h"
#include "analysis/text/text_symbols.h"
#include "analysis/models/word_lists.h"
#include "cipher/cipher.h"

namespace {

constexpr int kFrench = static_cast<int>(KeyLanguage::French);

// The text (code page 1252) as the key recovery reads it as it stands.
QuadText TextOf(const std::string& text) {
    std::vector<std::uint8_t> symbols{kBoundary};
    SymbolReader reader;
    const auto emit = [&](int symbol) {
        if (symbol != kBoundary || symbols.back() != kBoundary) symbols.push_back(static_cast<std::uint8_t>(symbol));
    };
    for (const char c : text) reader.Take(static_cast<std::uint8_t>(c), emit);
    reader.Finish(emit);
    return BoundaryText(symbols.data(), symbols.size());
}

double GainOf(const std::string& plain, const WordLists* lists = nullptr) {
    return WordGain(TextOf(plain), kFrench, "A", lists);
}

double Nats(short steps) { return steps / static_cast<double>(kQuadStepsPerNat); }

// A word of the manuals gains at least what a word of the lists alone does,
// and that more than a word of neither; a list word counts only with its list.
TEST(WordModel, KnownWordsGainMoreThanUnknownOnes) {
    WordLists lists;
    lists.Add(KeyLanguage::French, "quibexien\n");
    const WordModelTable& french = kWordModels[kFrench];
    EXPECT_DOUBLE_EQ(GainOf("QUIBEXIEN", &lists), Nats(french.list_gain));
    EXPECT_DOUBLE_EQ(GainOf("QUIBEXIEN"), Nats(french.unknown_gain));
    EXPECT_GE(GainOf("LE"), Nats(french.list_gain));
    EXPECT_GT(french.list_gain, french.unknown_gain);
    EXPECT_DOUBLE_EQ(GainOf("LE QUIBEXIEN", &lists), GainOf("LE") + GainOf("QUIBEXIEN", &lists));
}

// Words in clear read alike under every key and are left out; coded ones are
// read as the key decodes them, letter j of the key on coded capital j.
TEST(WordModel, ReadsTheWordsTheKeyDecodes) {
    EXPECT_EQ(GainOf("\xC0 \xC9"), 0);
    EXPECT_DOUBLE_EQ(GainOf("\xC0 LE"), GainOf("LE"));
    const std::string plain = "LE CHAT DORT SUR LA TABLE";
    std::string coded = plain;
    CoderTexte(coded.data(), coded.size(), "CLEF");
    EXPECT_DOUBLE_EQ(WordGain(TextOf(coded), kFrench, "CLEF", nullptr), GainOf(plain));
    EXPECT_NE(WordGain(TextOf(coded), kFrench, "CLEG", nullptr), GainOf(plain));
}

// A word read again costs about the odds of a repeat, not its letters and
// its strangeness once more: a key that decodes each copy alike gains from
// one copy only.
TEST(WordModel, AWordAgainCostsLittle) {
    for (const std::string word : {"XQZW", "MAISON", "LE"}) {
        SCOPED_TRACE(word);
        const QuadText once = TextOf(word + "."), twice = TextOf(word + " " + word + ".");
        const QuadSearch letters_once(once, kFrench), letters_twice(twice, kFrench);
        const double letters = static_cast<double>(letters_twice.Cost({0}) - letters_once.Cost({0})) / kQuadStepsPerNat;
        const double copy = letters - (WordGain(twice, kFrench, "A", nullptr) - WordGain(once, kFrench, "A", nullptr));
        EXPECT_GT(copy, 0);
        EXPECT_LE(copy, std::log(10.0) + 1e-9);
    }
}

// Capitals A..Z run together, as the key recovery reads them.
QuadText RunTogether(const std::string& capitals) {
    std::vector<std::uint8_t> letters;
    for (const char c : capitals) letters.push_back(static_cast<std::uint8_t>(c - 'A'));
    return GluedText(letters.data(), letters.size());
}

double RunTogetherGainOf(const std::string& plain, const WordLists* lists = nullptr) {
    return WordGain(RunTogether(plain), kFrench, "A", lists);
}

// Run together, the words are found where the key puts them, and a sentence
// reads better as words than as letters.
TEST(WordModelRunTogether, ReadsTheWordsTheKeyDecodes) {
    const std::string plain = "LESHIRONDELLESVOLENT";
    std::string coded = plain;
    CoderTexte(coded.data(), coded.size(), "PAPILLON");
    const double gain = WordGain(RunTogether(coded), kFrench, "PAPILLON", nullptr);
    EXPECT_DOUBLE_EQ(gain, RunTogetherGainOf(plain));
    EXPECT_GT(gain, 3);
}

// Random letters, however they are cut, still read worse than random letters:
// every word, known or not, pays for the boundary after it, and an unknown
// one for its strangeness.
TEST(WordModelRunTogether, RandomLettersStayBelowRandom) {
    std::uint32_t state = 20261218;
    for (const std::size_t length : {12, 30, 60, 150, 400}) {
        std::string letters;
        for (std::size_t i = 0; i < length; ++i) {
            state = state * 1664525u + 1013904223u;
            letters.push_back(static_cast<char>('A' + (state >> 16) % 26));
        }
        SCOPED_TRACE(letters);
        const QuadText text = RunTogether(letters);
        const double by_letters = text.null_nats - static_cast<double>(QuadSearch(text, kFrench).Cost({0})) / kQuadStepsPerNat;
        EXPECT_LT(by_letters + WordGain(text, kFrench, "A", nullptr), 0);
    }
}

// A word of the lists that the manuals lack reads as a word only with them.
TEST(WordModelRunTogether, ListWordsCountWithTheirList) {
    WordLists lists;
    lists.Add(KeyLanguage::French, "grenouilles\n");
    const std::string plain = "LESGRENOUILLESCHANTENT";
    EXPECT_GT(RunTogetherGainOf(plain, &lists), RunTogetherGainOf(plain) + 1.5);
}

// Texts too short for a window of four, and runs far longer than any word,
// still get a sound gain.
TEST(WordModelRunTogether, ShortAndWordlessTextsAreRead) {
    for (const std::string& text : {std::string(), std::string("E"), std::string("LES"), std::string(400, 'E'),
                                   std::string("QWXZKJQWXZKJQWXZKJQWXZKJQWXZKJQWXZKJ")}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(std::isfinite(RunTogetherGainOf(text)));
    }
}

}  // namespace
