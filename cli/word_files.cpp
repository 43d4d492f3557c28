#include "cli/word_files.h"

#include <cerrno>
#include <memory>

#include "cli/open_file.h"
#include "cli/program_folder.h"

namespace quibex_cli {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The file whole into *text. A missing file is no error; any other failure
// is reported.
bool ReadListFile(const std::string& path, std::string* text, std::FILE* err) {
    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> file(OpenFile(path, "rb"));
    if (!file) {
        if (errno != ENOENT && errno != ENOTDIR) ReportError(err, path, errno);
        return false;
    }
    text->clear();
    char buffer[1 << 16];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        if (text->size() + n > WordLists::kMaxFileBytes) {
            ReportError(err, path, EFBIG);
            return false;
        }
        text->append(buffer, n);
        if (n < sizeof buffer) break;
    }
    if (std::ferror(file.get()) != 0) {
        ReportError(err, path, errno != 0 ? errno : EIO);
        return false;
    }
    return true;
}

std::vector<std::string> WordFolders(const std::string& words_dir) {
    if (!words_dir.empty()) return {words_dir};
    std::vector<std::string> folders;
    if (std::string own = ProgramFolder(); !own.empty()) folders.push_back(std::move(own));
#ifndef _WIN32
    folders.push_back("/usr/share/dict");
#endif
    return folders;
}

}  // namespace

FoundWords FindWordLists(const std::string& words_dir, KeyLanguages languages, std::FILE* err) {
    FoundWords found;
    found.folders = WordFolders(words_dir);
    found.paths = LoadWordLists(
        found.folders, languages,
        [err](const std::string& path, std::string* text) { return ReadListFile(path, text, err); }, &found.words);
    return found;
}

FoundWords FindListsHolding(const std::string& words_dir, KeyLanguages languages, const std::string& key,
                            std::FILE* err) {
    FoundWords found;
    found.folders = WordFolders(words_dir);
    found.paths = ForEachWordList(
        found.folders, languages,
        [err](const std::string& path, std::string* text) { return ReadListFile(path, text, err); },
        [&](KeyLanguage language, std::string_view text) {
            found.hold_key[static_cast<int>(language)] = ListHolds(text, key);
        });
    return found;
}

}  // namespace quibex_cli
