// Text case, files, sound and the shell, through the ANSI Win32 calls.
#include "platform/system.h"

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
