// Text case, files, sound and the shell, through the wide Win32 calls (files
// and the program's folder through system/), so that a folder or a file of any
// name is found.
#include "platform/system.h"

#include <string>

#include "platform/win32/state.h"
#include "platform/win32/wide_text.h"
#include "system/files.h"
#include "system/program_folder.h"

namespace vcl {

bool FileExists(std::string_view name) {
    const DWORD attributes = ::GetFileAttributesW(win32::Wide(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ProgramFolder() { return quibex_system::ProgramFolder(); }

bool MapWholeFile(const std::string& path, std::size_t max_bytes, quibex_system::FileBytes* file) {
    return quibex_system::MapWholeFile(path, max_bytes, file) == 0;
}

void MessageBeep(unsigned type) { ::MessageBeep(type); }

// explorer.exe is named by its full path in the Windows folder, so that no
// explorer.exe in the program's folder or the working directory is ever run.
// It starts in our working directory, whatever its name, and finds the
// argument there.
void StartExplorer(std::string_view argument) {
    wchar_t windows[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    std::wstring application(windows, length);
    if (application.back() != L'\\') application += L'\\';
    application += L"explorer.exe";
    std::wstring commandLine = L"explorer.exe " + win32::Wide(argument);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &started))
        return;  // the result of the start is ignored
    win32::KernelHandleOwner process(started.hProcess);
    win32::KernelHandleOwner thread(started.hThread);
}

}  // namespace vcl
