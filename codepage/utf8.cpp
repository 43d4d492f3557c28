#include "codepage/utf8.h"

#include "codepage/cp1252.h"
#include "codepage/utf8_decoder.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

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

// The capital of a small letter of the Latin, Greek and Cyrillic blocks, or c.
char32_t Upper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if (c < 0xE0) return c;
    if (c <= 0xFE) return c == 0xF7 ? c : c - 0x20;
    if (c == 0xFF) return 0x0178;
    if (c >= 0x0100 && c <= 0x017F) {
        if (c == 0x0131 || c == 0x0138 || c == 0x0149 || c == 0x017F) return c;  // no capital outside A-Z
        const bool oddPairs = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
        return oddPairs ? (c % 2 == 0 ? c - 1 : c) : (c % 2 == 1 ? c - 1 : c);
    }
    if (c >= 0x03B1 && c <= 0x03CB && c != 0x03C2) return c - 0x20;
    if (c == 0x03C2) return 0x03A3;  // final sigma
    if (c == 0x03AC) return 0x0386;
    if (c >= 0x03AD && c <= 0x03AF) return c - 0x25;
    if (c == 0x03CC) return 0x038C;
    if (c == 0x03CD || c == 0x03CE) return c - 0x3F;
    if (c >= 0x0430 && c <= 0x044F) return c - 0x20;
    if (c >= 0x0450 && c <= 0x045F) return c - 0x50;
    if (c >= 0x0460 && c <= 0x04FF && c % 2 == 1 && !(c >= 0x0482 && c <= 0x0489) && c != 0x04C0 && c != 0x04CF &&
        !(c >= 0x04C1 && c <= 0x04CE))
        return c - 1;
    if (c >= 0x04C1 && c <= 0x04CE && c % 2 == 0) return c - 1;
    if (c == 0x04CF) return 0x04C0;
    return c;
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
