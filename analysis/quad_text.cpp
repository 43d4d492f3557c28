#include "analysis/quad_text.h"

#include <cmath>

#include "analysis/boundary_quads.h"
#include "analysis/letter_quads.h"
#include "analysis/text_symbols.h"

const unsigned char* QuadText::Quads(int language) const {
    return reinterpret_cast<const unsigned char*>(alphabet == 26 ? kLetterQuads[language] : kBoundaryQuads[language]);
}

QuadText GluedText(const std::uint8_t* capitals, std::size_t n) {
    QuadText text;
    text.symbols.assign(capitals, capitals + n);
    for (std::size_t i = 0; i < n; ++i) text.capitals.push_back(static_cast<std::uint32_t>(i));
    text.null_nats = n >= 3 ? static_cast<double>(n - 3) * std::log(26.0) : 0;
    return text;
}

QuadText BoundaryText(const std::uint8_t* symbols, std::size_t n) {
    QuadText text;
    text.alphabet = kBoundarySymbols;
    std::size_t boundaries = 0;
    std::size_t letters = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int symbol = symbols[i];
        if (symbol < kBoundary) text.capitals.push_back(static_cast<std::uint32_t>(i));
        text.symbols.push_back(static_cast<std::uint8_t>(symbol >= kPlainLetter ? symbol - kPlainLetter : symbol));
        if (i >= 3) ++(symbol == kBoundary ? boundaries : letters);
    }
    // The share of boundaries that fits the text best: the null model is
    // given the shape of the words, not only its letters.
    const double scored = static_cast<double>(boundaries + letters);
    if (boundaries > 0) text.null_nats -= static_cast<double>(boundaries) * std::log(boundaries / scored);
    if (letters > 0) text.null_nats -= static_cast<double>(letters) * std::log(letters / scored / 26);
    return text;
}
