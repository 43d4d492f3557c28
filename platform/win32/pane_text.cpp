// The texts of the controls: the labels', the key field's, and the panes',
// whose clear waits so that a new text replaces the old in one step.
#include <string>
#include <vector>

#include "platform/win32/control_windows.h"
#include "platform/win32/wide_text.h"

namespace vcl {

using namespace win32;

namespace {

// The panes cleared and not yet given a text, by window: a pane's window may
// be gone (its form destroyed) by the time they are emptied.
std::vector<HWND>& PutOffPanes() {
    static std::vector<HWND> panes;
    return panes;
}

// A pane's new text, set with the control's visible bit off so that the edit
// control lays the text out without drawing it line by line, then drawn
// once, whole; the caret and the view at the start, as a plain WM_SETTEXT
// leaves them.
void SetPaneText(HWND pane, const std::wstring& text) {
    const LONG_PTR style = ::GetWindowLongPtrW(pane, GWL_STYLE);
    const bool visible = (style & WS_VISIBLE) != 0;
    if (visible) ::SetWindowLongPtrW(pane, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VISIBLE));
    ::SendMessageW(pane, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    ::SendMessageW(pane, EM_SETSEL, 0, 0);
    ::SendMessageW(pane, EM_SCROLLCARET, 0, 0);
    if (!visible) return;
    ::SetWindowLongPtrW(pane, GWL_STYLE, style);
    ::RedrawWindow(pane, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

// Empties every pane whose clear was put off.
void EmptyPutOffPanes() {
    std::vector<HWND> panes;
    panes.swap(PutOffPanes());
    for (HWND hwnd : panes)
        if (auto* pane = dynamic_cast<TMemo*>(ChildControl(::IsWindow(hwnd) ? hwnd : nullptr));
            pane && pane->Impl().clearPutOff) {
            pane->Impl().clearPutOff = false;
            SetPaneText(hwnd, std::wstring());
        }
}

void PutOffClear(TMemo& pane) {
    if (pane.Impl().clearPutOff) return;
    pane.Impl().clearPutOff = true;
    PutOffPanes().push_back(pane.Impl().hwnd);
}

}  // namespace

void TLabel::SetCaption(std::string_view caption) { SetWindowTextOf(Impl().hwnd, caption); }

std::string TLabel::Caption() const { return Utf8(WindowTextOf(Impl().hwnd)); }

std::string TEdit::Text() const { return Utf8(WindowTextOf(Impl().hwnd)); }

// WM_SETTEXT goes through ES_UPPERCASE, as typing does.
void TEdit::SetText(std::string_view text) { SetWindowTextOf(Impl().hwnd, text); }

// The pane holds UTF-16; its length and text here are those of its UTF-8.
std::size_t TMemo::GetTextLen() const {
    EmptyPutOffPanes();
    return Utf8Size(WindowTextOf(Impl().hwnd));
}

std::size_t TMemo::GetTextBuf(char* buffer, std::size_t capacity) const {
    EmptyPutOffPanes();
    return CopyUtf8(WindowTextOf(Impl().hwnd), buffer, capacity);
}

// A clear followed by a set costs the edit control a second pass over its
// text, shown on the screen: the clear waits, and the set replaces the text in
// one step (or FinishPutOffWork empties the pane after the handler).
void TMemo::Clear() { PutOffClear(*this); }

void TMemo::SetTextBuf(const char* text) {
    const std::wstring wide = Wide(text);
    Impl().clearPutOff = false;
    SetPaneText(Impl().hwnd, wide);
}

void FinishPutOffWork() { EmptyPutOffPanes(); }

}  // namespace vcl
