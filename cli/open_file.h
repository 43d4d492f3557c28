// Opening a file by its name as the program holds it, in UTF-8.
#pragma once

#include <cstdio>
#include <string>

namespace quibex_cli {

// fopen for a UTF-8 path: on Windows through the file's Unicode name, so that
// a name outside the ANSI code page is opened as it is, not a best-fit
// look-alike. Null with errno set when it cannot be opened.
std::FILE* OpenFile(const std::string& path, const char* mode);

}  // namespace quibex_cli
