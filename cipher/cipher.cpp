#include "cipher/cipher.h"

#include <emmintrin.h>  // SSE2 only: the 32-bit Windows build may assume nothing more

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kBlock = 16;
constexpr std::size_t kGroup = 4 * kBlock;
constexpr std::size_t kRepeatBelow = 256;  // keys shorter than this are repeated on the stack

bool IsCapital(unsigned char c) { return c >= 0x41 && c <= 0x5A; }

// Key letters from any cursor, with no allocation, up to a group's worth at a
// time. A key shorter than kRepeatBelow is repeated into a stack array long
// enough that every cursor has 64 letters after it. A longer key is read in
// place; only where the letters needed run over its end are they stitched
// together in a window on the stack (they wrap at most once).
//
// The cursor runs over [0, period): the key's length, or for a key shorter than
// a group the largest multiple of it not above 64, so that one or two
// subtractions always bring it back in range. Callers get it back modulo the
// key's length.
class KeyLetters {
public:
    explicit KeyLetters(std::string_view code) : m_(code.size()) {
        if (m_ >= kRepeatBelow) {
            source_ = code.data();
            period_ = m_;
            length_ = m_;
        } else {
            period_ = m_ >= kGroup ? m_ : m_ * (kGroup / m_);
            length_ = period_ + kGroup;
            // Doubling copies: each starts at a multiple of m, so the pattern
            // stays the key repeated.
            std::memcpy(repeated_, code.data(), m_);
            for (std::size_t filled = m_; filled < length_;) {
                const std::size_t part = filled < length_ - filled ? filled : length_ - filled;
                std::memcpy(repeated_ + filled, repeated_, part);
                filled += part;
            }
            source_ = repeated_;
        }
        step64_ = kGroup % period_;
    }

    KeyLetters(const KeyLetters&) = delete;  // source_ may point into this object
    KeyLetters& operator=(const KeyLetters&) = delete;

    char Letter(std::size_t cursor) const { return source_[cursor]; }

    // The `count` (at most 64) letters from cursor on: in place when they do not
    // wrap, else copied into window.
    const char* At(std::size_t cursor, std::size_t count, char* window) const {
        if (cursor + count <= length_) return source_ + cursor;
        const std::size_t head = period_ - cursor;
        std::memcpy(window, source_ + cursor, head);
        std::memcpy(window + head, source_, count - head);
        return window;
    }

    // The period is at least 33, so a block's 16 letters need one subtraction at
    // most; any advance up to 64 needs two.
    std::size_t Next(std::size_t cursor) const { return ++cursor == period_ ? 0 : cursor; }
    std::size_t Advance16(std::size_t cursor) const { return Wrap(cursor + kBlock); }
    std::size_t Advance64(std::size_t cursor) const { return Wrap(cursor + step64_); }
    std::size_t Advance(std::size_t cursor, std::size_t count) const { return Wrap(Wrap(cursor + count)); }

    std::size_t Reduced(std::size_t cursor) const { return period_ == m_ ? cursor : cursor % m_; }

private:
    std::size_t Wrap(std::size_t cursor) const { return cursor >= period_ ? cursor - period_ : cursor; }

    std::size_t m_;
    const char* source_;
    std::size_t period_;
    std::size_t length_;
    std::size_t step64_;
    char repeated_[kRepeatBelow - 1 + kGroup];
};

__m128i Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

void Store(char* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Bit i set when byte i is a capital. Adding 0x3F wraps 'A'..'Z' onto
// -128..-103, so one signed compare finds them and every byte from 0x80 up
// stays out.
unsigned CapitalMask(__m128i c) {
    const __m128i shifted = _mm_add_epi8(c, _mm_set1_epi8(0x3F));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(shifted, _mm_set1_epi8(-128 + 26))));
}

// Sixteen capitals c shifted by the sixteen key letters k. The values stay
// within 0x28..0x73, so the signed compares are safe.
template <bool kEncode>
__m128i ShiftBlock(__m128i c, __m128i k) {
    const __m128i letterA = _mm_set1_epi8(0x41);
    const __m128i alphabet = _mm_set1_epi8(26);
    const __m128i s = _mm_sub_epi8(k, letterA);
    if constexpr (kEncode) {
        const __m128i t = _mm_add_epi8(c, s);
        return _mm_sub_epi8(t, _mm_and_si128(_mm_cmpgt_epi8(t, _mm_set1_epi8(0x5A)), alphabet));
    } else {
        const __m128i t = _mm_sub_epi8(c, s);
        return _mm_add_epi8(t, _mm_and_si128(_mm_cmplt_epi8(t, letterA), alphabet));
    }
}

// A capital plus or minus a key letter, looked up rather than computed: one
// load instead of a compare and a conditional subtraction. Indexed by
// byte + letter and byte + 255 - letter, the tables cover any two bytes, so a
// lookup never strays out of them even for a byte that is not a capital.
struct ShiftTables {
    unsigned char sum[0xFF + 0xFF + 1];
    unsigned char difference[0xFF + 0xFF + 1];
    constexpr ShiftTables() : sum(), difference() {
        for (int i = 0; i <= 0xFF + 0xFF; ++i) {
            const int up = i - 2 * 0x41;  // (capital - 'A') + (letter - 'A')
            const int down = i - 0xFF;    // (capital - 'A') - (letter - 'A')
            sum[i] = static_cast<unsigned char>(0x41 + (up % 26 + 26) % 26);
            difference[i] = static_cast<unsigned char>(0x41 + (down % 26 + 26) % 26);
        }
    }
};
constexpr ShiftTables kShift;

template <bool kEncode>
char ShiftOne(char byte, char keyLetter) {
    const unsigned b = static_cast<unsigned char>(byte), k = static_cast<unsigned char>(keyLetter);
    if constexpr (kEncode)
        return static_cast<char>(kShift.sum[b + k]);
    else
        return static_cast<char>(kShift.difference[b + 0xFF - k]);
}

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

// The capitals of a 64-byte group of prose. The first four go through four
// fixed slots rather than a loop, since a loop whose count changes from group to
// group keeps missing its exit; prose seldom has more, and those go through the
// loop. A slot with no capital left rewrites the group's last byte as it was.
// The group's capitals take consecutive letters, so slot j uses letter j from
// the cursor.
template <bool kEncode>
std::size_t ShiftScattered(char* base, std::uint64_t capitals, const KeyLetters& key, std::size_t cursor) {
    char window[kGroup];
    const char* letters = key.At(cursor, kGroup, window);
    std::size_t used = 0;
    for (std::size_t slot = 0; slot < 4; ++slot) {
        const bool has = capitals != 0;
        char& byte = base[std::countr_zero(capitals | 1ull << 63)];
        const char old = byte;
        const char shifted = ShiftOne<kEncode>(old, letters[slot]);
        byte = has ? shifted : old;
        used += has;
        capitals &= capitals - 1;
    }
    for (; capitals != 0; capitals &= capitals - 1, ++used) {
        char& byte = base[std::countr_zero(capitals)];
        byte = ShiftOne<kEncode>(byte, letters[used]);
    }
    return key.Advance(cursor, used);
}

// One 16-byte block already loaded: left alone without capitals, shifted whole
// when all capitals, else only its capitals are visited.
template <bool kEncode>
std::size_t DoBlock(char* at, __m128i c, unsigned capitals, const KeyLetters& key, std::size_t cursor) {
    if (capitals == 0) return cursor;
    if (capitals != 0xFFFF) return ShiftCapitals<kEncode>(at, capitals, key, cursor);
    char window[kBlock];
    Store(at, ShiftBlock<kEncode>(c, Load(key.At(cursor, kBlock, window))));
    return key.Advance16(cursor);
}

// True when one of the four 16-bit lanes of x is 0xFFFF (a block of capitals only).
bool AnyFullBlock(std::uint64_t x) {
    const std::uint64_t v = ~x;  // a full lane becomes a zero lane
    return ((v - 0x0001000100010001ull) & ~v & 0x8000800080008000ull) != 0;
}

// Works through 64-byte groups so that the common cases cost one test each: no
// capital at all, capitals only, or capitals scattered in prose. Other groups,
// leftover blocks and the last n % 16 bytes (byte by byte, so nothing past n is
// read) take the slower paths.
template <bool kEncode>
std::size_t Transform(char* texte, std::size_t n, std::string_view code, std::size_t cursor) {
    const std::size_t m = code.size();
    if (m == 0) return cursor;  // refused key: leave the text as it is
    if (cursor >= m) cursor %= m;
    const KeyLetters key(code);

    std::size_t p = 0;
    for (; p + kGroup <= n; p += kGroup) {
        char* at = texte + p;
        const __m128i c0 = Load(at), c1 = Load(at + 16), c2 = Load(at + 32), c3 = Load(at + 48);
        const unsigned m0 = CapitalMask(c0), m1 = CapitalMask(c1), m2 = CapitalMask(c2), m3 = CapitalMask(c3);
        const std::uint64_t capitals = static_cast<std::uint64_t>(m0 | m1 << 16) |
                                       static_cast<std::uint64_t>(m2 | m3 << 16) << 32;
        if (capitals == 0) continue;
        if (capitals == ~0ull) {
            char window[kGroup];
            const char* k = key.At(cursor, kGroup, window);
            Store(at, ShiftBlock<kEncode>(c0, Load(k)));
            Store(at + 16, ShiftBlock<kEncode>(c1, Load(k + 16)));
            Store(at + 32, ShiftBlock<kEncode>(c2, Load(k + 32)));
            Store(at + 48, ShiftBlock<kEncode>(c3, Load(k + 48)));
            cursor = key.Advance64(cursor);
        } else if (!AnyFullBlock(capitals)) {
            cursor = ShiftScattered<kEncode>(at, capitals, key, cursor);
        } else {
            cursor = DoBlock<kEncode>(at, c0, m0, key, cursor);
            cursor = DoBlock<kEncode>(at + 16, c1, m1, key, cursor);
            cursor = DoBlock<kEncode>(at + 32, c2, m2, key, cursor);
            cursor = DoBlock<kEncode>(at + 48, c3, m3, key, cursor);
        }
    }
    for (; p + kBlock <= n; p += kBlock) {
        const __m128i c = Load(texte + p);
        cursor = DoBlock<kEncode>(texte + p, c, CapitalMask(c), key, cursor);
    }
    for (; p < n; ++p) {
        if (!IsCapital(static_cast<unsigned char>(texte[p]))) continue;
        texte[p] = ShiftOne<kEncode>(texte[p], key.Letter(cursor));
        cursor = key.Next(cursor);
    }
    return key.Reduced(cursor);
}

}  // namespace

KeyVerdict CheckKey(std::string_view code) {
    if (code.empty()) return {KeyVerdict::Empty, 0};
    for (std::size_t i = 0; i < code.size(); ++i)
        if (!IsCapital(static_cast<unsigned char>(code[i]))) return {KeyVerdict::WrongByte, i};
    return {KeyVerdict::Accepted, 0};
}

std::size_t CoderTexteDepuis(char* texte, std::size_t n, std::string_view code, std::size_t cursor) {
    return Transform<true>(texte, n, code, cursor);
}

std::size_t DecoderTexteDepuis(char* texte, std::size_t n, std::string_view code, std::size_t cursor) {
    return Transform<false>(texte, n, code, cursor);
}

void CoderTexte(char* texte, std::size_t n, std::string_view code) { Transform<true>(texte, n, code, 0); }

void DecoderTexte(char* texte, std::size_t n, std::string_view code) { Transform<false>(texte, n, code, 0); }
