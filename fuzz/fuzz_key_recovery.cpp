// libFuzzer target for the key recovery: any bytes give an answer without a
// sanitizer finding, and the same answer whether they are fed whole or in
// pieces. The ctest run bounds the time each input may take (-timeout).
//
// Input layout: [longest key: 1 byte][piece length: 1][flags: 1][text: rest]
// With flag bit 0, 15 bytes in 16 become capitals, so that texts long enough
// to be analysed turn up early; the seed inputs (fuzz/seeds) are coded prose,
// whose mutations reach the found keys. With bit 1, a few words of each
// language are tried as keys; with bit 2, the text itself is read as the
// French word list too, whose words must then be 3 to 12 capitals.

#include "analysis/key_recovery.h"
#include "analysis/word_lists.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_key_recovery: %s\n", what);
    std::abort();
}

bool SameGuess(const KeyGuess& a, const KeyGuess& b) {
    if (a.kind != b.kind || a.key != b.key || a.language != b.language || a.is_word != b.is_word ||
        a.capitals_seen != b.capitals_seen || a.capitals_used != b.capitals_used ||
        a.best_length_count != b.best_length_count || a.margin != b.margin ||
        a.weakest_letter_lead != b.weakest_letter_lead)
        return false;
    for (std::size_t k = 0; k < a.best_length_count; ++k)
        if (a.best_lengths[k].length != b.best_lengths[k].length || a.best_lengths[k].score != b.best_lengths[k].score)
            return false;
    return true;
}

constexpr const char* kWords[kKeyLanguageCount] = {
    "cle\nmaison\nsoleil\njardin\nsecret\n", "key\nlemon\ncastle\ngarden\nsecret\n",
    "haus\ngarten\nhimmel\nsonne\n", "cielo\nsecreto\nlim\xC3\xB3n\n", "sole\nchiave\nlimone\n"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    // 0 asks for the default; anything above the limit is clamped by the recovery.
    const std::size_t max_length = data[0] == 0 ? KeyRecovery::kDefaultMaxLength : data[0];
    const std::size_t piece = 1 + data[1];
    const bool to_capitals = data[2] & 1;
    const std::size_t n = size - 3;
    // A buffer of exactly the text's size, so that AddressSanitizer sees any read past it.
    std::unique_ptr<char[]> bytes(new char[n]);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = data[3 + i];
        bytes[i] = static_cast<char>(to_capitals && b < 0xF0 ? 'A' + b % 26 : b);
    }
    const char* text = bytes.get();

    WordLists words;
    if (data[2] & 2)
        for (int l = 0; l < kKeyLanguageCount; ++l) words.Add(static_cast<KeyLanguage>(l), kWords[l]);
    if (data[2] & 4) {
        words.Add(KeyLanguage::French, std::string_view(text, n));
        for (std::size_t length = 1; length <= 2 * WordLists::kMaxLetters; ++length) {
            const WordLists::Group group = words.Words(KeyLanguage::French, length);
            Check(group.count == 0 || (length >= WordLists::kMinLetters && length <= WordLists::kMaxLetters),
                  "a word of a length outside 3..12");
            for (std::size_t i = 0; i < group.count * group.length; ++i)
                Check(group.letters[i] < 26, "a word with a letter outside A..Z");
        }
    }

    KeyRecovery whole;
    whole.Feed(text, n);
    const KeyGuess guess = whole.Guess(max_length, kAllKeyLanguages, &words);

    KeyRecovery pieces;
    for (std::size_t at = 0; at < n; at += piece) pieces.Feed(text + at, n - at < piece ? n - at : piece);
    pieces.Feed(text, 0);
    Check(SameGuess(pieces.Guess(max_length, kAllKeyLanguages, &words), guess),
          "pieces give another guess than the whole");

    std::size_t capitals = 0;
    for (std::size_t i = 0; i < n; ++i) capitals += text[i] >= 'A' && text[i] <= 'Z';
    Check(guess.capitals_seen == capitals, "capitals miscounted");
    Check(guess.kind != KeyGuess::Found || capitals >= guess.min_capitals, "a key from too few capitals");
    if (guess.kind == KeyGuess::Found) {
        Check(!guess.key.empty() && guess.key.size() <= max_length, "key length out of range");
        for (char c : guess.key) Check(c >= 'A' && c <= 'Z', "key holds a byte outside A..Z");
        bool listed = false;
        for (int l = 0; l < kKeyLanguageCount; ++l) listed = listed || words.Contains(static_cast<KeyLanguage>(l), guess.key);
        Check(guess.is_word == listed, "a key called a word that is none, or the other way");
        ConfidenceOf(guess);
    } else {
        Check(guess.key.empty(), "a refusal with a key");
    }
    return 0;
}
