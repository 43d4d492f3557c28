// What the Win32 toolkit shows of itself to Windows test programs: the window
// behind a control, how controls are named to other processes, and the DPI
// arithmetic of the layout.
#pragma once

#include <windows.h>

#include <cstddef>

#include "platform/controls.h"

namespace vcl::win32 {

// Every child window gets the id kFirstControlId + its row in the form
// description, so another process can find it with GetDlgItem(parent, id).
inline constexpr int kFirstControlId = 100;

// The form's own system-menu commands: WM_SYSCOMMAND ids leave the low four bits
// to the system and stay below its SC_ ids.
inline constexpr UINT kFirstSystemCommandId = 0x0100;
inline constexpr UINT SystemCommandId(std::size_t index) { return kFirstSystemCommandId + 0x10 * static_cast<UINT>(index); }

// Window class of the panels; the form's class is "T" + the form's name ("TMainForm").
inline constexpr const char* kPanelClass = "TPanel";

// The window of a control; nullptr for components without one (TXPManifest).
HWND HandleOf(const TControl& control);

// One message of the main loop: Tab and Shift+Tab move the focus along the tab
// order, Enter on a focused button clicks it; IsDialogMessage gives the other
// keys their dialog meaning; anything else goes to its window procedure.
void ProcessMessage(HWND main, MSG& message);

// The DPI functions of newer systems, looked up at run time; each is nullptr
// where the system lacks it.
struct DpiFunctions {
    // user32, Windows 10 1607 and later.
    UINT(WINAPI* getDpiForWindow)(HWND) = nullptr;
    UINT(WINAPI* getDpiForSystem)() = nullptr;
    int(WINAPI* getSystemMetricsForDpi)(int, UINT) = nullptr;
    BOOL(WINAPI* adjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
    BOOL(WINAPI* enableNonClientDpiScaling)(HWND) = nullptr;
    DPI_AWARENESS_CONTEXT(WINAPI* getThreadDpiAwarenessContext)() = nullptr;
    BOOL(WINAPI* areDpiAwarenessContextsEqual)(DPI_AWARENESS_CONTEXT, DPI_AWARENESS_CONTEXT) = nullptr;
    // shcore, Windows 8.1 and later; the type is MONITOR_DPI_TYPE.
    HRESULT(WINAPI* getDpiForMonitor)(HMONITOR, int, UINT*, UINT*) = nullptr;
};
// The functions the toolkit calls: the system's, looked up once. Tests replace
// some of them (take them away, or put stand-ins) and put them back.
DpiFunctions& DpiFunctionsInUse();

// The system's pixels per inch (96 when it cannot be read).
int SystemDpi();
// The pixels per inch of the monitor a window is on: GetDpiForWindow (Windows 10
// 1607), else the monitor's (GetDpiForMonitor, Windows 8.1), else SystemDpi().
int WindowDpi(HWND window);
// At the window's WM_NCCREATE: where the thread is per-monitor aware of the first
// version (Windows 10 1607 reads the manifest so), asks that the caption and the
// menus follow the monitor's DPI too, as version 2 does by itself.
void ScaleNonClientArea(HWND window);
// A system metric (icon sizes...) at that DPI.
int SystemMetricAtDpi(int metric, int dpi);
// The outer size of a window of that client size and style at that DPI.
SIZE FrameSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi);

// A length of the 96-DPI form description at that many pixels per inch.
int ScaleToDpi(int value, int dpi);

}  // namespace vcl::win32
