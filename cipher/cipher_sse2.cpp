// The SSE2 path, for processors with nothing more: whole blocks of capitals are
// shifted at once, other capitals one at a time. It also finishes every path's
// last bytes.
#include "cipher/cipher_blocks.h"

#include <bit>
#include <cstdint>

namespace cipher_detail {

namespace {

// The capitals whose positions are the set bits of `capitals`, from base.
template <bool kEncode>
std::size_t ShiftCapitals(char* base, unsigned capitals, const KeyLetters& key, std::size_t cursor) {
    for (; capitals != 0; capitals &= capitals - 1) {
        char& byte = base[std::countr_zero(capitals)];
        byte = ShiftOne<kEncode>(byte, key.Letter(cursor));
        cursor = key.Next(cursor);
    }
    return cursor;
}

// One 16-byte block already loaded: left alone without capitals, shifted whole
// when all capitals, else only its capitals are visited.
template <bool kEncode>
std::size_t DoBlock(char* at, __m128i c, unsigned capitals, const KeyLetters& key, std::size_t cursor) {
    if (capitals == 0) return cursor;
    if (capitals != 0xFFFF) return ShiftCapitals<kEncode>(at, capitals, key, cursor);
    Store(at, ShiftBlock<kEncode>(c, Load(key.At(cursor))));
    return key.Advance16(cursor);
}

// True when one of the four 16-bit lanes of x is 0xFFFF (a block of capitals only).
bool AnyFullBlock(std::uint64_t x) {
    const std::uint64_t v = ~x;  // a full lane becomes a zero lane
    return ((v - 0x0001000100010001ull) & ~v & 0x8000800080008000ull) != 0;
}

// Works through 64-byte groups so that the common cases cost one test each: no
// capital at all, capitals only, or capitals scattered in prose. Other groups
// take the block by block path.
template <bool kEncode>
std::size_t Walk(char* texte, std::size_t n, std::string_view code, std::size_t cursor) {
    const KeyLetters key(code);
    std::size_t p = 0;
    for (; p + kGroup <= n; p += kGroup) {
        char* at = texte + p;
        const __m128i c0 = Load(at), c1 = Load(at + 16), c2 = Load(at + 32), c3 = Load(at + 48);
        const unsigned m0 = CapitalMask(c0), m1 = CapitalMask(c1), m2 = CapitalMask(c2), m3 = CapitalMask(c3);
        const std::uint64_t capitals = GroupMask(m0, m1, m2, m3);
        if (capitals == 0) continue;
        if (capitals == ~0ull) {
            cursor = ShiftCapitalsOnly<kEncode>(at, c0, c1, c2, c3, key, cursor);
        } else if (!AnyFullBlock(capitals)) {
            cursor = ShiftScattered<kEncode>(at, capitals, key, cursor);
        } else {
            cursor = DoBlock<kEncode>(at, c0, m0, key, cursor);
            cursor = DoBlock<kEncode>(at + 16, c1, m1, key, cursor);
            cursor = DoBlock<kEncode>(at + 32, c2, m2, key, cursor);
            cursor = DoBlock<kEncode>(at + 48, c3, m3, key, cursor);
        }
    }
    return key.Reduced(TransformRest<kEncode>(texte + p, n - p, key, cursor));
}

}  // namespace

template <bool kEncode>
std::size_t TransformRest(char* texte, std::size_t n, const KeyLetters& key, std::size_t cursor) {
    std::size_t p = 0;
    for (; p + kBlock <= n; p += kBlock) {
        const __m128i c = Load(texte + p);
        cursor = DoBlock<kEncode>(texte + p, c, CapitalMask(c), key, cursor);
    }
    for (; p < n; ++p) {
        if (!IsCapital(static_cast<unsigned char>(texte[p]))) continue;
        texte[p] = ShiftOne<kEncode>(texte[p], key.Letter(cursor));
        cursor = key.Next(cursor);
    }
    return cursor;
}

template std::size_t TransformRest<true>(char*, std::size_t, const KeyLetters&, std::size_t);
template std::size_t TransformRest<false>(char*, std::size_t, const KeyLetters&, std::size_t);

const PathFunctions kSse2Path = {&Walk<true>, &Walk<false>};

}  // namespace cipher_detail
