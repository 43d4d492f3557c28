// The texts the benchmarks work on, the same on every run: random capitals,
// French-like prose in code page 1252, the same prose without capitals and
// upper-cased.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace bench_texts {

// Small deterministic generator: the texts are the same on every run.
struct Rng {
    std::uint64_t state;
    std::uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::uint32_t>(state >> 32);
    }
    std::size_t Below(std::size_t n) { return Next() % n; }
};

// n random capitals.
std::unique_ptr<char[]> Capitals(std::size_t n);

// Sentences of common French words in cp1252: a capital at each sentence start,
// some proper nouns and acronyms, accents, « » quotes, CR LF every line or so.
std::unique_ptr<char[]> FrenchLike(std::size_t n);

// French-like text with A-Z lowered: nothing for the cipher to change, as in
// a text written without capitals.
std::unique_ptr<char[]> WithoutCapitals(const char* mixed, std::size_t n);

// French-like text upper-cased as code page 1252 does it: about four bytes in
// five are capitals, broken by spaces, punctuation, digits, accented capitals
// and CR LF.
std::unique_ptr<char[]> CapitalsProse(const char* mixed, std::size_t n);

}  // namespace bench_texts
