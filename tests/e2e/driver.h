// Drives a started Quibex.exe from another process the way a person would:
// finds its window and controls, types, clicks, presses keys, reads texts,
// focus and message boxes back, and captures the screen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/screen_image.h"

namespace e2e {

// Generous: waiting costs nothing when things work, and Wine machines are noisy.
inline constexpr DWORD kTimeoutMs = 10000;

// Polls the condition until it holds or the timeout passes; true if it held.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kTimeoutMs);

// "/work/x/y.exe" -> "Z:\work\x\y.exe" (Wine maps Z: to the Unix root); other paths unchanged.
std::string WindowsPath(std::string_view path);

// The environment variable's value, or the fallback when it is unset or empty.
std::string EnvironmentOr(const char* name, std::string_view fallback);
// The Quibex.exe under test, as a Windows path: $QUIBEX_EXE (the 32-bit
// deliverable, an unpacked release...), else the one built beside this program.
std::string QuibexExe();
// The system DPI the program is started with unless a test names one:
// $QUIBEX_DPI (the version and DPI matrix runs every test at each DPI), else 96.
int SessionDpi();

// A resource number of the headers (IDI_WARNING, RT_VERSION...) for the wide calls.
inline LPCWSTR WideId(LPCSTR id) { return MAKEINTRESOURCEW(LOWORD(reinterpret_cast<ULONG_PTR>(id))); }

std::string ClassName(HWND window);
// A window's text through WM_GETTEXT, which also reads another process's edit
// controls, in code page 1252 as the tests write their texts ('?' for a
// character it lacks), whatever the code page of the machine.
std::string TextOf(HWND window);
// The same as UTF-8: every character.
std::string WideTextOf(HWND window);
// The code page 1252 text, through the wide WM_SETTEXT. Small texts only: a
// large WM_SETTEXT across processes brings the target down under Wine.
bool SetText(HWND window, std::string_view text);
// The window's rectangle relative to its parent's client area (the screen for a top-level window).
RECT RectInParent(HWND window);

// The current user's LogPixels for the lifetime of the scope; a program started
// meanwhile reads it as the system DPI. Restores the previous value, or removes it;
// after a run killed meanwhile, the next DpiSetting does that first.
class DpiSetting {
public:
    explicit DpiSetting(int dpi);
    ~DpiSetting();
    DpiSetting(const DpiSetting&) = delete;
    DpiSetting& operator=(const DpiSetting&) = delete;

private:
    bool hadValue_ = false;
    DWORD previous_ = 0;
};


// The fewest pixels that change when the icon, drawn at that size, is laid over
// the image at any one place: 0 where the image shows exactly that icon.
std::size_t IconMismatch(const Image& shown, HICON icon, int width, int height);

// Which of the system's message-box icons a SS_ICON static shows: "warning",
// "error", "information", "question", or "unknown" when none is close.
std::string IdentifyMessageIcon(HWND iconStatic);

struct MessageBoxSeen {
    HWND window = nullptr;
    std::string title;
    std::string text;      // the static with id 0xFFFF
    HWND icon = nullptr;   // the static with id 0x440, if it has SS_ICON
    RECT rect{};
};

// One started Quibex.exe, in a fresh working directory of its own.
class Quibex {
public:
    Quibex() = default;
    // Ends the program by its handle if it still runs, then removes a temporary working directory.
    ~Quibex();
    Quibex(const Quibex&) = delete;
    Quibex& operator=(const Quibex&) = delete;

    // Starts the program with that system DPI and waits until its main window and
    // every control exist. False, with Error() saying what is missing, otherwise.
    // Makes this process DPI-aware: every rectangle is in the screen's pixels.
    // The working directory is a fresh temporary one, or workDir when given
    // (left in place, as Explorer starts a program in its own folder). Paths are
    // UTF-8; exe, when given, is started instead of QuibexExe().
    bool Start(int dpi = SessionDpi(), const std::string& workDir = {}, const std::string& exe = {});
    const std::string& Error() const { return error_; }

    HWND Window() const { return window_; }
    // The window of a control named as in the form description.
    HWND Control(std::string_view name) const;
    // The control's name for a window of the program, "MainForm", or a description of it.
    std::string NameOf(HWND window) const;
    HANDLE Process() const { return process_; }
    // The system DPI the program was started with.
    int Dpi() const { return dpi_; }
    DWORD ThreadId() const { return threadId_; }
    const std::string& WorkDir() const { return workDir_; }

    // The keyboard focus of the program's thread.
    HWND Focus() const;
    bool WaitForFocus(HWND expected) const;
    std::string FocusName() const { return NameOf(Focus()); }

    // Posts one WM_CHAR per byte (code page 1252) to the control, as typing does.
    void Type(std::string_view name, std::string_view text) const;
    // Posts one WM_CHAR per UTF-16 unit of the UTF-8 text, as a keyboard of any language types.
    void TypeWide(std::string_view name, std::string_view text) const;
    // Posts BM_CLICK: the button takes the focus and runs its command, as a mouse click does.
    void Click(std::string_view name) const;
    // Posts a key press and release to the window and waits until they, and the
    // character they make, have been handled.
    void Key(HWND target, UINT vk) const;
    // Posts a key press and release made with Alt held, as the keyboard sends them.
    void AltKey(HWND target, UINT vk) const;
    // Presses Tab in the focused control; true once the focus has left it.
    bool Tab() const;
    // Returns once the program's thread has taken a sent message: whatever it was
    // doing synchronously when this was called has finished or is waiting in a modal loop.
    void Sync() const;
    // Returns once every message posted to the program before the call has been
    // handled, and the messages those handlers posted in turn.
    void Drain() const;

    // The message boxes (#32770) the program's thread shows.
    std::vector<HWND> MessageBoxes() const;
    std::optional<MessageBoxSeen> WaitForMessageBox() const;
    // Presses the key in the box and waits until it is gone and the main window enabled again.
    bool Dismiss(const MessageBoxSeen& box, UINT vk) const;

    // Waits for the program to end; its exit code, or nothing on timeout.
    std::optional<DWORD> WaitForExit(DWORD timeoutMs = kTimeoutMs) const;

private:
    bool FindWindows();

    int dpi_ = 96;
    std::optional<DpiSetting> dpiSetting_;  // until the program has read it, or has ended
    std::string workDir_;
    bool ownsWorkDir_ = false;
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
    DWORD threadId_ = 0;
    HWND window_ = nullptr;
    std::vector<std::pair<std::string, HWND>> controls_;
    std::string error_;
};

}  // namespace e2e

// For commands on large texts, which take seconds under Wine.
namespace e2e {

inline constexpr DWORD kLongTimeoutMs = 120000;

// Drain that allows the program up to timeoutMs, however long it stays busy,
// and says whether every message posted before the call has been handled.
bool DrainWithin(const Quibex& q, DWORD timeoutMs = kLongTimeoutMs);
// Clicks the button and returns once its command has finished (or waits in a
// modal loop); false if that took longer than timeoutMs.
bool ClickAndWait(const Quibex& q, std::string_view button, DWORD timeoutMs = kLongTimeoutMs);

}  // namespace e2e
