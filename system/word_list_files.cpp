#include "system/word_list_files.h"

#include "system/program_folder.h"

namespace quibex_system {

namespace {

constexpr WordListNames kNames[kKeyLanguageCount] = {
    {"wfrench.txt", "wfrench.index", "french", "wfrench"},
    {"wamerican.txt", "wamerican.index", "american-english", "wamerican"},
    {"wngerman.txt", "wngerman.index", "ngerman", "wngerman"},
    {"wspanish.txt", "wspanish.index", "spanish", "wspanish"},
    {"witalian.txt", "witalian.index", "italian", "witalian"},
};

}  // namespace

const WordListNames& WordListNamesOf(KeyLanguage language) { return kNames[static_cast<int>(language)]; }

std::array<std::string, kKeyLanguageCount> ForEachWordListFile(
    const std::vector<std::string>& folders, ListNames names, KeyLanguages languages, const ListFileReader& read,
    const std::function<void(KeyLanguage language, const FoundList& list)>& use) {
    std::array<std::string, kKeyLanguageCount> paths;
    for (int l = 0; l < kKeyLanguageCount; ++l) {
        if ((languages & (1u << l)) == 0) continue;
        const char* const candidates[] = {kNames[l].key_list, kNames[l].debian_list};
        const std::size_t count = names == ListNames::OursOnly ? 1 : 2;
        for (std::size_t f = 0; f < folders.size() && paths[l].empty(); ++f)
            for (std::size_t c = 0; c < count; ++c) {
                const std::string path = InFolder(folders[f], candidates[c]);
                FoundList list;
                if (!read(path, &list.file)) continue;
                if (c == 0) list.index_path = InFolder(folders[f], kNames[l].key_index);
                use(static_cast<KeyLanguage>(l), list);
                paths[l] = path;
                break;
            }
    }
    return paths;
}

std::array<std::string, kKeyLanguageCount> LoadWordListFiles(const std::vector<std::string>& folders, ListNames names,
                                                             KeyLanguages languages, const ListFileReader& read,
                                                             WordLists* words) {
    return ForEachWordListFile(folders, names, languages, read, [&](KeyLanguage language, const FoundList& list) {
        FileBytes index;
        if (!list.index_path.empty() && read(list.index_path, &index) &&
            words->AddIndex(language, index.bytes, list.file.bytes.size(), std::move(index.keeper)))
            return;
        words->Add(language, list.file.bytes);
    });
}

}  // namespace quibex_system
