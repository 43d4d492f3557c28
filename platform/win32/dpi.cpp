// Pixels per inch: the description is in 96-DPI units and Wine, like Windows
// for DPI-aware programs, leaves the scaling to us. Each window follows the
// DPI of its monitor where the system tells it (Windows 10 1607 and later),
// else the system's.
#include "platform/win32/state.h"

namespace vcl::win32 {

namespace {

// A function of user32 that older systems lack, or nullptr.
template <class Function>
Function User32(const char* name) {
    HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    FARPROC found = user32 ? ::GetProcAddress(user32, name) : nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(found));
}

}  // namespace

int SystemDpi() {
    using GetDpiForSystemFn = UINT(WINAPI*)();
    static const auto getDpi = User32<GetDpiForSystemFn>("GetDpiForSystem");
    if (getDpi)
        if (const UINT dpi = getDpi()) return static_cast<int>(dpi);
    ScreenDc screen;
    if (screen.get()) {
        const int dpi = ::GetDeviceCaps(screen.get(), LOGPIXELSY);
        if (dpi > 0) return dpi;
    }
    return 96;
}

int WindowDpi(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpi = User32<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpi)
        if (const UINT dpi = getDpi(window)) return static_cast<int>(dpi);
    return SystemDpi();
}

int SystemMetricAtDpi(int metric, int dpi) {
    using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
    static const auto getMetric = User32<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
    if (getMetric) return getMetric(metric, static_cast<UINT>(dpi));
    return ::MulDiv(::GetSystemMetrics(metric), dpi, SystemDpi());
}

SIZE FrameSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi) {
    using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjust = User32<AdjustForDpiFn>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, clientWidth, clientHeight};
    if (!adjust || !adjust(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

int ScaleToDpi(int value, int dpi) { return ::MulDiv(value, dpi, 96); }

}  // namespace vcl::win32
