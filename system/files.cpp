#include "system/files.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include "system/file_map.h"

namespace quibex_system {

namespace {

int ErrnoOr(int fallback) { return errno != 0 ? errno : fallback; }

}  // namespace

int ReadWholeFile(const std::string& path, std::size_t max_bytes, std::string* text) {
    errno = 0;
    const FileOwner file(OpenFile(path, "rb"));
    if (!file) return ErrnoOr(ENOENT);
    text->clear();
    // Room for the whole file at once, where its size can be told: growing
    // the text piece by piece copied a large file over and over.
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(file.get());
        if (size > 0) text->reserve(std::min(static_cast<std::size_t>(size), max_bytes));
        std::rewind(file.get());
    }
    char buffer[1 << 16];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        if (n > max_bytes - text->size()) return EFBIG;
        text->append(buffer, n);
        if (n < sizeof buffer) break;
    }
    return std::ferror(file.get()) != 0 ? ErrnoOr(EIO) : 0;
}

int MapWholeFile(const std::string& path, std::size_t max_bytes, FileBytes* file) {
    if (const int mapped = MapFile(path, max_bytes, file); mapped != kNotMapped) return mapped;
    auto text = std::make_shared<std::string>();
    const int error = ReadWholeFile(path, max_bytes, text.get());
    if (error != 0) return error;
    file->bytes = *text;
    file->keeper = std::move(text);
    return 0;
}

int ReadFirstLine(const std::string& path, std::size_t max_bytes, std::string* line) {
    errno = 0;
    const FileOwner file(OpenFile(path, "rb"));
    if (!file) return ErrnoOr(ENOENT);
    line->clear();
    for (int c; (c = std::getc(file.get())) != EOF && c != '\n';) {
        // One byte more than the cap is kept for a CR that the line end may drop.
        if (line->size() > max_bytes) return EFBIG;
        line->push_back(static_cast<char>(c));
    }
    if (std::ferror(file.get()) != 0) return ErrnoOr(EIO);
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return line->size() > max_bytes ? EFBIG : 0;
}

}  // namespace quibex_system
