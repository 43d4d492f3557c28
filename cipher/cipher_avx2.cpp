// The AVX2 path: the SSSE3 path's shuffle by rank on 32 bytes at a time. The
// shuffle stays within each 16-byte lane, so each lane counts its own ranks and
// reads its letters after those of the capitals before it, counted from the
// group's mask up front so that no lane waits for the one before. A group with
// only a few capitals (lower-case prose) is cheaper one capital at a time.
#include "cipher/cipher_blocks.h"

#include <immintrin.h>

#include <cstdint>

namespace cipher_detail {

namespace {

#define QUIBEX_AVX2 __attribute__((target("avx2,popcnt"), always_inline)) inline

QUIBEX_AVX2 __m256i Load32(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

QUIBEX_AVX2 void Store32(char* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

QUIBEX_AVX2 __m256i CapitalBytes32(__m256i c) {
    const __m256i shifted = _mm256_add_epi8(c, _mm256_set1_epi8(0x3F));
    return _mm256_cmpgt_epi8(_mm256_set1_epi8(-128 + 26), shifted);
}

// Thirty-two bytes c shifted by the letters k where `capital` is 0xFF, the
// other bytes as they were. Capitals stay within 0x28..0x73, so the signed
// compares are safe; the other bytes are taken back from c at the end.
template <bool kEncode>
QUIBEX_AVX2 __m256i ShiftWhere(__m256i c, __m256i k, __m256i capital) {
    const __m256i alphabet = _mm256_set1_epi8(26);
    const __m256i s = _mm256_sub_epi8(k, _mm256_set1_epi8(0x41));
    __m256i t;
    if constexpr (kEncode) {
        t = _mm256_add_epi8(c, s);
        t = _mm256_sub_epi8(t, _mm256_and_si256(_mm256_cmpgt_epi8(t, _mm256_set1_epi8(0x5A)), alphabet));
    } else {
        t = _mm256_sub_epi8(c, s);
        t = _mm256_add_epi8(t, _mm256_and_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(0x41), t), alphabet));
    }
    return _mm256_blendv_epi8(c, t, capital);
}

// Thirty-two bytes whose capitals take their letters in order: the low lane's
// from `low` on, the high lane's from `high` on.
template <bool kEncode>
QUIBEX_AVX2 void ShiftHalf(char* at, __m256i c, __m256i capital, const char* low, const char* high) {
    // Minus the running count of capitals in each lane, then the count before each byte.
    __m256i x = _mm256_add_epi8(capital, _mm256_slli_si256(capital, 1));
    x = _mm256_add_epi8(x, _mm256_slli_si256(x, 2));
    x = _mm256_add_epi8(x, _mm256_slli_si256(x, 4));
    x = _mm256_add_epi8(x, _mm256_slli_si256(x, 8));
    const __m256i rank = _mm256_sub_epi8(capital, x);
    const __m256i window = _mm256_inserti128_si256(_mm256_castsi128_si256(Load(low)), Load(high), 1);
    Store32(at, ShiftWhere<kEncode>(c, _mm256_shuffle_epi8(window, rank), capital));
}

template <bool kEncode>
__attribute__((target("avx2,popcnt")))
std::size_t Walk(char* texte, std::size_t n, std::string_view code, std::size_t cursor) {
    const KeyLetters key(code);
    const __m256i everyByte = _mm256_set1_epi8(-1);
    std::size_t p = 0;
    for (; p + kGroup <= n; p += kGroup) {
        char* at = texte + p;
        const __m256i c0 = Load32(at), c1 = Load32(at + 32);
        const __m256i k0 = CapitalBytes32(c0), k1 = CapitalBytes32(c1);
        const std::uint32_t m0 = static_cast<std::uint32_t>(_mm256_movemask_epi8(k0));
        const std::uint32_t m1 = static_cast<std::uint32_t>(_mm256_movemask_epi8(k1));
        const std::uint64_t capitals = m0 | static_cast<std::uint64_t>(m1) << 32;
        if (capitals == 0) continue;
        if (__builtin_popcountll(capitals) <= kFewCapitals) {
            cursor = ShiftScattered<kEncode>(at, capitals, key, cursor);
            continue;
        }
        char window[kGroup];
        const char* letters = key.At(cursor, kGroup, window);
        if (capitals == ~0ull) {
            Store32(at, ShiftWhere<kEncode>(c0, Load32(letters), everyByte));
            Store32(at + 32, ShiftWhere<kEncode>(c1, Load32(letters + 32), everyByte));
            cursor = key.Advance64(cursor);
            continue;
        }
        // Where each 16-byte lane's letters start: the capitals before it.
        const auto before = [capitals](int bits) {
            return static_cast<std::size_t>(__builtin_popcountll(capitals & ((1ull << bits) - 1)));
        };
        ShiftHalf<kEncode>(at, c0, k0, letters, letters + before(16));
        ShiftHalf<kEncode>(at + 32, c1, k1, letters + before(32), letters + before(48));
        cursor = key.AdvanceUnpredictably(cursor, static_cast<std::size_t>(__builtin_popcountll(capitals)));
    }
    return key.Reduced(TransformRest<kEncode>(texte + p, n - p, key, cursor));
}

}  // namespace

// Taken by address only: these functions cannot be inlined into code built for SSE2.
const PathFunctions kAvx2Path = {&Walk<true>, &Walk<false>};

}  // namespace cipher_detail
