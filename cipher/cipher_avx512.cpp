// The AVX-512 path (with VBMI2's byte expand): a whole 64-byte group at once.
// The expand places the letters from the cursor on, in order, at the capitals'
// places, which is the shuffle by rank in one instruction; masked adds and
// compares then touch the capitals only.
#include "cipher/cipher_blocks.h"

#include <immintrin.h>

namespace cipher_detail {

namespace {

template <bool kEncode>
__attribute__((target("avx512f,avx512bw,avx512vbmi2,popcnt")))
std::size_t Walk(char* texte, std::size_t n, std::string_view code, std::size_t cursor) {
    const KeyLetters key(code);
    const __m512i letterA = _mm512_set1_epi8(0x41);
    const __m512i alphabet = _mm512_set1_epi8(26);
    std::size_t p = 0;
    for (; p + kGroup <= n; p += kGroup) {
        char* at = texte + p;
        const __m512i c = _mm512_loadu_si512(at);
        const __mmask64 capitals = _mm512_cmplt_epu8_mask(_mm512_sub_epi8(c, letterA), alphabet);
        if (capitals == 0) continue;
        const __m512i letters = _mm512_loadu_si512(key.At(cursor));
        const __m512i s = _mm512_maskz_sub_epi8(capitals, _mm512_maskz_expand_epi8(capitals, letters), letterA);
        __m512i t;
        if constexpr (kEncode) {
            t = _mm512_add_epi8(c, s);
            t = _mm512_mask_sub_epi8(t, _mm512_mask_cmpgt_epu8_mask(capitals, t, _mm512_set1_epi8(0x5A)), t, alphabet);
        } else {
            t = _mm512_sub_epi8(c, s);
            t = _mm512_mask_add_epi8(t, _mm512_mask_cmplt_epu8_mask(capitals, t, letterA), t, alphabet);
        }
        _mm512_storeu_si512(at, t);
        cursor = key.Advance(cursor, static_cast<std::size_t>(__builtin_popcountll(capitals)));
    }
    return key.Reduced(TransformRest<kEncode>(texte + p, n - p, key, cursor));
}

}  // namespace

// Taken by address only: these functions cannot be inlined into code built for SSE2.
const PathFunctions kAvx512Path = {&Walk<true>, &Walk<false>};

}  // namespace cipher_detail
