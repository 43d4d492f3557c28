// libFuzzer target for the key recovery: any bytes give an answer without a
// sanitizer finding, and fed whole or in pieces, the recovery keeps the same
// (so that every guess is the same). The ctest run bounds the time each
// input may take (-timeout).
//
// Input layout: [longest key: 1 byte][piece length: 1][flags: 1][text: rest]
// The longest key is 1 to 16 letters, where every path of the search is
// taken. With flag bit 0, 15 bytes in 16 become capitals, so that texts long
// enough to be analysed turn up early; the seed inputs (fuzz/seeds) are coded
// prose, whose mutations reach the found keys. With bit 1, a few words of
// each language are tried as keys; with bit 2, the text itself is read as the
// French word list too, whose words must then be 3 to 12 capitals. Bits 3 to
// 5 pick the one language searched (0 to 4), or with 5 to 7 all of them: a
// fifth of the work, the competition of languages still tried. With bit 6,
// the text's first byte is the length of a crib that follows it, the coded
// text after that.

#include "analysis/search/crib.h"
#include "analysis/key_recovery.h"
#include "analysis/models/word_lists.h"

#include <algorithm>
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

constexpr const char* kWords[kKeyLanguageCount] = {
    "cle\nmaison\nsoleil\njardin\nsecret\n", "key\nlemon\ncastle\ngarden\nsecret\n",
    "haus\ngarten\nhimmel\nsonne\n", "cielo\nsecreto\nlim\xC3\xB3n\n", "sole\nchiave\nlimone\n"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::size_t max_length = 1 + data[0] % 16;
    const int language = (data[2] >> 3) & 7;
    const KeyLanguages languages = language < kKeyLanguageCount ? LanguageBit(static_cast<KeyLanguage>(language))
                                                                : kAllKeyLanguages;
    const std::size_t piece = 1 + data[1];
    const bool to_capitals = data[2] & 1;
    std::size_t start = 3;
    std::size_t crib_bytes = 0;
    if ((data[2] & 0x40) != 0 && size > start) {
        crib_bytes = std::min<std::size_t>(data[start], size - start - 1);
        start += 1 + crib_bytes;
    }
    // Buffers of exactly their text's size, so that AddressSanitizer sees any read past them.
    std::unique_ptr<char[]> crib_text(new char[crib_bytes]);
    std::copy(data + start - crib_bytes, data + start, crib_text.get());
    const Crib crib(std::string_view(crib_text.get(), crib_bytes));
    const std::size_t n = size - start;
    std::unique_ptr<char[]> bytes(new char[n]);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = data[start + i];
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
    const KeyGuess guess = whole.Guess(max_length, languages, &words, &crib);

    KeyRecovery pieces;
    for (std::size_t at = 0; at < n; at += piece) pieces.Feed(text + at, n - at < piece ? n - at : piece);
    pieces.Feed(text, 0);
    Check(pieces == whole, "pieces kept otherwise than the whole");

    std::size_t capitals = 0;
    for (std::size_t i = 0; i < n; ++i) capitals += text[i] >= 'A' && text[i] <= 'Z';
    Check(guess.capitals_seen == capitals, "capitals miscounted");
    // A crib that shows its key repeated is checked however short the text.
    Check(guess.kind != KeyGuess::Found || capitals >= guess.min_capitals || guess.crib == KeyGuess::Used,
          "a key from too few capitals");
    Check((guess.crib == KeyGuess::NoCrib) == crib.Empty(), "a crib taken for none, or none for a crib");
    Check(guess.crib != KeyGuess::Used || (guess.kind == KeyGuess::Found && guess.crib_placements > 0),
          "a crib used without a key or a place");
    if (guess.kind == KeyGuess::Found) {
        Check(!guess.key.empty() && guess.key.size() <= max_length, "key length out of range");
        Check((languages & LanguageBit(guess.language)) != 0, "a language that was not searched");
        for (char c : guess.key) Check(c >= 'A' && c <= 'Z', "key holds a byte outside A..Z");
        bool listed = false;
        for (int l = 0; l < kKeyLanguageCount; ++l) listed = listed || words.Contains(static_cast<KeyLanguage>(l), guess.key);
        Check(guess.is_word == listed, "a key called a word that is none, or the other way");
        ConfidenceOf(guess);
        if (guess.crib == KeyGuess::Used) {
            Check(guess.crib_letters.size() == guess.key.size(), "crib letters not of the key's length");
            for (std::size_t j = 0; j < guess.key.size(); ++j)
                Check(guess.crib_letters[j] == '.' || guess.crib_letters[j] == guess.key[j],
                      "a crib letter that is not the key's");
        }
    } else {
        Check(guess.key.empty(), "a refusal with a key");
    }
    return 0;
}
