// Where the one loader of both programs looks for the word lists, and under
// which names.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "system/word_list_files.h"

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
        const auto reader = [&](std::string path, std::string* text) {
            std::replace(path.begin(), path.end(), '\\', '/');  // the system's separator
            read.push_back(path);
            const auto found = files.find(path);
            if (found == files.end()) return false;
            *text = found->second;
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
            if (c.names == ListNames::OursOnly) {
                EXPECT_NE(path.find(".txt"), std::string::npos) << path;
            }
        }
    }
}

}  // namespace
