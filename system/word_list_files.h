// Where the word lists lie and under which names: the one loader that the
// window and quibex-cli both call. It finds each language's list file in a
// list of folders and hands its text to the analysis (analysis/models/word_lists.h),
// which reads no file itself; beside our own key list, the key index made
// from it at build time is read instead when it is there and still matches.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/key_recovery.h"
#include "analysis/models/word_lists.h"
#include "system/files.h"

namespace quibex_system {

// A language's list in a folder: the key list of our own (wfrench.txt), or
// Debian's list of the same package (french).
struct WordListNames {
    const char* key_list;
    const char* key_index;  // beside the key list
    const char* debian_list;
    const char* package;
};
const WordListNames& WordListNamesOf(KeyLanguage language);

// The names a list is looked for under in each folder: the window reads our
// own key lists only, quibex-cli Debian's too.
enum class ListNames { OursOnly, OursThenDebians };

// Reads (or maps) the file at `path` whole into *file; false when it cannot.
using ListFileReader = std::function<bool(const std::string& path, FileBytes* file)>;

// A list file found: its bytes, and where the key index made from it would
// lie (beside our own key lists; empty for Debian's).
struct FoundList {
    FileBytes file;
    std::string index_path;
};

// For each language of the set, reads its list from the first folder that
// has one (ours before Debian's in a folder) and hands it to `use`.
// Returns the path read for each language, empty where none was found.
std::array<std::string, kKeyLanguageCount> ForEachWordListFile(
    const std::vector<std::string>& folders, ListNames names, KeyLanguages languages, const ListFileReader& read,
    const std::function<void(KeyLanguage language, const FoundList& list)>& use);

// ForEachWordListFile adding each list to *words: from its key index when
// one is beside it, made from a list of its size.
std::array<std::string, kKeyLanguageCount> LoadWordListFiles(const std::vector<std::string>& folders, ListNames names,
                                                             KeyLanguages languages, const ListFileReader& read,
                                                             WordLists* words);

}  // namespace quibex_system
