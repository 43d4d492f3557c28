// Pixels per inch: the description is in 96-DPI units and Wine, like Windows
// for DPI-aware programs, leaves the scaling to us. Each window follows the
// DPI of its monitor where the system tells it (Windows 8.1 and later), else
// the system's.
#include "platform/win32/state.h"

#include <shellscalingapi.h>

#include <string>

namespace vcl::win32 {

namespace {

// A function of that module, or nullptr.
template <class Function>
void Find(Function& function, HMODULE module, const char* name) {
    FARPROC found = module ? ::GetProcAddress(module, name) : nullptr;
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(found));
}

// shcore.dll from the system folder, never from the program's or the working
// one; kept loaded for the life of the process. nullptr before Windows 8.1.
HMODULE Shcore() {
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    return ::LoadLibraryW((std::wstring(folder, length) + L"\\shcore.dll").c_str());
}

DpiFunctions SystemDpiFunctions() {
    DpiFunctions f;
    HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    Find(f.getDpiForWindow, user32, "GetDpiForWindow");
    Find(f.getDpiForSystem, user32, "GetDpiForSystem");
    Find(f.getSystemMetricsForDpi, user32, "GetSystemMetricsForDpi");
    Find(f.adjustWindowRectExForDpi, user32, "AdjustWindowRectExForDpi");
    Find(f.enableNonClientDpiScaling, user32, "EnableNonClientDpiScaling");
    Find(f.getThreadDpiAwarenessContext, user32, "GetThreadDpiAwarenessContext");
    Find(f.areDpiAwarenessContextsEqual, user32, "AreDpiAwarenessContextsEqual");
    Find(f.getDpiForMonitor, Shcore(), "GetDpiForMonitor");
    return f;
}

}  // namespace

DpiFunctions& DpiFunctionsInUse() {
    static DpiFunctions functions = SystemDpiFunctions();
    return functions;
}

int SystemDpi() {
    if (const auto getDpi = DpiFunctionsInUse().getDpiForSystem)
        if (const UINT dpi = getDpi()) return static_cast<int>(dpi);
    ScreenDc screen;
    if (screen.get()) {
        const int dpi = ::GetDeviceCaps(screen.get(), LOGPIXELSY);
        if (dpi > 0) return dpi;
    }
    return 96;
}

int WindowDpi(HWND window) {
    const DpiFunctions& f = DpiFunctionsInUse();
    if (f.getDpiForWindow)
        if (const UINT dpi = f.getDpiForWindow(window)) return static_cast<int>(dpi);
    if (f.getDpiForMonitor)
        if (HMONITOR monitor = ::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)) {
            UINT x = 0, y = 0;
            if (SUCCEEDED(f.getDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y)) && y != 0)
                return static_cast<int>(y);
        }
    return SystemDpi();
}

void ScaleNonClientArea(HWND window) {
    const DpiFunctions& f = DpiFunctionsInUse();
    if (!f.enableNonClientDpiScaling) return;
    if (f.getThreadDpiAwarenessContext && f.areDpiAwarenessContextsEqual &&
        !f.areDpiAwarenessContextsEqual(f.getThreadDpiAwarenessContext(), DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE))
        return;
    f.enableNonClientDpiScaling(window);
}

int SystemMetricAtDpi(int metric, int dpi) {
    if (const auto getMetric = DpiFunctionsInUse().getSystemMetricsForDpi)
        return getMetric(metric, static_cast<UINT>(dpi));
    return ::MulDiv(::GetSystemMetrics(metric), dpi, SystemDpi());
}

SIZE FrameSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi) {
    const auto adjust = DpiFunctionsInUse().adjustWindowRectExForDpi;
    RECT frame{0, 0, clientWidth, clientHeight};
    if (!adjust || !adjust(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

int ScaleToDpi(int value, int dpi) { return ::MulDiv(value, dpi, 96); }

}  // namespace vcl::win32
