#include "analysis/search/crib.h"

#include <algorithm>

#include "analysis/text/text_symbols.h"

namespace {

constexpr int kLetters = 26;

// The shortest period of the shifts: the smallest p with d[k] == d[k + p]
// for every k (the prefix function's last border).
std::size_t PeriodOf(const std::vector<int>& d) {
    std::vector<std::size_t> border(d.size() + 1, 0);
    for (std::size_t i = 1, k = 0; i < d.size(); ++i) {
        while (k > 0 && d[i] != d[k]) k = border[k];
        if (d[i] == d[k]) ++k;
        border[i + 1] = k;
    }
    return d.size() - border[d.size()];
}

}  // namespace

Crib::Crib(std::string_view text, bool whole) {
    SymbolReader reader;
    const auto keep = [this](int symbol) {
        if (cut_) return;
        if (symbol == kBoundary && (symbols_.empty() || symbols_.back() == kBoundary)) return;
        if (symbols_.size() == kMaxSymbols) {
            cut_ = true;
            return;
        }
        symbols_.push_back(static_cast<std::uint8_t>(symbol));
    };
    for (std::size_t i = 0; i < text.size() && !cut_; ++i) reader.Take(static_cast<std::uint8_t>(text[i]), keep);
    reader.Finish(keep);
    cut_ = cut_ || !whole;
    // A boundary that was cut off at the end would have been dropped anyway.
    if (!symbols_.empty() && symbols_.back() == kBoundary) symbols_.pop_back();
    for (const std::uint8_t symbol : symbols_)
        if (symbol < kBoundary) letters_.push_back(symbol);
    capitals_ = letters_.size();
}

CribKeys Crib::KeysOver(const std::uint8_t* symbols, std::size_t n, bool as_words, std::size_t max_length) const {
    CribKeys found;
    if (Empty()) return found;
    std::vector<std::uint8_t> coded;  // the coded capitals, 0..25
    std::vector<std::size_t> starts;  // capital index of each placement
    const std::size_t m = capitals_;
    const std::size_t s = symbols_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // In words, the crib starts after a boundary and ends before one
        // (or where the text that is read ends, when it was cut).
        if (as_words && starts.size() < kMaxPlacements && symbols[i] == kBoundary && i + 1 + s <= n &&
            (cut_ ? true : i + 1 + s < n && symbols[i + 1 + s] == kBoundary)) {
            bool fits = true;
            for (std::size_t j = 0; j < s && fits; ++j) {
                const int want = symbols_[j];
                const int have = symbols[i + 1 + j];
                fits = want < kBoundary ? have < kBoundary : want == have;
            }
            if (fits) starts.push_back(coded.size());
        }
        if (symbols[i] < kBoundary) coded.push_back(symbols[i]);
    }
    if (!as_words)
        for (std::size_t p = 0; p + m <= coded.size() && starts.size() < kMaxPlacements; ++p) starts.push_back(p);
    found.placements = starts.size();

    std::vector<int> d(m);
    std::size_t open = 0;
    const auto add = [&](std::vector<int> shifts, std::size_t capital) {
        for (const CribKey& key : found.keys)
            if (key.shifts == shifts) return;
        CribKey key;
        key.fixed = static_cast<std::size_t>(std::count_if(shifts.begin(), shifts.end(), [](int s) { return s != kFreeShift; }));
        key.shifts = std::move(shifts);
        key.capital = capital;
        found.keys.push_back(std::move(key));
    };
    for (const std::size_t p : starts) {
        for (std::size_t k = 0; k < m; ++k) d[k] = (coded[p + k] - letters_[k] + kLetters) % kLetters;
        const std::size_t period = PeriodOf(d);
        if (period <= max_length) {
            std::vector<int> shifts(period);
            for (std::size_t k = 0; k < period; ++k) shifts[(p + k) % period] = d[k];
            add(std::move(shifts), p);
        }
        // A crib that shows its key repeated (two coincidences or more) says
        // the key is no longer than that; else it may be longer than the crib.
        if (period + 1 < m || m >= max_length || open == kMaxOpenPlacements) continue;
        ++open;
        for (std::size_t length = m + 1; length <= std::min(max_length, m + kMaxOpenLetters); ++length) {
            std::vector<int> shifts(length, kFreeShift);
            for (std::size_t k = 0; k < m; ++k) shifts[(p + k) % length] = d[k];
            add(std::move(shifts), p);
        }
    }
    return found;
}

std::vector<std::uint8_t> Crib::Laid(bool as_words) const {
    if (!as_words) return letters_;
    std::vector<std::uint8_t> laid{static_cast<std::uint8_t>(kBoundary)};
    laid.insert(laid.end(), symbols_.begin(), symbols_.end());
    if (!cut_) laid.push_back(kBoundary);
    return laid;
}
