// What the sources of the form and its controls share: the window
// procedures (window_procedures.cpp), the creation of the windows
// (control_windows.cpp), their layout at the form's DPI (form_layout.cpp)
// and the controls' texts (pane_text.cpp).
#pragma once

#include "platform/win32/state.h"

namespace vcl::win32 {

HINSTANCE Instance();

// The control a window of ours was made for (its user data).
TControl* ControlOf(HWND hwnd);
// The control behind a child window of ours, checked against its own record.
TControl* ChildControl(HWND child);

// The window procedures of our own classes.
LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Fixed size: no thick frame, no maximise box.
inline constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
inline constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

// The form's outer size at that DPI, around the description's client area
// scaled, from the system's frame metrics at that DPI: the size to ask for
// before the window is there.
SIZE FormFrame(const TForm& form, int dpi);
// Everything of the form that depends on its DPI, but for where the window
// stands: at creation, and again when the window comes onto a monitor of
// another DPI. The fonts of the old layout go once no window uses them.
void LayOut(TForm& form, int dpi);
// The designed place on the screen, unless the window would not fit the work
// area of the monitor that holds it.
void PlaceOnScreen(TForm& form);

}  // namespace vcl::win32
