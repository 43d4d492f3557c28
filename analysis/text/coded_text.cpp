#include "analysis/text/coded_text.h"

#include <algorithm>

CodedText::CodedText() : capitals_(new std::uint8_t[kMaxCapitals]), symbols_(new std::uint8_t[kMaxSymbols]) {
    symbols_[symbols_used_++] = kBoundary;
}

void CodedText::KeepSymbol(int symbol) {
    if (symbol == kBoundary && symbols_[symbols_used_ - 1] == kBoundary) return;
    if (symbols_used_ == kMaxSymbols) symbols_over_ = true;
    else symbols_[symbols_used_++] = static_cast<std::uint8_t>(symbol);
}

void CodedText::Feed(const char* text, std::size_t n) {
    constexpr unsigned kLetters = 26;
    std::size_t i = 0;
    for (; i < n && !symbols_over_; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        reader_.Take(byte, [this](int symbol) { KeepSymbol(symbol); });
        const auto letter = static_cast<unsigned char>(byte - 'A');
        if (letter < kLetters) {
            capitals_[used_++] = letter;
            ++seen_;
        }
        symbols_over_ = symbols_over_ || ++symbol_bytes_ == kMaxSymbolBytes || used_ > kMaxSymbolCapitals;
    }
    for (; i < n && used_ < kMaxCapitals; ++i) {
        const auto letter = static_cast<unsigned char>(static_cast<unsigned char>(text[i]) - 'A');
        if (letter < kLetters) {
            capitals_[used_++] = letter;
            ++seen_;
        }
    }
    // The store is full: only count what follows, in blocks whose count fits
    // 32 bits, so that the compiler keeps the loop in vector registers.
    while (i < n) {
        const std::size_t end = i + std::min<std::size_t>(n - i, 1 << 16);
        std::uint32_t more = 0;
        for (; i < end; ++i) more += static_cast<unsigned char>(static_cast<unsigned char>(text[i]) - 'A') < kLetters;
        seen_ += more;
    }
}

bool CodedText::operator==(const CodedText& other) const {
    return used_ == other.used_ && seen_ == other.seen_ &&
           std::equal(capitals_.get(), capitals_.get() + used_, other.capitals_.get()) &&
           symbols_used_ == other.symbols_used_ && symbol_bytes_ == other.symbol_bytes_ &&
           symbols_over_ == other.symbols_over_ && reader_ == other.reader_ &&
           std::equal(symbols_.get(), symbols_.get() + symbols_used_, other.symbols_.get());
}

std::vector<std::uint8_t> CodedText::Symbols() const {
    std::vector<std::uint8_t> symbols;
    if (symbols_over_) return symbols;
    symbols.assign(symbols_.get(), symbols_.get() + symbols_used_);
    const auto keep = [&](int symbol) {
        if (symbol != kBoundary || symbols.back() != kBoundary) symbols.push_back(static_cast<std::uint8_t>(symbol));
    };
    reader_.Finish(keep);
    keep(kBoundary);
    return symbols;
}
