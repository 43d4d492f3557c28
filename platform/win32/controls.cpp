// Controls as Win32 child windows, the form as a top-level window, and the two
// window procedures of our own classes (form and panel).
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/component_factory.h"
#include "platform/window_placement.h"
#include "platform/win32/state.h"
#include "platform/win32/wide_text.h"

namespace vcl {

using namespace win32;

namespace {

HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

TControl* ControlOf(HWND hwnd) { return reinterpret_cast<TControl*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

// The control behind a child window of ours, checked against its own record.
TControl* ChildControl(HWND child) {
    if (!child) return nullptr;
    TControl* control = ControlOf(child);
    return control && control->Impl().hwnd == child ? control : nullptr;
}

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

void InitCommonControlsOnce() {
    static const bool done = [] {
        INITCOMMONCONTROLSEX init{sizeof init, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        return ::InitCommonControlsEx(&init) != FALSE;
    }();
    (void)done;
}

// Unicode windows: their texts and the characters typed into them are UTF-16.
void RegisterClassOnce(const char* name, WNDPROC procedure) {
    const std::wstring className = Wide(name);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (::GetClassInfoExW(Instance(), className.c_str(), &existing)) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = Instance();
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = className.c_str();  // no class brush: each window erases its own background
    if (!::RegisterClassExW(&wc)) throw std::runtime_error(std::string("cannot register window class ") + name);
}

// Our windows get their control through CreateWindowEx's last argument.
void RememberControl(HWND hwnd, LPARAM createStruct) {
    auto* create = reinterpret_cast<const CREATESTRUCTW*>(createStruct);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
}

// The font a control uses: its own, or the nearest one up the parent chain.
FontDesc EffectiveFont(const TControl& control) {
    for (const TControl* c = &control; c; c = c->Parent())
        if (c->Desc().font) return *c->Desc().font;
    return FontDesc{"MS Sans Serif", -11, false, clBlack};
}

int ControlId(const TForm& form, const ComponentDesc& desc) {
    const auto components = form.Description().components;
    for (std::size_t i = 0; i < components.size(); ++i)
        if (std::string_view(components[i].name) == desc.name) return kFirstControlId + static_cast<int>(i);
    throw std::logic_error(std::string("no row for ") + desc.name);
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

void LayOut(TForm& form, int dpi);
SIZE FormFrame(const TForm& form, int dpi);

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

struct ChildWindowKind {
    const char* windowClass;
    DWORD style;
    DWORD exStyle;
};

ChildWindowKind KindOf(const ComponentDesc& desc) {
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    switch (desc.kind) {
    case ComponentKind::Panel:
        return {kPanelClass, child | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
    case ComponentKind::Label:
        // One line, as a label without word wrap: a left-aligned text that is too long is cut, not wrapped.
        return {"STATIC", child | (desc.alignment == TAlignment::taCenter ? SS_CENTER : SS_LEFTNOWORDWRAP), 0};
    case ComponentKind::Edit:
        return {"EDIT", child | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | (desc.upperCase ? ES_UPPERCASE : 0),
                WS_EX_CLIENTEDGE};
    case ComponentKind::Memo:
        // Word-wrapped: neither ES_AUTOHSCROLL nor a horizontal scroll bar.
        return {"EDIT",
                child | WS_TABSTOP | ES_LEFT | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL |
                    (desc.verticalScrollBar ? WS_VSCROLL : 0),
                WS_EX_CLIENTEDGE};
    case ComponentKind::BitBtn:
        // BS_BITMAP: a button without a caption draws its pictures only, so its
        // window text can name it for screen readers.
        return {"BUTTON", child | WS_TABSTOP | BS_PUSHBUTTON | (desc.caption && *desc.caption ? 0 : BS_BITMAP), 0};
    case ComponentKind::Form:
    case ComponentKind::XPManifest:
        break;
    }
    throw std::logic_error(std::string("no window for ") + desc.name);
}

// The button's pictures at that DPI; the ones it had go once it has the new ones.
void AttachPictures(TControl& control, HWND hwnd, int dpi) {
    const ComponentDesc& desc = control.Desc();
    ImageListOwner images = LoadButtonImages(desc.glyph, dpi);
    const bool pictureOnly = !desc.caption || !*desc.caption;
    BUTTON_IMAGELIST pictures{};
    pictures.himl = images.get();
    pictures.uAlign = pictureOnly ? BUTTON_IMAGELIST_ALIGN_CENTER : BUTTON_IMAGELIST_ALIGN_LEFT;
    if (!pictureOnly) pictures.margin.left = ScaleToDpi(6, dpi);
    ::SendMessageW(hwnd, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&pictures));
    control.Impl().images = std::move(images);
}

// One control at the form's DPI: its place and size in its parent, its font
// and its pictures. An edit control keeps its text, selection and first
// visible line through a new place and font.
void LayOutControl(TControl& control, FormImpl& state) {
    HWND hwnd = control.Impl().hwnd;
    if (!hwnd) return;
    const ComponentDesc& desc = control.Desc();
    auto scale = [&](int value) { return ScaleToDpi(value, state.dpi); };
    ::SetWindowPos(hwnd, nullptr, scale(desc.left), scale(desc.top), scale(desc.width), scale(desc.height),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    control.Impl().hfont = state.Font(control.Impl().font);
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(control.Impl().hfont), TRUE);
    if (desc.kind == ComponentKind::BitBtn && desc.glyph) AttachPictures(control, hwnd, state.dpi);
}

// The form's own icons at its DPI, big and small; the old ones go once the window has the new ones.
void LoadIcons(TForm& form) {
    const FormDesc& desc = form.Description();
    FormImpl& state = form.FormState();
    if (!desc.icon) return;
    auto load = [&](int width, int height) {
        return IconOwner(static_cast<HICON>(::LoadImageW(
            Instance(), Wide(desc.icon).c_str(), IMAGE_ICON, SystemMetricAtDpi(width, state.dpi),
            SystemMetricAtDpi(height, state.dpi), 0)));
    };
    IconOwner big = load(SM_CXICON, SM_CYICON);
    IconOwner small = load(SM_CXSMICON, SM_CYSMICON);
    if (!big || !small) throw std::runtime_error(std::string("missing icon ") + desc.icon);
    HWND hwnd = form.Impl().hwnd;
    ::SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
    ::SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    state.bigIcon = std::move(big);
    state.smallIcon = std::move(small);
}

// Fixed size: no thick frame, no maximise box.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

// The form's outer size at that DPI, around the description's client area
// scaled, from the system's frame metrics at that DPI: the size to ask for
// before the window is there.
SIZE FormFrame(const TForm& form, int dpi) {
    const FormDesc& desc = form.Description();
    return FrameSize(ScaleToDpi(desc.clientWidth, dpi), ScaleToDpi(desc.clientHeight, dpi), kFormStyle, kFormExStyle,
                     dpi);
}

// Everything of the form that depends on its DPI, but for where the window
// stands: at creation, and again when the window comes onto a monitor of
// another DPI. The fonts of the old layout go once no window uses them.
void LayOut(TForm& form, int dpi) {
    FormImpl& state = form.FormState();
    state.dpi = dpi;
    const auto previousFonts = std::move(state.fonts);
    state.fonts.clear();
    form.Impl().hfont = state.Font(form.Impl().font);
    for (const auto& component : form.Components()) LayOutControl(*component, state);
    LoadIcons(form);
    // The client area exactly as designed, inside the frame the window has now
    // (Wine, unlike Windows, keeps the frame of the system's DPI).
    HWND hwnd = form.Impl().hwnd;
    RECT rect{}, client{};
    ::GetWindowRect(hwnd, &rect);
    ::GetClientRect(hwnd, &client);
    const FormDesc& desc = form.Description();
    const int width = ScaleToDpi(desc.clientWidth, dpi) + (rect.right - rect.left) - client.right;
    const int height = ScaleToDpi(desc.clientHeight, dpi) + (rect.bottom - rect.top) - client.bottom;
    ::SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The designed place on the screen, unless the window would not fit the work
// area of the monitor that holds it.
void PlaceOnScreen(TForm& form) {
    const FormDesc& desc = form.Description();
    HWND hwnd = form.Impl().hwnd;
    const POINT designed{desc.left, desc.top};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoW(::MonitorFromPoint(designed, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    RECT rect{};
    ::GetWindowRect(hwnd, &rect);
    const RECT& work = monitor.rcWork;
    const TPoint place = PlaceInWorkArea({desc.left, desc.top}, rect.right - rect.left, rect.bottom - rect.top,
                                         {work.left, work.top, work.right, work.bottom});
    ::SetWindowPos(hwnd, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CreateChildWindow(TControl& control) {
    const ComponentDesc& desc = control.Desc();
    const ChildWindowKind kind = KindOf(desc);

    // Placed, sized, given its font and its pictures by the form's layout.
    const std::wstring text = Wide(desc.caption ? desc.caption : desc.accessibleName ? desc.accessibleName : "");
    WindowOwner window(::CreateWindowExW(
        kind.exStyle, Wide(kind.windowClass).c_str(), text.c_str(), kind.style, 0, 0, 0, 0,
        control.Parent()->Impl().hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(control.Form(), desc))),
        Instance(), &control));
    if (!window) throw std::runtime_error(std::string("cannot create the window of ") + desc.name);
    HWND hwnd = window.get();
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));

    ControlImpl& impl = control.Impl();
    impl.font = EffectiveFont(control);
    // No length limit on the panes nor on the key field, whose key may be of any length.
    if (desc.kind == ComponentKind::Memo || desc.kind == ComponentKind::Edit) ::SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);
    impl.hwnd = window.release();  // from now on the parent window owns it
}

// Creates the children of one parent in their tab order, so that the window
// z-order, which the dialog navigation follows, is the tab order; panels'
// children right after their panel. `built` is indexed by description row.
void CreateChildren(TForm& form, std::string_view parentName, TControl* parent,
                    std::vector<std::unique_ptr<TControl>>& built) {
    const auto components = form.Description().components;
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < components.size(); ++i)
        if (parentName == components[i].parent) rows.push_back(i);
    auto place = [&](std::size_t row) {
        const int tab = components[row].tabOrder;
        return tab == kNoTabStop ? INT_MAX : tab;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) { return place(a) < place(b); });
    for (std::size_t row : rows) {
        built[row] = MakeComponent(form, parent, components[row]);
        if (components[row].kind == ComponentKind::Panel) CreateChildren(form, components[row].name, built[row].get(), built);
    }
}

void CreateFormWindow(TForm& form) {
    InitCommonControlsOnce();
    const FormDesc& desc = form.Description();
    FormImpl& state = form.FormState();
    state.background = SystemColorBrush(desc.color);
    if (!state.background) {
        state.ownBrush.reset(::CreateSolidBrush(ToColorRef(desc.color)));
        state.background = state.ownBrush ? state.ownBrush.get() : ::GetSysColorBrush(COLOR_BTNFACE);
    }

    const std::string windowClass = std::string("T") + desc.name;
    RegisterClassOnce(windowClass.c_str(), FormProc);
    RegisterClassOnce(kPanelClass, PanelProc);

    // The position is a place on the screen, in the screen's own pixels; the
    // layout sets the size again. Hidden until Run shows it.
    const std::wstring caption = Wide(desc.caption ? desc.caption : "");
    const SIZE frame = FormFrame(form, SystemDpi());
    state.window.reset(::CreateWindowExW(kFormExStyle, Wide(windowClass).c_str(), caption.c_str(), kFormStyle,
                                         desc.left, desc.top, frame.cx, frame.cy, nullptr, nullptr, Instance(),
                                         static_cast<TControl*>(&form)));
    if (!state.window) throw std::runtime_error(std::string("cannot create the window ") + desc.name);
    form.Impl().hwnd = state.window.get();
    form.Impl().font = desc.font;
}

// Messages sent while the windows are torn down reach no handler.
void DestroyFormWindow(TForm& form) {
    FormImpl& state = form.FormState();
    if (!state.window) return;
    ::SetWindowLongPtrW(state.window.get(), GWLP_USERDATA, 0);
    state.window.reset();
    form.Impl().hwnd = nullptr;
}

}  // namespace

HFONT FormImpl::Font(const FontDesc& font) {
    auto key = std::make_tuple(std::string(font.name), font.height, font.bold);
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second.get();
    FontOwner created(::CreateFontW(ScaleToDpi(font.height, dpi), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                                    FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Wide(font.name).c_str()));
    if (!created) throw std::runtime_error(std::string("cannot create the font ") + font.name);
    HFONT handle = created.get();
    fonts.emplace(std::move(key), std::move(created));
    return handle;
}

namespace win32 {

HWND HandleOf(const TControl& control) { return control.Impl().hwnd; }

HWND MainWindow() {
    TForm* main = Application().MainForm();
    return main ? HandleOf(*main) : nullptr;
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

COLORREF ToColorRef(TColor color) {
    if ((color.value >> 24) == 0xFF) return ::GetSysColor(static_cast<int>(color.value & 0xFF));
    return static_cast<COLORREF>(color.value & 0xFFFFFF);
}

HBRUSH SystemColorBrush(TColor color) {
    if ((color.value >> 24) == 0xFF) return ::GetSysColorBrush(static_cast<int>(color.value & 0xFF));
    return nullptr;
}

}  // namespace win32

TControl::TControl(TForm& form, TControl* parent, const ComponentDesc& desc)
    : form_(form), parent_(parent), desc_(desc), impl_(std::make_unique<ControlImpl>()) {
    // The form makes its own window once its state exists; the manifest component has none.
    if (desc.kind == ComponentKind::Form || desc.kind == ComponentKind::XPManifest) return;
    CreateChildWindow(*this);
}

TControl::~TControl() = default;

void TWinControl::SetFocus() { ::SetFocus(Impl().hwnd); }

bool TWinControl::Focused() const { return Impl().hwnd && ::GetFocus() == Impl().hwnd; }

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

TForm::TForm(const FormDesc& desc)
    : TWinControl(*this, nullptr, FormComponent(desc)), formDesc_(desc), formImpl_(std::make_unique<FormImpl>()) {
    // Controls are built in tab order but kept by description row.
    std::vector<std::unique_ptr<TControl>> built(desc.components.size());
    try {
        CreateFormWindow(*this);
        CreateChildren(*this, desc.name, this, built);
    } catch (...) {
        // The windows go before the controls they point to.
        DestroyFormWindow(*this);
        throw;
    }
    for (std::size_t i = 0; i < built.size(); ++i)
        if (!built[i]) {
            DestroyFormWindow(*this);
            throw std::logic_error(std::string("no parent for ") + desc.components[i].name);
        }
    components_ = std::move(built);
    try {
        LayOut(*this, WindowDpi(Impl().hwnd));
        PlaceOnScreen(*this);
    } catch (...) {
        DestroyFormWindow(*this);
        throw;
    }
}

// The window goes first, taking its children with it, while every control
// they point to still exists.
TForm::~TForm() { DestroyFormWindow(*this); }

void TForm::AddSystemCommand(std::string caption, TNotifyEvent onClick) {
    HMENU menu = ::GetSystemMenu(Impl().hwnd, FALSE);
    if (!menu) throw std::runtime_error("the window has no system menu");
    if (systemCommands_.empty() && !::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr))
        throw std::runtime_error("cannot extend the system menu");
    if (!::AppendMenuW(menu, MF_STRING, SystemCommandId(systemCommands_.size()), Wide(caption).c_str()))
        throw std::runtime_error("cannot add " + caption + " to the system menu");
    systemCommands_.push_back({std::move(caption), std::move(onClick)});
}

void TForm::CloseAs(TCloseAction action) {
    if (Application().MainForm() == this) {
        // The window stays until the forms are destroyed after the loop ends.
        Application().Terminate();
        ::PostQuitMessage(0);
    } else {
        ::ShowWindow(Impl().hwnd, action == TCloseAction::caMinimize ? SW_MINIMIZE : SW_HIDE);
    }
}

}  // namespace vcl
