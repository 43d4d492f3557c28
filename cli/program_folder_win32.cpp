#include "cli/program_folder.h"

#include <windows.h>

#include "codepage/utf8.h"

namespace quibex_cli {

// From the executable's Unicode name, in a buffer grown until the whole name
// fits (a path may be longer than MAX_PATH).
std::string ProgramFolder() {
    std::wstring exe(MAX_PATH + 1, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
        if (length == 0) return {};
        if (length < exe.size()) {
            exe.resize(length);
            break;
        }
        if (exe.size() > 1 << 16) return {};  // beyond any path Windows takes
        exe.resize(exe.size() * 2);
    }
    const std::size_t separator = exe.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::string() : Utf16ToUtf8(Utf16View(exe).substr(0, separator));
}

}  // namespace quibex_cli
