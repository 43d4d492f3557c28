// The text as the order-4 searches score it: its symbols in order, the
// coded capitals among them, and the model they are read under. Capitals
// run together are read under the models of 26 letters (letter_quads.h);
// text with word boundaries under those of 27 symbols (boundary_quads.h),
// its boundaries, accented capitals and small letters in clear.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct QuadText {
    // The coded letter (0..25) at a capital, the symbol in clear elsewhere.
    std::vector<std::uint8_t> symbols;
    // The position in `symbols` of each coded capital, in order.
    std::vector<std::uint32_t> capitals;
    int alphabet = 26;
    // Text in mixed case, as people type it: it holds small letters.
    bool mixed_case = false;
    // -ln P of the scored symbols (the fourth on) under the null model,
    // every letter uniform: what a key's score is measured against. Text in
    // mixed case is given the null model of models/mixed_case_null.h.
    double null_nats = 0;
};

// The model's byte for the window of four symbols that ends at plain[end]:
// the inner step of every search, inlined even in instrumented builds.
[[gnu::always_inline]] inline unsigned WindowCost(const unsigned char* quads, int alphabet, const std::uint8_t* plain, std::size_t end) {
    return quads[((plain[end - 3] * alphabet + plain[end - 2]) * alphabet + plain[end - 1]) * alphabet + plain[end]];
}

// Capitals (0..25) run together.
QuadText GluedText(const std::uint8_t* capitals, std::size_t n);

// Whether most coded capitals of the symbols (text_symbols.h) stand in
// words with small letters.
bool ReadsAsMixedCase(const std::uint8_t* symbols, std::size_t n);

// Symbols as the text reader gives them (text_symbols.h), a boundary first
// and none twice in a row. The null model knows where the boundaries are
// as well as the share of them among the symbols.
QuadText BoundaryText(const std::uint8_t* symbols, std::size_t n);

// Whether the symbols of a text (a boundary first) read as words: more than
// one word with coded capitals, and not cut in groups of one length as
// coded texts often are.
bool ReadsAsWords(const std::vector<std::uint8_t>& symbols);
