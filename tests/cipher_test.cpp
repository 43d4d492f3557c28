#include "cipher/cipher.h"
#include "cipher/cipher_paths.h"
#include "cipher/cipher_scalar.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Depuis = std::size_t (*)(char*, std::size_t, std::string_view, std::size_t);

std::string Coded(std::string text, std::string_view key) {
    CoderTexte(text.data(), text.size(), key);
    return text;
}

std::string Decoded(std::string text, std::string_view key) {
    DecoderTexte(text.data(), text.size(), key);
    return text;
}

std::string WithScalar(Depuis transform, std::string text, std::string_view key) {
    transform(text.data(), text.size(), key, 0);
    return text;
}

// --- Known vectors ---------------------------------------------------------

struct Vector {
    const char* name;
    std::string key;
    std::string plain;
    std::string coded;
};

// The longer texts cross 16-byte blocks, so the block paths (capitals only,
// mixed, key wrapping inside a block) are pinned down by fixed values too.
const Vector kVectors[] = {
    {"classic", "LEMON", "ATTACKATDAWN", "LXFOPVEFRNHR"},
    {"wraps_past_Z", "D", "XYZ", "ABC"},
    {"key_Z", "Z", "A", "Z"},
    {"key_of_As_is_identity", "AAAA", "HELLO World, \xC9T\xC9 2024", "HELLO World, \xC9T\xC9 2024"},
    {"cursor_skips_spaces", "LEMON", "ATTACK AT DAWN", "LXFOPV EF RNHR"},
    {"cursor_skips_digits_and_lower_case", "LEMON", "At 12h30, ATTACK the DAWN!", "Lt 12h30, EFHNNO the POJY!"},
    {"accents_cp1252_untouched", "CLEF", "\xC9T\xC9 \xE0 PARIS, \xE9t\xE9 \xC0 LYON",
     "\xC9V\xC9 \xE0 AEWKD, \xE9t\xE9 \xC0 PDQY"},
    {"crlf_lines", "LEMON", "ATTACK\r\nAT\r\nDAWN\r\n", "LXFOPV\r\nEF\r\nRNHR\r\n"},
    // 0xC1..0xDA are the capitals with the high bit set: they must not be taken
    // for letters; '@', '[', '`' and '{' border the letter ranges.
    {"high_bit_and_borders", "B", "\xC1\xDA\x80\xFF@[`{A", "\xC1\xDA\x80\xFF@[`{B"},
    {"capital_blocks_short_key", "LEMON", "THEQUICKBROWNFOXJUMPSOVERTHELAZYDOGTHEQUICKBROWNFOXJUMPS",
     "ELQEHTGWPEZAZTBINGACDSHSEELQZNKCPCTELQEHTGWPEZAZTBINGACD"},
    {"capital_blocks_long_key", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "THEQUICKBROWNFOXJUMPSOVERTHELAZYDOGTHEQUICKBROWNFOXJUMPS",
     "TIGTYNIRJAYHZSCMZLEIMJRBPSHFNDDDJVOCRPCHWRASJHQIBLVIUNRV"},
    {"mixed_blocks_key_of_17", "QWERTYUIOPASDFGHJ", "THEQUICKBROWNFOXJUMPSOVERTHELAZYDOG the QUICK BROWN fox",
     "JDIHNGWSPGOOQKUESKITJHTYZHWEDDEEKXW the MYZVI VZCLN fox"},
};

class KnownVector : public ::testing::TestWithParam<Vector> {};

TEST_P(KnownVector, EncodesAndDecodes) {
    const Vector& v = GetParam();
    EXPECT_EQ(Coded(v.plain, v.key), v.coded);
    EXPECT_EQ(Decoded(v.coded, v.key), v.plain);
    // The reference the random tests trust must agree with the fixed values too.
    EXPECT_EQ(WithScalar(CoderTexteScalaire, v.plain, v.key), v.coded);
    EXPECT_EQ(WithScalar(DecoderTexteScalaire, v.coded, v.key), v.plain);
}

INSTANTIATE_TEST_SUITE_P(Cipher, KnownVector, ::testing::ValuesIn(kVectors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cipher, EmptyBufferIsANoOp) {
    char byte = 'Q';
    CoderTexte(&byte, 0, "LEMON");
    DecoderTexte(&byte, 0, "LEMON");
    EXPECT_EQ(byte, 'Q');
    EXPECT_EQ(CoderTexteDepuis(&byte, 0, "LEMON", 3), 3u);
    EXPECT_EQ(DecoderTexteDepuis(&byte, 0, "LEMON", 3), 3u);
}

// Only the first n bytes change, whichever path (block or tail) ends at n.
TEST(Cipher, BytesPastNAreUntouched) {
    const std::string whole(64, 'M');
    for (std::size_t n : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 48u, 63u}) {
        SCOPED_TRACE(n);
        for (bool encode : {true, false}) {
            std::string text = whole;
            if (encode)
                CoderTexte(text.data(), n, "KEY");
            else
                DecoderTexte(text.data(), n, "KEY");
            const std::string alone = encode ? Coded(whole.substr(0, n), "KEY") : Decoded(whole.substr(0, n), "KEY");
            EXPECT_EQ(text.substr(0, n), alone);
            EXPECT_EQ(text.substr(n), whole.substr(n));
        }
    }
}

TEST(Cipher, DecodingWithAnotherKeyDoesNotRestore) {
    const std::string plain = "RENDEZ-VOUS \xC0 MIDI, PORTE SAINT-DENIS";
    EXPECT_NE(Decoded(Coded(plain, "LEMON"), "LEMOM"), plain);
    EXPECT_NE(Decoded(Coded(plain, "CLEF"), "CLEFS"), plain);
}

// --- Key rule --------------------------------------------------------------

struct KeyCase {
    const char* name;
    std::string key;
    KeyVerdict::Kind kind;
    std::size_t position;
};

const KeyCase kKeyCases[] = {
    {"empty", "", KeyVerdict::Empty, 0},
    {"single_capital", "A", KeyVerdict::Accepted, 0},
    {"whole_alphabet", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", KeyVerdict::Accepted, 0},
    {"thousand_capitals", std::string(1000, 'Q'), KeyVerdict::Accepted, 0},
    {"space_between_words", "BONJOUR MONDE", KeyVerdict::WrongByte, 7},
    {"first_byte_E_acute", "\xC9T\xC9", KeyVerdict::WrongByte, 0},
    {"first_of_several_wrong", "AB1c d", KeyVerdict::WrongByte, 2},
    {"lower_case", "lemon", KeyVerdict::WrongByte, 0},
    {"lower_case_at_end", "LEMOn", KeyVerdict::WrongByte, 4},
    {"at_sign_below_A", "AB@", KeyVerdict::WrongByte, 2},
    {"bracket_above_Z", "Z[", KeyVerdict::WrongByte, 1},
    {"capital_with_high_bit", "K\xC1", KeyVerdict::WrongByte, 1},
    {"embedded_nul", std::string("AB\0CD", 5), KeyVerdict::WrongByte, 2},
    {"wrong_byte_after_1000", std::string(1000, 'Q') + "-", KeyVerdict::WrongByte, 1000},
};

class KeyRule : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyRule, Verdict) {
    const KeyCase& c = GetParam();
    const KeyVerdict v = CheckKey(c.key);
    EXPECT_EQ(v.kind, c.kind);
    if (c.kind == KeyVerdict::WrongByte) {
        EXPECT_EQ(v.position, c.position);
    }
}

INSTANTIATE_TEST_SUITE_P(Cipher, KeyRule, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Every instruction-set path against the byte-at-a-time reference --------

// Each test below runs once per path, forced; a path this processor cannot run
// is skipped. The path chosen by default comes back afterwards.
class EveryPath : public ::testing::TestWithParam<CipherPath> {
protected:
    void SetUp() override {
        if (!ForceCipherPath(GetParam())) GTEST_SKIP() << CipherPathName(GetParam()) << " not on this processor";
    }
    void TearDown() override { ForceCipherPath(defaultPath_); }

private:
    CipherPath defaultPath_ = ActiveCipherPath();
};

std::string PathName(const ::testing::TestParamInfo<CipherPath>& info) { return CipherPathName(info.param); }

// Texts laid out where a path can go wrong: a capital's rank within its block,
// the letters of one block following on from the block before, a full block
// beside mixed ones, bytes next to the capital range, and letters that run over
// the key's end inside a group. Expected values come from the reference.
struct PathCase {
    const char* name;
    std::string key;
    std::size_t cursor;
    std::string text;
};

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string s;
    for (std::size_t i = 0; i < times; ++i) s += piece;
    return s;
}

// A 64-byte group with a capital only at the first and last byte of each block.
std::string BlockEdges() {
    std::string s(64, ' ');
    for (std::size_t b = 0; b < 64; b += 16) s[b] = s[b + 15] = static_cast<char>('A' + b / 4);
    return s;
}

// Runs of groups without a capital, shorter and longer than a path may skip,
// each ended by a capital at either edge of a half-group, then a run that lasts
// into the bytes after the last whole group.
std::string QuietRuns() {
    std::string s;
    for (std::size_t groups : {3, 4, 5, 9})
        for (std::size_t at : {0, 31, 32, 63}) {
            s += std::string(groups * 64, 'e');
            std::string group(64, ' ');
            group[at] = 'Q';
            s += group;
        }
    return s + std::string(5 * 64 + 7, 'e') + "FIN DU TEXTE";
}

const std::string kProse = "L'\xC9T\xC9 DERNIER, \xC0 PARIS, NOUS AVONS VU 12 FOIS LA TOUR !\r\nQU'EN DITES-VOUS ?\r\n";

const PathCase kPathCases[] = {
    {"capitals_prose_short_key", "LEMON", 0, Repeat(kProse, 7)},
    {"capitals_prose_key_of_17", "QWERTYUIOPASDFGHJ", 16, Repeat(kProse, 7)},
    {"capitals_prose_long_key_wraps", std::string(300, 'B') + "XYZ", 290, Repeat(kProse, 9)},
    {"one_letter_key", "Z", 0, Repeat(kProse, 3)},
    {"capitals_at_block_edges", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 5, Repeat(BlockEdges(), 3)},
    {"one_capital_per_group", "KEY", 2, Repeat(std::string(63, 'a') + "Q", 4)},
    {"full_block_beside_mixed", "CLEF", 1, Repeat(std::string(16, 'W') + "W W W W W W W W " + std::string(32, 'x'), 3)},
    {"full_groups_then_prose", "VIGENERE", 7, std::string(128, 'M') + Repeat(kProse, 2)},
    {"runs_without_capitals", "NUIT", 3, QuietRuns()},
    {"bytes_next_to_the_range", "B", 0, Repeat("A@Z[a`z{\xC1\xDA\x80\xFF\x40\x5B\x60\x7B", 12)},
    {"every_byte_value", "QUIBEX", 3, [] {
         std::string s;
         for (int b = 0; b < 512; ++b) s += static_cast<char>(b * 7 % 256);
         return s;
     }()},
};

TEST_P(EveryPath, PathCasesMatchReference) {
    for (const PathCase& c : kPathCases) {
        SCOPED_TRACE(c.name);
        for (bool encode : {true, false}) {
            std::string fast = c.text, reference = c.text;
            const std::size_t end = (encode ? CoderTexteDepuis : DecoderTexteDepuis)(fast.data(), fast.size(), c.key, c.cursor);
            const std::size_t expected =
                (encode ? CoderTexteScalaire : DecoderTexteScalaire)(reference.data(), reference.size(), c.key, c.cursor);
            EXPECT_TRUE(fast == reference) << (encode ? "encode" : "decode");
            EXPECT_EQ(end, expected) << (encode ? "encode" : "decode");
        }
    }
}

// Uniform bytes almost never give a block of capitals only, nor 64 bytes without
// one, so texts are drawn from several mixes: any byte, capitals only, capitals
// broken up now and then, prose (lower case with a few capitals) and upper-case
// prose (four bytes in five capitals).
constexpr int kMixes = 5;

std::string RandomText(std::mt19937& rng, std::size_t n, int mix) {
    std::uniform_int_distribution<int> anyByte(0, 255), capital('A', 'Z'), lower('a', 'z'), percent(0, 99);
    std::string text(n, '\0');
    for (char& c : text) {
        const int roll = percent(rng);
        switch (mix) {
            case 0: c = static_cast<char>(anyByte(rng)); break;
            case 1: c = static_cast<char>(capital(rng)); break;
            case 2: c = static_cast<char>(roll < 97 ? capital(rng) : anyByte(rng)); break;
            case 3: c = static_cast<char>(roll < 3 ? capital(rng) : roll < 5 ? anyByte(rng) : roll < 20 ? ' ' : lower(rng)); break;
            default: c = static_cast<char>(roll < 80 ? capital(rng) : roll < 93 ? ' ' : roll < 97 ? '\xC9' : '\n'); break;
        }
    }
    return text;
}

std::string RandomKey(std::mt19937& rng, std::size_t m) {
    std::uniform_int_distribution<int> capital('A', 'Z');
    std::string key(m, 'A');
    for (char& c : key) c = static_cast<char>(capital(rng));
    return key;
}

// Key lengths around 16, 32, 64 and 256 bytes, where the way 16 or 64
// consecutive key letters are fetched changes, and a few others.
const std::size_t kKeyLengths[] = {1, 2, 3, 5, 7, 8, 15, 16, 17, 21, 31, 32, 33, 63, 64, 65, 100, 255, 256, 257, 1000};

TEST_P(EveryPath, RandomTextsMatchReferenceAndRoundTrip) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<std::size_t> offsetIn(0, 15);
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 80; ++n) lengths.push_back(n);
    for (std::size_t n : {127u, 128u, 129u, 255u, 256u, 1000u, 4099u, 20000u}) lengths.push_back(n);

    for (std::size_t m : kKeyLengths) {
        for (std::size_t n : lengths) {
            for (int mix = 0; mix < kMixes; ++mix) {
                const std::string key = RandomKey(rng, m);
                const std::string plain = RandomText(rng, n, mix);
                const std::size_t start = std::uniform_int_distribution<std::size_t>(0, m - 1)(rng);
                SCOPED_TRACE(::testing::Message() << "m=" << m << " n=" << n << " mix=" << mix << " cursor=" << start);

                // Unaligned starts as well, as a caller's buffer may begin anywhere.
                const std::size_t offset = offsetIn(rng);
                std::string fast(offset, '#');
                fast += plain;
                std::string reference = plain;

                const std::size_t fastEnd = CoderTexteDepuis(fast.data() + offset, n, key, start);
                const std::size_t referenceEnd = CoderTexteScalaire(reference.data(), n, key, start);
                ASSERT_EQ(fast.substr(offset), reference);
                ASSERT_EQ(fastEnd, referenceEnd);

                EXPECT_EQ(DecoderTexteDepuis(fast.data() + offset, n, key, start), referenceEnd);
                DecoderTexteScalaire(reference.data(), n, key, start);
                ASSERT_EQ(fast.substr(offset), plain);
                ASSERT_EQ(reference, plain);

                // Decoding the plain text directly exercises the decoder's own
                // wrap below 'A', which the round trip alone can mask.
                std::string fastDecoded = plain, referenceDecoded = plain;
                DecoderTexteDepuis(fastDecoded.data(), n, key, start);
                DecoderTexteScalaire(referenceDecoded.data(), n, key, start);
                ASSERT_EQ(fastDecoded, referenceDecoded);
            }
        }
    }
}

TEST_P(EveryPath, WholeCallsStartAtFirstKeyLetter) {
    std::mt19937 rng(7);
    for (std::size_t m : kKeyLengths) {
        const std::string key = RandomKey(rng, m);
        const std::string plain = RandomText(rng, 777, 3);
        EXPECT_EQ(Coded(plain, key), WithScalar(CoderTexteScalaire, plain, key)) << "m=" << m;
        EXPECT_EQ(Decoded(plain, key), WithScalar(DecoderTexteScalaire, plain, key)) << "m=" << m;
    }
}

// A text fed in pieces, each call resuming at the cursor the previous returned,
// must come out as from one call over the whole buffer.
TEST_P(EveryPath, ChunkedCallsEqualOneCall) {
    std::mt19937 rng(99);
    for (std::size_t m : kKeyLengths) {
        for (int mix = 0; mix < kMixes; ++mix) {
            for (int round = 0; round < 20; ++round) {
                const std::string key = RandomKey(rng, m);
                const std::size_t n = std::uniform_int_distribution<std::size_t>(0, 3000)(rng);
                const std::string plain = RandomText(rng, n, mix);
                SCOPED_TRACE(::testing::Message() << "m=" << m << " n=" << n << " mix=" << mix);

                for (Depuis transform : {&CoderTexteDepuis, &DecoderTexteDepuis}) {
                    std::string whole = plain;
                    const std::size_t wholeEnd = transform(whole.data(), n, key, 0);

                    std::string pieces = plain;
                    std::size_t cursor = 0;
                    for (std::size_t p = 0; p < n;) {
                        // Mostly short pieces so that boundaries fall inside blocks.
                        const std::size_t most = round % 2 ? 40 : 600;
                        const std::size_t len = std::min(n - p, std::uniform_int_distribution<std::size_t>(0, most)(rng));
                        cursor = transform(pieces.data() + p, len, key, cursor);
                        p += len;
                    }
                    ASSERT_EQ(pieces, whole);
                    ASSERT_EQ(cursor, wholeEnd);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cipher, EveryPath, ::testing::ValuesIn(kCipherPaths), PathName);

// The default is the fastest path this processor can run.
TEST(CipherDispatch, ChoosesTheFastestAvailablePath) {
    CipherPath fastest = CipherPath::Sse2;
    for (CipherPath path : kCipherPaths)
        if (CipherPathAvailable(path)) fastest = path;
    EXPECT_EQ(ActiveCipherPath(), fastest);
    EXPECT_TRUE(CipherPathAvailable(CipherPath::Sse2));
}

}  // namespace
