// The AVX2 path: the SSSE3 path's shuffle by rank on 32 bytes at a time. The
// shuffle stays within each 16-byte lane, so each lane counts its own ranks and
// reads its letters after those of the capitals before it, counted from the
// group's mask up front so that no lane waits for the one before. Every group
// takes the same steps whatever its capitals (only a group of capitals alone
// takes fewer, and a long run of groups without one is only tested): in
// lower-case prose, branches on how many there are would miss far more often
// than the shuffle costs. The loop is then bound by how many
// instructions it issues, so each step is the one that takes fewest.
#include "cipher/cipher_blocks.h"

#include <immintrin.h>

#include <cstdint>

namespace cipher_detail {

namespace {

#define QUIBEX_AVX2 __attribute__((target("avx2,popcnt"), always_inline)) inline

QUIBEX_AVX2 __m256i Load32(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

QUIBEX_AVX2 void Store32(char* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// Each byte plus 0x3F: the capitals land on 0x80..0x99, the lowest signed
// values, so one signed compare finds them.
QUIBEX_AVX2 __m256i Lifted(__m256i c) { return _mm256_add_epi8(c, _mm256_set1_epi8(0x3F)); }

QUIBEX_AVX2 __m256i CapitalBytes32(__m256i lifted) { return _mm256_cmpgt_epi8(_mm256_set1_epi8(-128 + 26), lifted); }

// Thirty-two bytes c (and `lifted`, the same plus 0x3F) shifted by the letters
// k where `capital` is 0xFF, the other bytes as they were, taken back from c at
// the end. Encoding adds k and 0x3F once more to the lifted capitals, which
// gives (c - 'A') + (k - 'A') modulo 256, from 0 to 50: taking 26 away is the
// smaller of the two as unsigned bytes exactly when the sum is past 25, since
// below that it wraps. Decoding works on c - k, from -25 to 25, where adding
// 26 to the negative ones is the smaller of the two. Either then adds 'A'.
template <bool kEncode>
QUIBEX_AVX2 __m256i ShiftWhere(__m256i c, __m256i lifted, __m256i k, __m256i capital) {
    __m256i t;
    if constexpr (kEncode) {
        const __m256i x = _mm256_add_epi8(_mm256_add_epi8(lifted, k), _mm256_set1_epi8(0x3F));
        t = _mm256_add_epi8(_mm256_min_epu8(x, _mm256_sub_epi8(x, _mm256_set1_epi8(26))), _mm256_set1_epi8(0x41));
    } else {
        const __m256i d = _mm256_sub_epi8(c, k);
        t = _mm256_add_epi8(_mm256_min_epu8(d, _mm256_add_epi8(d, _mm256_set1_epi8(26))), _mm256_set1_epi8(0x41));
    }
    return _mm256_blendv_epi8(c, t, capital);
}

// The 16 letters from `low` and the 16 from `high`, one 16-byte lane each.
QUIBEX_AVX2 __m256i Lanes(const char* low, const char* high) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(Load(low)), Load(high), 1);
}

// A 64-byte group whose capitals take their letters in order, each 16-byte
// lane's from its own start on (the shuffle stays within a lane). The ranks of
// both halves are counted at once, four bits each: one half's capitals as 1,
// the other's as 16, a running sum in four doubling steps, minus each byte's
// own part; a lane has at most 15 capitals before a byte, so no count spills
// into the other.
template <bool kEncode>
QUIBEX_AVX2 void ShiftGroup(char* at, const __m256i c[2], const __m256i lifted[2], __m256i k0, __m256i k1,
                            const char* const starts[4]) {
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i both = _mm256_sub_epi8(_mm256_and_si256(k1, _mm256_set1_epi8(0x10)), k0);
    __m256i x = _mm256_add_epi8(both, _mm256_slli_si256(both, 1));
    x = _mm256_add_epi8(x, _mm256_slli_si256(x, 2));
    x = _mm256_add_epi8(x, _mm256_slli_si256(x, 4));
    x = _mm256_add_epi8(x, _mm256_slli_si256(x, 8));
    const __m256i before = _mm256_sub_epi8(x, both);
    const __m256i rank0 = _mm256_and_si256(before, nibble);
    const __m256i rank1 = _mm256_and_si256(_mm256_srli_epi16(before, 4), nibble);
    Store32(at, ShiftWhere<kEncode>(c[0], lifted[0], _mm256_shuffle_epi8(Lanes(starts[0], starts[1]), rank0), k0));
    Store32(at + 32,
            ShiftWhere<kEncode>(c[1], lifted[1], _mm256_shuffle_epi8(Lanes(starts[2], starts[3]), rank1), k1));
}

// The loop takes groups two at a time. After this many pairs in a row without
// a capital (256 bytes), the pairs that follow are only tested until one has a
// capital: text without capitals is left as it is at the pace of reading it.
// Mixed text seldom goes that long without one, so the branch into the test
// rarely misses there, and counting once a pair costs prose nothing measurable.
constexpr std::size_t kQuietPairs = 2;

// The first pair of groups from `at` on that holds a capital, or `end`.
QUIBEX_AVX2 char* PastQuietGroups(char* at, const char* end) {
    for (; at != end; at += 2 * kGroup) {
        const __m256i any = _mm256_or_si256(
            _mm256_or_si256(CapitalBytes32(Lifted(Load32(at))), CapitalBytes32(Lifted(Load32(at + 32)))),
            _mm256_or_si256(CapitalBytes32(Lifted(Load32(at + 64))), CapitalBytes32(Lifted(Load32(at + 96)))));
        if (!_mm256_testz_si256(any, any)) break;
    }
    return at;
}

// One 64-byte group; returns how many capitals it had. The cursor moves past them.
template <bool kEncode>
QUIBEX_AVX2 std::size_t WalkGroup(char* at, const KeyLetters& key, std::size_t& cursor) {
    const __m256i c[2] = {Load32(at), Load32(at + 32)};
    const __m256i lifted[2] = {Lifted(c[0]), Lifted(c[1])};
    const __m256i k0 = CapitalBytes32(lifted[0]), k1 = CapitalBytes32(lifted[1]);
    const std::uint32_t m0 = static_cast<std::uint32_t>(_mm256_movemask_epi8(k0));
    const std::uint32_t m1 = static_cast<std::uint32_t>(_mm256_movemask_epi8(k1));
    const std::size_t first = static_cast<std::size_t>(__builtin_popcount(m0));
    const std::size_t count = first + static_cast<std::size_t>(__builtin_popcount(m1));
    const char* letters = key.AtWithoutBranch(cursor);
    if (count == kGroup) {
        const __m256i everyByte = _mm256_set1_epi8(-1);
        Store32(at, ShiftWhere<kEncode>(c[0], lifted[0], Load32(letters), everyByte));
        Store32(at + 32, ShiftWhere<kEncode>(c[1], lifted[1], Load32(letters + 32), everyByte));
    } else {
        // Where each 16-byte lane's letters start: after the capitals before it.
        const char* const half = letters + first;
        const char* const starts[4] = {letters, letters + __builtin_popcount(m0 & 0xFFFF), half,
                                       half + __builtin_popcount(m1 & 0xFFFF)};
        ShiftGroup<kEncode>(at, c, lifted, k0, k1, starts);
    }
    cursor = key.AdvanceUnpredictably(cursor, count);
    return count;
}

template <bool kEncode>
__attribute__((target("avx2,popcnt")))
std::size_t Walk(char* texte, std::size_t n, std::string_view code, std::size_t cursor) {
    const KeyLetters key(code);
    char* at = texte;
    char* const end = texte + (n - n % (2 * kGroup));
    std::size_t quiet = 0;  // pairs of groups in a row without a capital
    for (; at != end; at += 2 * kGroup) {
        const std::size_t count = WalkGroup<kEncode>(at, key, cursor) + WalkGroup<kEncode>(at + kGroup, key, cursor);
        quiet = (quiet + 1) * (count == 0);  // not a branch: that would miss in mixed text
        if (quiet == kQuietPairs) {
            at = PastQuietGroups(at + 2 * kGroup, end) - 2 * kGroup;
            quiet = 0;
        }
    }
    if (n % (2 * kGroup) >= kGroup) {
        WalkGroup<kEncode>(at, key, cursor);
        at += kGroup;
    }
    return key.Reduced(TransformRest<kEncode>(at, n % kGroup, key, cursor));
}

}  // namespace

// Taken by address only: these functions cannot be inlined into code built for SSE2.
const PathFunctions kAvx2Path = {&Walk<true>, &Walk<false>};

}  // namespace cipher_detail
