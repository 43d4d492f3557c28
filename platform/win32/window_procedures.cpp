// The window procedures of our own classes (form and panel), and the main
// loop's dispatch of the keys that move along the tab order.
#include <string>

#include "platform/application.h"
#include "platform/win32/control_windows.h"

namespace vcl {

using namespace win32;

namespace {

// Our windows get their control through CreateWindowEx's last argument.
void RememberControl(HWND hwnd, LPARAM createStruct) {
    auto* create = reinterpret_cast<const CREATESTRUCTW*>(createStruct);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
}

// Background brush behind a child: its parent's colour (panels are button face).
HBRUSH ParentBrush(const TControl& control) {
    const TControl* parent = control.Parent();
    if (parent && parent->Desc().kind == ComponentKind::Form && control.Form().FormState().background)
        return control.Form().FormState().background;
    return ::GetSysColorBrush(COLOR_BTNFACE);
}

// Tab and Shift+Tab reach here from the loop, and as WM_NEXTDLGCTL from anyone
// who sends it (multi-line edits send it to their parent on Tab); for
// WM_NEXTDLGCTL, lParam set means wParam is the window to focus.
void MoveFocus(HWND container, WPARAM wParam, LPARAM lParam) {
    HWND top = ::GetAncestor(container, GA_ROOT);
    HWND target = nullptr;
    if (LOWORD(lParam)) {
        target = reinterpret_cast<HWND>(wParam);
    } else {
        HWND current = ::GetFocus();
        if (current && ::IsChild(top, current))
            target = ::GetNextDlgTabItem(top, current, wParam != 0);
        else
            target = FirstTabStop(top);
    }
    if (!target) return;
    ::SetFocus(target);
    // A one-line field reached by the keyboard has its text selected; a pane keeps its caret.
    const LONG_PTR style = ::GetWindowLongPtrW(target, GWL_STYLE);
    if ((::SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) && !(style & ES_MULTILINE))
        ::SendMessageW(target, EM_SETSEL, 0, -1);
}

// Messages that the form and the panels handle alike, as parents of controls.
bool ContainerMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && lParam) {
            if (auto* button = dynamic_cast<TBitBtn*>(ChildControl(reinterpret_cast<HWND>(lParam)))) {
                button->Click();
                result = 0;
                return true;
            }
        }
        return false;
    case WM_CTLCOLORSTATIC:
        if (auto* label = dynamic_cast<TLabel*>(ChildControl(reinterpret_cast<HWND>(lParam)))) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            ::SetTextColor(dc, ToColorRef(label->Impl().font.color));
            ::SetBkMode(dc, TRANSPARENT);
            result = reinterpret_cast<LRESULT>(ParentBrush(*label));
            return true;
        }
        return false;
    case WM_NEXTDLGCTL:
        MoveFocus(hwnd, wParam, lParam);
        result = 0;
        return true;
    case DM_GETDEFID:  // no default button: Enter in the key field does nothing
        result = 0;
        return true;
    default:
        return false;
    }
}

void FillBackground(HWND hwnd, HDC dc, HBRUSH brush) {
    RECT client;
    ::GetClientRect(hwnd, &client);
    ::FillRect(dc, &client, brush);
}

void PaintPanel(HWND hwnd, HDC dc) {
    RECT client;
    ::GetClientRect(hwnd, &client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    ::DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT);
}

// A failure outside any handler still must not cross the window procedure.
void AbsorbIntoDefaultHandling(TObject* sender) noexcept {
    try {
        Application().HandleException(sender, std::current_exception());
    } catch (...) {
    }
}

TForm* FormOf(HWND hwnd) {
    TControl* control = ControlOf(hwnd);
    return control && control->Desc().kind == ComponentKind::Form ? &control->Form() : nullptr;
}

// Gives the focus back to the child that had it, or to the first tab stop.
void RestoreFocus(TForm& form, HWND hwnd) {
    if (::IsIconic(hwnd)) return;
    HWND saved = form.FormState().savedFocus;
    if (saved && ::IsWindow(saved) && ::IsChild(hwnd, saved) && ::IsWindowEnabled(saved) && ::IsWindowVisible(saved))
        ::SetFocus(saved);
    else if (HWND first = FirstTabStop(hwnd))
        ::SetFocus(first);
}

}  // namespace

namespace win32 {

TControl* ControlOf(HWND hwnd) { return reinterpret_cast<TControl*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

TControl* ChildControl(HWND child) {
    if (!child) return nullptr;
    TControl* control = ControlOf(child);
    return control && control->Impl().hwnd == child ? control : nullptr;
}


LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        switch (message) {
        case WM_NCCREATE:
            RememberControl(hwnd, lParam);
            break;
        case WM_NCDESTROY:
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            break;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT fills the whole panel
        case WM_PAINT: {
            PAINTSTRUCT paint;
            if (HDC dc = ::BeginPaint(hwnd, &paint)) {
                PaintPanel(hwnd, dc);
                ::EndPaint(hwnd, &paint);
            }
            return 0;
        }
        case WM_PRINTCLIENT:  // themed buttons ask their parent for the background behind them
            PaintPanel(hwnd, reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_GETFONT:
            if (TControl* panel = ChildControl(hwnd)) return reinterpret_cast<LRESULT>(panel->Impl().hfont);
            return 0;
        case WM_SETFONT:
            return 0;  // a panel shows no text; its font is set from the description
        case WM_CLOSE:
            return 0;  // multi-line edits post WM_CLOSE to their parent on Esc: a panel never closes
        default: {
            LRESULT result = 0;
            if (ContainerMessage(hwnd, message, wParam, lParam, result)) return result;
        }
        }
    } catch (...) {
        AbsorbIntoDefaultHandling(ChildControl(hwnd));
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TForm* form = nullptr;
    try {
        if (message == WM_NCCREATE) {
            RememberControl(hwnd, lParam);
            ScaleNonClientArea(hwnd);
        }
        form = FormOf(hwnd);
        if (message == WM_NCDESTROY) ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        if (form) {
            switch (message) {
            case WM_ERASEBKGND:
                FillBackground(hwnd, reinterpret_cast<HDC>(wParam), form->FormState().background);
                return 1;
            case WM_CLOSE:  // close box, system menu, Alt+F4
                Dispatch(form, [form] { form->Close(); });
                return 0;
            case WM_ACTIVATE:
                if (LOWORD(wParam) == WA_INACTIVE) {
                    HWND focus = ::GetFocus();
                    if (focus && ::IsChild(hwnd, focus)) form->FormState().savedFocus = focus;
                } else {
                    RestoreFocus(*form, hwnd);
                }
                return 0;
            case WM_SETFOCUS:
                RestoreFocus(*form, hwnd);
                return 0;
            case WM_GETFONT:
                return reinterpret_cast<LRESULT>(form->Impl().hfont);
            case WM_DPICHANGED: {  // onto a monitor of another DPI, or its scale changed
                // Where the system suggests; the size is the layout's, which
                // WM_GETDPISCALEDSIZE gave the system for its suggestion.
                const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
                ::SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                LayOut(*form, HIWORD(wParam));
                return 0;
            }
            case WM_GETDPISCALEDSIZE:  // the size the system then suggests: exactly the layout's
                *reinterpret_cast<SIZE*>(lParam) = FormFrame(*form, static_cast<int>(wParam));
                return TRUE;
            case WM_SYSCOMMAND: {
                const auto& commands = form->SystemCommands();
                for (std::size_t i = 0; i < commands.size(); ++i)
                    if ((wParam & 0xFFF0) == SystemCommandId(i)) {
                        form->RunSystemCommand(i);
                        return 0;
                    }
                break;
            }
            default: {
                LRESULT result = 0;
                if (ContainerMessage(hwnd, message, wParam, lParam, result)) return result;
            }
            }
        }
    } catch (...) {
        AbsorbIntoDefaultHandling(form);
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND FirstTabStop(HWND parent) {
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child) || !::IsWindowEnabled(child)) continue;
        const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
        const LONG_PTR exStyle = ::GetWindowLongPtrW(child, GWL_EXSTYLE);
        if (style & WS_TABSTOP) return child;
        if (exStyle & WS_EX_CONTROLPARENT)
            if (HWND inner = FirstTabStop(child)) return inner;
    }
    return nullptr;
}

void ProcessMessage(HWND main, MSG& message) {
    if (message.message == WM_KEYDOWN && ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_MENU) >= 0 &&
        (message.hwnd == main || ::IsChild(main, message.hwnd))) {
        const bool shift = ::GetKeyState(VK_SHIFT) < 0;
        // Tab and Shift+Tab move along the tab order here rather than in
        // IsDialogMessage, which would select the whole text of a pane it enters.
        if (message.wParam == VK_TAB) {
            MoveFocus(main, shift, 0);
            return;
        }
        // Enter on a focused button clicks it, as long as Shift is not held either.
        if (message.wParam == VK_RETURN && !shift) {
            if (auto* button = dynamic_cast<TBitBtn*>(ChildControl(message.hwnd))) {
                if (::IsWindowEnabled(message.hwnd)) button->Click();
                return;
            }
        }
    }
    if (!::IsDialogMessageW(main, &message)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

}  // namespace win32
}  // namespace vcl
