#include "cli/program_folder.h"

#include <windows.h>

namespace quibex_cli {

// In the ANSI code page, as the program opens its files with fopen.
std::string ProgramFolder() {
    char path[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) return {};
    const std::string exe(path, length);
    const std::size_t separator = exe.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : exe.substr(0, separator);
}

}  // namespace quibex_cli
