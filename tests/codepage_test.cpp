#include "codepage/cp1252.h"
#include "codepage/letter_folds.h"
#include "codepage/utf8.h"
#include "codepage/utf8_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

Utf16String U16(std::u16string_view text) { return Utf16String(text.begin(), text.end()); }

std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (!out.empty()) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// --- UTF-16 to UTF-8 and back -----------------------------------------------

struct Utf16Case {
    const char* name;
    std::u16string utf16;
    std::string utf8;
};

const Utf16Case kUtf16Cases[] = {
    {"empty", u"", ""},
    {"ascii", u"ATTAQUE a 5h", "ATTAQUE a 5h"},
    {"latin1", u"\u00C9t\u00E9", "\xC3\x89t\xC3\xA9"},
    {"polish", u"\u0141\u00F3d\u017A", "\xC5\x81\xC3\xB3" "d\xC5\xBA"},
    {"euro_three_bytes", u"\u20AC", "\xE2\x82\xAC"},
    {"emoji_pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
    {"last_plane", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
    {"lone_high_surrogate", u"A\xD83D" "B", "A\xED\xA0\xBD" "B"},
    {"lone_low_surrogate", u"\xDE00", "\xED\xB8\x80"},
    {"high_surrogate_at_end", u"Z\xD800", "Z\xED\xA0\x80"},
    {"low_then_high_is_two_lone_ones", u"\xDC00\xD800", "\xED\xB0\x80\xED\xA0\x80"},
    {"zero_unit_kept", std::u16string(u"A\0B", 3), std::string("A\0B", 3)},
};

TEST(Utf16ToUtf8, GivesTheBytesAndComesBack) {
    for (const Utf16Case& c : kUtf16Cases) {
        const Utf16String wide = U16(c.utf16);
        const std::string narrow = Utf16ToUtf8(wide);
        EXPECT_EQ(Hex(narrow), Hex(c.utf8)) << c.name;
        EXPECT_EQ(Utf8LengthOf(wide), c.utf8.size()) << c.name;
        EXPECT_TRUE(Utf8ToUtf16(narrow) == wide) << c.name;
    }
}

// Any sequence of 16-bit units, paired or not, survives the way there and back.
TEST(Utf16ToUtf8, RandomUnitsRoundTrip) {
    std::mt19937 random(22);
    std::uniform_int_distribution<int> unit(0, 0xFFFF);
    std::uniform_int_distribution<int> surrogate(0xD800, 0xDFFF);
    for (int round = 0; round < 2000; ++round) {
        Utf16String text(static_cast<std::size_t>(round % 40), 0);
        for (auto& u : text) u = static_cast<Utf16Unit>(round % 3 == 0 ? surrogate(random) : unit(random));
        const std::string narrow = Utf16ToUtf8(text);
        ASSERT_TRUE(Utf8ToUtf16(narrow) == text) << "round " << round;
        ASSERT_EQ(narrow.size(), Utf8LengthOf(text));
    }
}

// Every byte of a character outside A-Z is 0x80 or above, or not a capital:
// the cipher cannot take one for a letter.
TEST(Utf16ToUtf8, NoCharacterButAToZGivesACapitalByte) {
    for (unsigned c = 0x80; c < 0x10000; ++c) {
        const std::string bytes = Utf16ToUtf8(Utf16String(1, static_cast<Utf16Unit>(c)));
        for (const char b : bytes) ASSERT_GE(static_cast<unsigned char>(b), 0x80) << std::hex << c;
    }
}

struct InvalidCase {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

TEST(Utf8ToUtf16, BytesThatStartNoSequenceBecomeReplacements) {
    const InvalidCase cases[] = {
        {"lone_continuation", "A\x80" "B", u"A\uFFFDB"},
        {"overlong_slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong_three_bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"cut_short", "\xE2\x82", u"\uFFFD\uFFFD"},
        {"beyond_last_plane", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cp1252_e_acute", "\xE9t\xE9", u"\uFFFDt\uFFFD"},
    };
    for (const InvalidCase& c : cases) EXPECT_TRUE(Utf8ToUtf16(c.utf8) == U16(c.utf16)) << c.name;
}

// --- The one UTF-8 decoder --------------------------------------------------

// What the decoder makes of bytes: each character, or each byte that is none
// (written "!XX"), the same fed byte by byte as read from the front.
std::string Decoded(std::string_view bytes) {
    std::string out;
    const auto show = [&](Utf8Char c) {
        char item[16];
        std::snprintf(item, sizeof item, c.valid ? "U+%04X " : "!%02X ", static_cast<unsigned>(c.code));
        out += item;
    };
    Utf8Decoder decoder;
    for (const char byte : bytes) decoder.Take(static_cast<std::uint8_t>(byte), show);
    decoder.Finish(show);
    return out;
}

std::string DecodedFromTheFront(std::string_view bytes) {
    std::string out;
    while (!bytes.empty()) {
        std::size_t length = 0;
        const Utf8Char c = DecodeUtf8Front(bytes, &length);
        char item[16];
        std::snprintf(item, sizeof item, c.valid ? "U+%04X " : "!%02X ", static_cast<unsigned>(c.code));
        out += item;
        bytes.remove_prefix(length);
    }
    return out;
}

TEST(Utf8Decoder, ReadsWellFormedCharactersAndSurrogatesAndNothingElse) {
    const struct {
        const char* name;
        std::string bytes;
        std::string decoded;
    } cases[] = {
        {"ascii", "A z", "U+0041 U+0020 U+007A "},
        {"two bytes", "\xC3\xA9", "U+00E9 "},
        {"three bytes, read whole", "\xE2\x80\x99", "U+2019 "},
        {"four bytes", "\xF0\x9F\x98\x80", "U+1F600 "},
        {"the last code point", "\xF4\x8F\xBF\xBF", "U+10FFFF "},
        {"a high surrogate, as Utf16ToUtf8 writes it", "\xED\xA0\x80", "U+D800 "},
        {"a low surrogate", "\xED\xBF\xBF", "U+DFFF "},
        {"a stray continuation byte", "\x80", "!80 "},
        {"a lead byte before a capital", "\xC3X", "!C3 U+0058 "},
        {"a sequence cut after two of three", "\xE2\x82X", "!E2 !82 U+0058 "},
        {"a sequence cut at the end", "A\xE2\x82", "U+0041 !E2 !82 "},
        {"a lead byte before another sequence", "\xC3\xE2\x82\xAC", "!C3 U+20AC "},
        {"an overlong two-byte form", "\xC0\xAF", "!C0 !AF "},
        {"an overlong three-byte form", "\xE0\x80\x9F", "!E0 !80 !9F "},
        {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", "!F0 !8F !BF !BF "},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "!F4 !90 !80 !80 "},
        {"a byte that leads nothing", "\xF5\x80", "!F5 !80 "},
        {"code page 1252 e acute", "\xE9t\xE9", "!E9 U+0074 !E9 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decoded(c.bytes), c.decoded);
        EXPECT_EQ(DecodedFromTheFront(c.bytes), c.decoded);
    }
}

// The start of a text on one line: characters counted, never cut; line
// breaks and tabs one space each; a byte that is no UTF-8 one character.
TEST(OneLineStart, FirstCharactersOnOneLine) {
    const struct {
        const char* name;
        std::string text;
        std::size_t characters;
        std::string line;
        bool cut;
    } cases[] = {
        {"shorter than asked", "ABC", 5, "ABC", false},
        {"as long as asked", "ABCDE", 5, "ABCDE", false},
        {"longer", "ABCDEF", 5, "ABCDE", true},
        {"empty", "", 5, "", false},
        {"accents count as one each", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80!", 6,
         "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80", true},
        {"code page 1252 bytes count as one each", "\xE9t\xE9 \x80\x85", 5, "\xE9t\xE9 \x80", true},
        {"a sequence cut short is its bytes", "A\xE2\x82", 3, "A\xE2\x82", false},
        {"line breaks and tabs", "A\r\nB\nC\rD\tE\vF\fG", 20, "A B C D E F G", false},
        {"CR LF is one line break", "A\r\n\r\nB", 4, "A  B", false},
        {"Unicode line breaks", "A\xC2\x85" "B\xE2\x80\xA8" "C\xE2\x80\xA9", 6, "A B C ", false},
        {"no character asked", "ABC", 0, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool cut = !c.cut;
        EXPECT_EQ(OneLineStart(c.text, c.characters, &cut), c.line);
        EXPECT_EQ(cut, c.cut);
    }
}

// --- Letters and their folds ------------------------------------------------

TEST(LetterFolds, WordsFoldEveryLetterTextsReadOnlyTheCapitalsInClear) {
    const struct {
        char32_t code;
        const char* word;
        const char* text;
    } cases[] = {
        {U'a', "A", ""},       {U'Q', "Q", ""},       {U'\u00C9', "E", "E"},   {U'\u00E9', "E", ""},
        {U'\u00C6', "AE", "AE"}, {U'\u0152', "OE", "OE"}, {U'\u0153', "OE", ""}, {U'\u00DF', "SS", "SS"},
        {U'\u00D0', "D", "D"},   {U'\u00DE', "TH", "TH"}, {U'\u0160', "S", "S"},   {U'\u0178', "Y", "Y"},
        {U'\u00FF', "Y", ""},    {U'\u00D7', "", ""},     {U'\u0141', "", ""},     {U'1', "", ""},
        {U'\u00AA', "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.code));
        EXPECT_EQ(WordFoldOf(c.code), c.word);
        EXPECT_EQ(TextFoldOf(c.code), c.text);
    }
}

// --- Code page 1252 ---------------------------------------------------------

TEST(Cp1252, EveryByteGoesToUtf8AndBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_EQ(Hex(Utf8To1252(utf8)), Hex(all));
    EXPECT_EQ(Hex(Cp1252ToUtf8("\x80\x8A\x9F\xE9")), Hex("\xE2\x82\xAC\xC5\xA0\xC5\xB8\xC3\xA9"));
}

TEST(Cp1252, CharactersOutsideItBecomeTheReplacementWithNoBestFit) {
    const struct {
        const char* name;
        std::string utf8;
        std::string cp1252;
    } cases[] = {
        {"polish_capitals_not_letters", "\xC5\x81\xC3\x93" "D\xC5\xB9", "?\xD3" "D?"},
        {"dotless_i", "\xC4\xB1", "?"},
        {"emoji", "\xF0\x9F\x98\x80!", "?!"},
        {"invalid_byte", "\xE9", "?"},
        {"lone_surrogate", "\xED\xA0\x80", "?"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(Utf8To1252(c.utf8)), Hex(c.cp1252)) << c.name;
}

// --- Upper case -------------------------------------------------------------

TEST(UpperCaseUtf8, CapitalsForLettersAndNeverAToZFromOthers) {
    const struct {
        const char* name;
        std::string text;
        std::string upper;
    } cases[] = {
        {"ascii", "cle Ok 42", "CLE OK 42"},
        {"latin1_accents", "\xC3\xA9\xC3\xA8\xC3\xA0\xC3\xA7\xC3\xBF", "\xC3\x89\xC3\x88\xC3\x80\xC3\x87\xC5\xB8"},
        {"division_sign_and_sharp_s_stay", "\xC3\xB7\xC3\x9F", "\xC3\xB7\xC3\x9F"},
        {"l_stroke_and_z_acute", "\xC5\x82\xC5\xBA", "\xC5\x81\xC5\xB9"},
        {"odd_pairs_of_latin_a", "\xC4\xBE\xC5\x88", "\xC4\xBD\xC5\x87"},  // ľ ň
        {"dotless_i_and_long_s_stay", "\xC4\xB1\xC5\xBF", "\xC4\xB1\xC5\xBF"},
        // Final sigma keeps its form, as the system's edit control leaves it.
        {"greek", "\xCE\xB1\xCF\x82\xCF\x89", "\xCE\x91\xCF\x82\xCE\xA9"},
        {"armenian_and_fullwidth", "\xD5\xA1\xEF\xBD\x81", "\xD4\xB1\xEF\xBC\xA1"},  // ա ａ
        {"cyrillic", "\xD0\xB0\xD1\x8F\xD1\x91", "\xD0\x90\xD0\xAF\xD0\x81"},
        {"cjk_and_emoji_stay", "\xE4\xB8\xAD\xF0\x9F\x98\x80", "\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {"invalid_bytes_stay", "a\xE9z", "A\xE9Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(UpperCaseUtf8(c.text)), Hex(c.upper)) << c.name;
}

// The code page's own upper case, read as UTF-8, is the same, but for the
// florin sign, whose capital the code page lacks.
TEST(UpperCaseUtf8, AgreesWithCodePage1252) {
    std::string all;
    for (int b = 0x20; b < 256; ++b)
        if (b != 0x83) all.push_back(static_cast<char>(b));
    EXPECT_EQ(Hex(UpperCaseUtf8(Cp1252ToUtf8(all))), Hex(Cp1252ToUtf8(UpperCase1252(all))));
    EXPECT_EQ(Hex(UpperCaseUtf8("\xC6\x92")), "C6 91");
}

}  // namespace
