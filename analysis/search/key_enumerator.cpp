#include "analysis/search/key_enumerator.h"

KeyEnumerator KeyEnumerator::EveryKey(std::size_t length) {
    KeyEnumerator keys;
    keys.length_ = length;
    keys.every_key_ = true;
    keys.odometer_.assign(length, 0);
    keys.done_ = length == 0;
    return keys;
}

KeyEnumerator KeyEnumerator::Words(const WordLists::Group& group) {
    KeyEnumerator keys;
    keys.length_ = group.length;
    keys.words_ = group.letters;
    keys.word_shared_ = group.shared;
    keys.count_ = group.count;
    keys.done_ = group.count == 0 || group.length == 0;
    return keys;
}

void KeyEnumerator::Skip(std::size_t prefix) {
    if (done_) return;
    if (!every_key_) {
        // The words in between share more than `prefix` letters with this one.
        do ++index_;
        while (index_ < count_ && word_shared_[index_] > prefix);
        done_ = index_ == count_;
        if (done_) return;
        shared_ = word_shared_[index_];
        return;
    }
    // The letters after `prefix` go back to A; letter `prefix` moves on, with its carry.
    std::size_t at = prefix;
    for (std::size_t j = at + 1; j < length_; ++j) odometer_[j] = 0;
    while (++odometer_[at] == 26) {
        odometer_[at] = 0;
        if (at == 0) {
            done_ = true;
            return;
        }
        --at;
    }
    shared_ = at;
    index_ = 0;
    for (const std::uint8_t letter : odometer_) index_ = index_ * 26 + letter;
}
