// Tests of the crib's placements and of the key letters they fix.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "analysis/search/crib.h"
#include "analysis/text/text_symbols.h"
#include "cipher/cipher.h"

namespace {

std::string Coded(std::string text, std::string_view key) {
    CoderTexte(text.data(), text.size(), key);
    return text;
}

// The symbols of a text as the key recovery keeps them: a boundary first and
// last, none twice in a row.
std::vector<std::uint8_t> SymbolsOf(const std::string& text) {
    std::vector<std::uint8_t> symbols{kBoundary};
    const auto keep = [&](int symbol) {
        if (symbol != kBoundary || symbols.back() != kBoundary) symbols.push_back(static_cast<std::uint8_t>(symbol));
    };
    SymbolReader reader;
    for (const char c : text) reader.Take(static_cast<std::uint8_t>(c), keep);
    reader.Finish(keep);
    keep(kBoundary);
    return symbols;
}

CribKeys KeysOf(const std::string& crib, const std::string& coded, bool as_words, std::size_t max_length = 40) {
    const std::vector<std::uint8_t> symbols = SymbolsOf(coded);
    return Crib(crib).KeysOver(symbols.data(), symbols.size(), as_words, max_length);
}

// Whether the crib's key is the key (its own shortest period), where it fixes letters.
bool Agrees(const CribKey& found, std::string_view key) {
    if (found.shifts.size() != key.size()) return false;
    for (std::size_t j = 0; j < key.size(); ++j)
        if (found.shifts[j] != kFreeShift && found.shifts[j] != key[j] - 'A') return false;
    return true;
}

bool HasKey(const CribKeys& keys, std::string_view key, bool whole) {
    for (const CribKey& found : keys.keys)
        if (Agrees(found, key) && (found.fixed == key.size()) == whole) return true;
    return false;
}

constexpr const char* kMessage = "RENDEZ-VOUS \xC3\x80 MIDI DEVANT LA GARE, \xC3\x89T\xC3\x89 COMME HIVER.";

TEST(Crib, PlacesTheCribAndFixesTheKeyUnderIt) {
    struct Case {
        const char* name;
        const char* crib;
        const char* key;
        bool as_words;
        std::size_t placements;
        bool whole;  // the crib fixes every letter of the key, else a longer key is left open
    };
    const Case cases[] = {
        {"a whole plain text gives its key at its period", kMessage, "CLEF", true, 1, true},
        {"two words, the key repeated under them", "DEVANT LA GARE", "CLEF", true, 1, true},
        {"any run of what is not a letter is one boundary", "RENDEZ VOUS", "CLEF", true, 1, true},
        {"a crib one capital longer than its key", "GARE", "CLE", true, 3, true},
        {"a crib as long as its key", "MIDI", "CLEF", true, 3, true},
        {"a crib shorter than its key leaves columns open", "MIDI", "SECRETS", true, 3, false},
        {"accented capitals in clear meet the same letters", "\xC3\x89T\xC3\x89 COMME", "CLEF", true, 1, true},
        {"capitals run together take the crib anywhere", "VOUSMIDIDEVANT", "CLEF", false, 24, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string coded = Coded(kMessage, c.key);
        const CribKeys keys = KeysOf(c.crib, coded, c.as_words);
        EXPECT_EQ(keys.placements, c.placements);
        EXPECT_TRUE(HasKey(keys, c.key, c.whole));
    }
}

TEST(Crib, FitsOnlyWhereItsShapeFits) {
    struct Case {
        const char* name;
        const char* crib;
    };
    const Case cases[] = {
        {"a word that is not there", "BONJOUR"},
        {"words apart where the text has one word", "REN DEZ"},
        {"words run together where the text has two", "RENDEZVOUS"},
        {"a piece of a word", "DEZ"},
        {"a capital where the text has a letter in clear", "ETE"},
        {"a letter in clear where the text has a capital", "G\xC3\x80RE"},
        {"longer than the text", "RENDEZ-VOUS \xC3\x80 MIDI DEVANT LA GARE, \xC3\x89T\xC3\x89 COMME HIVER, PAS"},
    };
    const std::string coded = Coded(kMessage, "CLEF");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CribKeys keys = KeysOf(c.crib, coded, true);
        EXPECT_EQ(keys.placements, 0u);
        EXPECT_TRUE(keys.keys.empty());
    }
}

TEST(Crib, WithoutCapitalsIsNoCrib) {
    for (const char* crib : {"", " ", "-- ! --", "\xC3\x80 \xC3\x89 \xC3\x88"}) {
        SCOPED_TRACE(crib);
        EXPECT_TRUE(Crib(crib).Empty());
        EXPECT_TRUE(KeysOf(crib, Coded(kMessage, "CLEF"), true).keys.empty());
    }
}

// The lengths a placement gives: its period, and where the crib does not
// show its key repeated, each longer length up to the longest asked, with
// a few free columns at most.
TEST(Crib, KeepsToTheLengthsItIsConsistentWith) {
    const CribKeys open = KeysOf("DEVANT", Coded(kMessage, "PLANETS"), true, 10);
    ASSERT_EQ(open.placements, 2u);  // RENDEZ and DEVANT
    std::set<std::size_t> lengths;
    for (const CribKey& key : open.keys) lengths.insert(key.shifts.size());
    EXPECT_EQ(lengths, (std::set<std::size_t>{6, 7, 8, 9, 10}));
    EXPECT_TRUE(HasKey(open, "PLANETS", false));
    std::set<std::size_t> far;
    for (const CribKey& key : KeysOf("DEVANT", Coded(kMessage, "PLANETS"), true).keys) far.insert(key.shifts.size());
    EXPECT_EQ(*far.rbegin(), 6 + Crib::kMaxOpenLetters);

    // The whole message repeats its key of 4 many times: no longer key is consistent with it.
    const CribKeys whole = KeysOf(kMessage, Coded(kMessage, "CLEF"), true);
    ASSERT_EQ(whole.keys.size(), 1u);
    EXPECT_TRUE(Agrees(whole.keys[0], "CLEF"));
    // Nor a key longer than asked.
    EXPECT_TRUE(KeysOf(kMessage, Coded(kMessage, "CLEF"), true, 3).keys.empty());
}

// A crib is read over a bounded part of itself, and laid at a bounded number
// of places: a whole long plain text still gives its key, at the start.
TEST(Crib, BoundedOnLongTexts) {
    constexpr const char* kWords[] = {"UN", "TEXTE", "LONG", "QUI", "NE", "SE", "REPETE", "JAMAIS", "TOUT", "A", "FAIT"};
    std::string plain;
    std::uint32_t draw = 12345;
    while (plain.size() < (1u << 20)) {
        draw = draw * 1103515245u + 12345u;
        plain += kWords[(draw >> 16) % std::size(kWords)];
        plain += (draw >> 8) % 7 == 0 ? ", " : " ";
    }
    const std::string coded = Coded(plain, "LONGUECLE");
    const CribKeys whole = KeysOf(plain, coded, true);
    EXPECT_EQ(whole.placements, 1u);
    EXPECT_TRUE(HasKey(whole, "LONGUECLE", true));
    EXPECT_EQ(KeysOf("TEXTE", coded, false).placements, Crib::kMaxPlacements);
}

}  // namespace
