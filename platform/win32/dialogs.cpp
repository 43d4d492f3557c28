// The warning and information message boxes, centred on the screen rather than on its owner.
#include "platform/dialogs.h"

#include <cwchar>
#include <string>

#include "platform/application.h"
#include "platform/win32/state.h"
#include "platform/win32/wide_text.h"

namespace vcl {
namespace win32 {
namespace {

thread_local ScreenCentring* t_centring = nullptr;

void CentreOnScreen(HWND box) {
    RECT rect;
    if (!::GetWindowRect(box, &rect)) return;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoW(::MonitorFromWindow(box, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
    const RECT& work = monitor.rcWork;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int left = work.left + (work.right - work.left - width) / 2;
    const int top = work.top + (work.bottom - work.top - height) / 2;
    ::SetWindowPos(box, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool IsDialogBox(HWND window) {
    wchar_t name[16] = {};
    return ::GetClassNameW(window, name, 16) && std::wcscmp(name, L"#32770") == 0;
}

}  // namespace

ScreenCentring::ScreenCentring() : previous_(t_centring) {
    hook_.reset(::SetWindowsHookExW(WH_CBT, &ScreenCentring::Hook, nullptr, ::GetCurrentThreadId()));
    t_centring = this;
}

ScreenCentring::~ScreenCentring() { t_centring = previous_; }

// The box is laid out by the time it is first activated; later activations
// (the user coming back to it) leave it where it is.
LRESULT CALLBACK ScreenCentring::Hook(int code, WPARAM wParam, LPARAM lParam) {
    ScreenCentring* self = t_centring;
    if (self && code == HCBT_ACTIVATE && !self->done_) {
        HWND box = reinterpret_cast<HWND>(wParam);
        if (IsDialogBox(box)) {
            self->done_ = true;
            CentreOnScreen(box);
        }
    }
    return ::CallNextHookEx(self ? self->hook_.get() : nullptr, code, wParam, lParam);
}

}  // namespace win32

// MB_OK: Enter and Esc both dismiss the box. Owned by the main window, which
// stays disabled until then.
void ShowWarning(std::string_view text) {
    const std::wstring message = win32::Wide(text);
    const std::wstring title = win32::Wide(kWarningTitle);
    win32::ScreenCentring centring;
    ::MessageBoxW(win32::MainWindow(), message.c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
}

void ShowInformation(std::string_view text) {
    const std::wstring message = win32::Wide(text);
    const std::wstring title = win32::Wide(Application().Title());
    win32::ScreenCentring centring;
    ::MessageBoxW(win32::MainWindow(), message.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace vcl
