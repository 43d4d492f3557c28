#include "system/program_folder.h"

#include <windows.h>

#include "codepage/utf8.h"

namespace quibex_system {

namespace {

// No path Windows takes is longer than this many UTF-16 units.
constexpr std::size_t kLongestPath = 32768;

}  // namespace

// From the executable's Unicode name, in a buffer grown until the whole name
// fits (a path may be longer than MAX_PATH).
std::string ProgramFolder() {
    std::wstring exe(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
        if (length == 0) return {};
        if (length < exe.size()) {
            exe.resize(length);
            break;
        }
        if (exe.size() >= kLongestPath) return {};
        exe.resize(exe.size() * 2);
    }
    const std::size_t separator = exe.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::string() : Utf16ToUtf8(Utf16View(exe).substr(0, separator));
}

std::string InstalledDataFolder() { return {}; }

std::string SystemWordFolder() { return {}; }

std::string InFolder(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path += '\\';
    return path += name;
}

}  // namespace quibex_system
