#include "codepage/utf8.h"

#include <algorithm>
#include <array>

#include "codepage/upper_case_table.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// One character decoded from the front of `text`; `length` is the bytes it
// took (1 for a byte that starts no valid sequence, which yields kReplacement).
// Surrogate code points are decoded like any other, so that lone surrogates
// written by Utf16ToUtf8 come back.
char32_t Decode(std::string_view text, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[0]);
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t needed;
    char32_t value;
    char32_t least;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3, value = lead & 0x07, least = 0x10000;
    } else {
        return kReplacement;
    }
    if (text.size() <= needed) return kReplacement;
    for (std::size_t i = 1; i <= needed; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!IsContinuation(byte)) return kReplacement;
        value = (value << 6) | (byte & 0x3F);
    }
    if (value < least || value > 0x10FFFF) return kReplacement;
    length = needed + 1;
    return value;
}

bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

std::size_t EncodedLength(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// Writes c as UTF-8 at out; returns the bytes written.
std::size_t Encode(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

void Append(std::string& out, char32_t c) {
    char bytes[4];
    out.append(bytes, Encode(c, bytes));
}

// Calls emit for each character of UTF-16 text: a pair as one, a lone
// surrogate as itself.
template <class Emit>
void ForEachCodePoint(Utf16View text, Emit&& emit) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = static_cast<char16_t>(text[i]);
        if (IsHighSurrogate(unit) && i + 1 < text.size()) {
            const char32_t next = static_cast<char16_t>(text[i + 1]);
            if (IsLowSurrogate(next)) {
                emit(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        emit(unit);
    }
}

// Code points of the bytes 0x80..0x9F of code page 1252 (the five unset
// bytes as the control characters of the same value).
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int Cp1252ByteOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (std::size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

// The capital of a small letter of the Basic Multilingual Plane, or c.
char32_t Upper(char32_t c) {
    if (c >= 0x10000) return c;
    const UpperCasePair* end = kUpperCasePairs + kUpperCasePairCount;
    const UpperCasePair* found = std::lower_bound(
        kUpperCasePairs, end, c, [](const UpperCasePair& pair, char32_t small) { return pair.small < small; });
    return found != end && found->small == c ? found->capital : c;
}

}  // namespace

std::size_t Utf8LengthOf(Utf16View text) {
    std::size_t length = 0;
    ForEachCodePoint(text, [&](char32_t c) { length += EncodedLength(c); });
    return length;
}

std::size_t WriteUtf8(Utf16View text, char* out) {
    std::size_t written = 0;
    ForEachCodePoint(text, [&](char32_t c) { written += Encode(c, out + written); });
    return written;
}

std::string Utf16ToUtf8(Utf16View text) {
    std::string out(Utf8LengthOf(text), '\0');
    WriteUtf8(text, out.data());
    return out;
}

Utf16String Utf8ToUtf16(std::string_view text) {
    Utf16String out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::size_t length;
        const char32_t c = Decode(text, length);
        text.remove_prefix(length);
        if (c < 0x10000) {
            out.push_back(static_cast<Utf16Unit>(c));
        } else {
            out.push_back(static_cast<Utf16Unit>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<Utf16Unit>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

std::string Utf8To1252(std::string_view text, char replacement) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::size_t length;
        const char32_t c = Decode(text, length);
        const bool invalid = c == kReplacement && length == 1 && static_cast<unsigned char>(text[0]) >= 0x80;
        text.remove_prefix(length);
        const int byte = invalid || IsSurrogate(c) ? -1 : Cp1252ByteOf(c);
        out.push_back(byte < 0 ? replacement : static_cast<char>(byte));
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char byte : text) {
        const auto b = static_cast<unsigned char>(byte);
        Append(out, b >= 0x80 && b < 0xA0 ? static_cast<char32_t>(kCp1252High[b - 0x80]) : b);
    }
    return out;
}

std::size_t WholeCharactersWithin(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return text.size();
    std::size_t n = max_bytes;
    while (n > 0 && IsContinuation(static_cast<unsigned char>(text[n]))) --n;
    return n;
}

std::string UpperCaseUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::size_t length;
        const char32_t c = Decode(text, length);
        if (c == kReplacement && length == 1) {
            out.push_back(text[0]);  // kept as it was, not replaced
        } else {
            Append(out, Upper(c));
        }
        text.remove_prefix(length);
    }
    return out;
}
