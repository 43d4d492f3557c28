// Files by their UTF-8 names: opening one, reading or mapping one whole under
// a size cap, and reading its first line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace quibex_system {

// fopen for a UTF-8 path: on Windows through the file's Unicode name, so that
// a name outside the ANSI code page is opened as it is, not a best-fit
// look-alike. Null with errno set when it cannot be opened.
std::FILE* OpenFile(const std::string& path, const char* mode);

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileOwner = std::unique_ptr<std::FILE, FileCloser>;

// The file at `path` whole into *text: 0, or an errno value (ENOENT or
// ENOTDIR when there is no such file, EFBIG when it holds more than
// max_bytes, in which case *text is left with what was read so far).
int ReadWholeFile(const std::string& path, std::size_t max_bytes, std::string* text);

// A file's bytes, valid for as long as `keeper` (or a copy of it) lives.
struct FileBytes {
    std::string_view bytes;
    std::shared_ptr<const void> keeper;
};

// The file at `path` whole into *file, as ReadWholeFile reads it and with
// its errors, but mapped into memory where the system can: its pages are
// then read from the system's cache as they are touched, not copied.
int MapWholeFile(const std::string& path, std::size_t max_bytes, FileBytes* file);

// The first line of the file at `path`, its line end (LF or CR LF) dropped,
// into *line: 0, or an errno value (EFBIG when the line runs over max_bytes
// before its end).
int ReadFirstLine(const std::string& path, std::size_t max_bytes, std::string* line);

}  // namespace quibex_system
