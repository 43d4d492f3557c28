// A crib: a piece of the plain text that the user knows, at a place of the
// message that is not known. Laid over the coded text where its shape fits,
// it gives the key letters under it at once.
//
// The crib is read as the coded text is (text_symbols.h): its capitals A..Z
// are laid over coded capitals, its accented capitals must meet the same
// letters in clear, and where the coded text reads as words its word
// boundaries must meet boundaries, its ends included. Where the coded text
// has no words to go by (capitals run together, or cut in groups), only the
// crib's capitals count, laid over every run of coded capitals.
//
// Each placement fixes the key letters of the columns it covers, for every
// key length it is consistent with: the shortest (the period of the shifts
// under the crib), whose every column the crib covers, and where the crib
// does not show its key repeated, the lengths longer than the crib too, whose
// other columns are left free (a few of them). The work is bounded: a crib is read over its
// first kMaxSymbols symbols and laid at the first kMaxPlacements places.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A key the crib gives at one placement: shifts 0..25 by column, kFreeShift
// where the crib covers no capital of the column.
inline constexpr int kFreeShift = -1;

struct CribKey {
    std::vector<int> shifts;
    std::size_t fixed = 0;    // columns the crib covers
    std::size_t capital = 0;  // index among the coded capitals of the crib's first capital
};

struct CribKeys {
    std::size_t placements = 0;  // places where the crib fits
    std::vector<CribKey> keys;  // no key twice
};

class Crib {
public:
    static constexpr std::size_t kMaxSymbols = 4096;
    static constexpr std::size_t kMaxPlacements = 1024;
    // Placements that also give keys longer than the crib, whose free columns
    // must be searched.
    static constexpr std::size_t kMaxOpenPlacements = 16;
    // Free columns of those keys, at most.
    static constexpr std::size_t kMaxOpenLetters = 6;

    // The fewest coded capitals beyond the crib's own that a key is given on.
    static constexpr std::size_t kMinExtraCapitals = 2;

    // A caller that holds a long crib need hand over no more than this.
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 16;

    // The crib as the user gave it, upper-cased as the key is (UTF-8 or code
    // page 1252), or only its beginning when `whole` is false: its end then
    // need not meet a boundary. Its boundaries at either end are dropped.
    explicit Crib(std::string_view text, bool whole = true);

    // Capitals A..Z of the crib, over the part that is read.
    std::size_t Capitals() const { return capitals_; }
    // A crib without a capital gives no key letter: it is no crib.
    bool Empty() const { return capitals_ == 0; }

    // The keys of 1..max_length letters that the crib gives over the coded
    // text's symbols (text_symbols.h, a boundary first, none twice in a row),
    // read as words or, when as_words is false, as its capitals alone.
    CribKeys KeysOver(const std::uint8_t* symbols, std::size_t n, bool as_words, std::size_t max_length) const;

    // What the crib puts in the decoded text where it is laid: read as
    // words, its symbols between the boundaries that meet it; else its
    // capitals alone.
    std::vector<std::uint8_t> Laid(bool as_words) const;

private:
    std::vector<std::uint8_t> symbols_;  // no boundary at either end, none twice in a row
    std::vector<std::uint8_t> letters_;  // the capitals alone, 0..25
    std::size_t capitals_ = 0;
    bool cut_ = false;  // longer than what is read: its end need not meet a boundary
};
