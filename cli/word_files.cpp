#include "cli/word_files.h"

#include <cerrno>

#include "system/files.h"
#include "system/program_folder.h"
#include "system/word_list_files.h"

namespace quibex_cli {

namespace {

using quibex_system::ListNames;

// The file whole into *file. A missing file is no error; any other failure
// is reported.
bool ReadListFile(const std::string& path, quibex_system::FileBytes* file, std::FILE* err) {
    const int error = quibex_system::MapWholeFile(path, WordLists::kMaxFileBytes, file);
    if (error != 0 && error != ENOENT && error != ENOTDIR) ReportError(err, path, error);
    return error == 0;
}

std::vector<std::string> WordFolders(const std::string& words_dir) {
    if (!words_dir.empty()) return {words_dir};
    std::vector<std::string> folders;
    for (std::string folder :
         {quibex_system::ProgramFolder(), quibex_system::InstalledDataFolder(), quibex_system::SystemWordFolder()})
        if (!folder.empty()) folders.push_back(std::move(folder));
    return folders;
}

}  // namespace

FoundWords FindWordLists(const std::string& words_dir, KeyLanguages languages, std::FILE* err) {
    FoundWords found;
    found.folders = WordFolders(words_dir);
    found.paths = quibex_system::LoadWordListFiles(
        found.folders, ListNames::OursThenDebians, languages,
        [err](const std::string& path, quibex_system::FileBytes* file) { return ReadListFile(path, file, err); },
        &found.words);
    return found;
}

FoundWords FindListsHolding(const std::string& words_dir, KeyLanguages languages, const std::string& key,
                            std::FILE* err) {
    FoundWords found;
    found.folders = WordFolders(words_dir);
    found.paths = quibex_system::ForEachWordListFile(
        found.folders, ListNames::OursThenDebians, languages,
        [err](const std::string& path, quibex_system::FileBytes* file) { return ReadListFile(path, file, err); },
        [&](KeyLanguage language, const quibex_system::FoundList& list) {
            found.hold_key[static_cast<int>(language)] = ListHolds(list.file.bytes, key);
        });
    return found;
}

}  // namespace quibex_cli
