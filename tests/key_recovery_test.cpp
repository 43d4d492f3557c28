// Tests of the key recovery on prose of its five languages that its letter
// statistics were not built from (tests/crack_texts), coded with random keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "cipher/cipher.h"
#include "analysis/text/coded_text.h"
#include "analysis/search/crib.h"
#include "analysis/key_recovery.h"
#include "analysis/search/key_search.h"
#include "analysis/search/quad_search.h"
#include "analysis/text/text_symbols.h"
#include "analysis/models/word_lists.h"
#include "codepage/utf8.h"
#include "tests/crack_trials.h"

namespace {

const std::string kTexts = QUIBEX_CRACK_TEXTS;

// The test texts in the order of KeyLanguage.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> read;
        for (const char* name : {"debian-faq-fr.txt", "debian-faq-en.txt", "debian-faq-de.txt", "aptitude-doc-es.txt",
                                 "debian-faq-it.txt"})
            read.push_back(ReadUpperCased(kTexts + "/" + name));
        return read;
    }();
    return texts;
}

// The everyday sentences, one a line, in the order of KeyLanguage.
const std::vector<std::string>& Sentences() {
    static const std::vector<std::string> sentences = [] {
        std::vector<std::string> read;
        for (const char* code : {"fr", "en", "de", "es", "it"})
            read.push_back(ReadUpperCased(kTexts + "/gnome-help-" + code + ".txt"));
        return read;
    }();
    return sentences;
}

const WordLists& Words() {
    static const WordLists words = ReadWordLists(QUIBEX_WORD_DIR);
    return words;
}

const std::string& TextOf(KeyLanguage language) { return Texts()[static_cast<int>(language)]; }
const std::string& French() { return TextOf(KeyLanguage::French); }
const std::string& English() { return TextOf(KeyLanguage::English); }

std::string Coded(std::string text, std::string_view key) {
    CoderTexte(text.data(), text.size(), key);
    return text;
}

KeyGuess GuessOf(const std::string& text, std::size_t max_length = KeyRecovery::kDefaultMaxLength,
                 KeyLanguages languages = kAllKeyLanguages, const WordLists* words = nullptr) {
    KeyRecovery recovery;
    recovery.Feed(text.data(), text.size());
    return recovery.Guess(max_length, languages, words);
}

KeyGuess GuessWithWords(const std::string& text, std::size_t max_length = KeyRecovery::kDefaultMaxLength,
                        KeyLanguages languages = kAllKeyLanguages) {
    return GuessOf(text, max_length, languages, &Words());
}

std::size_t CapitalsIn(const std::string& text) {
    std::size_t n = 0;
    for (char c : text) n += c >= 'A' && c <= 'Z';
    return n;
}

// The first `capitals` capitals of text, with what lies between them.
std::string Head(const std::string& text, std::size_t capitals) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size() && seen < capitals; ++i) seen += text[i] >= 'A' && text[i] <= 'Z';
    return text.substr(0, i);
}

// The capitals of text alone, run together.
std::string Glued(const std::string& text) {
    std::string glued;
    for (char c : text)
        if (c >= 'A' && c <= 'Z') glued += c;
    return glued;
}

TEST(KeyRecovery, FixturesAreThere) {
    for (const std::string& text : Texts()) ASSERT_GT(text.size(), 5000u) << "cannot read " << kTexts;
    for (const std::string& text : Sentences()) ASSERT_GT(text.size(), 5000u) << "cannot read " << kTexts;
}

// Each tier at the share it must reach, on seeded cases that take the five
// languages in turn: a small run, eight cases a language; `make accuracy`
// measures 500 a tier.
TEST(KeyRecovery, AccuracyTiers) {
    for (const CrackTier& tier : kCrackTiers) {
        SCOPED_TRACE(tier.name);
        const CrackTierResult result = RunCrackTier(tier, Texts(), Words(), 40, 7);
        EXPECT_GE(result.Rate(), tier.required) << result.right << " of " << result.cases << " right";
    }
}

// Whole sentences as they stand, the rows of fewer than 30 capitals (the
// ones that word boundaries open) at the shares they must reach, on a small
// run of seeded cases; `make accuracy` measures 500 in every row.
TEST(KeyRecovery, ShortSentenceRows) {
    for (const SentenceRow& row : kSentenceRows) {
        if (row.min_capitals >= 30) continue;
        SCOPED_TRACE(row.name);
        const SentenceRowResult result = RunSentenceRow(row, Sentences(), Words(), 10, 7);
        EXPECT_GE(result.word.Rate(), row.word_required) << result.word.right << " of " << result.word.cases;
        EXPECT_GE(result.random.Rate(), row.random_required) << result.random.right << " of " << result.random.cases;
        EXPECT_GE(result.noise.Rate(), row.noise_required) << result.noise.right << " of " << result.noise.cases;
        EXPECT_LE(static_cast<double>(result.wrong), kSentenceMaxWrong * 2 * static_cast<double>(result.word.cases));
    }
}

TEST(KeyRecovery, FindsTheLanguageAndTheKey) {
    for (int l = 0; l < kKeyLanguageCount; ++l) {
        const auto language = static_cast<KeyLanguage>(l);
        SCOPED_TRACE(LanguageName(language));
        for (std::size_t capitals : {300u, 5000u}) {
            const KeyGuess guess = GuessOf(Coded(Head(TextOf(language), capitals), "CLEF"));
            EXPECT_EQ(guess.kind, KeyGuess::Found);
            EXPECT_EQ(guess.key, "CLEF") << capitals << " capitals";
            EXPECT_EQ(guess.language, language) << capitals << " capitals";
        }
    }
}

// Restricted to some languages, the answer is in one of them.
TEST(KeyRecovery, SearchesOnlyTheLanguagesAsked) {
    const std::string coded = Coded(Head(TextOf(KeyLanguage::German), 2000), "SCHLUESSEL");
    const KeyGuess german = GuessOf(coded, KeyRecovery::kDefaultMaxLength, LanguageBit(KeyLanguage::German));
    EXPECT_EQ(german.language, KeyLanguage::German);
    EXPECT_EQ(german.key, "SCHLUESSEL");
    const KeyLanguages others = LanguageBit(KeyLanguage::French) | LanguageBit(KeyLanguage::Italian);
    const KeyGuess other = GuessOf(coded, KeyRecovery::kDefaultMaxLength, others);
    EXPECT_NE(other.language, KeyLanguage::German);
    EXPECT_TRUE(other.language == KeyLanguage::French || other.language == KeyLanguage::Italian);
    // An empty set is every language.
    EXPECT_EQ(GuessOf(coded, KeyRecovery::kDefaultMaxLength, 0).language, KeyLanguage::German);
}

TEST(KeyRecovery, LanguageCodes) {
    const struct {
        const char* code;
        bool known;
        KeyLanguage language;
    } cases[] = {
        {"fr", true, KeyLanguage::French},  {"en", true, KeyLanguage::English}, {"de", true, KeyLanguage::German},
        {"es", true, KeyLanguage::Spanish}, {"it", true, KeyLanguage::Italian}, {"FR", false, {}},
        {"", false, {}},                     {"fra", false, {}},                 {"nl", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        KeyLanguage language = KeyLanguage::English;
        EXPECT_EQ(LanguageFromCode(c.code, &language), c.known);
        if (c.known) {
            EXPECT_EQ(language, c.language);
            EXPECT_STREQ(LanguageCode(language), c.code);
        }
    }
}

TEST(KeyRecovery, UncodedTextGivesA) {
    for (const std::string& text : Texts()) {
        const KeyGuess guess = GuessOf(Head(text, 400));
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

namespace {

// Short messages of our own, each coded with a word of its language's list:
// too short for keys found letter by letter, long enough for a word.
TEST(KeyRecoveryWords, FindsTheWordKeyOfAShortMessage) {
    const struct {
        const char* plain;
        const char* key;
        KeyLanguage language;
    } cases[] = {
        {"RENDEZ-VOUS DEMAIN A MIDI DEVANT LA GARE", "SOLEIL", KeyLanguage::French},
        {"Le TRESOR EST CACHE DANS LE JARDIN.", "MAISON", KeyLanguage::French},
        {"MEET ME AT THE OLD BRIDGE AT NOON", "LEMON", KeyLanguage::English},
        {"THE PASSWORD IS HIDDEN IN THE LIBRARY", "CASTLE", KeyLanguage::English},
        {"DER SCHLUESSEL LIEGT UNTER DER MATTE", "GARTEN", KeyLanguage::German},
        {"WIR SEHEN UNS MORGEN IN DER SCHULE", "HIMMEL", KeyLanguage::German},
        {"EL TESORO ESTA ESCONDIDO EN LA CUEVA", "CIELO", KeyLanguage::Spanish},
        {"LA LLAVE ESTA DEBAJO DE LA PUERTA", "SECRETO", KeyLanguage::Spanish},
        {"CI VEDIAMO DOMANI DAVANTI ALLA STAZIONE", "SOLE", KeyLanguage::Italian},
        {"LA PORTA SEGRETA SI APRE A MEZZANOTTE", "LIMONE", KeyLanguage::Italian},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        const std::string coded = Coded(c.plain, c.key);
        ASSERT_LT(CapitalsIn(coded), KeyRecovery::kMinCapitals + 10);
        const KeyGuess guess = GuessWithWords(coded);
        ASSERT_EQ(guess.kind, KeyGuess::Found);
        EXPECT_EQ(guess.key, c.key);
        EXPECT_TRUE(guess.is_word);
        EXPECT_EQ(guess.language, c.language);
        // The search kept to the language finds the same key.
        EXPECT_EQ(GuessWithWords(coded, KeyRecovery::kDefaultMaxLength, LanguageBit(c.language)).key, c.key);
    }
}

// Messages run together, each coded with a long word of its language's list:
// the letters alone cannot tell the key from its neighbours (or read a wrong
// one), the words the key decodes them to can.
TEST(KeyRecoveryWords, FindsTheLongWordKeyOfAMessageRunTogether) {
    const struct {
        const char* plain;
        const char* key;
        KeyLanguage language;
    } cases[] = {
        {"J'AI OUBLIE MES CLES CHEZ TOI HIER SOIR", "GRENOUILLES", KeyLanguage::French},
        {"THE MONEY IS HIDDEN UNDER THE KITCHEN FLOOR", "BLACKSMITH", KeyLanguage::English},
        {"NOS VEMOS MANANA EN LA PLAZA DEL PUEBLO", "GUITARRA", KeyLanguage::Spanish},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        const KeyGuess guess = GuessWithWords(Coded(Glued(c.plain), c.key));
        ASSERT_EQ(guess.kind, KeyGuess::Found);
        EXPECT_EQ(guess.key, c.key);
        EXPECT_EQ(guess.language, c.language);
    }
}

// With a list of a language searched, 20 capitals are enough, 12 where the
// text has word boundaries, and 6 where most of its capitals stand in words
// with small letters; without, 30. Groups of one length are no words.
TEST(KeyRecoveryWords, ListsAndBoundariesLowerTheMinimum) {
    WordLists german;
    german.Add(KeyLanguage::German, "haus\nmaison\n");
    const std::string words = Coded(Head(French(), 25), "MAISON");
    std::string fives;
    for (const char c : Glued(words)) {
        if (fives.size() % 6 == 5) fives += ' ';
        fives += c;
    }
    const struct {
        const char* name;
        std::string text;
        const WordLists* lists;
        KeyLanguages languages;
        std::size_t min_capitals;
        KeyGuess::Kind kind;
    } cases[] = {
        {"words, lists", words, &Words(), kAllKeyLanguages, KeyRecovery::kMinBoundaryCapitals, KeyGuess::Found},
        {"run together, lists", Glued(words), &Words(), kAllKeyLanguages, KeyRecovery::kMinWordCapitals,
         KeyGuess::Found},
        {"groups of five, lists", fives, &Words(), kAllKeyLanguages, KeyRecovery::kMinWordCapitals, KeyGuess::Found},
        {"four words of four letters, lists", Coded("ELLE PEUT \xCATRE \xC0 TOI.", "MAISON"), &Words(),
         kAllKeyLanguages, KeyRecovery::kMinBoundaryCapitals, KeyGuess::Found},
        {"words, no lists", words, nullptr, kAllKeyLanguages, KeyRecovery::kMinCapitals, KeyGuess::TooFewCapitals},
        {"words, a list of another language only", words, &german, LanguageBit(KeyLanguage::French),
         KeyRecovery::kMinCapitals, KeyGuess::TooFewCapitals},
        {"words, one capital too few", Coded(Head(French(), KeyRecovery::kMinBoundaryCapitals - 1), "MAISON"),
         &Words(), kAllKeyLanguages, KeyRecovery::kMinBoundaryCapitals, KeyGuess::TooFewCapitals},
        {"run together, one capital too few", Glued(Coded(Head(French(), KeyRecovery::kMinWordCapitals - 1), "MAISON")),
         &Words(), kAllKeyLanguages, KeyRecovery::kMinWordCapitals, KeyGuess::TooFewCapitals},
        {"accented capitals alone make no words", "ABCDEFGHIJKLMN \xC9 \xC0", &Words(), kAllKeyLanguages,
         KeyRecovery::kMinWordCapitals, KeyGuess::TooFewCapitals},
        {"mixed case, one capital too few", Coded("Un jour, Deux amis et Trois chats. Quatre. Cinq.", "MAISON"),
         &Words(), kAllKeyLanguages, KeyRecovery::kMinMixedCaseCapitals, KeyGuess::TooFewCapitals},
        {"mixed case, no lists", Coded("Un jour, Deux amis et Trois chats. Quatre. Cinq.", "MAISON"), nullptr,
         kAllKeyLanguages, KeyRecovery::kMinCapitals, KeyGuess::TooFewCapitals},
        {"small letters, the capitals mostly in words of capitals",
         Coded("LE TRESOR est dans LE jardin.", "MAISON"), &Words(), kAllKeyLanguages,
         KeyRecovery::kMinBoundaryCapitals, KeyGuess::TooFewCapitals},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyGuess guess = GuessOf(c.text, KeyRecovery::kDefaultMaxLength, c.languages, c.lists);
        EXPECT_EQ(guess.min_capitals, c.min_capitals);
        EXPECT_EQ(guess.kind, c.kind);
        if (c.kind == KeyGuess::Found) {
            EXPECT_EQ(guess.key, "MAISON");
        }
    }
}

// Messages as people type them, only their capitals coded: each capital is
// read with the small letters of its word, so that a few capitals give the
// key. Read with their capitals alone, these were all refused; their
// letters replaced by random ones of the same case are refused.
TEST(KeyRecoveryMixedCase, ReadsEachCapitalWithTheSmallLettersOfItsWord) {
    const std::string french =
        "Le train part \xE0 huit heures. Nous serons \xE0 Lyon avant midi. Pensez \xE0 prendre vos billets. Le "
        "contr\xF4leur passera dans le wagon. Merci de votre patience. Bonne journ\xE9" "e \xE0 tous. Nous vous "
        "attendons. Vous \xEAtes les bienvenus.";
    const std::string english =
        "The train leaves at eight. We will be in London before noon. Please bring your tickets. The guard will come "
        "by soon. Thank you for your patience. Have a nice day. We are waiting for you. You are welcome.";
    const std::string german =
        "Der Zug f\xE4hrt um acht Uhr ab. Wir sind vor Mittag in Berlin. Bitte nehmen Sie Ihre Fahrkarten mit. Der "
        "Schaffner kommt gleich vorbei. Danke f\xFCr Ihre Geduld.";
    const std::string spanish =
        "El tren sale a las ocho. Estaremos en Madrid antes del mediod\xED" "a. Por favor, traigan sus billetes. El "
        "revisor pasar\xE1 pronto. Gracias por su paciencia. Que tengan un buen d\xED" "a. Los esperamos. Son "
        "bienvenidos.";
    const std::string italian =
        "Il treno parte alle otto. Saremo a Roma prima di mezzogiorno. Per favore, portate i biglietti. Il "
        "controllore passer\xE0 presto. Grazie per la pazienza. Buona giornata a tutti. Vi aspettiamo. Siete i "
        "benvenuti.";
    const struct {
        const std::string& plain;
        const char* key;
        KeyLanguage language;
    } cases[] = {
        {french, "J", KeyLanguage::French},      {english, "LION", KeyLanguage::English},
        {english, "K", KeyLanguage::English},    {german, "HUND", KeyLanguage::German},
        {german, "KATZE", KeyLanguage::German},  {spanish, "GATO", KeyLanguage::Spanish},
        {spanish, "Z", KeyLanguage::Spanish},    {italian, "HX", KeyLanguage::Italian},
    };
    std::mt19937 random(35);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        for (const bool utf8 : {false, true}) {
            const std::string coded = Coded(c.plain, c.key);
            const KeyGuess guess = GuessWithWords(utf8 ? Cp1252ToUtf8(coded) : coded);
            EXPECT_EQ(guess.min_capitals, KeyRecovery::kMinMixedCaseCapitals);
            ASSERT_EQ(guess.kind, KeyGuess::Found);
            EXPECT_EQ(guess.key, c.key);
            EXPECT_EQ(guess.language, c.language);
        }
        std::string noise = c.plain;
        for (char& ch : noise) {
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>('A' + random() % 26);
            else if ((ch >= 'a' && ch <= 'z') || static_cast<unsigned char>(ch) >= 0xE0) ch = static_cast<char>('a' + random() % 26);
        }
        EXPECT_EQ(GuessWithWords(noise).kind, KeyGuess::NoLanguage) << noise;
    }
}

// A key longer than half the coded capitals shows each of its letters once at
// most: in mixed case, it is given only far ahead of every shorter key.
TEST(KeyRecoveryMixedCase, RefusesKeysLongerThanHalfTheCapitalsThatLeadLittle) {
    const std::string plain = "Je viens demain. Tu es l\xE0 ? Nous irons voir Paul et Marie. Bonne nuit.";
    ASSERT_EQ(CapitalsIn(plain), 6u);
    for (const char* key : {"CHEVAL", "JARDIN", "MAISON"}) {
        SCOPED_TRACE(key);
        const KeyGuess guess = GuessWithWords(Coded(plain, key));
        EXPECT_TRUE(guess.kind != KeyGuess::Found || guess.key.size() <= 3) << guess.key;
    }
}

// The best key climbed under its words may come to repeat itself: it is
// given at its shortest period all the same. This message's key CY was
// given as CYCY.
TEST(KeyRecoveryMixedCase, GivesTheClimbedKeyAtItsShortestPeriod) {
    const std::vector<std::string> messages =
        SentenceMessages(ReadAsWritten(kTexts + "/everyday-tuning-it.txt"), kMixedCaseRows[2]);
    const auto message = std::find_if(messages.begin(), messages.end(),
                                      [](const std::string& m) { return m.rfind("Ugh. Questo ti", 0) == 0; });
    ASSERT_NE(message, messages.end());
    const KeyGuess guess = GuessWithWords(Coded(*message, "CY"));
    ASSERT_EQ(guess.kind, KeyGuess::Found);
    EXPECT_EQ(guess.key, "CY");
}

// One-line messages of 12 to 19 capitals, their word boundaries and accented
// capitals as they stand, in code page 1252 and in UTF-8.
TEST(KeyRecoveryWords, FindsTheWordKeyOfAOneLineMessage) {
    const struct {
        const char* plain;
        const char* key;
        KeyLanguage language;
    } cases[] = {
        {"RENDEZ-VOUS \xC0 LA GARE.", "SOLEIL", KeyLanguage::French},
        {"L'\xC9T\xC9 SERA TR\xC8S CHAUD.", "MAISON", KeyLanguage::French},
        {"SEE YOU AT THE STATION.", "LEMON", KeyLanguage::English},
        {"WIR SEHEN UNS MORGEN.", "HIMMEL", KeyLanguage::German},
        {"TE ESPERO EN LA PLAZA.", "CIELO", KeyLanguage::Spanish},
        {"CI VEDIAMO DOMANI.", "SOLE", KeyLanguage::Italian},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        const std::string coded = Coded(c.plain, c.key);
        ASSERT_LT(CapitalsIn(coded), KeyRecovery::kMinWordCapitals);
        for (const std::string& text : {coded, Cp1252ToUtf8(coded)}) {
            const KeyGuess guess = GuessWithWords(text);
            EXPECT_EQ(guess.kind, KeyGuess::Found);
            EXPECT_EQ(guess.key, c.key);
            EXPECT_EQ(guess.language, c.language);
        }
    }
}

// What a short message may also hold: a word said again, which a longer key
// decodes alike in every copy; a twin of the key in the list, one letter
// off, that reads the message almost as well; a random key nearly as long
// as the message, one of whose letters the text cannot tell. None may give a
// wrong key.
TEST(KeyRecoveryWords, NearReadingsGiveNoWrongKey) {
    const struct {
        const char* plain;
        const char* key;
        bool found;  // else refused or right
    } cases[] = {
        {"BLA, BLA, BLA, GEWEHRE.", "C", true},
        {"BAH-BAH-BAH FUCILIERE.", "Z", true},
        {"JE SAIS ! JE SAIS !", "M", false},
        {"AVEZ-VOUS VU CET \xC9" "CRAN ?", "REDRESSERONT", false},
        {"WIE GEHT ES DIR?", "EINGEKLAGTEN", false},
        {"ABER WENN ER EINGESCHLOSSEN IST, WERDEN SIE IHN UMBRINGEN!", "PNJQJGDJHO", false},
        // The letters alone chose Z^A for « SECR\xC8TE »: one letter off, the words read it.
        {"JE SUIS L'\xC9LU. JE SUIS UN DDAS - DRO\xCF" "DE DE D\xC9" "FENSE DE L'AIRE SECR\xC8TE.", "OZXMUYWKY", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        const KeyGuess guess = GuessWithWords(Coded(c.plain, c.key));
        if (c.found) {
            EXPECT_EQ(guess.kind, KeyGuess::Found);
        }
        if (guess.kind == KeyGuess::Found) {
            EXPECT_EQ(guess.key, c.key);
        }
    }
}

// Fed a byte at a time, UTF-8 sequences cut between the pieces, the guess
// is the one of the whole text.
TEST(KeyRecoveryWords, PiecesOfUtf8EqualWhole) {
    const std::string text = Cp1252ToUtf8(Coded("L'\xC9T\xC9 \xC0 LA MER, C'EST TR\xC8S BIEN.", "SOLEIL"));
    const KeyGuess whole = GuessWithWords(text);
    KeyRecovery recovery;
    for (const char c : text) recovery.Feed(&c, 1);
    const KeyGuess pieces = recovery.Guess(KeyRecovery::kDefaultMaxLength, kAllKeyLanguages, &Words());
    EXPECT_EQ(pieces.key, whole.key);
    EXPECT_EQ(pieces.min_capitals, whole.min_capitals);
    EXPECT_EQ(pieces.best_lengths[0].score, whole.best_lengths[0].score);
    EXPECT_EQ(whole.key, "SOLEIL");
}

// A key that is no word is still found letter by letter where the text can
// tell its letters, lists or not; a word key found that way is called a word.
TEST(KeyRecoveryWords, LettersStillWinWhereTheyFitMuchBetter) {
    const KeyGuess free = GuessWithWords(Coded(Head(French(), 120), "QXJWVK"));
    EXPECT_EQ(free.key, "QXJWVK");
    EXPECT_FALSE(free.is_word);
    const KeyGuess long_word = GuessWithWords(Coded(Head(English(), 3000), "LIBRARY"));
    EXPECT_EQ(long_word.key, "LIBRARY");
    EXPECT_TRUE(long_word.is_word);
    EXPECT_FALSE(GuessOf(Coded(Head(English(), 3000), "LIBRARY")).is_word);
}

// The languages far behind the best key are searched no further (for words,
// restarts, every key of a length, a crib's free letters): what all five
// languages give is what the text's own language alone gives, on messages
// where the others are far behind, with and without a crib that leaves key
// letters free.
TEST(KeyRecovery, LanguagesFarBehindChangeNothing) {
    const struct {
        KeyLanguage language;
        std::size_t capitals;
        const char* key;
        const char* crib;  // empty for none
    } cases[] = {
        {KeyLanguage::English, 40, "CASTLE", ""},
        {KeyLanguage::French, 60, "MAISON", ""},
        {KeyLanguage::Italian, 100, "LIMONE", ""},
        {KeyLanguage::German, 150, "QXJWVKPL", ""},
        {KeyLanguage::French, 120, "GRENOUIL", "PAQUET"},
        {KeyLanguage::German, 140, "FLUGHAFEN", "PAKETE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(LanguageName(c.language)) + " " + c.key);
        const std::string coded = Coded(Head(TextOf(c.language), c.capitals), c.key);
        const Crib crib(c.crib);
        KeyRecovery recovery;
        recovery.Feed(coded.data(), coded.size());
        const KeyGuess all = recovery.Guess(KeyRecovery::kDefaultMaxLength, kAllKeyLanguages, &Words(), &crib);
        const KeyGuess alone =
            recovery.Guess(KeyRecovery::kDefaultMaxLength, LanguageBit(c.language), &Words(), &crib);
        ASSERT_EQ(all.kind, KeyGuess::Found);
        EXPECT_EQ(all.key, c.key);
        EXPECT_EQ(all.language, c.language);
        EXPECT_EQ(all.key, alone.key);
        EXPECT_EQ(all.is_word, alone.is_word);
        EXPECT_EQ(all.crib, alone.crib);
        EXPECT_DOUBLE_EQ(all.gain_per_capital, alone.gain_per_capital);
    }
}

// The crib rows on a small run of seeded cases of whole sentences: each at
// the share it must reach, no worse than without the crib where the crib is
// no longer than the key, and no wrong key that the crib would have forced;
// `make accuracy` measures 500 a row.
TEST(KeyRecoveryCrib, Rows) {
    for (const CribRow& row : kCribRows) {
        SCOPED_TRACE(row.name);
        const CribRowResult result = RunCribRow(row, Sentences(), Words(), 15, 7);
        ASSERT_GE(result.with_crib.cases, 10u);
        EXPECT_GE(result.with_crib.Rate(), row.required) << result.with_crib.right << " of " << result.with_crib.cases;
        EXPECT_GE(result.with_crib.right, result.without_crib.right);
        EXPECT_LE(result.wrong, result.wrong_without);
    }
}

// A whole known plain text gives its key exactly, at its shortest period,
// however short the text or long the key.
TEST(KeyRecoveryCrib, WholePlainTextGivesItsKey) {
    std::string long_key;
    for (int i = 0; i < 97; ++i) long_key += static_cast<char>('A' + (i * 7 + i / 5) % 26);
    const struct {
        const char* name;
        std::string plain;
        std::string key;
        std::string found;
        std::size_t max_length;
    } cases[] = {
        {"a repeated key", Head(French(), 300), "SELSEL", "SEL", 40},
        {"a key longer than a quarter of the text", Head(French(), 150), "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLM",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLM", 40},
        {"eight capitals", "BONJOUR A TOI", "AB", "AB", 40},
        {"a long text, a long key", Head(English(), 5000), long_key, long_key, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Crib crib(c.plain);
        KeyRecovery recovery;
        const std::string coded = Coded(c.plain, c.key);
        recovery.Feed(coded.data(), coded.size());
        const KeyGuess guess = recovery.Guess(c.max_length, kAllKeyLanguages, &Words(), &crib);
        ASSERT_EQ(guess.kind, KeyGuess::Found);
        EXPECT_EQ(guess.key, c.found);
        EXPECT_EQ(guess.crib, KeyGuess::Used);
        EXPECT_EQ(guess.crib_capital, 0u);
        EXPECT_EQ(guess.crib_letters, c.found);
    }
}

// A crib that is not in the message leaves the answer as it is without it.
TEST(KeyRecoveryCrib, ACribElsewhereForcesNothing) {
    for (const std::string& plain : {Head(French(), 40), Head(English(), 300), std::string("TOUT VA BIEN ICI, MERCI.")}) {
        SCOPED_TRACE(plain);
        const std::string coded = Coded(plain, "CLEF");
        const Crib crib("IL PLEUT DEPUIS MARDI SUR LA VILLE ENTIERE");
        KeyRecovery recovery;
        recovery.Feed(coded.data(), coded.size());
        const KeyGuess with = recovery.Guess(KeyRecovery::kDefaultMaxLength, kAllKeyLanguages, &Words(), &crib);
        const KeyGuess without = recovery.Guess(KeyRecovery::kDefaultMaxLength, kAllKeyLanguages, &Words());
        EXPECT_EQ(with.crib, KeyGuess::Unused);
        EXPECT_EQ(with.kind, without.kind);
        EXPECT_EQ(with.key, without.key);
    }
}

// A crib that fits over a like word of the message (« TU PREGUNTA? » over
// « ME PREGUNTO ») fixes a key right in most of its letters: it reads the
// text far better than random letters, yet a letter changed reads it better
// still, so the key is searched for as without the crib.
TEST(KeyRecoveryCrib, ACribOverALikeWordForcesNothing) {
    const std::string coded = Coded(
        "EL HOMBRE MISTERIOSO MURI\xD3 DE UN ATAQUE CARD\xCD" "ACO CAUSADO POR MIEDO. TEN\xCD" "A UN PEQUE\xD1O CUBO DE "
        "DATOS EN SU CUERPO. ME PREGUNTO QU\xC9 ESTAR\xC1 EN \xC9L...",
        "TABACALERA");
    const Crib crib(Cp1252ToUtf8("TU PREGUNTA?"));
    KeyRecovery recovery;
    recovery.Feed(coded.data(), coded.size());
    const KeyGuess with = recovery.Guess(KeyRecovery::kDefaultMaxLength, kAllKeyLanguages, &Words(), &crib);
    EXPECT_FALSE(with.crib_sure);
    EXPECT_EQ(with.crib, KeyGuess::Unused);
    EXPECT_EQ(with.kind, KeyGuess::Found);
    EXPECT_EQ(with.key, "TABACALERA");
}

// The key letters that a crib leaves free are read with the words too: under
// « SERVI » the letters alone chose « KE\xC7ON » for « LE\xC7ON ».
TEST(KeyRecoveryCrib, FreeLettersReadTheWords) {
    const std::string coded =
        Coded("J'ESP\xC8RE QUE \xC7" "A T'A SERVI DE LE\xC7ON! JE SUIS MEILLEURE QUE TOI.", "KUZNBCBVET");
    const Crib crib("SERVI");
    KeyRecovery recovery;
    recovery.Feed(coded.data(), coded.size());
    const KeyGuess with = recovery.Guess(KeyRecovery::kDefaultMaxLength, kAllKeyLanguages, &Words(), &crib);
    if (with.kind == KeyGuess::Found) {
        EXPECT_EQ(with.key, "KUZNBCBVET");
    }
}

// No word longer than the length asked is tried.
// The key, at its shortest period, when it is one.
bool IsItsOwnPeriod(const std::string& key) {
    for (std::size_t period = 1; period < key.size(); ++period)
        if (key.size() % period == 0 && key.compare(period, std::string::npos, key, 0, key.size() - period) == 0)
            return false;
    return !key.empty();
}

// The likeliest keys, sure or not, on texts that give a sure key, only
// unsure ones, or none: best first, each its own shortest period and a
// decoding of the text unlike those before it, each leading the next; only
// the first may be sure, and is exactly when it is the key found, its lead
// then the verdict's margin. A crib's keys are among them.
TEST(KeyRecoveryCandidates, TheLikeliestKeysBestFirst) {
    std::string noise;
    for (std::uint32_t i = 0, state = 7; i < 2000; ++i) {
        state = state * 1103515245u + 12345u;
        noise += static_cast<char>('A' + (state >> 16) % 26);
    }
    const std::string meeting = "RDV A MIDI DEVANT LA GARE.";  // 20 capitals
    const struct {
        const char* name;
        std::string coded;
        std::string crib;
        KeyGuess::Kind kind;
        std::vector<std::string> first;  // the first keys listed
    } cases[] = {
        {"a long text", Coded(Head(French(), 300), "CLEF"), "", KeyGuess::Found, {"CLEF"}},
        {"a key repeated", Coded(Head(French(), 300), "SELSEL"), "", KeyGuess::Found, {"SEL"}},
        {"a twin of the word key", Coded("DIFFICOLT\xC0 VISIVE", "ESAME"), "", KeyGuess::NoLanguage, {"ESAME", "ESAMI"}},
        {"a short message", Coded("ENERG\xCD" "A Y BATER\xCD" "A", "YZA"), "", KeyGuess::NoLanguage, {"YZA", "YDA"}},
        {"a crib's key", Coded(meeting, "QZRVXK"), "MIDI DEVANT", KeyGuess::Found, {"QZRVXK"}},
        {"random capitals", noise, "", KeyGuess::NoLanguage, {}},
        {"too few capitals", Coded(Head(French(), 10), "CLEF"), "", KeyGuess::TooFewCapitals, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyRecovery recovery;
        recovery.Feed(c.coded.data(), c.coded.size());
        const Crib crib(c.crib);
        const KeyGuess guess = recovery.Guess(KeyRecovery::kDefaultMaxLength, kAllKeyLanguages, &Words(), &crib);
        EXPECT_EQ(guess.kind, c.kind);
        const std::vector<KeyCandidate>& listed = guess.candidates;
        ASSERT_GE(listed.size(), c.first.size());
        EXPECT_LE(listed.size(), kMaxKeyCandidates);
        EXPECT_EQ(listed.empty(), c.first.empty());
        for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(listed[i].key, c.first[i]) << i;
        std::vector<std::string> decoded;
        for (std::size_t i = 0; i < listed.size(); ++i) {
            SCOPED_TRACE(listed[i].key);
            EXPECT_TRUE(IsItsOwnPeriod(listed[i].key));
            EXPECT_EQ(listed[i].sure, i == 0 && guess.kind == KeyGuess::Found);
            EXPECT_GE(listed[i].lead, 0);
            decoded.push_back(c.coded);
            DecoderTexte(decoded.back().data(), decoded.back().size(), listed[i].key);
            EXPECT_EQ(std::count(decoded.begin(), decoded.end(), decoded.back()), 1);
        }
        if (guess.kind == KeyGuess::Found) {
            EXPECT_EQ(listed[0].key, guess.key);
            EXPECT_DOUBLE_EQ(listed[0].lead, guess.margin);
        }
    }
}

TEST(KeyRecoveryWords, KeepsToTheLengthAsked) {
    const std::string coded = Coded("Le TRESOR EST CACHE DANS LE JARDIN.", "MAISON");
    EXPECT_EQ(GuessWithWords(coded, 6).key, "MAISON");
    EXPECT_NE(GuessWithWords(coded, 5).key, "MAISON");
}

// The pruned search finds what trying every key of the enumeration in full
// finds: the cheapest keys, among those within the bound; for the words of a
// list and for every key of a length alike.
TEST(KeySearch, EqualsTryingEveryKeyInFull) {
    const auto list_words = [](std::size_t length) {
        const WordLists::Group group = Words().Words(KeyLanguage::French, length);
        std::vector<std::vector<int>> keys;
        for (std::size_t k = 0; k < group.count; ++k)
            keys.emplace_back(group.letters + k * length, group.letters + (k + 1) * length);
        return keys;
    };
    const auto every_key = [](std::size_t length) {
        std::vector<std::vector<int>> keys;
        for (std::size_t k = 0, count = 1; k < count; ++k) {
            std::vector<int> key(length);
            std::size_t rest = k;
            for (std::size_t j = length; j-- > 0; rest /= 26) key[j] = static_cast<int>(rest % 26);
            keys.push_back(key);
            if (k == 0)
                for (std::size_t j = 0; j < length; ++j) count *= 26;
        }
        return keys;
    };
    const struct {
        const char* name;
        KeyEnumerator keys;
        std::vector<std::vector<int>> all;
    } cases[] = {
        {"words of 3 letters", KeyEnumerator::Words(Words().Words(KeyLanguage::French, 3)), list_words(3)},
        {"words of 4 letters", KeyEnumerator::Words(Words().Words(KeyLanguage::French, 4)), list_words(4)},
        {"words of 7 letters", KeyEnumerator::Words(Words().Words(KeyLanguage::French, 7)), list_words(7)},
        {"every key of 1 letter", KeyEnumerator::EveryKey(1), every_key(1)},
        {"every key of 2 letters", KeyEnumerator::EveryKey(2), every_key(2)},
        {"every key of 3 letters", KeyEnumerator::EveryKey(3), every_key(3)},
    };
    const std::string coded = Coded(Head(French(), 24), "MAISON");
    std::vector<std::uint8_t> capitals;
    for (char c : coded)
        if (c >= 'A' && c <= 'Z') capitals.push_back(static_cast<std::uint8_t>(c - 'A'));
    const QuadText text = GluedText(capitals.data(), capitals.size());
    const int french = static_cast<int>(KeyLanguage::French);
    const QuadSearch full(text, french);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.all.size(), 20u);
        std::vector<long long> costs;
        for (const std::vector<int>& key : c.all) costs.push_back(full.Cost(key));
        std::vector<long long> sorted = costs;
        std::sort(sorted.begin(), sorted.end());

        const KeySearchResult unbounded = SearchKeys(text, french, c.keys, 1LL << 40);
        EXPECT_EQ(unbounded.CostOf(0), sorted[0]);
        EXPECT_EQ(costs[unbounded.cheapest[0].index], sorted[0]);
        EXPECT_EQ(unbounded.cheapest[0].key, c.all[unbounded.cheapest[0].index]);
        EXPECT_EQ(unbounded.CostOf(1), sorted[1]);
        // Asked for more, it keeps the cheapest in order, each at its own cost.
        const KeySearchResult five = SearchKeys(text, french, c.keys, 1LL << 40, 5);
        ASSERT_EQ(five.cheapest.size(), 5u);
        for (std::size_t k = 0; k < 5; ++k) {
            EXPECT_EQ(five.cheapest[k].cost, sorted[k]);
            EXPECT_EQ(full.Cost(five.cheapest[k].key), sorted[k]);
            EXPECT_EQ(c.all[five.cheapest[k].index], five.cheapest[k].key);
        }

        // A bound at the best cost lets the best through alone when it is unique.
        const KeySearchResult tight = SearchKeys(text, french, c.keys, sorted[0]);
        EXPECT_EQ(tight.CostOf(0), sorted[0]);
        EXPECT_EQ(tight.CostOf(1), sorted[1] == sorted[0] ? sorted[0] : -1);
        const KeySearchResult below = SearchKeys(text, french, c.keys, sorted[0] - 1);
        EXPECT_LT(below.CostOf(0), 0);
    }
}

// The polish mends the keys that the climb leaves with neighbouring letters
// wrong together (the last and the first too), where no single change helps,
// and never changes a letter that is held.
TEST(QuadSearch, PolishMendsNeighbouringLettersWrongTogether) {
    const struct {
        KeyLanguage language;
        const char* plain;
        const char* key;
        const char* climbed;  // where a climb stopped
    } cases[] = {
        {KeyLanguage::German, "KAUF PRODUKTE DER NICHOLSON AG. SIE SIND DIE BESTEN.", "ICACNRCWZN", "ICACREYWZN"},
        {KeyLanguage::Italian, "GRAZIE, ORA SO IL PROBLEMA, MA NON HO TEMPO PER RISOLVERLO.", "NRPMQGNLF", "NRPMQGXUX"},
        {KeyLanguage::German, "ACHTE AUF DEN SOCKEL, DEN DAS ADD-ON ZUM EINBAUEN BRAUCHT.", "JXJPERCIO", "FXJPERCIN"},
        {KeyLanguage::English, "YOU AREN'T ALLOWED TO ENTER THROUGH THE BACKDOOR, LEAST OF ALL MAKE ONE...",
         "HHSCKSYAIA", "ANPCKSYAIA"},
    };
    const auto shifts = [](std::string_view letters) {
        std::vector<int> key;
        for (const char c : letters) key.push_back(c - 'A');
        return key;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        CodedText coded;
        const std::string text = Coded(c.plain, c.key);
        coded.Feed(text.data(), text.size());
        const std::vector<std::uint8_t> symbols = coded.Symbols();
        const QuadText as_it_stands = BoundaryText(symbols.data(), symbols.size());
        const QuadSearch search(as_it_stands, static_cast<int>(c.language));
        const std::vector<int> climbed = shifts(c.climbed);
        ASSERT_EQ(search.Climbed(climbed).key, climbed);

        std::vector<int> polished = climbed;
        const long long cost = search.Polish(polished);
        EXPECT_EQ(polished, shifts(c.key));
        EXPECT_EQ(cost, search.Cost(polished));

        // Held where the climb left them, the wrong letters stay.
        std::vector<bool> fixed(climbed.size());
        for (std::size_t j = 0; j < fixed.size(); ++j) fixed[j] = c.climbed[j] != c.key[j];
        std::vector<int> held = climbed;
        search.Polish(held, &fixed);
        for (std::size_t j = 0; j < fixed.size(); ++j)
            if (fixed[j]) EXPECT_EQ(held[j], climbed[j]) << "letter " << j;
    }
}

}  // namespace

namespace {

// The text as it stands: capitals coded, accented capitals and small
// letters in clear in either encoding as the letters they fold to, anything
// else a boundary.
TEST(TextSymbols, ReadsCodePage1252AndUtf8) {
    const int b = kBoundary;
    const auto plain = [](char letter) { return kPlainLetter + (letter - 'A'); };
    const auto small = [](char letter) { return kSmallLetter + (letter - 'A'); };
    const struct {
        const char* name;
        std::string bytes;
        std::vector<int> symbols;
    } cases[] = {
        {"capitals, a space, a small letter", "AB c", {0, 1, b, small('C')}},
        {"a capital inside small letters", "aBc", {small('A'), 1, small('C')}},
        {"E acute in code page 1252", "\xC9T\xC9", {plain('E'), 19, plain('E')}},
        {"E acute in UTF-8", "\xC3\x89T\xC3\x89", {plain('E'), 19, plain('E')}},
        {"small e acute, either way", "\xE9\xC3\xA9", {small('E'), small('E')}},
        {"small oe ligature, either way, spelled out", "\x9C\xC5\x93", {small('O'), small('E'), small('O'), small('E')}},
        {"the multiplication sign, either way", "\xD7\xC3\x97", {b, b}},
        {"OE ligature, either way, spelled out", "\x8C\xC5\x92", {plain('O'), plain('E'), plain('O'), plain('E')}},
        {"sharp s, either way, spelled out", "\xDF\xC3\x9F", {plain('S'), plain('S'), plain('S'), plain('S')}},
        {"a surrogate's three bytes are one character, no letter", "A\xED\xA0\x80" "B", {0, b, 1}},
        {"a lead byte before a capital is code page 1252", "\xC3X", {plain('A'), 23}},
        {"an overlong form is code page 1252", "\xE0\x80\x9F", {small('A'), b, plain('Y')}},
        {"a quotation mark of three bytes", "\xE2\x80\x9F", {b}},
        {"a sequence cut at the end", "A\xC3", {0, plain('A')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SymbolReader reader;
        std::vector<int> symbols;
        const auto keep = [&](int symbol) { symbols.push_back(symbol); };
        for (const char byte : c.bytes) reader.Take(static_cast<std::uint8_t>(byte), keep);
        reader.Finish(keep);
        EXPECT_EQ(symbols, c.symbols);
    }
}

}  // namespace
