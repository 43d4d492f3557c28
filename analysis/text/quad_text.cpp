#include "analysis/text/quad_text.h"

#include <algorithm>
#include <cmath>

#include "analysis/text/text_symbols.h"

QuadText GluedText(const std::uint8_t* capitals, std::size_t n) {
    QuadText text;
    text.symbols.assign(capitals, capitals + n);
    for (std::size_t i = 0; i < n; ++i) text.capitals.push_back(static_cast<std::uint32_t>(i));
    text.null_nats = n >= 3 ? static_cast<double>(n - 3) * std::log(26.0) : 0;
    return text;
}

bool ReadsAsMixedCase(const std::uint8_t* symbols, std::size_t n) {
    std::size_t capitals = 0;
    std::size_t in_mixed_words = 0;
    std::size_t word_capitals = 0;
    bool small = false;
    for (std::size_t i = 0; i <= n; ++i) {
        if (i == n || symbols[i] == kBoundary) {
            capitals += word_capitals;
            if (small) in_mixed_words += word_capitals;
            word_capitals = 0;
            small = false;
            continue;
        }
        word_capitals += symbols[i] < kBoundary;
        small = small || symbols[i] >= kSmallLetter;
    }
    return capitals > 0 && 2 * in_mixed_words > capitals;
}

QuadText BoundaryText(const std::uint8_t* symbols, std::size_t n) {
    QuadText text;
    text.alphabet = kBoundarySymbols;
    text.mixed_case = std::any_of(symbols, symbols + n, [](std::uint8_t s) { return s >= kSmallLetter; });
    std::size_t boundaries = 0;
    std::size_t letters = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int symbol = symbols[i];
        if (symbol < kBoundary) text.capitals.push_back(static_cast<std::uint32_t>(i));
        text.symbols.push_back(static_cast<std::uint8_t>(symbol == kBoundary ? symbol : LetterOfSymbol(symbol)));
        if (i >= 3) ++(symbol == kBoundary ? boundaries : letters);
    }
    // The share of boundaries that fits the text best: the null model is
    // given the shape of the words, not only its letters.
    const double scored = static_cast<double>(boundaries + letters);
    if (boundaries > 0) text.null_nats -= static_cast<double>(boundaries) * std::log(boundaries / scored);
    if (letters > 0) text.null_nats -= static_cast<double>(letters) * std::log(letters / scored / 26);
    return text;
}

bool ReadsAsWords(const std::vector<std::uint8_t>& symbols) {
    std::vector<std::size_t> lengths;  // of the words with coded capitals
    std::size_t length = 0;
    bool coded = false;
    for (std::size_t i = 1; i < symbols.size(); ++i) {
        if (symbols[i] != kBoundary) {
            ++length;
            coded = coded || symbols[i] < kBoundary;
            continue;
        }
        if (coded) lengths.push_back(length);
        length = 0;
        coded = false;
    }
    if (lengths.size() < 2) return false;
    // Four words of one length make a sentence as often as a coded text
    // (« CIAO DUCK! CIAO CUI. »): five are groups.
    constexpr std::size_t kGroups = 5;
    const bool grouped = lengths.size() >= kGroups && lengths[0] >= 4 &&
                         std::all_of(lengths.begin(), lengths.end() - 1, [&](std::size_t l) { return l == lengths[0]; });
    return !grouped;
}
