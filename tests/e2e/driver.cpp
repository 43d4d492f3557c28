#include "tests/e2e/driver.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "codepage/utf8.h"
#include "platform/win32/win32_platform.h"
#include "ui/main_form_description.h"

namespace e2e {

namespace {

constexpr UINT kSendTimeoutMs = 5000;
constexpr const char* kFormClass = "TMainForm";
constexpr const wchar_t* kDesktopKey = L"Control Panel\\Desktop";

LRESULT Send(HWND window, UINT message, WPARAM w, LPARAM l) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, w, l, SMTO_BLOCK | SMTO_ABORTIFHUNG, kSendTimeoutMs, &result)) return 0;
    return static_cast<LRESULT>(result);
}

struct TopLevelSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindMainWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<TopLevelSearch*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != search->processId || !IsWindowVisible(window)) return TRUE;
    wchar_t caption[64] = {};
    GetWindowTextW(window, caption, 64);  // a top-level caption reads across processes
    if (ClassName(window) == kFormClass && std::wcscmp(caption, L"Quibex") == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK CollectBoxes(HWND window, LPARAM data) {
    if (IsWindowVisible(window) && ClassName(window) == "#32770")
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

std::string UniqueTempDir() {
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    static int serial = 0;
    for (;;) {
        const std::wstring path = std::wstring(base) + L"quibex-e2e-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(++serial);
        if (CreateDirectoryW(path.c_str(), nullptr)) return Utf16ToUtf8(path);
        if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
}

// The lParam of a key message: one press, the key's scan code, Alt held or not, down or up.
LPARAM KeyData(UINT vk, bool release, bool alt = false) {
    LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16);
    if (alt) data |= LPARAM{1} << 29;
    if (release) data |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
    return data;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        if (GetTickCount64() >= end) return false;
        Sleep(10);
    }
}

std::string WindowsPath(std::string_view path) {
    if (path.empty() || path.front() != '/') return std::string(path);
    std::string windows = "Z:" + std::string(path);
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

std::string EnvironmentOr(const char* name, std::string_view fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : std::string(fallback);
}

std::string QuibexExe() { return WindowsPath(EnvironmentOr("QUIBEX_EXE", QUIBEX_EXE)); }

int SessionDpi() {
    const int dpi = std::atoi(EnvironmentOr("QUIBEX_DPI", "96").c_str());
    return dpi > 0 ? dpi : 96;
}

std::string ClassName(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return Utf16ToUtf8(name);
}

std::string TextOf(HWND window) { return Utf8To1252(WideTextOf(window)); }

std::string WideTextOf(HWND window) {
    const auto length = static_cast<std::size_t>(Send(window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(length + 1, L'\0');
    const LRESULT copied = Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::min<std::size_t>(static_cast<std::size_t>(std::max<LRESULT>(copied, 0)), length));
    return Utf16ToUtf8(text);
}

bool SetText(HWND window, std::string_view text) {
    const std::wstring wide = Utf8ToUtf16(Cp1252ToUtf8(text));
    return Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str())) != 0;
}

RECT RectInParent(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    if (HWND parent = GetAncestor(window, GA_PARENT); parent && parent != GetDesktopWindow())
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

namespace {

// The user's LogPixels: its value, or nothing when it is not set.
std::optional<DWORD> ReadLogPixels(HKEY key) {
    DWORD value = 0, type = 0, size = sizeof value;
    if (RegQueryValueExW(key, L"LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        return std::nullopt;
    return value;
}

void WriteLogPixels(HKEY key, std::optional<DWORD> value) {
    if (value)
        RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*value), sizeof *value);
    else
        RegDeleteValueW(key, L"LogPixels");
}

// While a DpiSetting holds, the value it replaced is also kept here ("Absent" when
// there was none), so that the next run puts it back if this one was killed.
constexpr const wchar_t* kSavedKey = L"Software\\Quibex e2e tests";

void RestoreAfterKilledRun(HKEY desktop) {
    HKEY saved = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSavedKey, 0, KEY_QUERY_VALUE, &saved) != ERROR_SUCCESS) return;
    if (std::optional<DWORD> value = ReadLogPixels(saved))
        WriteLogPixels(desktop, value);
    else if (RegQueryValueExW(saved, L"Absent", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
        WriteLogPixels(desktop, std::nullopt);
    RegCloseKey(saved);
    RegDeleteKeyW(HKEY_CURRENT_USER, kSavedKey);
}

}  // namespace

DpiSetting::DpiSetting(int dpi) {
    HKEY desktop = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                        &desktop, nullptr) != ERROR_SUCCESS)
        return;
    RestoreAfterKilledRun(desktop);
    const std::optional<DWORD> previous = ReadLogPixels(desktop);
    hadValue_ = previous.has_value();
    previous_ = previous.value_or(0);
    HKEY saved = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kSavedKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &saved, nullptr) ==
        ERROR_SUCCESS) {
        const DWORD one = 1;
        if (previous)
            WriteLogPixels(saved, previous);
        else
            RegSetValueExW(saved, L"Absent", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
        RegCloseKey(saved);
    }
    WriteLogPixels(desktop, static_cast<DWORD>(dpi));
    RegCloseKey(desktop);
}

DpiSetting::~DpiSetting() {
    HKEY desktop = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_SET_VALUE, &desktop) != ERROR_SUCCESS) return;
    WriteLogPixels(desktop, hadValue_ ? std::optional<DWORD>(previous_) : std::nullopt);
    RegCloseKey(desktop);
    RegDeleteKeyW(HKEY_CURRENT_USER, kSavedKey);
}

namespace {

// A 32-bit top-down drawing surface in memory, selected into its own DC.
struct Canvas {
    Canvas(int width, int height) : dc(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap) {
            old = SelectObject(dc, bitmap);
            pixels = static_cast<std::uint32_t*>(bits);
        }
    }
    ~Canvas() {
        if (bitmap) {
            SelectObject(dc, old);
            DeleteObject(bitmap);
        }
        DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    std::uint32_t* pixels = nullptr;
};

}  // namespace

std::size_t IconMismatch(const Image& shown, HICON icon, int width, int height) {
    std::size_t fewest = static_cast<std::size_t>(width) * height;
    if (!icon || shown.width < width || shown.height < height) return fewest;
    Canvas canvas(width, height);
    if (!canvas.pixels) return fewest;
    std::uint32_t* p = canvas.pixels;
    for (int top = 0; top + height <= shown.height; ++top) {
        for (int left = 0; left + width <= shown.width; ++left) {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) p[y * width + x] = shown.At(left + x, top + y);
            DrawIconEx(canvas.dc, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
            GdiFlush();
            std::size_t changed = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) changed += (p[y * width + x] & 0xFFFFFF) != shown.At(left + x, top + y);
            fewest = std::min(fewest, changed);
        }
    }
    return fewest;
}

std::string IdentifyMessageIcon(HWND iconStatic) {
    RECT client{};
    GetClientRect(iconStatic, &client);
    MapWindowPoints(iconStatic, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    const Image shown = CaptureScreen(client);
    if (shown.pixels.empty()) return "unknown";

    // Each system icon drawn as a SS_ICON static draws it: at the static's size,
    // over the background the box painted (its corner pixel). The icon is loaded
    // at that size, whatever DPI this process started with.
    struct Candidate {
        const char* name;
        LPCSTR id;
    };
    const Candidate candidates[] = {
        {"warning", IDI_WARNING}, {"error", IDI_ERROR}, {"information", IDI_INFORMATION}, {"question", IDI_QUESTION}};
    const std::uint32_t background = shown.At(0, 0);
    const RECT area{0, 0, shown.width, shown.height};
    std::string best = "unknown";
    std::size_t bestMatches = 0;
    for (const Candidate& candidate : candidates) {
        HICON icon =
            static_cast<HICON>(LoadImageW(nullptr, WideId(candidate.id), IMAGE_ICON, shown.width, shown.height, 0));
        if (!icon) continue;
        Canvas canvas(shown.width, shown.height);
        if (!canvas.pixels) {
            DestroyIcon(icon);
            continue;
        }
        const COLORREF fill = RGB((background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF);
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect(canvas.dc, &area, brush);
        DeleteObject(brush);
        DrawIconEx(canvas.dc, 0, 0, icon, shown.width, shown.height, 0, nullptr, DI_NORMAL);
        GdiFlush();
        std::size_t matches = 0;
        for (std::size_t i = 0; i < shown.pixels.size(); ++i) matches += (canvas.pixels[i] & 0xFFFFFF) == shown.pixels[i];
        DestroyIcon(icon);
        if (matches > bestMatches) {
            bestMatches = matches;
            best = candidate.name;
        }
    }
    // The right icon matches nearly every pixel; a wrong one differs over its whole picture.
    return bestMatches * 10 >= shown.pixels.size() * 9 ? best : "unknown";
}

Quibex::~Quibex() {
    if (process_) {
        if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_, 1);
            WaitForSingleObject(process_, kTimeoutMs);
        }
        CloseHandle(process_);
    }
    if (ownsWorkDir_) RemoveDirectoryW(Utf8ToUtf16(workDir_).c_str());
}

bool Quibex::Start(int dpi, const std::string& workDir, const std::string& exePath) {
    // Rectangles and pixels of the program in the screen's own pixels, whatever
    // DPI this process started with.
    SetProcessDPIAware();
    dpi_ = dpi;
    dpiSetting_.emplace(dpi);
    ownsWorkDir_ = workDir.empty();
    workDir_ = ownsWorkDir_ ? UniqueTempDir() : workDir;
    if (workDir_.empty()) {
        error_ = "no temporary working directory";
        return false;
    }
    const std::string exe = exePath.empty() ? QuibexExe() : exePath;
    std::wstring commandLine = L"\"" + Utf8ToUtf16(exe) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(Utf8ToUtf16(exe).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        Utf8ToUtf16(workDir_).c_str(), &startup, &started)) {
        error_ = "cannot start " + exe + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    CloseHandle(started.hThread);
    process_ = started.hProcess;
    processId_ = started.dwProcessId;
    const bool found = WaitUntil([this] { return FindWindows() || WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; });
    if (DWORD code = 0; GetExitCodeProcess(process_, &code) && code != STILL_ACTIVE) {
        error_ = "the program ended with code " + std::to_string(code) + " before its window was complete";
        return false;
    }
    // The program has read the DPI once its window exists: put the setting back at
    // once, so that a run ended from outside leaves the prefix as it found it.
    if (found) dpiSetting_.reset();
    return found;
}

// Finds the main window, then each control as the child of its parent with the
// id the toolkit gives the description's row. Leaves error_ empty once all are found.
bool Quibex::FindWindows() {
    TopLevelSearch search{processId_, nullptr};
    EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&search));
    error_ = "no visible top-level window \"Quibex\" of class TMainForm";
    if (!search.found) return false;
    window_ = search.found;
    threadId_ = GetWindowThreadProcessId(window_, nullptr);
    controls_.clear();
    const vcl::FormDesc& form = MainFormDescription();
    std::string missing;
    for (std::size_t row = 0; row < form.components.size(); ++row) {
        const vcl::ComponentDesc& c = form.components[row];
        if (c.kind == vcl::ComponentKind::XPManifest) continue;
        HWND parent = std::strcmp(c.parent, form.name) == 0 ? window_ : Control(c.parent);
        HWND control = parent ? GetDlgItem(parent, vcl::win32::kFirstControlId + static_cast<int>(row)) : nullptr;
        if (control)
            controls_.emplace_back(c.name, control);
        else
            missing += std::string(missing.empty() ? "" : ", ") + c.name;
    }
    error_ = missing.empty() ? "" : "controls not found: " + missing;
    return missing.empty();
}

HWND Quibex::Control(std::string_view name) const {
    for (const auto& [controlName, window] : controls_)
        if (controlName == name) return window;
    return nullptr;
}

std::string Quibex::NameOf(HWND window) const {
    if (!window) return "(none)";
    if (window == window_) return "MainForm";
    for (const auto& [controlName, control] : controls_)
        if (control == window) return controlName;
    return "window of class " + ClassName(window) + " \"" + TextOf(window) + "\"";
}

HWND Quibex::Focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(threadId_, &info) ? info.hwndFocus : nullptr;
}

// Under Wine without a window manager, the X server now and then takes the
// activation from the program as a message box goes away, and the program is
// left with no active window, as after a click elsewhere. The window is then
// brought back to the front, as the user would click it; the focus it gets back
// is the one the program gave last.
bool Quibex::WaitForFocus(HWND expected) const {
    return WaitUntil([&] {
        if (Focus() == expected) return true;
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (GetGUIThreadInfo(threadId_, &info) && !info.hwndActive && IsWindowEnabled(window_))
            SetForegroundWindow(window_);
        return false;
    });
}

void Quibex::Type(std::string_view name, std::string_view text) const { TypeWide(name, Cp1252ToUtf8(text)); }

void Quibex::TypeWide(std::string_view name, std::string_view text) const {
    HWND target = Control(name);
    for (const wchar_t unit : Utf8ToUtf16(text)) PostMessageW(target, WM_CHAR, unit, 1);
}

void Quibex::Click(std::string_view name) const { PostMessageW(Control(name), BM_CLICK, 0, 0); }

void Quibex::Key(HWND target, UINT vk) const {
    PostMessageW(target, WM_KEYDOWN, vk, KeyData(vk, false));
    PostMessageW(target, WM_KEYUP, vk, KeyData(vk, true));
    // The character the key makes is posted while the key is handled, behind
    // whatever was queued meanwhile: let it arrive before anything typed next.
    Drain();
}

void Quibex::AltKey(HWND target, UINT vk) const {
    PostMessageW(target, WM_SYSKEYDOWN, vk, KeyData(vk, false, true));
    PostMessageW(target, WM_SYSKEYUP, vk, KeyData(vk, true, true));
}

bool Quibex::Tab() const {
    HWND from = Focus();
    if (!from) return false;
    Key(from, VK_TAB);
    return WaitUntil([&] { return Focus() != from && Focus() != nullptr; });
}

void Quibex::Sync() const { Send(window_, WM_NULL, 0, 0); }

// Posted messages are handled in order: a limit posted to the key field and read
// back marks the end of what was queued before it. Two rounds also cover what the
// first round's messages posted; the field's limit is left as it was. The marker
// is one below the limit: the field has no limit above its lifted one.
void Quibex::Drain() const {
    HWND field = Control("EditCode");
    const LRESULT limit = Send(field, EM_GETLIMITTEXT, 0, 0);
    for (LRESULT marker : {limit - 1, limit}) {
        PostMessageW(field, EM_SETLIMITTEXT, static_cast<WPARAM>(marker), 0);
        WaitUntil([&] { return !IsWindow(field) || Send(field, EM_GETLIMITTEXT, 0, 0) == marker; });
    }
}

std::vector<HWND> Quibex::MessageBoxes() const {
    std::vector<HWND> boxes;
    EnumThreadWindows(threadId_, CollectBoxes, reinterpret_cast<LPARAM>(&boxes));
    return boxes;
}

std::optional<MessageBoxSeen> Quibex::WaitForMessageBox() const {
    MessageBoxSeen seen;
    // The box is complete once its text static exists and has its text.
    if (!WaitUntil([&] {
            const auto boxes = MessageBoxes();
            if (boxes.empty()) return false;
            seen.window = boxes.front();
            HWND text = GetDlgItem(seen.window, 0xFFFF);
            return text && !TextOf(text).empty();
        }))
        return std::nullopt;
    wchar_t title[256] = {};
    GetWindowTextW(seen.window, title, 256);
    seen.title = Utf8To1252(Utf16ToUtf8(title));
    seen.text = TextOf(GetDlgItem(seen.window, 0xFFFF));
    HWND icon = GetDlgItem(seen.window, 0x440);
    if (icon && (GetWindowLongW(icon, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) seen.icon = icon;
    GetWindowRect(seen.window, &seen.rect);
    return seen;
}

bool Quibex::Dismiss(const MessageBoxSeen& box, UINT vk) const {
    // The key goes where the keyboard sends it: the focused control of the box (its button).
    HWND focus = Focus();
    Key(focus && (focus == box.window || IsChild(box.window, focus)) ? focus : box.window, vk);
    return WaitUntil([&] { return !IsWindow(box.window) && IsWindowEnabled(window_); });
}

std::optional<DWORD> Quibex::WaitForExit(DWORD timeoutMs) const {
    if (WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

}  // namespace e2e

namespace e2e {

namespace {

// A sent message that waits as long as the program is busy, up to the deadline.
std::optional<LRESULT> SendBefore(HWND window, UINT message, WPARAM w, LPARAM l, ULONGLONG deadline) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return std::nullopt;
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, w, l, SMTO_NORMAL, static_cast<UINT>(deadline - now), &result))
        return std::nullopt;
    return static_cast<LRESULT>(result);
}

}  // namespace

// The markers of Drain, without its per-message time limit.
bool DrainWithin(const Quibex& q, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    HWND field = q.Control("EditCode");
    const std::optional<LRESULT> limit = SendBefore(field, EM_GETLIMITTEXT, 0, 0, deadline);
    if (!limit) return false;
    for (LRESULT marker : {*limit - 1, *limit}) {
        PostMessageW(field, EM_SETLIMITTEXT, static_cast<WPARAM>(marker), 0);
        for (;;) {
            const std::optional<LRESULT> seen = SendBefore(field, EM_GETLIMITTEXT, 0, 0, deadline);
            if (!seen) return false;
            if (*seen == marker) break;
        }
    }
    return true;
}

bool ClickAndWait(const Quibex& q, std::string_view button, DWORD timeoutMs) {
    q.Click(button);
    return DrainWithin(q, timeoutMs);
}

}  // namespace e2e
