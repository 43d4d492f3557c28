// The coded text as the key recovery keeps it, fed piece by piece: its
// capitals A..Z up to a fixed number (memory does not grow with the input),
// the rest only counted; and while it is short, the text as it stands
// (text_symbols.h): its word boundaries and the accented capitals left in
// clear.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/text/text_symbols.h"

class CodedText {
public:
    static constexpr std::size_t kMaxCapitals = std::size_t{1} << 14;
    // The text as it stands is kept over its first kMaxSymbolBytes bytes,
    // up to kMaxSymbols symbols, while it holds no more than this many
    // capitals.
    static constexpr std::size_t kMaxSymbolCapitals = 400;

    CodedText();

    // Takes the next n bytes of the coded text.
    void Feed(const char* text, std::size_t n);

    // Whether both have kept the same of what they were fed.
    bool operator==(const CodedText& other) const;

    // The capitals kept (0..25), and all those seen.
    const std::uint8_t* Capitals() const { return capitals_.get(); }
    std::size_t CapitalsUsed() const { return used_; }
    std::uint64_t CapitalsSeen() const { return seen_; }

    // The text as it stands, a boundary first and last and none twice in a
    // row; empty when it was too long to be kept.
    std::vector<std::uint8_t> Symbols() const;

private:
    static constexpr std::size_t kMaxSymbols = 4096;
    static constexpr std::uint64_t kMaxSymbolBytes = 1 << 16;
    void KeepSymbol(int symbol);

    std::unique_ptr<std::uint8_t[]> capitals_;  // 0..25, the first kMaxCapitals capitals
    std::size_t used_ = 0;
    std::uint64_t seen_ = 0;
    std::unique_ptr<std::uint8_t[]> symbols_;  // a boundary first, none twice in a row
    std::size_t symbols_used_ = 0;
    std::uint64_t symbol_bytes_ = 0;
    bool symbols_over_ = false;  // the text is too long to be read as it stands
    SymbolReader reader_;
};
