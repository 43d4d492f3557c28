// A key index (analysis/models/word_lists.h) made in a test, as
// tools/make_word_lists.py makes one of a key list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/models/word_lists.h"

// The key index of `keys` (capitals, sorted, distinct), made from a key list
// of `list_bytes` bytes.
inline std::string KeyIndexOf(const std::vector<std::string>& keys, std::size_t list_bytes) {
    std::string index = "# Quibex key index 1\n# made by a test\n";
    index += '\0';
    const auto put = [&](std::size_t value) {
        for (int i = 0; i < 4; ++i) index += static_cast<char>(value >> (8 * i) & 0xFF);
    };
    put(list_bytes);
    std::vector<std::vector<std::string>> groups(WordLists::kMaxLetters + 1);
    for (const std::string& key : keys) groups[key.size()].push_back(key);
    for (std::size_t length = WordLists::kMinLetters; length <= WordLists::kMaxLetters; ++length)
        put(groups[length].size());
    for (std::size_t length = WordLists::kMinLetters; length <= WordLists::kMaxLetters; ++length) {
        const std::vector<std::string>& group = groups[length];
        for (const std::string& key : group)
            for (const char c : key) index += static_cast<char>(c - 'A');
        for (std::size_t k = 0; k < group.size(); ++k) {
            std::size_t same = 0;
            while (k > 0 && group[k][same] == group[k - 1][same]) ++same;
            index += static_cast<char>(same);
        }
    }
    return index;
}
