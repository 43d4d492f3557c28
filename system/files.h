// Files by their UTF-8 names: opening one, reading one whole under a size cap,
// and reading its first line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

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

// The first line of the file at `path`, its line end (LF or CR LF) dropped,
// into *line: 0, or an errno value (EFBIG when the line runs over max_bytes
// before its end).
int ReadFirstLine(const std::string& path, std::size_t max_bytes, std::string* line);

}  // namespace quibex_system
