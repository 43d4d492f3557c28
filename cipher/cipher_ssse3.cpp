// The SSSE3 path: a block that mixes capitals and other bytes is shifted at once.
// Each capital's rank among the block's capitals picks its key letter from the
// letters at the cursor (a byte shuffle), and only the capitals take the shift.
// Each block's letters start after the capitals of the blocks before it,
// counted from the masks up front, so that no block waits for the one before.
// A group with only a few capitals (lower-case prose) is cheaper one capital
// at a time; counting them takes POPCNT, so the few SSSE3 processors without it
// take the SSE2 path.
#include "cipher/cipher_blocks.h"

#include <tmmintrin.h>

#include <cstdint>

namespace cipher_detail {

namespace {

#define QUIBEX_SSSE3 __attribute__((target("ssse3,popcnt"), always_inline)) inline

// The number of capitals before each byte of the block (0..15), from its
// capital bytes (0xFF or 0): a running sum in four doubling steps gives minus
// the count up to and including each byte.
QUIBEX_SSSE3 __m128i Ranks(__m128i capital) {
    __m128i x = _mm_add_epi8(capital, _mm_slli_si128(capital, 1));
    x = _mm_add_epi8(x, _mm_slli_si128(x, 2));
    x = _mm_add_epi8(x, _mm_slli_si128(x, 4));
    x = _mm_add_epi8(x, _mm_slli_si128(x, 8));
    return _mm_sub_epi8(capital, x);
}

// The block's capitals shifted by the letters from `letters` on, in order; the
// other bytes as they were.
template <bool kEncode>
QUIBEX_SSSE3 void ShiftMixed(char* at, __m128i c, __m128i capital, const char* letters) {
    const __m128i k = _mm_shuffle_epi8(Load(letters), Ranks(capital));
    const __m128i alphabet = _mm_and_si128(capital, _mm_set1_epi8(26));
    const __m128i s = _mm_and_si128(_mm_sub_epi8(k, _mm_set1_epi8(0x41)), capital);
    __m128i t;
    if constexpr (kEncode) {
        t = _mm_add_epi8(c, s);
        t = _mm_sub_epi8(t, _mm_and_si128(_mm_cmpgt_epi8(t, _mm_set1_epi8(0x5A)), alphabet));
    } else {
        t = _mm_sub_epi8(c, s);
        t = _mm_add_epi8(t, _mm_and_si128(_mm_cmplt_epi8(t, _mm_set1_epi8(0x41)), alphabet));
    }
    Store(at, t);
}

template <bool kEncode>
__attribute__((target("ssse3,popcnt")))
std::size_t Walk(char* texte, std::size_t n, std::string_view code, std::size_t cursor) {
    const KeyLetters key(code);
    std::size_t p = 0;
    for (; p + kGroup <= n; p += kGroup) {
        char* at = texte + p;
        const __m128i c0 = Load(at), c1 = Load(at + 16), c2 = Load(at + 32), c3 = Load(at + 48);
        const __m128i k0 = CapitalBytes(c0), k1 = CapitalBytes(c1), k2 = CapitalBytes(c2), k3 = CapitalBytes(c3);
        const unsigned m0 = static_cast<unsigned>(_mm_movemask_epi8(k0));
        const unsigned m1 = static_cast<unsigned>(_mm_movemask_epi8(k1));
        const unsigned m2 = static_cast<unsigned>(_mm_movemask_epi8(k2));
        const unsigned m3 = static_cast<unsigned>(_mm_movemask_epi8(k3));
        const std::uint64_t capitals = GroupMask(m0, m1, m2, m3);
        if (capitals == 0) continue;
        if (capitals == ~0ull) {
            cursor = ShiftCapitalsOnly<kEncode>(at, c0, c1, c2, c3, key, cursor);
            continue;
        }
        if (__builtin_popcountll(capitals) <= kFewCapitals) {
            cursor = ShiftScattered<kEncode>(at, capitals, key, cursor);
            continue;
        }
        const char* letters = key.At(cursor);
        const std::size_t first = static_cast<std::size_t>(__builtin_popcount(m0));
        const std::size_t second = first + static_cast<std::size_t>(__builtin_popcount(m1));
        const std::size_t third = second + static_cast<std::size_t>(__builtin_popcount(m2));
        ShiftMixed<kEncode>(at, c0, k0, letters);
        ShiftMixed<kEncode>(at + 16, c1, k1, letters + first);
        ShiftMixed<kEncode>(at + 32, c2, k2, letters + second);
        ShiftMixed<kEncode>(at + 48, c3, k3, letters + third);
        cursor = key.Advance(cursor, third + static_cast<std::size_t>(__builtin_popcount(m3)));
    }
    return key.Reduced(TransformRest<kEncode>(texte + p, n - p, key, cursor));
}

}  // namespace

// Taken by address only: these functions cannot be inlined into code built for SSE2.
const PathFunctions kSsse3Path = {&Walk<true>, &Walk<false>};

}  // namespace cipher_detail
