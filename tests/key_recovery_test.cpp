// Tests of the key recovery on French and English prose that its letter
// statistics were not built from (tests/crack_texts), coded with random keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cipher/cipher.h"
#include "analysis/key_recovery.h"
#include "tests/crack_trials.h"

namespace {

const std::string kTexts = QUIBEX_CRACK_TEXTS;

const std::string& French() {
    static const std::string text = ReadUpperCased(kTexts + "/debian-faq-fr.txt");
    return text;
}

const std::string& English() {
    static const std::string text = ReadUpperCased(kTexts + "/debian-faq-en.txt");
    return text;
}

std::string Coded(std::string text, std::string_view key) {
    CoderTexte(text.data(), text.size(), key);
    return text;
}

KeyGuess GuessOf(const std::string& text, std::size_t max_length = KeyRecovery::kDefaultMaxLength) {
    KeyRecovery recovery;
    recovery.Feed(text.data(), text.size());
    return recovery.Guess(max_length);
}

// The first `capitals` capitals of text, with what lies between them.
std::string Head(const std::string& text, std::size_t capitals) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size() && seen < capitals; ++i) seen += text[i] >= 'A' && text[i] <= 'Z';
    return text.substr(0, i);
}

TEST(KeyRecovery, FixturesAreThere) {
    ASSERT_GT(French().size(), 5000u) << "cannot read " << kTexts;
    ASSERT_GT(English().size(), 5000u) << "cannot read " << kTexts;
}

// Each tier at the share it must reach, on a few dozen seeded cases.
TEST(KeyRecovery, AccuracyTiers) {
    const std::vector<std::string> texts = {French(), English()};
    for (const CrackTier& tier : kCrackTiers) {
        SCOPED_TRACE(tier.name);
        const CrackTierResult result = RunCrackTier(tier, texts, 40, 7);
        EXPECT_GE(result.Rate(), tier.required) << result.right << " of " << result.cases << " right";
    }
}

TEST(KeyRecovery, FindsTheLanguage) {
    EXPECT_EQ(GuessOf(Coded(French(), "CLEF")).language, KeyLanguage::French);
    EXPECT_EQ(GuessOf(Coded(English(), "CLEF")).language, KeyLanguage::English);
}

TEST(KeyRecovery, UncodedTextGivesA) {
    for (const std::string* text : {&French(), &English()}) {
        const KeyGuess guess = GuessOf(Head(*text, 400));
        EXPECT_EQ(guess.kind, KeyGuess::Found);
        EXPECT_EQ(guess.key, "A");
    }
}

TEST(KeyRecovery, RepeatedKeyComesBackAsItsPeriod) {
    const KeyGuess guess = GuessOf(Coded(Head(French(), 2000), "ROIROIROI"));
    EXPECT_EQ(guess.kind, KeyGuess::Found);
    EXPECT_EQ(guess.key, "ROI");
}

TEST(KeyRecovery, KeyAtTheLengthLimit) {
    const std::string key = "QUARANTELETTRESPOURUNECLEFDEVIGENERELONG";
    ASSERT_EQ(key.size(), KeyRecovery::kDefaultMaxLength);
    const std::string coded = Coded(French() + English(), key);
    const KeyGuess guess = GuessOf(coded);
    EXPECT_EQ(guess.kind, KeyGuess::Found);
    EXPECT_EQ(guess.key, key);
    // One letter shorter than the key, the limit hides it.
    EXPECT_NE(GuessOf(coded, key.size() - 1).key, key);
}

TEST(KeyRecovery, RefusesWhatItCannotRead) {
    const struct {
        const char* name;
        std::string text;
        KeyGuess::Kind kind;
    } cases[] = {
        {"no capitals", "pas une seule capitale, \xE9t\xE9 comme hiver\r\n", KeyGuess::TooFewCapitals},
        {"accented capitals only", "\xC9\xC8\xC0\xC7 \xC9T\xC9", KeyGuess::TooFewCapitals},
        {"too few capitals", Coded(Head(French(), KeyRecovery::kMinCapitals - 1), "K"), KeyGuess::TooFewCapitals},
        {"one letter repeated", std::string(2000, 'Q'), KeyGuess::NoLanguage},
        {"the alphabet over and over", [] {
             std::string s;
             for (int i = 0; i < 2000; ++i) s += static_cast<char>('A' + i % 26);
             return s;
         }(), KeyGuess::NoLanguage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyGuess guess = GuessOf(c.text);
        EXPECT_EQ(guess.kind, c.kind);
        EXPECT_EQ(guess.key, "");
    }
}

// Fed in pieces of any size, the guess is the one of the whole text.
TEST(KeyRecovery, PiecesEqualWhole) {
    const std::string coded = Coded(Head(English(), 700), "PIECES");
    const KeyGuess whole = GuessOf(coded);
    for (std::size_t piece : {1u, 7u, 4096u}) {
        SCOPED_TRACE(piece);
        KeyRecovery recovery;
        for (std::size_t at = 0; at < coded.size(); at += piece)
            recovery.Feed(coded.data() + at, std::min(piece, coded.size() - at));
        const KeyGuess guess = recovery.Guess();
        EXPECT_EQ(guess.key, whole.key);
        EXPECT_EQ(guess.capitals_seen, whole.capitals_seen);
        EXPECT_EQ(guess.best_lengths[0].score, whole.best_lengths[0].score);
    }
    EXPECT_EQ(whole.key, "PIECES");
}

// Past the store, capitals are counted but not kept; the key still comes out.
TEST(KeyRecovery, StopsGatheringAfterTheStoreIsFull) {
    // 5,000 capitals: a whole number of key periods, so the coded text fed
    // again and again is the coding of the plain text repeated.
    const std::string coded = Coded(Head(French(), 5000), "PLEIN");
    KeyRecovery recovery;
    std::uint64_t fed = 0;
    for (; fed <= KeyRecovery::kMaxCapitals; fed += 5000) recovery.Feed(coded.data(), coded.size());
    const KeyGuess guess = recovery.Guess();
    EXPECT_EQ(guess.capitals_used, KeyRecovery::kMaxCapitals);
    EXPECT_EQ(guess.capitals_seen, fed);
    EXPECT_EQ(guess.key, "PLEIN");
}

}  // namespace
