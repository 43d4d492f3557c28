// Tests of the word lists: how a word becomes a key, how a list is read and
// kept, and that the key lists of the build say what Debian's own lists say.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "analysis/models/word_lists.h"
#include "system/word_list_files.h"
#include "tests/key_index_fixture.h"

namespace {

// The words of one language as keys, in the order kept.
std::vector<std::string> WordsOf(const WordLists& lists, KeyLanguage language) {
    std::vector<std::string> words;
    for (std::size_t length = WordLists::kMinLetters; length <= WordLists::kMaxLetters; ++length) {
        const WordLists::Group group = lists.Words(language, length);
        for (std::size_t k = 0; k < group.count; ++k) {
            std::string word(length, 'A');
            for (std::size_t i = 0; i < length; ++i) word[i] = static_cast<char>('A' + group.letters[k * length + i]);
            words.push_back(word);
        }
    }
    return words;
}

bool ReadFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

TEST(WordKey, FromAWordOfAList) {
    const struct {
        const char* word;
        const char* key;
    } cases[] = {
        {"soleil", "SOLEIL"},
        {"Paris", "PARIS"},
        {"\xC3\xA9l\xC3\xA8ve", "ELEVE"},                  // élève
        {"c\xC5\x93ur", "COEUR"},                           // cœur
        {"\xC3\x86sir", "AESIR"},                           // Æsir
        {"Stra\xC3\x9F" "e", "STRASSE"},                    // Straße
        {"\xC3\x98re", "ORE"},                              // Øre
        {"ni\xC3\xB1o", "NINO"},                            // niño
        {"\xC3\xBFy\xC3\xBF", "YYY"},                       // ÿyÿ
        {"abcdefghijkl", "ABCDEFGHIJKL"},                   // twelve letters
        {"abcdefghijklm", ""},                              // thirteen
        {"ab", ""},                                         // two
        {"\xC3\xA7" "a", ""},                               // ça: two letters
        {"ma\xC3\x9F", "MASS"},                             // maß: three letters make four
        {"peut-\xC3\xAAtre", ""},                           // a hyphen
        {"aujourd'hui", ""},                                // an apostrophe
        {"dog's", ""},
        {"\xC3\x90yr", "DYR"},                              // Ð is D
        {"\xC3\x9Eor", "THOR"},                             // Þ is TH
        {"\xC5\xA1" "ah", "SAH"},                            // šah
        {"l\xE2\x80\x99" "an", ""},                          // an apostrophe of three bytes
        {"caf\xC3", ""},                                    // cut in the middle of a character
        {"caf\xE9", ""},                                    // a Windows-1252 é is no UTF-8
        {"\xE2\x82\xAC" "uro", ""},                         // €
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(WordKeyOf(c.word), c.key);
    }
}

TEST(WordLists, KeepsEachKeyOnceSortedByLength) {
    WordLists lists;
    lists.Add(KeyLanguage::French, "# une note\r\nsoleil\r\nSoleil\r\nchat\r\n\r\nsol\xC3\xA9il\nchats\nabeille\n");
    lists.Add(KeyLanguage::French, "chat\nane\n\xC3\xA2ne\nzebre");
    EXPECT_EQ(WordsOf(lists, KeyLanguage::French),
              (std::vector<std::string>{"ANE", "CHAT", "CHATS", "ZEBRE", "SOLEIL", "ABEILLE"}));
    EXPECT_EQ(lists.Count(KeyLanguage::French), 6u);
    EXPECT_EQ(lists.Count(KeyLanguage::German), 0u);
    EXPECT_EQ(lists.Languages(), LanguageBit(KeyLanguage::French));

    // The letters each word shares with the one before it, for the search.
    lists.Add(KeyLanguage::German, "haus\nhaut\nhund\nbaum\n");
    const WordLists::Group four = lists.Words(KeyLanguage::German, 4);
    ASSERT_EQ(four.count, 4u);
    EXPECT_EQ(std::vector<int>(four.shared, four.shared + four.count), (std::vector<int>{0, 0, 3, 1}));
}

TEST(WordLists, ContainsOnlyItsWords) {
    WordLists lists;
    lists.Add(KeyLanguage::Spanish, "cielo\nlim\xC3\xB3n\nsecreto\n");
    const struct {
        const char* key;
        bool found;
    } cases[] = {{"CIELO", true}, {"LIMON", true}, {"SECRETO", true}, {"SECRET", false}, {"CIEL", false},
                 {"cielo", false}, {"", false},   {"AB", false},    {"LIMONSECRETOX", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(lists.Contains(KeyLanguage::Spanish, c.key), c.found);
        EXPECT_FALSE(lists.Contains(KeyLanguage::Italian, c.key));
    }
}

// Read in passing, a list answers as the kept words do.
TEST(WordLists, ListHoldsWhatAddKeeps) {
    const std::string list = "# MAISONS\r\nchat\r\nmais\xC3\xB4n\nZEBRE\nab\npeut-\xC3\xAAtre";
    WordLists kept;
    kept.Add(KeyLanguage::French, list);
    for (const char* key : {"CHAT", "MAISON", "ZEBRE", "MAISONS", "AB", "PEUTETRE", "CHA", ""}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(ListHolds(list, key), kept.Contains(KeyLanguage::French, key));
    }
    EXPECT_TRUE(ListHolds(list, "MAISON"));
    EXPECT_FALSE(ListHolds(list, "MAISONS"));
}

// A key index is taken as it lies; an index that is damaged, or made from a
// list of another size, is refused whole.
TEST(WordLists, TakesAKeyIndexThatChecksOut) {
    const std::vector<std::string> keys = {"ANE", "CHAT", "CHATS", "CHAUD", "ZEBRE", "MAISON"};
    const std::string good = KeyIndexOf(keys, 123);
    // Where the letters of the five-letter words lie, their shared counts
    // after them: before MAISON and its count, the last of the index.
    const std::size_t fives = good.size() - (6 + 1) - 3 * (5 + 1);
    const auto with = [&](std::size_t at, char byte) {
        std::string index = good;
        index[at] = byte;
        return index;
    };
    const struct {
        const char* what;
        std::string index;
        std::size_t list_bytes;
        bool taken;
    } cases[] = {
        {"sound", good, 123, true},
        {"made from a list of another size", good, 124, false},
        {"cut short", good.substr(0, good.size() - 1), 123, false},
        {"with a byte more", good + '\0', 123, false},
        {"a letter out of range", with(fives, 26), 123, false},
        {"a shared count out of range", with(fives + 3 * 5 + 1, 5), 123, false},
        {"without its NUL", good.substr(0, good.find('\0')), 123, false},
        {"a key list", "ANE\nCHAT\n", 123, false},
        {"empty", "", 0, false},
    };
    ASSERT_EQ(good[fives], 'C' - 'A');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WordLists lists;
        auto keeper = std::make_shared<const std::string>(c.index);
        EXPECT_EQ(lists.AddIndex(KeyLanguage::French, *keeper, c.list_bytes, keeper), c.taken);
        EXPECT_EQ(lists.Count(KeyLanguage::French), c.taken ? keys.size() : 0u);
        if (c.taken) {
            EXPECT_EQ(WordsOf(lists, KeyLanguage::French), (std::vector<std::string>{"ANE", "CHAT", "CHATS", "CHAUD",
                                                                                      "ZEBRE", "MAISON"}));
            EXPECT_TRUE(lists.Contains(KeyLanguage::French, "CHAUD"));
            const WordLists::Group five = lists.Words(KeyLanguage::French, 5);
            EXPECT_EQ(std::vector<int>(five.shared, five.shared + five.count), (std::vector<int>{0, 3, 0}));
        }
    }

    // The words of an index stay when more are added, and an index is
    // taken only for a language without words.
    WordLists lists;
    auto keeper = std::make_shared<const std::string>(good);
    ASSERT_TRUE(lists.AddIndex(KeyLanguage::French, *keeper, 123, keeper));
    keeper.reset();
    lists.Add(KeyLanguage::French, "chaton\nbleu\n");
    EXPECT_EQ(WordsOf(lists, KeyLanguage::French),
              (std::vector<std::string>{"ANE", "BLEU", "CHAT", "CHATS", "CHAUD", "ZEBRE", "CHATON", "MAISON"}));
    keeper = std::make_shared<const std::string>(good);
    EXPECT_FALSE(lists.AddIndex(KeyLanguage::French, *keeper, 123, keeper));
    EXPECT_EQ(lists.Count(KeyLanguage::French), 8u);
}

// The key indexes made at build time hold their key lists' words, as the
// lists read give them.
TEST(WordLists, KeyIndexesOfTheBuildHoldTheirKeyLists) {
    for (int l = 0; l < kKeyLanguageCount; ++l) {
        const auto language = static_cast<KeyLanguage>(l);
        const quibex_system::WordListNames& names = quibex_system::WordListNamesOf(language);
        SCOPED_TRACE(names.package);
        std::string list;
        auto index = std::make_shared<std::string>();
        ASSERT_TRUE(ReadFile(std::string(QUIBEX_WORD_DIR) + "/" + names.key_list, &list));
        ASSERT_TRUE(ReadFile(std::string(QUIBEX_WORD_DIR) + "/" + names.key_index, index.get()));
        WordLists from_list, from_index;
        from_list.Add(language, list);
        ASSERT_TRUE(from_index.AddIndex(language, *index, list.size(), index));
        EXPECT_EQ(from_index.Count(language), from_list.Count(language));
        for (std::size_t length = WordLists::kMinLetters; length <= WordLists::kMaxLetters; ++length) {
            SCOPED_TRACE(length);
            const WordLists::Group a = from_list.Words(language, length), b = from_index.Words(language, length);
            ASSERT_EQ(a.count, b.count);
            EXPECT_TRUE(std::equal(a.letters, a.letters + a.count * length, b.letters));
            EXPECT_TRUE(std::equal(a.shared, a.shared + a.count, b.shared));
        }
    }
}

// The key lists made at build time hold what the program itself makes of
// Debian's lists, where those are installed.
TEST(WordLists, KeyListsOfTheBuildMatchDebiansLists) {
    for (int l = 0; l < kKeyLanguageCount; ++l) {
        const auto language = static_cast<KeyLanguage>(l);
        const quibex_system::WordListNames& names = quibex_system::WordListNamesOf(language);
        SCOPED_TRACE(names.package);
        std::string ours, debians;
        ASSERT_TRUE(ReadFile(std::string(QUIBEX_WORD_DIR) + "/" + names.key_list, &ours));
        if (!ReadFile(std::string("/usr/share/dict/") + names.debian_list, &debians))
            GTEST_SKIP() << "no /usr/share/dict/" << names.debian_list;
        WordLists from_ours, from_debians;
        from_ours.Add(language, ours);
        from_debians.Add(language, debians);
        EXPECT_GT(from_ours.Count(language), 50000u);
        EXPECT_EQ(from_ours.Count(language), from_debians.Count(language));
        EXPECT_TRUE(WordsOf(from_ours, language) == WordsOf(from_debians, language));
    }
}

}  // namespace
