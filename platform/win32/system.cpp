// Text case, files, sound and the shell, through the wide Win32 calls, so that
// a folder or a file of any name is found.
#include "platform/system.h"

#include <algorithm>
#include <string>

#include "platform/win32/state.h"
#include "platform/win32/wide_text.h"

namespace vcl {

namespace {

// The full path of this program's executable, however long; empty when the system does not tell.
std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
}

}  // namespace

// CharUpperBuffW maps by the system's Unicode tables (é -> É, ł -> Ł).
std::string AnsiUpperCase(std::string_view text) {
    std::wstring upper = win32::Wide(text);
    if (!upper.empty()) ::CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    return win32::Utf8(upper);
}

bool FileExists(std::string_view name) {
    const DWORD attributes = ::GetFileAttributesW(win32::Wide(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ReadProgramFile(std::string_view name, std::size_t max_bytes, std::string* text) {
    std::wstring path = ModulePath();
    const std::size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) return false;
    path.resize(separator + 1);
    path += win32::Wide(name);

    const HANDLE opened = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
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
