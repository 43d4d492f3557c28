// Where the one loader of both programs looks for the word lists, and under
// which names.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "system/word_list_files.h"
#include "tests/key_index_fixture.h"

namespace {

using quibex_system::ListNames;

// Each language's list comes from the first folder that has one, our own
// name before Debian's (Debian's only for quibex-cli); the languages not
// asked for are not read.
TEST(WordListFiles, LoadsFromTheFirstFolderThatHasAList) {
    const std::map<std::string, std::string> files = {
        {"own/wfrench.txt", "maison\n"},    {"own/french", "chat\n"},       {"debian/french", "soleil\n"},
        {"debian/ngerman", "Sonne\n"},      {"debian/italian", "sole\n"},  {"own/wamerican.txt", "lemon\n"},
    };
    const struct {
        ListNames names;
        std::array<std::string, kKeyLanguageCount> paths;
        std::size_t german;
    } cases[] = {
        {ListNames::OursThenDebians, {"own/wfrench.txt", "own/wamerican.txt", "debian/ngerman", "", ""}, 1},
        {ListNames::OursOnly, {"own/wfrench.txt", "own/wamerican.txt", "", "", ""}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names == ListNames::OursOnly ? "ours only" : "ours, then Debian's");
        std::vector<std::string> read;
        const auto reader = [&](std::string path, quibex_system::FileBytes* file) {
            std::replace(path.begin(), path.end(), '\\', '/');  // the system's separator
            read.push_back(path);
            const auto found = files.find(path);
            if (found == files.end()) return false;
            file->bytes = found->second;
            return true;
        };
        WordLists lists;
        const KeyLanguages asked = kAllKeyLanguages & ~LanguageBit(KeyLanguage::Italian);
        auto paths = quibex_system::LoadWordListFiles({"own", "debian"}, c.names, asked, reader, &lists);
        for (std::string& path : paths) std::replace(path.begin(), path.end(), '\\', '/');
        EXPECT_EQ(paths, c.paths);
        EXPECT_TRUE(lists.Contains(KeyLanguage::French, "MAISON"));
        EXPECT_EQ(lists.Count(KeyLanguage::French), 1u);
        EXPECT_EQ(lists.Count(KeyLanguage::German), c.german);
        EXPECT_EQ(lists.Count(KeyLanguage::Italian), 0u);
        for (const std::string& path : read) {
            EXPECT_EQ(path.find("italian"), std::string::npos) << path;
            // Ours only: a key list or the key index beside it.
            if (c.names == ListNames::OursOnly) {
                EXPECT_TRUE(path.ends_with(".txt") || path.ends_with(".index")) << path;
            }
        }
    }
}

// Beside our own list, its key index is read instead, when it was made from
// a list of that size; else, and beside Debian's list, the list itself. The
// list's path is the one told either way.
TEST(WordListFiles, ReadsTheKeyIndexBesideOurOwnList) {
    const std::string list = "# keys\nCHAT\nMAISON\n";
    const struct {
        const char* what;
        std::map<std::string, std::string> files;
        std::string path;
        bool from_index;
    } cases[] = {
        {"an index of the list",
         {{"own/wfrench.txt", list}, {"own/wfrench.index", KeyIndexOf({"SOLEIL"}, list.size())}},
         "own/wfrench.txt", true},
        {"an index of another list",
         {{"own/wfrench.txt", list}, {"own/wfrench.index", KeyIndexOf({"SOLEIL"}, list.size() + 1)}},
         "own/wfrench.txt", false},
        {"a damaged index", {{"own/wfrench.txt", list}, {"own/wfrench.index", "# Quibex key index 1\n"}},
         "own/wfrench.txt", false},
        {"no index", {{"own/wfrench.txt", list}}, "own/wfrench.txt", false},
        {"Debian's list", {{"own/french", list}, {"own/wfrench.index", KeyIndexOf({"SOLEIL"}, list.size())}},
         "own/french", false},
        {"an index alone", {{"own/wfrench.index", KeyIndexOf({"SOLEIL"}, list.size())}, {"debian/french", list}},
         "debian/french", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reader = [&](std::string path, quibex_system::FileBytes* file) {
            std::replace(path.begin(), path.end(), '\\', '/');
            const auto found = c.files.find(path);
            if (found == c.files.end()) return false;
            file->bytes = found->second;
            return true;
        };
        WordLists lists;
        auto paths = quibex_system::LoadWordListFiles({"own", "debian"}, ListNames::OursThenDebians,
                                                      LanguageBit(KeyLanguage::French), reader, &lists);
        std::replace(paths[0].begin(), paths[0].end(), '\\', '/');
        EXPECT_EQ(paths[0], c.path);
        EXPECT_EQ(lists.Contains(KeyLanguage::French, "SOLEIL"), c.from_index);
        EXPECT_EQ(lists.Contains(KeyLanguage::French, "MAISON"), !c.from_index);
    }
}

}  // namespace
