// Pixels per inch: the description is in 96-DPI units and Wine, like Windows
// for DPI-aware programs, leaves the scaling to us.
#include "platform/win32/state.h"

namespace vcl::win32 {

int SystemDpi() {
    // GetDpiForSystem exists from Windows 10 1607 on; older systems answer through the screen DC.
    using GetDpiForSystemFn = UINT(WINAPI*)();
    if (HMODULE user32 = ::GetModuleHandleW(L"user32.dll")) {
        if (FARPROC found = ::GetProcAddress(user32, "GetDpiForSystem")) {
            auto getDpi = reinterpret_cast<GetDpiForSystemFn>(reinterpret_cast<void*>(found));
            if (const UINT dpi = getDpi()) return static_cast<int>(dpi);
        }
    }
    ScreenDc screen;
    if (screen.get()) {
        const int dpi = ::GetDeviceCaps(screen.get(), LOGPIXELSY);
        if (dpi > 0) return dpi;
    }
    return 96;
}

int ScaleToDpi(int value, int dpi) { return ::MulDiv(value, dpi, 96); }

}  // namespace vcl::win32
