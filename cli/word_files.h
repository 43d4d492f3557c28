// The word lists that crack reads: from the folder of --words alone when it
// is given; else from the program's own folder (never the working
// directory), then on Linux from the share/quibex folder of an install
// (system/program_folder.h) and from /usr/share/dict, where Debian's word
// list packages put theirs.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/models/word_lists.h"
#include "cli/cli_core.h"

namespace quibex_cli {

struct FoundWords {
    WordLists words;
    std::vector<std::string> folders;  // where they were looked for; none when not looked for
    std::array<std::string, kKeyLanguageCount> paths;  // the file read for each language, if any
    std::array<bool, kKeyLanguageCount> hold_key{};    // the lists that hold the key asked about
};

// Reads the lists of the languages of the set into `words`. A list that is
// there but cannot be read is reported on `err` and left out.
FoundWords FindWordLists(const std::string& words_dir, KeyLanguages languages, std::FILE* err);

// Only tells which of those lists hold `key`, without keeping them: for a
// text too long to try word keys on.
FoundWords FindListsHolding(const std::string& words_dir, KeyLanguages languages, const std::string& key,
                            std::FILE* err);

}  // namespace quibex_cli
