// Pieces shared by the instruction-set paths of the transform: the key letters
// at a cursor, the capital test and shift of one 16-byte block in SSE2, and the
// shift of a single byte. SSE2 only here: the 32-bit Windows build may assume
// nothing more, and each path file adds its own instructions on its functions.
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace cipher_detail {

inline constexpr std::size_t kBlock = 16;
inline constexpr std::size_t kGroup = 4 * kBlock;
inline constexpr std::size_t kRepeatBelow = 256;  // keys shorter than this are repeated on the stack

inline bool IsCapital(unsigned char c) { return c >= 0x41 && c <= 0x5A; }

// Key letters from any cursor, with no allocation, up to a group's worth at a
// time. A key shorter than kRepeatBelow is repeated into a stack array long
// enough that every cursor has 64 letters after it. A longer key is read in
// place, except for its last 64 letters, which are also copied onto the stack
// followed by its first 64: a cursor among them reads that seam instead, so no
// read ever wraps and no copy is made while the text is walked.
//
// The cursor runs over [0, period): the key's length, or for a key shorter than
// a group the smallest multiple of it not below 64, so that one subtraction
// always brings it back in range after a group. Callers get it back modulo the
// key's length.
class KeyLetters {
public:
    explicit KeyLetters(std::string_view code) : m_(code.size()) {
        if (m_ >= kRepeatBelow) {
            source_ = code.data();
            period_ = m_;
            last_ = m_ - kGroup;
            std::memcpy(repeated_, source_ + last_, kGroup);
            std::memcpy(repeated_ + kGroup, source_, kGroup);
        } else {
            period_ = m_ >= kGroup ? m_ : m_ * ((kGroup + m_ - 1) / m_);
            last_ = period_;  // no cursor gets past it: the seam is never read
            const std::size_t length = period_ + kGroup;
            // Doubling copies: each starts at a multiple of m, so the pattern
            // stays the key repeated.
            std::memcpy(repeated_, code.data(), m_);
            for (std::size_t filled = m_; filled < length;) {
                const std::size_t part = filled < length - filled ? filled : length - filled;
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

    // The 64 letters from cursor on.
    const char* At(std::size_t cursor) const {
        return __builtin_expect(cursor <= last_, 1) ? source_ + cursor : repeated_ + (cursor - last_);
    }
    // The same by a select rather than a branch, for a loop that waits on the
    // letters from group to group: a long key's cursor goes into the seam and
    // out again once a period. As integers, since the address not taken may lie
    // outside both arrays.
    const char* AtWithoutBranch(std::size_t cursor) const {
        const std::uintptr_t inPlace = reinterpret_cast<std::uintptr_t>(source_) + cursor;
        const std::uintptr_t inSeam = reinterpret_cast<std::uintptr_t>(repeated_) + (cursor - last_);
        return reinterpret_cast<const char*>(cursor <= last_ ? inPlace : inSeam);
    }

    // The period is at least 64, so any advance up to a group's 64 letters needs
    // one subtraction at most; Advance takes up to twice the period.
    std::size_t Next(std::size_t cursor) const { return ++cursor == period_ ? 0 : cursor; }
    std::size_t Advance16(std::size_t cursor) const { return Wrap(cursor + kBlock); }
    std::size_t Advance64(std::size_t cursor) const { return Wrap(cursor + step64_); }
    std::size_t Advance(std::size_t cursor, std::size_t count) const { return Wrap(Wrap(cursor + count)); }
    // At most 64 letters on, for a path whose loop waits on the cursor from group
    // to group: a short key's period is crossed at most groups, in no pattern a
    // predictor could learn, so without a branch.
    std::size_t AdvanceUnpredictably(std::size_t cursor, std::size_t count) const {
        cursor += count;
        return cursor - (cursor >= period_ ? period_ : 0);
    }

    std::size_t Reduced(std::size_t cursor) const { return period_ == m_ ? cursor : cursor % m_; }

private:
    std::size_t Wrap(std::size_t cursor) const { return cursor >= period_ ? cursor - period_ : cursor; }

    std::size_t m_;
    const char* source_;
    std::size_t period_;
    std::size_t last_;  // the last cursor read in place
    std::size_t step64_;
    char repeated_[kRepeatBelow - 1 + kGroup];
};

// One path's work on the whole text, with an accepted key and a cursor below its
// length; returns the cursor after the last capital. Each path lays out its
// KeyLetters itself, as a local object: the compiler then knows that the text's
// bytes cannot alias it and keeps its fields in registers.
using PathTransform = std::size_t (*)(char* texte, std::size_t n, std::string_view code, std::size_t cursor);

struct PathFunctions {
    PathTransform encode;
    PathTransform decode;
};

// One in each path's file.
extern const PathFunctions kSse2Path, kSsse3Path, kAvx2Path, kAvx512Path;

// What is left after a path's last whole group (fewer than 64 bytes), in SSE2
// blocks and then byte by byte, so that nothing past n is read.
template <bool kEncode>
std::size_t TransformRest(char* texte, std::size_t n, const KeyLetters& key, std::size_t cursor);

inline __m128i Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

inline void Store(char* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// 0xFF in each byte that is a capital, else 0. Adding 0x3F wraps 'A'..'Z' onto
// -128..-103, so one signed compare finds them and every byte from 0x80 up
// stays out.
inline __m128i CapitalBytes(__m128i c) {
    const __m128i shifted = _mm_add_epi8(c, _mm_set1_epi8(0x3F));
    return _mm_cmplt_epi8(shifted, _mm_set1_epi8(-128 + 26));
}

// Bit i set when byte i is a capital.
inline unsigned CapitalMask(__m128i c) { return static_cast<unsigned>(_mm_movemask_epi8(CapitalBytes(c))); }

// Sixteen capitals c shifted by the sixteen key letters k. The values stay
// within 0x28..0x73, so the signed compares are safe.
template <bool kEncode>
__m128i ShiftBlock(__m128i c, __m128i k) {
    const __m128i letterA = _mm_set1_epi8(0x41);
    const __m128i alphabet = _mm_set1_epi8(26);
    if constexpr (kEncode) {
        const __m128i t = _mm_add_epi8(c, _mm_sub_epi8(k, letterA));
        return _mm_sub_epi8(t, _mm_and_si128(_mm_cmpgt_epi8(t, _mm_set1_epi8(0x5A)), alphabet));
    } else {
        // c - k runs from -25 to 25; adding 26 to the negative ones is the
        // smaller of the two as unsigned bytes.
        const __m128i d = _mm_sub_epi8(c, k);
        return _mm_add_epi8(_mm_min_epu8(d, _mm_add_epi8(d, alphabet)), letterA);
    }
}

// The capital masks of a group's four blocks as one 64-bit mask.
inline std::uint64_t GroupMask(unsigned m0, unsigned m1, unsigned m2, unsigned m3) {
    return static_cast<std::uint64_t>(m0 | m1 << 16) | static_cast<std::uint64_t>(m2 | m3 << 16) << 32;
}

// A 64-byte group of capitals only, already loaded: sixteen letters a block.
template <bool kEncode>
std::size_t ShiftCapitalsOnly(char* at, __m128i c0, __m128i c1, __m128i c2, __m128i c3, const KeyLetters& key,
                              std::size_t cursor) {
    const char* k = key.At(cursor);
    Store(at, ShiftBlock<kEncode>(c0, Load(k)));
    Store(at + 16, ShiftBlock<kEncode>(c1, Load(k + 16)));
    Store(at + 32, ShiftBlock<kEncode>(c2, Load(k + 32)));
    Store(at + 48, ShiftBlock<kEncode>(c3, Load(k + 48)));
    return key.Advance64(cursor);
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
inline constexpr ShiftTables kShift;

template <bool kEncode>
char ShiftOne(char byte, char keyLetter) {
    const unsigned b = static_cast<unsigned char>(byte), k = static_cast<unsigned char>(keyLetter);
    if constexpr (kEncode)
        return static_cast<char>(kShift.sum[b + k]);
    else
        return static_cast<char>(kShift.difference[b + 0xFF - k]);
}

// The capitals of a 64-byte group of prose. The first four go through four
// fixed slots rather than a loop, since a loop whose count changes from group to
// group keeps missing its exit; prose seldom has more, and those go through the
// loop. A slot with no capital left rewrites the group's last byte as it was.
// The group's capitals take consecutive letters, so slot j uses letter j from
// the cursor.
template <bool kEncode>
inline std::size_t ShiftScattered(char* base, std::uint64_t capitals, const KeyLetters& key, std::size_t cursor) {
    const char* letters = key.At(cursor);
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

// A group with at most this many capitals goes through ShiftScattered, which
// beats shifting the whole group there. Lower-case prose seldom has more,
// upper-case prose nearly always, so the branch stays predictable for both.
inline constexpr int kFewCapitals = 8;

}  // namespace cipher_detail
