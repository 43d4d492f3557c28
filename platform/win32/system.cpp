// Text case, files, sound and the shell, through the ANSI Win32 calls.
#include "platform/system.h"

#include <algorithm>
#include <string>

#include "platform/win32/state.h"

namespace vcl {

// CharUpperBuffA maps in the system code page (1252: accents included).
std::string AnsiUpperCase(std::string_view text) {
    std::string upper(text);
    if (!upper.empty()) ::CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
    return upper;
}

bool FileExists(std::string_view name) {
    const std::string path(name);
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ReadProgramFile(std::string_view name, std::size_t max_bytes, std::string* text) {
    char module[MAX_PATH + 1];
    const DWORD length = ::GetModuleFileNameA(nullptr, module, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) return false;
    std::string path(module, length);
    const std::size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos) return false;
    path.resize(separator + 1);
    path += name;

    const HANDLE opened = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return false;
    win32::KernelHandleOwner file(opened);
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size) || static_cast<unsigned long long>(size.QuadPart) > max_bytes) return false;
    text->resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < text->size()) {
        DWORD got = 0;
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(text->size() - done, 1u << 20));
        if (!::ReadFile(file.get(), text->data() + done, wanted, &got, nullptr) || got == 0) return false;
        done += got;
    }
    return true;
}

void MessageBeep(unsigned type) { ::MessageBeep(type); }

// explorer.exe is named by its full path in the Windows folder, so that no
// explorer.exe in the program's folder or the working directory is ever run.
void StartExplorer(std::string_view argument) {
    char windows[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryA(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    std::string application(windows, length);
    if (application.back() != '\\') application += '\\';
    application += "explorer.exe";
    std::string commandLine = "explorer.exe " + std::string(argument);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessA(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &started))
        return;  // the result of the start is ignored
    win32::KernelHandleOwner process(started.hProcess);
    win32::KernelHandleOwner thread(started.hThread);
}

}  // namespace vcl
