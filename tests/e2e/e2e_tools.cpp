#include "tests/e2e/e2e_tools.h"

#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "codepage/utf8.h"
#include "tests/e2e/driver.h"

namespace e2e {

namespace {

class OpenClipboardScope {
public:
    OpenClipboardScope() {
        for (int attempt = 0; attempt < 100 && !open_; ++attempt) {
            open_ = OpenClipboard(nullptr) != FALSE;
            if (!open_) Sleep(10);
        }
    }
    ~OpenClipboardScope() {
        if (open_) CloseClipboard();
    }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_ = false;
};

// Exactly these bytes as the clipboard's data of that format (at least one byte, zero).
bool SetData(UINT format, const void* bytes, std::size_t size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size == 0 ? 1 : size);
    if (!memory) return false;
    if (void* data = GlobalLock(memory)) {
        if (size != 0) std::memcpy(data, bytes, size);
        GlobalUnlock(memory);
    }
    if (SetClipboardData(format, memory)) return true;  // the clipboard owns it now
    GlobalFree(memory);
    return false;
}

// The code page 1252 bytes as the same characters of CF_UNICODETEXT, zero units included.
bool SetTextData(std::string_view block) {
    const std::wstring text = Utf8ToUtf16(Cp1252ToUtf8(block));
    return SetData(CF_UNICODETEXT, text.data(), text.size() * sizeof(wchar_t));
}

bool SetPictureData() {
    HDC screen = GetDC(nullptr);
    HBITMAP picture = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    if (!picture) return false;
    if (SetClipboardData(CF_BITMAP, picture)) return true;
    DeleteObject(picture);
    return false;
}

bool ReadRemote(HANDLE process, const void* address, void* into, std::size_t size) {
    SIZE_T read = 0;
    return ReadProcessMemory(process, address, into, size, &read) && read == size;
}

// The temporary folder, with its closing backslash, in UTF-8.
std::string TempFolder() {
    wchar_t base[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, base);
    return length > 0 && length <= MAX_PATH ? Utf16ToUtf8(std::wstring(base, length)) : std::string();
}

std::string UniqueTempName(const char* stem) {
    static int serial = 0;
    return TempFolder() + "quibex-" + stem + "-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(++serial) + ".txt";
}

// Wine's own call from a Windows path to the Unix one (UTF-8); empty outside Wine.
std::string UnixPathOf(const std::string& windowsPath) {
    using ToUnix = char*(CDECL*)(LPCWSTR);
    auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return {};
    char* unix = toUnix(Utf8ToUtf16(windowsPath).c_str());
    if (!unix) return {};
    std::string path(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return path;
}

std::string ReadWholeFile(const std::string& path) {
    HANDLE file = CreateFileW(Utf8ToUtf16(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string content;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0) content.append(chunk, read);
    CloseHandle(file);
    return content;
}

int CountLines(const std::string& content, std::string_view line) {
    int count = 0;
    for (std::size_t at = 0; (at = content.find(line, at)) != std::string::npos; at += line.size()) ++count;
    return count;
}

}  // namespace

bool PutClipboardBlock(std::string_view block) {
    OpenClipboardScope open;
    return open && EmptyClipboard() && SetTextData(block);
}

bool PutClipboardText(std::string_view text) {
    std::string block(text);
    block.push_back('\0');
    return PutClipboardBlock(block);
}

bool PutClipboardPicture() {
    OpenClipboardScope open;
    return open && EmptyClipboard() && SetPictureData();
}

bool PutClipboardPictureAndText(std::string_view text) {
    std::string block(text);
    block.push_back('\0');
    OpenClipboardScope open;
    return open && EmptyClipboard() && SetPictureData() && SetTextData(block);
}

bool EmptyTheClipboard() {
    OpenClipboardScope open;
    return open && EmptyClipboard();
}

bool ClipboardHas(UINT format) { return IsClipboardFormatAvailable(format) != FALSE; }

std::optional<std::string> ClipboardText() {
    const std::optional<std::string> text = ClipboardUnicode();
    if (!text) return std::nullopt;
    return Utf8To1252(*text);
}

bool PutClipboardUnicode(std::string_view utf8) {
    const std::wstring text = Utf8ToUtf16(utf8);
    OpenClipboardScope open;
    return open && EmptyClipboard() && SetData(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

std::optional<std::string> ClipboardUnicode() {
    OpenClipboardScope open;
    if (!open) return std::nullopt;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) return std::nullopt;
    const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
    if (!text) return std::nullopt;
    const std::size_t capacity = GlobalSize(data) / sizeof(wchar_t);
    const std::wstring copy(text, std::find(text, text + capacity, L'\0'));
    GlobalUnlock(data);
    return Utf16ToUtf8(copy);
}

UnrenderedClipboardText::UnrenderedClipboardText() {
    started_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, Run, this, 0, &threadId_);
    if (thread_) WaitForSingleObject(started_, kTimeoutMs);
}

UnrenderedClipboardText::~UnrenderedClipboardText() {
    if (thread_) {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        WaitForSingleObject(thread_, kTimeoutMs);
        CloseHandle(thread_);
    }
    if (started_) CloseHandle(started_);
}

// The owner's thread: promises CF_UNICODETEXT, then answers every request to
// render it, and the final one to render all formats, by rendering nothing.
DWORD WINAPI UnrenderedClipboardText::Run(void* self) {
    auto* promise = static_cast<UnrenderedClipboardText*>(self);
    HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    bool ready = false;
    if (owner) {
        for (int attempt = 0; attempt < 100 && !ready; ++attempt) {
            if (OpenClipboard(owner)) {
                ready = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, nullptr) == nullptr &&
                        IsClipboardFormatAvailable(CF_UNICODETEXT);
                CloseClipboard();
                break;
            }
            Sleep(10);
        }
    }
    promise->ready_ = ready;
    SetEvent(promise->started_);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);  // the STATIC ignores WM_RENDER*
    if (owner) DestroyWindow(owner);
    return 0;
}

ClipboardHeldElsewhere::ClipboardHeldElsewhere(const std::string& holderExe) {
    static int serial = 0;
    const std::wstring stem = L"quibex-clipboard-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++serial);
    const std::wstring readyName = stem + L"-ready", releaseName = stem + L"-release";
    ready_ = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
    release_ = CreateEventW(nullptr, TRUE, FALSE, releaseName.c_str());
    if (!ready_ || !release_) {
        error_ = "cannot make the events (error " + std::to_string(GetLastError()) + ")";
        return;
    }
    const std::wstring exe = Utf8ToUtf16(holderExe);
    std::wstring commandLine = L"\"" + exe + L"\" " + readyName + L" " + releaseName;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        error_ = "cannot start " + holderExe + " (error " + std::to_string(GetLastError()) + ")";
        return;
    }
    CloseHandle(started.hThread);
    process_ = started.hProcess;
    const HANDLE either[] = {ready_, process_};
    if (WaitForMultipleObjects(2, either, FALSE, kTimeoutMs) != WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process_, &code);
        error_ = "the holder did not open the clipboard (exit code " + std::to_string(code) + ")";
    }
}

ClipboardHeldElsewhere::~ClipboardHeldElsewhere() {
    if (release_) SetEvent(release_);
    if (process_) {
        if (WaitForSingleObject(process_, kTimeoutMs) != WAIT_OBJECT_0) TerminateProcess(process_, 1);
        CloseHandle(process_);
    }
    if (release_) CloseHandle(release_);
    if (ready_) CloseHandle(ready_);
}

std::string SampleText(std::size_t bytes) {
    static const char* const kWords[] = {
        "ATTAQUE", "\xE0",        "l'aube", "Rendez-vous",  "MIDI",    "12",   "\xC9t\xE9", "Z",       "fin.",
        "QUAI",    "n\xB0",       "7,",     "\xC9" "COLE",  "caf\xE9", "XYZ",  "\xAB" "Oui\xBB", "Paris;", "80\x80",
        "LA",      "nuit",        "tomb\xE9" "e", "VIGEN\xC8RE", "(bis)", "Ca",  "\xC7" "A", "ok!",     "QUIBEX"};
    constexpr std::size_t kLine = 64;
    std::string text;
    text.reserve(bytes);
    std::size_t word = 0;
    while (text.size() < bytes) {
        const std::size_t remaining = bytes - text.size();
        const bool lastLine = remaining < kLine + 2;
        const std::size_t width = lastLine ? remaining : kLine;
        std::string line;
        while (line.size() < width) {
            if (!line.empty()) line += ' ';
            line += kWords[word++ % (sizeof kWords / sizeof *kWords)];
        }
        line.resize(width);
        if (line.back() == ' ') line.back() = '.';  // no line ends in a space that wrapping could eat
        text += line;
        if (!lastLine) text += "\r\n";
    }
    return text;
}

std::optional<MemoryUse> MemoryOf(HANDLE process) {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters))
        return std::nullopt;
    // Wine leaves PrivateUsage at 0 but fills PagefileUsage, which Windows
    // also sets to the private commit.
    return MemoryUse{counters.WorkingSetSize, counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage};
}

std::string Mebibytes(std::size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

std::vector<ProcessEntry> Processes() {
    std::vector<ProcessEntry> list;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return list;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        list.push_back({entry.th32ProcessID, entry.th32ParentProcessID, Utf16ToUtf8(entry.szExeFile)});
    CloseHandle(snapshot);
    return list;
}

std::string CommandLineOf(HANDLE process) {
    using QueryProcess = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    auto query = reinterpret_cast<QueryProcess>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    if (!query || query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) return {};
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS parameters{};
    if (!ReadRemote(process, basic.PebBaseAddress, &peb, sizeof peb) ||
        !ReadRemote(process, peb.ProcessParameters, &parameters, sizeof parameters))
        return {};
    std::wstring line(parameters.CommandLine.Length / sizeof(WCHAR), L'\0');
    if (!line.empty() && !ReadRemote(process, parameters.CommandLine.Buffer, line.data(), parameters.CommandLine.Length))
        return {};
    return Utf16ToUtf8(line);
}

std::string ImagePathOf(HANDLE process) {
    std::wstring path(32768, L'\0');
    DWORD size = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process, 0, path.data(), &size)) return {};
    path.resize(size);
    return Utf16ToUtf8(path);
}

bool SameFileName(const std::string& a, const std::string& b) {
    const std::wstring wideA = Utf8ToUtf16(a), wideB = Utf8ToUtf16(b);
    return CompareStringOrdinal(wideA.c_str(), static_cast<int>(wideA.size()), wideB.c_str(),
                                static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(Utf8ToUtf16(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = Utf16ToUtf8(found.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// Wine starts its desktop process, "explorer.exe /desktop", from a program of
// the session that shows a window before there is a desktop: no help viewer.
bool IsWineDesktop(DWORD id) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
    if (!process) return false;
    const std::string line = CommandLineOf(process);
    CloseHandle(process);
    return line.size() >= 9 && line.compare(line.size() - 9, 9, " /desktop") == 0;
}

}  // namespace

std::vector<DWORD> ExplorerChildren(DWORD parentId) {
    std::vector<DWORD> ids;
    for (const ProcessEntry& p : Processes())
        if (p.parentId == parentId && SameFileName(p.exe, "explorer.exe") && !IsWineDesktop(p.id)) ids.push_back(p.id);
    return ids;
}

StartedExplorer::StartedExplorer(DWORD id)
    : id_(id),
      process_(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {}

StartedExplorer::~StartedExplorer() {
    if (!process_) return;
    // It shows its window about half a second after it starts.
    WaitUntil([&] { return !Windows().empty() || WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; });
    for (HWND window : Windows()) PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_, kTimeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, kTimeoutMs);
    }
    CloseHandle(process_);
}

std::vector<HWND> StartedExplorer::Windows() const {
    struct Search {
        DWORD id;
        std::vector<HWND> found;
    } search{id_, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD pid = 0;
            GetWindowThreadProcessId(window, &pid);
            if (pid == s->id && IsWindowVisible(window)) s->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool RunningUnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

BellListener::BellListener(const std::string& helperUnixPath) {
    output_ = UniqueTempName("bells");
    stop_ = UniqueTempName("bells-stop");
    DeleteFileW(Utf8ToUtf16(output_).c_str());
    DeleteFileW(Utf8ToUtf16(stop_).c_str());
    // The helper gets Unix paths. Wine knows only the folder of a file that does not exist yet.
    const std::string folder = TempFolder();
    const std::string unixFolder = UnixPathOf(folder);
    if (unixFolder.empty()) {
        error_ = "no Unix path for " + folder + " (not under Wine?)";
        return;
    }
    const auto unixName = [&](const std::string& path) {
        return unixFolder + (unixFolder.back() == '/' ? "" : "/") + path.substr(path.find_last_of('\\') + 1);
    };
    std::wstring commandLine =
        Utf8ToUtf16("\"" + helperUnixPath + "\" \"" + unixName(output_) + "\" \"" + unixName(stop_) + "\"");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(Utf8ToUtf16(WindowsPath(helperUnixPath)).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &started)) {
        error_ = "cannot start " + helperUnixPath + " (error " + std::to_string(GetLastError()) + ")";
        return;
    }
    // A Unix program comes back without handles; close them should Wine ever give some.
    if (started.hThread) CloseHandle(started.hThread);
    if (started.hProcess) CloseHandle(started.hProcess);
    std::string said;
    WaitUntil([&] {
        said = ReadWholeFile(output_);
        return said.find('\n') != std::string::npos;
    });
    if (said.rfind("ready\n", 0) != 0) {
        error_ = said.empty() ? "the bell listener did not start" : "the bell listener said: " + said;
        return;
    }
}

BellListener::~BellListener() {
    if (Listening()) {
        HANDLE stop = CreateFileW(Utf8ToUtf16(stop_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (stop != INVALID_HANDLE_VALUE) CloseHandle(stop);
        // It removes the stop file as it ends.
        WaitUntil([&] { return GetFileAttributesW(Utf8ToUtf16(stop_).c_str()) == INVALID_FILE_ATTRIBUTES; });
    }
    DeleteFileW(Utf8ToUtf16(stop_).c_str());
    DeleteFileW(Utf8ToUtf16(output_).c_str());
}

int BellListener::Bells() const { return CountLines(ReadWholeFile(output_), "bell\n"); }

bool BellListener::WaitForBells(int count, DWORD timeoutMs) const {
    return WaitUntil([&] { return Bells() >= count; }, timeoutMs);
}

}  // namespace e2e
