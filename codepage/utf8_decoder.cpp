#include "codepage/utf8_decoder.h"

Utf8Char DecodeUtf8Front(std::string_view text, std::size_t* length) {
    Utf8Decoder decoder;
    Utf8Char first{0, false};
    bool found = false;
    const auto keep_first = [&](Utf8Char c) {
        if (!found) first = c, found = true;
    };
    for (std::size_t i = 0; i < text.size() && !found; ++i) decoder.Take(static_cast<std::uint8_t>(text[i]), keep_first);
    if (!found) decoder.Finish(keep_first);
    const char32_t c = first.code;
    *length = !first.valid ? 1 : c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    return first;
}
