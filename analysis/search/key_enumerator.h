// The keys of one length that a search tries, in increasing order, each with
// the first letters it shares with the key before it: either every key of
// the length, or the words of one length of a list. A search that scores a
// key letter by letter keeps the work of the shared letters, and may skip
// every key that starts with a prefix it has ruled out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/models/word_lists.h"

class KeyEnumerator {
public:
    // Every key of `length` letters (1 or more): 26^length of them.
    static KeyEnumerator EveryKey(std::size_t length);
    // The words of a list's group, sorted and distinct.
    static KeyEnumerator Words(const WordLists::Group& group);

    std::size_t length() const { return length_; }
    bool Done() const { return done_; }
    // The current key's letters 0..25, and how many of its first letters it
    // shares with the key before it (0 for the first).
    const std::uint8_t* Key() const { return every_key_ ? odometer_.data() : words_ + index_ * length_; }
    std::size_t Shared() const { return shared_; }
    // The index of the current key in the order (for a list, in its group).
    std::size_t Index() const { return index_; }

    // The next key.
    void Next() { Skip(length_ - 1); }
    // The next key that does not start with the current key's first
    // `prefix + 1` letters.
    void Skip(std::size_t prefix);

private:
    KeyEnumerator() = default;

    std::size_t length_ = 0;
    // Every key, held in `odometer_`; else the words of a list.
    bool every_key_ = false;
    const std::uint8_t* words_ = nullptr;
    const std::uint8_t* word_shared_ = nullptr;
    std::size_t count_ = 0;
    std::vector<std::uint8_t> odometer_;
    std::size_t shared_ = 0;
    std::size_t index_ = 0;
    bool done_ = true;
};
