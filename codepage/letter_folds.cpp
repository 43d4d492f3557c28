#include "codepage/letter_folds.h"

#include <algorithm>

namespace {

const LetterFold* Find(char32_t code) {
    const LetterFold* end = kLetterFolds + kLetterFoldCount;
    const LetterFold* at =
        std::lower_bound(kLetterFolds, end, code, [](const LetterFold& f, char32_t c) { return f.code < c; });
    return at != end && at->code == code ? at : nullptr;
}

}  // namespace

std::string_view WordFoldOf(char32_t code) {
    static constexpr char kCapitals[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (code >= 'A' && code <= 'Z') return std::string_view(kCapitals + (code - 'A'), 1);
    if (code >= 'a' && code <= 'z') return std::string_view(kCapitals + (code - 'a'), 1);
    const LetterFold* fold = Find(code);
    return fold != nullptr ? std::string_view(fold->fold) : std::string_view();
}

std::string_view TextFoldOf(char32_t code) {
    const LetterFold* fold = code >= 0x80 ? Find(code) : nullptr;
    return fold != nullptr && fold->capital ? std::string_view(fold->fold) : std::string_view();
}
