#include "codepage/utf8.h"

#include <algorithm>

#include "codepage/cp1252.h"
#include "codepage/utf8_decoder.h"

#include "codepage/upper_case_table.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// One character decoded from the front of `text`; `length` is the bytes it
// took (1 for a byte that starts no valid sequence, which yields kReplacement).
// Surrogate code points are decoded like any other, so that lone surrogates
// written by Utf16ToUtf8 come back.
char32_t Decode(std::string_view text, std::size_t& length) {
    const Utf8Char c = DecodeUtf8Front(text, &length);
    return c.valid ? c.code : kReplacement;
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
        const Utf8Char c = DecodeUtf8Front(text, &length);
        text.remove_prefix(length);
        const int byte = !c.valid || IsSurrogate(c.code) ? -1 : Cp1252ByteOf(c.code);
        out.push_back(byte < 0 ? replacement : static_cast<char>(byte));
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char byte : text) {
        const auto b = static_cast<unsigned char>(byte);
        Append(out, CodePointOf1252(b));
    }
    return out;
}

std::size_t WholeCharactersWithin(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return text.size();
    // A character takes at most four bytes: back off at most three to its
    // first one; a longer run of continuation bytes is no character to keep.
    std::size_t n = max_bytes;
    for (int back = 0; back < 3 && n > 0 && IsContinuation(static_cast<unsigned char>(text[n])); ++back) --n;
    return IsContinuation(static_cast<unsigned char>(text[n])) ? max_bytes : n;
}

std::string OneLineStart(std::string_view text, std::size_t max_characters, bool* cut) {
    std::string line;
    for (std::size_t shown = 0; shown < max_characters && !text.empty(); ++shown) {
        std::size_t length;
        const Utf8Char c = DecodeUtf8Front(text, &length);
        if (c.valid && c.code == '\r' && text.size() > 1 && text[1] == '\n') length = 2;
        const bool breaks = c.valid && ((c.code >= '\t' && c.code <= '\r') || c.code == 0x85 || c.code == 0x2028 ||
                                        c.code == 0x2029);
        if (breaks)
            line += ' ';
        else
            line.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    *cut = !text.empty();
    return line;
}

std::string UpperCaseUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::size_t length;
        const Utf8Char c = DecodeUtf8Front(text, &length);
        if (!c.valid) {
            out.push_back(text[0]);  // kept as it was, not replaced
        } else {
            Append(out, Upper(c.code));
        }
        text.remove_prefix(length);
    }
    return out;
}
