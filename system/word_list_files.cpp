#include "system/word_list_files.h"

#include "system/program_folder.h"

namespace quibex_system {

namespace {

constexpr WordListNames kNames[kKeyLanguageCount] = {
    {"wfrench.txt", "french", "wfrench"},  {"wamerican.txt", "american-english", "wamerican"},
    {"wngerman.txt", "ngerman", "wngerman"}, {"wspanish.txt", "spanish", "wspanish"},
    {"witalian.txt", "italian", "witalian"},
};

}  // namespace

const WordListNames& WordListNamesOf(KeyLanguage language) { return kNames[static_cast<int>(language)]; }

std::array<std::string, kKeyLanguageCount> ForEachWordListFile(
    const std::vector<std::string>& folders, ListNames names, KeyLanguages languages, const ListFileReader& read,
    const std::function<void(KeyLanguage language, std::string_view text)>& use) {
    std::array<std::string, kKeyLanguageCount> paths;
    std::string text;
    for (int l = 0; l < kKeyLanguageCount; ++l) {
        if ((languages & (1u << l)) == 0) continue;
        const char* const candidates[] = {kNames[l].key_list, kNames[l].debian_list};
        const std::size_t count = names == ListNames::OursOnly ? 1 : 2;
        for (std::size_t f = 0; f < folders.size() && paths[l].empty(); ++f)
            for (std::size_t c = 0; c < count; ++c) {
                const std::string path = InFolder(folders[f], candidates[c]);
                if (!read(path, &text)) continue;
                use(static_cast<KeyLanguage>(l), text);
                paths[l] = path;
                break;
            }
    }
    return paths;
}

std::array<std::string, kKeyLanguageCount> LoadWordListFiles(const std::vector<std::string>& folders, ListNames names,
                                                             KeyLanguages languages, const ListFileReader& read,
                                                             WordLists* words) {
    return ForEachWordListFile(folders, names, languages, read,
                               [words](KeyLanguage language, std::string_view text) { words->Add(language, text); });
}

}  // namespace quibex_system
