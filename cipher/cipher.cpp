#include "cipher/cipher.h"

#include "cipher/cipher_dispatch.h"

namespace {

using cipher_detail::IsCapital;

// The cursor is brought into range; the chosen path then does the whole text.
std::size_t Transform(bool encode, char* texte, std::size_t n, std::string_view code, std::size_t cursor) {
    const std::size_t m = code.size();
    if (m == 0) return cursor;  // refused key: leave the text as it is
    if (cursor >= m) cursor %= m;
    return cipher_detail::ChosenTransform(encode)(texte, n, code, cursor);
}

}  // namespace

KeyVerdict CheckKey(std::string_view code) {
    if (code.empty()) return {KeyVerdict::Empty, 0};
    for (std::size_t i = 0; i < code.size(); ++i)
        if (!IsCapital(static_cast<unsigned char>(code[i]))) return {KeyVerdict::WrongByte, i};
    return {KeyVerdict::Accepted, 0};
}

std::size_t CoderTexteDepuis(char* texte, std::size_t n, std::string_view code, std::size_t cursor) {
    return Transform(true, texte, n, code, cursor);
}

std::size_t DecoderTexteDepuis(char* texte, std::size_t n, std::string_view code, std::size_t cursor) {
    return Transform(false, texte, n, code, cursor);
}

void CoderTexte(char* texte, std::size_t n, std::string_view code) { Transform(true, texte, n, code, 0); }

void DecoderTexte(char* texte, std::size_t n, std::string_view code) { Transform(false, texte, n, code, 0); }
