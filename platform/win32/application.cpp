// The message loop and the default handling of failures in event handlers.
#include "platform/application.h"

#include "platform/win32/state.h"
#include "platform/win32/wide_text.h"

namespace vcl {

// Shows the main form, puts the focus on its first tab stop and runs the loop.
// The forms, and with them the windows, are destroyed before Run returns.
int TApplication::Run() {
    TForm* main = MainForm();
    if (!main) return 0;
    HWND window = win32::HandleOf(*main);
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::UpdateWindow(window);
    if (HWND first = win32::FirstTabStop(window)) ::SetFocus(first);

    int exitCode = 0;
    MSG message{};
    for (;;) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            exitCode = static_cast<int>(message.wParam);
            break;
        }
        if (got == -1) {
            exitCode = 1;
            break;
        }
        win32::ProcessMessage(window, message);
    }
    DestroyForms();
    return exitCode;
}

// The title set by SetTitle is the caption of this box. A VCL program also
// shows it on a hidden owner window's taskbar button; here the main window is
// its own taskbar button, with the form's caption.
void TApplication::HandleException(TObject*, std::exception_ptr error) {
    try {
        const std::wstring text = win32::Wide(DescribeException(error));
        const std::wstring title = win32::Wide(title_);
        ::MessageBoxW(win32::MainWindow(), text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
    } catch (...) {
        // Nothing more can be told; the failure must not reach the window procedure.
    }
}

}  // namespace vcl
