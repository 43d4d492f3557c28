#include "cipher/cipher_scalar.h"

namespace {

// direction is +1 to encode, -1 to decode.
std::size_t Shift(char* texte, std::size_t n, std::string_view code, std::size_t cursor, int direction) {
    const std::size_t m = code.size();
    if (m == 0) return cursor;  // refused key: leave the text as it is
    cursor %= m;
    for (std::size_t p = 0; p < n; ++p) {
        const unsigned char c = static_cast<unsigned char>(texte[p]);
        if (c < 0x41 || c > 0x5A) continue;
        const int s = static_cast<unsigned char>(code[cursor]) - 0x41;
        int t = c - 0x41 + direction * s;
        if (t >= 26) t -= 26;
        if (t < 0) t += 26;
        texte[p] = static_cast<char>(0x41 + t);
        if (++cursor == m) cursor = 0;
    }
    return cursor;
}

}  // namespace

std::size_t CoderTexteScalaire(char* texte, std::size_t n, std::string_view code, std::size_t cursor) {
    return Shift(texte, n, code, cursor, +1);
}

std::size_t DecoderTexteScalaire(char* texte, std::size_t n, std::string_view code, std::size_t cursor) {
    return Shift(texte, n, code, cursor, -1);
}
